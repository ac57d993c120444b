#pragma once
// What the shop sold reaches the commando: the equipped weapon ("isWeapon_Equiped") is the one
// in hand at start and the only shop weapon carried, the grenades are the ones bought
// ("GrenadeEquip"), and each grenade thrown is taken off that stock. Sits on the player
// beside PlayerWeapons, whose weaponOrder holds the shop's weapons from `firstShopWeapon` on.
#include "engine/core/Component.h"

class PlayerWeapons;

class HuntLoadout : public engine::MonoBehaviour {
    LS_OBJECT(HuntLoadout, engine::MonoBehaviour)
public:
    int firstShopWeapon = 3;  // weaponOrder index of shop weapon 0
    int shopWeapons = 8;      // how many follow it
    int grenadeWeapon = 2;    // weaponOrder index of the grenades

    // Before the holder's Start takes the first weapon in hand.
    void Awake() override;
    // Thrown grenades leave the stock.
    void Update() override;

    int lastGrenades() const { return lastGrenades_; }

private:
    engine::Ref<PlayerWeapons> weapons_;
    int lastGrenades_ = 0;
};
