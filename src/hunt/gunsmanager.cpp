/*
 * Finds the player's weapon holder at scene creation and clears one weapon's carried flag, logging
 * an error when the player, holder or weapon is not found.
 */
#include "hunt/gunsmanager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/WeaponBehavior.h"

using namespace engine;

LS_REGISTER(gunsmanager)
void gunsmanager::Reflect(TypeBuilder<gunsmanager>&) {}

void gunsmanager::Awake() {
    // The player's Awake may not have run yet, so it is found by name before the kit's own.
    GameObject* player = GameObject::Find("FPS Player");
    // The name search comes first because the instance may still be unset; the instance serves a
    // player under another name.
    if (!player && FPSPlayer::instance) player = FPSPlayer::instance->gameObject;
    PlayerWeapons* weapons = player ? player->GetComponent<PlayerWeapons>() : nullptr;
    if (!weapons) {
        Log::Error("gunsmanager on '" + gameObject->name + "' finds no player with PlayerWeapons in the scene !");
        return;
    }
    // Places count from 0, so this is the second weapon.
    if (WeaponBehavior* second = weapons->WeaponAt(1)) second->haveWeapon = false;
    else Log::Error("gunsmanager: the player's weaponOrder has no weapon 1 in the inspector !");
}
