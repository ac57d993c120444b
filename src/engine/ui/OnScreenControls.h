#pragma once
// On-screen controls of the touch-controls kit: a button and a stick that publish named
// controls (TouchControls.h) while fingers or the mouse work them. They take the event
// system's pointer events, so each finger drives its own control: a thumb on the stick and
// another on the fire button at once.
//
// Both register with the kit as publishers of their names for as long as they exist, shown
// or hidden, so the kit knows which names the screen offers (TouchControls.h).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/TouchControls.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// Holds the named button ("Fire") while a pointer is down on it; the button goes up when that
// pointer lifts or slides off. The pressed tint is the selectable's pressedColor (transition
// None for no tint). A button that is not interactable does not press.
class TouchButton : public Selectable, public ControlPublisher {
    LS_OBJECT(TouchButton, Selectable)
public:
    TouchButton();
    ~TouchButton() override;

    std::string control;

    bool isHeld() const { return !pointers_.empty(); }

    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    bool Publishes(std::string_view name) const override;
    bool InLiveScene() const override;
    std::string WhyNotUsable() const override;
    std::string Where() const override;
    ControlSource source() const override { return source_; }

private:
    void Let(int pointerId);

    std::vector<int> pointers_;
    std::string heldName_;  // what was pressed, should `control` change meanwhile
    const ControlSource source_ = TouchControls::NewSource();
};

// A thumb stick: the first pointer pressed on it drags the knob (a child image) within
// `radius` of the stick's centre, and the two named axes read the knob's offset over the
// radius, -1..1 each (up and right positive). On release the knob goes back and the axes to 0.
// In a canvas group that is not interactable it takes no new press.
class TouchJoystick : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IDragHandler,
                      public ControlPublisher {
    LS_OBJECT(TouchJoystick, Behaviour)
public:
    TouchJoystick();
    ~TouchJoystick() override;

    std::string xAxis = "Joystick Move X";
    std::string yAxis = "Joystick Move Y";
    // In the stick's own units (as its rect's size); 0 or less: half its smaller side.
    float radius = 60.0f;
    Ref<RectTransform> knob;

    Vector2 value() const { return value_; }
    bool isHeld() const { return pointer_ != kNoPointer; }

    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool UseDragThreshold() const override { return false; }

    bool Publishes(std::string_view name) const override;
    bool InLiveScene() const override;
    std::string WhyNotUsable() const override;
    std::string Where() const override;
    ControlSource source() const override { return source_; }

private:
    static constexpr int kNoPointer = -1000000;

    float Radius() const;
    void Follow(Vector2 screenPoint);
    void Publish(Vector2 v);
    void Centre();

    int pointer_ = kNoPointer;
    Vector2 value_;
    Vector2 knobHome_;
    std::string xHeld_, yHeld_;  // the axes being fed, should the names change meanwhile
    const ControlSource source_ = TouchControls::NewSource();
};

}  // namespace engine
