#include "weapon/KitHooks.h"

#include <functional>
#include <vector>

#include "actors/DroneDamage.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "kits/character/WeaponBehavior.h"
#include "weapon/Gun.h"
#include "weapon/follow.h"

using namespace engine;

namespace WeaponKitHooks {

namespace {

template <class Arg>
void AddOnce(std::vector<std::function<void(Arg)>>& hooks, void (*hook)(Arg)) {
    for (const auto& h : hooks)
        if (const auto* target = h.template target<void (*)(Arg)>(); target && *target == hook) return;
    hooks.push_back(hook);
}

[[maybe_unused]] const bool installed = (Install(), true);

}  // namespace

void Install() {
    AddOnce<AS_Bullet&>(AS_Bullet::onBulletDestroyed, &OnBulletDestroyed);
    AddOnce<GameObject*>(WeaponBehavior::onShotHit, &OnShotHit);
}

void OnBulletDestroyed(AS_Bullet&) {
    Gun* gun = Gun::instance.get();
    if (gun) {
        // Take the camera off the bullet before the bullet's object goes, with it on board.
        if (gun->followCam) gun->followCam->transform->SetParent(nullptr, true);
        gun->CamReset();
    }
    follow::followChk = false;
    if (gun) gun->tempChk = false;
}

void OnShotHit(GameObject* hit) {
    if (!hit) return;
    if (DroneDamage* drone = hit->GetComponent<DroneDamage>()) drone->DamageDrone();
}

}  // namespace WeaponKitHooks
