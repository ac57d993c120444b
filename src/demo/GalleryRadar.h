#pragma once
// The gallery's radar: an immediate-GUI drawing at the top-right of the screen. A round scope
// shows the contacts around `center` (usually the camera) with its heading up, a sweep line
// turns about the scope's middle and lights the blips it passes, and Ping (a button's named
// method) sends a ring out from the middle. Its pictures are made in code, together with the
// few others the gallery scene uses (a checker for its textured material, a reticle sprite,
// a tick for its toggles, a ring for its gauges).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace demo {

class GalleryRadar : public engine::MonoBehaviour {
    LS_OBJECT(GalleryRadar, engine::MonoBehaviour)
public:
    float size = 200.0f;        // the scope's diameter in screen pixels
    float margin = 20.0f;       // from the top and right edges of the screen
    float range = 40.0f;        // world units from the middle to the rim
    float sweepSpeed = 120.0f;  // degrees per second, clockwise
    engine::Ref<engine::Transform> center;
    std::vector<engine::Ref<engine::GameObject>> contacts;
    engine::Ref<engine::Text> readout;  // shows the contact and ping counts
    int pings = 0;

    // Texture names registered in Awake.
    static constexpr const char* kDisc = "GalleryRadarDisc";
    static constexpr const char* kBlip = "GalleryRadarBlip";
    static constexpr const char* kRing = "GalleryRadarRing";
    static constexpr const char* kChecker = "GalleryChecker";
    static constexpr const char* kReticle = "GalleryReticle";
    static constexpr const char* kTick = "GalleryTick";
    static constexpr const char* kGauge = "GalleryGauge";
    static void RegisterTextures();

    void Ping();
    float sweepAngle() const { return sweep_; }

    // The scope in GUI pixels (origin top-left, y down).
    engine::Rect ScopeRect() const;
    // Where a world point shows on the scope, in GUI pixels; false beyond the range.
    bool BlipPosition(const engine::Vector3& world, engine::Vector2& out) const;
    int contactsInRange() const;

    void Awake() override;
    void Update() override;
    void OnGUI() override;

private:
    void ShowReadout();
    float sweep_ = 0.0f;
    float pingAge_ = -1.0f;  // seconds since the last ping; below 0 when none shows
    int shownContacts_ = -1;
    int shownPings_ = -1;
};

// Flies its object round a circle, bobbing up and down: the gallery's drone, which carries a
// trail and shows as a moving radar contact.
class GalleryOrbit : public engine::MonoBehaviour {
    LS_OBJECT(GalleryOrbit, engine::MonoBehaviour)
public:
    engine::Vector3 centerPoint{0.0f, 3.0f, 0.0f};
    float radius = 6.0f;
    float degreesPerSecond = 60.0f;
    float bobHeight = 0.5f;

    void Start() override { Place(); }
    void Update() override;

private:
    void Place();
    float angle_ = 0.0f;
};

}  // namespace demo
