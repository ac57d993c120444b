#pragma once
// The hunt missions' radar, drawn with the immediate GUI from the main camera: a background,
// one marker per living ("Flesh") or dead ("Dead") enemy within range, placed by where it
// stands from the camera, and a compass on top. The hunt controller turns it on and off with
// the message "ShowNavigator".
//
// Drawing is planned first (Plan) and then sent to the GUI, so what the radar shows can be
// checked without a window.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

enum class Alignment { None = 0, LeftTop = 1, RightTop = 2, LeftBot = 3, RightBot = 4 };

class Navigation : public engine::MonoBehaviour {
    LS_OBJECT(Navigation, engine::MonoBehaviour)
public:
    float Size = 400.0f;       // side of the radar square, screen pixels
    float Scale = 1.0f;        // world units per radar pixel
    float Distance = 100.0f;   // range in radar pixels (times Scale in world units)
    Alignment PositionAlignment = Alignment::None;
    engine::Vector2 PositionOffset{0.0f, 0.0f};
    engine::Vector2 inposition{0.0f, 0.0f};  // top-left corner, recomputed every frame
    bool MapRotation = false;  // true: heading up; false: world +z up
    bool isMapShown = false;
    std::vector<std::string> EnemyTag;    // [0] "Flesh" living, [1] "Dead" dead
    std::vector<std::string> Navtexture;  // marker picture per tag entry (texture names)
    std::string NavBG;
    std::string NavCompass;
    // Kept for the scenes that set them; nothing reads them.
    float switchDistance = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> radarobjects;
    std::vector<engine::Ref<engine::GameObject>> borderobjects;

    // One picture the radar draws: `rect` in GUI pixels, placed through `matrix`.
    struct Draw {
        engine::Rect rect;
        std::string texture;
        engine::Matrix4x4 matrix = engine::Matrix4x4::identity;
    };

    void ShowNavigator(bool show) { isMapShown = show; }
    // Scale fixed and the corner placed, as every frame does.
    void Place();
    engine::Vector2 ConvertToNavPosition(const engine::Vector3& target) const;
    // Where a marker that does not fit inside the radar's circle goes: on the rim, towards
    // the target.
    engine::Vector2 ConvertToPosition(const engine::Vector3& target, int markerWidth) const;
    engine::Vector2 Centre() const { return inposition + engine::Vector2{Size * 0.5f, Size * 0.5f}; }
    // Appends the markers of `objects` with the texture `marker`, drawn through `matrix`.
    void DrawNav(const std::vector<engine::GameObject*>& objects, const std::string& marker,
                 const engine::Matrix4x4& matrix, std::vector<Draw>& out) const;
    // Everything one drawing call shows, in order: background, markers, compass.
    std::vector<Draw> Plan();

    void Update() override;
    void OnGUI() override;

private:
    float Heading() const;
    bool warnedTags_ = false;
};
