/*
 * Ties the kits' events to the rifle, the mouse look and the drones. Install adds one function to
 * each of four static hook lists, and the kits call back through them when a bullet ends, a shot
 * lands, a weapon is asked whether it is busy, or zoom is held.
 */
#include "weapon/KitHooks.h"

#include <functional>
#include <vector>

#include "actors/DroneDamage.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "kits/character/InputControl.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/rifle/KitRifle.h"
#include "kits/character/WeaponBehavior.h"
#include "weapon/Gun.h"
#include "weapon/SmoothMouseLook.h"
#include "weapon/follow.h"

using namespace engine;

namespace WeaponKitHooks {

namespace {

template <class R, class Arg>
void AddOnce(std::vector<std::function<R(Arg)>>& hooks, R (*hook)(Arg)) {
    // Two std::function objects cannot be compared, so the plain pointer inside is taken out; a
    // hook of another kind yields null and is passed over.
    for (const auto& h : hooks)
        if (const auto* target = h.template target<R (*)(Arg)>(); target && *target == hook) return;
    hooks.push_back(hook);
}

[[maybe_unused]] const bool installed = (Install(), true);

}  // namespace

void Install() {
    AddOnce<void, AS_Bullet&>(AS_Bullet::onBulletDestroyed, &OnBulletDestroyed);
    AddOnce<void, GameObject*>(WeaponBehavior::onShotHit, &OnShotHit);
    AddOnce<bool, const GameObject&>(PlayerWeapons::busyHooks, &RifleBusy);
    AddOnce<void, InputControl&>(InputControl::onZoomHeld, &OnZoomHeld);
}

void OnZoomHeld(InputControl&) { SmoothMouseLook::EnemyLocked = false; }

bool RifleBusy(const GameObject& weapon) {
    const KitRifle* rifle = KitRifle::On(&weapon);
    return rifle && rifle->Busy();
}

void OnBulletDestroyed(AS_Bullet&) {
    Gun* gun = Gun::instance.get();
    if (gun) {
        // Take the camera off the bullet before the bullet's object goes, with it on board.
        if (gun->followCam) gun->followCam->transform->SetParent(nullptr, true);
        gun->CamReset();
    }
    // With this flag down, Gun::LateUpdate switches the scope camera on again and the bullet
    // camera off.
    follow::followChk = false;
    if (gun) gun->tempChk = false;
}

void OnShotHit(GameObject* hit) {
    if (!hit) return;
    if (DroneDamage* drone = hit->GetComponent<DroneDamage>()) drone->DamageDrone();
}

}  // namespace WeaponKitHooks
