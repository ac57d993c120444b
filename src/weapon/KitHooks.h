#pragma once
// The sniper missions' additions inside the kits: a destroyed bullet ends the bullet camera,
// the character kit's shots bring down drones, its weapon holder keeps the rifle in hand until
// a bullet ride is over, and holding its zoom control frees the aim lock. Installed once at
// start-up by a static registrar in KitHooks.cpp; Install() may be called again (tests that
// clear the kits' hook lists do) and never adds a hook twice.
class AS_Bullet;
class InputControl;
namespace engine {
class GameObject;
}

namespace WeaponKitHooks {

void Install();

// The hooks themselves.
void OnBulletDestroyed(AS_Bullet& bullet);
void OnShotHit(engine::GameObject* hit);
bool RifleBusy(const engine::GameObject& weapon);
void OnZoomHeld(InputControl& input);

}  // namespace WeaponKitHooks
