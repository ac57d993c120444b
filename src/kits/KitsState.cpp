/*
 * Resets static members that would otherwise keep their values from one run to the next.
 */
#include "kits/KitsState.h"

#include "kits/character/FPSPlayer.h"
#include "kits/character/WeaponBehavior.h"
#include "kits/rifle/DamageManager.h"

void ResetKitsState() {
    DamageManager::KilledAnimal = 0;
    DamageManager::isDead = false;
    FPSPlayer::instance.reset();
    WeaponBehavior::isShoot = false;
}
