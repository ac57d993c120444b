/*
 * Finds the damage manager behind a hit zone and passes it a hit worked out from the bullet.
 */
#include "weapon/VitalZone.h"

#include "engine/core/GameObject.h"

using namespace engine;

namespace VitalZone {

DamageManager* RootDamageManager(const AS_BulletHiter& zone) {
    // An explicit RootObject comes first; otherwise the top of the zone's hierarchy is searched.
    GameObject* root = zone.RootObject ? zone.RootObject.get() : zone.transform->root()->gameObject;
    return root->GetComponent<DamageManager>();
}

void Damage(DamageManager* target, const RaycastHit& hit, const AS_Bullet* bullet, float mult, int suffix) {
    if (!target || !bullet) return;
    const float distance = Vector3::Distance(bullet->pointShoot, hit.point);
    // Damage 25 with mult 1.5 gives 37.
    const int damage = int(mult * float(bullet->Damage));
    const Vector3 push = bullet->transform->forward() * float(bullet->HitForce);
    target->ApplyDamage(damage, push, distance, suffix);
}

}  // namespace VitalZone
