/*
 * Carries damage from the kits' different weapons to one DamageManager call. A bullet reaches
 * ArenaHitZone in two steps: OnHit stores its push, and the ApplyDamage that follows uses it up.
 * Hits without a bullet go straight to ApplyDamage, which makes a push from the view direction.
 * ArenaDamageRelay renames a message on its own object.
 */
#include "demo/ArenaTargets.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "kits/rifle/DamageManager.h"

using namespace engine;

namespace demo {

LS_REGISTER(ArenaHitZone)
void ArenaHitZone::Reflect(TypeBuilder<ArenaHitZone>& t) {
    t.LS_FIELD(partCode)
        .LS_FIELD(damageMultiplier)
        .LS_FIELD(pushPerDamage)
        .LS_METHOD(ApplyDamage);
}

LS_REGISTER(ArenaDamageRelay)
void ArenaDamageRelay::Reflect(TypeBuilder<ArenaDamageRelay>& t) {
    t.LS_FIELD(multiplier).LS_METHOD(Damage);
}

void ArenaHitZone::OnHit(const RaycastHit& hit, AS_Bullet* bullet) {
    if (bullet) {
        // The push depends on the bullet's direction and HitForce, not on its speed, because the
        // velocity is normalized.
        pendingPush_ = bullet->velocity().normalized() * float(bullet->HitForce);
        hasPendingPush_ = true;
    }
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

void ArenaHitZone::ApplyDamage(float damage) {
    Vector3 push = pendingPush_;
    if (!hasPendingPush_) {
        // Shots without a bullet are the player's hit-scan and blasts: they come from the view.
        const Camera* view = Camera::main();
        const Vector3 along = view ? view->transform->forward() : transform->forward();
        // A hit of 50 damage at 0.08 per point pushes with 4.
        push = along * (damage * pushPerDamage);
    }
    // Cleared before the target is looked up, so a push serves one damage message even when no
    // target is found.
    hasPendingPush_ = false;
    pendingPush_ = Vector3::zero;

    // The target is the zone's own owner: scenes may group targets under a common parent.
    DamageManager* target = RootObject ? RootObject->GetComponent<DamageManager>() : nullptr;
    if (!target) target = GetComponentInParent<DamageManager>();
    if (!target) return;
    const Camera* view = Camera::main();
    const float distance = view ? Vector3::Distance(view->transform->position(), transform->position()) : 0.0f;
    // Damage is scaled first and then rounded to a whole number: 25 at a multiplier of 1.5 is 37.5
    // and arrives as 38. The distance is 0 without a main camera.
    target->ApplyDamage(int(std::lround(damage * damageMultiplier)), push, distance, partCode);
}

void ArenaDamageRelay::Damage(float damage) {
    // An object on which nothing takes ApplyDamage is allowed; the message is then dropped.
    gameObject->SendMessage("ApplyDamage", damage * multiplier, SendMessageOptions::DontRequireReceiver);
}

}  // namespace demo
