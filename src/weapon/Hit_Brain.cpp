/*
 * Finds the root's damage manager at start when none was assigned, then answers an impact in
 * order: damage, sound at the hit point, the base class's own handling.
 */
#include "weapon/Hit_Brain.h"

#include "engine/reflect/Register.h"
#include "weapon/VitalZone.h"

using namespace engine;

LS_REGISTER(Hit_Brain)
void Hit_Brain::Reflect(TypeBuilder<Hit_Brain>& t) {
    t.LS_FIELD(Suffix)
        .LS_FIELD(DamageMult)
        .LS_FIELD(damageManage);
}

void Hit_Brain::Start() {
    if (!damageManage) damageManage = VitalZone::RootDamageManager(*this);
}

void Hit_Brain::OnHit(const RaycastHit& hit, AS_Bullet* bullet) {
    VitalZone::Damage(damageManage.get(), hit, bullet, DamageMult, Suffix);
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}
