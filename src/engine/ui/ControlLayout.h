#pragma once
// Where the player wants the on-screen controls: a layout (the rifle missions' controls, the
// hunt commando's) remembers per control name the control's place, and for the whole layout a
// size and an opacity, in the persistent store:
//   "controls.LAYOUT.NAME.x", "controls.LAYOUT.NAME.y"  the control's centre, as fractions of
//                                                       the layout's rect (0..1, bottom-left 0)
//   "controls.LAYOUT.size"     scale of every control (kMinSize..kMaxSize, default 1)
//   "controls.LAYOUT.opacity"  alpha of every control (kMinOpacity..kMaxOpacity, default 1)
// A value that is missing, of another type, not a number or out of its range (a place off
// the layout's rect) reads as the shipped layout's.
//
// The component sits on the object holding a mission's controls. At Start it remembers the
// shipped placement of each control (the objects carrying a TouchButton or TouchJoystick; or,
// with `standIns`, its direct children: the layout editor's pictures of them) and applies the
// stored layout; Apply() again whenever the store changes (ApplyAll for every live layout).
// Controls stretched over an area (a look pad over half the screen) are no thumb's place and
// stay as they are.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;

class ControlLayout : public Behaviour {
    LS_OBJECT(ControlLayout, Behaviour)
public:
    static constexpr float kMinSize = 0.6f, kMaxSize = 1.6f;
    static constexpr float kMinOpacity = 0.2f, kMaxOpacity = 1.0f;

    std::string layout;     // the store's name of this set of controls: "rifle", "commando"
    bool standIns = false;  // the direct children are the controls (the layout editor)

    ControlLayout();
    ~ControlLayout() override;

    void Start() override;
    // The shipped placement, then the stored size, opacity and places on top.
    void Apply();
    static void ApplyAll();

    // The controls this layout moves, by name, in their order under the object.
    std::vector<std::string> ControlNames() const;
    RectTransform* Control(std::string_view name) const;
    // The control's centre now, in fractions of the layout's rect.
    std::optional<Vector2> PlaceOf(std::string_view name) const;
    // Moves the control so its centre is at `place` (fractions, kept inside the rect); does
    // not store it.
    void MoveTo(std::string_view name, Vector2 place);
    // A screen point in fractions of the layout's rect, and back (kept inside the rect).
    Vector2 ToPlace(Vector2 screenPoint) const;
    Vector2 ScreenPoint(Vector2 place) const;

    // --- the stored layout ---
    static std::string Key(std::string_view layout, std::string_view control, std::string_view field);
    static float Size(std::string_view layout);
    static float Opacity(std::string_view layout);
    static std::optional<Vector2> StoredPlace(std::string_view layout, std::string_view control);
    static void StorePlace(std::string_view layout, std::string_view control, Vector2 place);
    static void StoreSize(std::string_view layout, float size);
    static void StoreOpacity(std::string_view layout, float opacity);
    // Every stored value of the layout removed: the shipped layout again.
    static void Reset(std::string_view layout);

private:
    struct Shipped {
        std::string name;
        Ref<RectTransform> rect;
        Vector2 anchoredPosition;
        Vector3 scale;
        float alpha = 1.0f;
    };
    void Remember();
    static void MoveCentre(RectTransform* rt, Vector2 screenPoint);
    void Place(const Shipped& c, float size, float opacity, std::optional<Vector2> place);

    std::vector<Shipped> controls_;
    bool remembered_ = false;
};

}  // namespace engine
