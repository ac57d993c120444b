/*
 * Sends an impact through the VitalZone damage step shared with Hit_Brain, using this zone's own
 * multiplier and part code; a damage manager already assigned is kept at start.
 */
#include "weapon/Hit_Heart.h"

#include "engine/reflect/Register.h"
#include "weapon/VitalZone.h"

using namespace engine;

LS_REGISTER(Hit_Heart)
void Hit_Heart::Reflect(TypeBuilder<Hit_Heart>& t) {
    t.LS_FIELD(Suffix)
        .LS_FIELD(DamageMult)
        .LS_FIELD(damageManage);
}

void Hit_Heart::Start() {
    if (!damageManage) damageManage = VitalZone::RootDamageManager(*this);
}

void Hit_Heart::OnHit(const RaycastHit& hit, AS_Bullet* bullet) {
    VitalZone::Damage(damageManage.get(), hit, bullet, DamageMult, Suffix);
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}
