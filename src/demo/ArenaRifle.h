#pragma once
// The rifle range's sample rifle for the rifle kit's weapon handler: a bolt-action rifle that
// launches a bullet (an AS_Bullet template) from the view on Shoot, looks through its scope in
// steps of magnification (ZoomToggle in and onwards, ZoomDelta one step), reloads its magazine
// from the reserve, and corrects its aim in small clicks (OffsetAdjust).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "kits/rifle/KitRifle.h"

class FPSController;

namespace demo {

class ArenaRifle : public engine::MonoBehaviour, public KitRifle {
    LS_OBJECT(ArenaRifle, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> bullet;        // the template launched per shot
    engine::Ref<engine::GameObject> scopeOverlay;  // shown while looking through the scope
    engine::Ref<engine::GameObject> model;         // the rifle in view, hidden in the scope
    std::vector<float> zoomLevels{3.0f, 6.0f, 12.0f};  // magnifications
    int bulletsPerClip = 5;
    int bulletsLeft = 5;
    int ammo = 25;              // in reserve
    float reloadTime = 2.0f;    // seconds
    float boltTime = 0.8f;      // seconds between shots
    float recoil = 2.5f;        // upward kick, degrees
    float clickDegrees = 0.05f; // one step of the aim correction
    engine::Vector2 aimOffset;  // in clicks: x right, y up

    void SetActive(bool active) override;
    void Shoot() override;
    void ZoomToggle() override;
    void ZoomDelta(int plus) override;
    void Reload() override;
    void OffsetAdjust(engine::Vector2 adj) override;

    void Update() override;

    int zoomLevel() const { return zoom_; }  // -1 outside the scope
    bool reloading() const { return reloading_; }
    int shotsFired() const { return shots_; }

private:
    void ApplyZoom();
    FPSController* Controller() const;

    int zoom_ = -1;
    bool reloading_ = false;
    float reloadEnd_ = 0.0f;
    float nextShot_ = 0.0f;
    int shots_ = 0;
};

}  // namespace demo
