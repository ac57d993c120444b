#pragma once
// The arena's damage plumbing between the kits: a hit zone that hands every hit of its part
// (a bullet's, a hit-scan shot's, a blast's) to the target's DamageManager with the zone's
// part code, and a relay that turns the laser turret's "Damage" into "ApplyDamage".
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "kits/bulletcam/AS_BulletHiter.h"

namespace demo {

class ArenaHitZone : public AS_BulletHiter {
    LS_OBJECT(ArenaHitZone, AS_BulletHiter)
public:
    int partCode = 0;               // the DamageManager's dead-body index for this part
    float damageMultiplier = 1.0f;  // a head takes more than a body
    float pushPerDamage = 0.08f;    // impulse per point of damage for hits that bring no bullet

    // A bullet's impact: its damage message follows right after and carries its push.
    void OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet) override;
    // Every hit of the part, whatever sent it.
    void ApplyDamage(float damage);

private:
    engine::Vector3 pendingPush_;
    bool hasPendingPush_ = false;
};

class ArenaDamageRelay : public engine::MonoBehaviour {
    LS_OBJECT(ArenaDamageRelay, engine::MonoBehaviour)
public:
    float multiplier = 1.0f;
    void Damage(float damage);
};

}  // namespace demo
