/*
 * Puts static state, which outlives the scene's components, back to its defaults, so that no lock,
 * followed bullet or hit flag carries over. Fields of living components are left alone.
 */
#include "weapon/WeaponState.h"

#include "weapon/Gun.h"
#include "weapon/Hit_Civilian.h"
#include "weapon/SliderZoom.h"
#include "weapon/SmoothMouseLook.h"
#include "weapon/bulletDetector.h"
#include "weapon/bulletRayHit.h"
#include "weapon/follow.h"

void ResetWeaponState() {
    Gun::instance.reset();
    Gun::camDetachChk = false;
    Hit_Civilian::CivilianDead = false;
    SliderZoom::instance.reset();
    SmoothMouseLook::EnemyLocked = false;
    SmoothMouseLook::lockedEnemy.reset();
    SmoothMouseLook::UICheck = false;
    bulletDetector::instance.reset();
    bulletRayHit::Bullet_hitted = false;
    follow::followChk = false;
}
