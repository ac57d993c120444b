/*
 * Fires, zooms and reloads one rifle as a small state machine on the game clock. Shoot,
 * ZoomToggle, ZoomDelta and Reload change the state, and Update finishes a reload when its time is
 * up. Whatever changes zoom_ must call ApplyZoom afterwards, since that alone carries the step
 * over to the camera, controller, overlay and model.
 */
#include "demo/ArenaRifle.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "kits/rifle/FPSController.h"

using namespace engine;

namespace demo {

LS_REGISTER(ArenaRifle)
void ArenaRifle::Reflect(TypeBuilder<ArenaRifle>& t) {
    t.LS_FIELD(bullet)
        .LS_FIELD(scopeOverlay)
        .LS_FIELD(model)
        .LS_FIELD(zoomLevels)
        .LS_FIELD(bulletsPerClip)
        .LS_FIELD(bulletsLeft)
        .LS_FIELD(ammo)
        .LS_FIELD(reloadTime)
        .LS_FIELD(boltTime)
        .LS_FIELD(recoil)
        .LS_FIELD(clickDegrees)
        .LS_FIELD(aimOffset);
}

FPSController* ArenaRifle::Controller() const { return GetComponentInParent<FPSController>(); }

// Putting the rifle away leaves the scope and drops a running reload without moving any rounds,
// since only Update moves them. The view is reset before the object goes inactive.
void ArenaRifle::SetActive(bool active) {
    if (!active) {
        zoom_ = -1;
        reloading_ = false;
        ApplyZoom();
    }
    gameObject->SetActive(active);
}

void ArenaRifle::Shoot() {
    if (!gameObject->activeInHierarchy() || reloading_ || Time::time < nextShot_) return;
    // Pulling the trigger on an empty magazine starts a reload instead of a shot.
    if (bulletsLeft <= 0) {
        Reload();
        return;
    }
    const Camera* view = NormalCamera.get();
    const Transform* from = view ? view->transform : transform;
    // Checked before the counters change, so a missing template costs no round.
    if (!bullet) {
        Log::Warning("ArenaRifle on " + gameObject->path() + ": no bullet template to fire");
        return;
    }
    --bulletsLeft;
    ++shots_;
    nextShot_ = Time::time + boltTime;
    // The aim correction turns the shot off the line of sight by whole clicks.
    const Quaternion aim =
        from->rotation() * Quaternion::Euler(-aimOffset.y * clickDegrees, aimOffset.x * clickDegrees, 0.0f);
    GameObject* shot = Instantiate(bullet.get(), from->position() + from->forward() * 0.4f, aim);
    // The copy's bullet component is switched on explicitly, so the template may keep its own
    // disabled.
    if (AS_Bullet* b = shot ? shot->GetComponent<AS_Bullet>() : nullptr) b->SetEnabled(true);
    if (FPSController* fps = Controller()) fps->stunY += recoil;
}

void ArenaRifle::ZoomToggle() {
    if (!gameObject->activeInHierarchy() || reloading_) return;
    // With three levels the step runs -1, 0, 1, 2 and back to -1; with an empty list it stays at
    // -1.
    zoom_ = zoom_ + 1 < int(zoomLevels.size()) ? zoom_ + 1 : -1;
    ApplyZoom();
}

void ArenaRifle::ZoomDelta(int plus) {
    if (zoom_ < 0) return;  // only inside the scope
    // Stops at both ends, so this can't leave the scope. Any value not above 0 steps down.
    zoom_ = Mathf::Clamp(zoom_ + (plus > 0 ? 1 : -1), 0, int(zoomLevels.size()) - 1);
    ApplyZoom();
}

// Refused while reloading, with a full magazine or with no reserve. Rounds move only when Update
// sees reloadEnd_ pass.
void ArenaRifle::Reload() {
    if (reloading_ || bulletsLeft >= bulletsPerClip || ammo <= 0) return;
    reloading_ = true;
    reloadEnd_ = Time::time + reloadTime;
    zoom_ = -1;
    ApplyZoom();
}

void ArenaRifle::OffsetAdjust(Vector2 adj) { aimOffset = aimOffset + adj; }

void ArenaRifle::Update() {
    if (!reloading_ || Time::time < reloadEnd_) return;
    reloading_ = false;
    // Tops up from what is left: 1 loaded with 25 in reserve becomes 5 and 21, while 2 in reserve
    // gives 3 and 0.
    const int moved = std::min(bulletsPerClip - bulletsLeft, ammo);
    bulletsLeft += moved;
    ammo -= moved;
}

void ArenaRifle::ApplyZoom() {
    const bool scoped = zoom_ >= 0 && zoom_ < int(zoomLevels.size());
    // The floor of 1 keeps a level below 1 from widening the view or dividing by zero. A fovTemp
    // of 60 at power 3 gives a field of view of 20 and a third of the turning speed.
    const float power = scoped ? std::max(zoomLevels[std::size_t(zoom_)], 1.0f) : 1.0f;
    if (Camera* view = NormalCamera.get()) view->fieldOfView = fovTemp / power;
    if (FPSController* fps = Controller()) {
        // Finer turning and a breathing sway in the scope.
        fps->sensitivityXMult = fps->sensitivityYMult = 1.0f / power;
        fps->Noise = scoped;
    }
    if (GameObject* overlay = scopeOverlay.get()) overlay->SetActive(scoped);
    if (GameObject* m = model.get()) m->SetActive(!scoped);
}

}  // namespace demo
