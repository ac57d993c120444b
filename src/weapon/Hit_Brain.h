#pragma once
// A vital hit zone on an enemy body: an impact passes the bullet's damage, times
// `DamageMult`, to the character's damage manager.
#include "kits/bulletcam/AS_BulletHiter.h"
#include "kits/rifle/DamageManager.h"

class Hit_Brain : public AS_BulletHiter {
    LS_OBJECT(Hit_Brain, AS_BulletHiter)
public:
    int Suffix = 2;  // hit-part code for the damage manager
    float DamageMult = 3.0f;
    engine::Ref<DamageManager> damageManage;  // the root's when left empty

    void Start() override;
    void OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet) override;
};
