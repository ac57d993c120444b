/*
 * Both overrides raise the shared followChk before handing the same arguments to AS_ActionPreset,
 * so the lock is already on while the base handling runs.
 */
#include "weapon/follow.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(follow)
void follow::Reflect(TypeBuilder<follow>&) {}

void follow::FirstDetected(AS_Bullet* bullet, AS_BulletHiter* target, Vector3 point) {
    followChk = true;
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void follow::TargetDetected(AS_Bullet* bullet, AS_BulletHiter* target, Vector3 point) {
    followChk = true;
    AS_ActionPreset::TargetDetected(bullet, target, point);
}
