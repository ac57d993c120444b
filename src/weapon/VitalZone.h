#pragma once
// What the brain and heart zones share: the damage manager they report to and the damage
// they pass it.
#include "engine/physics/Physics.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "kits/bulletcam/AS_BulletHiter.h"
#include "kits/rifle/DamageManager.h"

namespace VitalZone {

// The damage manager on the character the zone belongs to, or null.
DamageManager* RootDamageManager(const AS_BulletHiter& zone);
// Multiplied damage (truncated), the bullet's push and the distance of the shot, to `target`.
void Damage(DamageManager* target, const engine::RaycastHit& hit, const AS_Bullet* bullet, float mult, int suffix);

}  // namespace VitalZone
