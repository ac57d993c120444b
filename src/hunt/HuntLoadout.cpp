/*
 * Carries the stored purchases into the player's PlayerWeapons at Awake, then watches the grenade
 * count in Update. The stored grenade stock is reduced by the drop between two frames, with
 * `lastGrenades_` as the memory between them.
 */
#include "hunt/HuntLoadout.h"

#include <algorithm>
#include <string>

#include "core/PrefsKeys.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/WeaponBehavior.h"

using namespace engine;

LS_REGISTER(HuntLoadout)
void HuntLoadout::Reflect(TypeBuilder<HuntLoadout>& t) {
    t.LS_FIELD(firstShopWeapon)
        .LS_FIELD(shopWeapons)
        .LS_FIELD(grenadeWeapon);
}

void HuntLoadout::Awake() {
    weapons_ = GetComponent<PlayerWeapons>();
    if (!weapons_) {
        Log::Error("HuntLoadout on '" + gameObject->name + "' has no PlayerWeapons beside it !");
        return;
    }
    int equipped = PlayerPrefs::GetInt(PrefsKeys::isWeapon_Equiped);
    // The range is tested before the lookup, so a bad stored number never becomes an index. Weapon
    // 0 replaces it.
    if (equipped < 0 || equipped >= shopWeapons || !weapons_->WeaponAt(firstShopWeapon + equipped)) {
        Log::Warning("HuntLoadout: equipped weapon " + std::to_string(equipped) + " is not in the holder; taking weapon 0");
        equipped = 0;
    }
    // With the first shop weapon at 3 and 2 equipped, index 5 is owned and the other shop slots
    // are cleared.
    for (int i = 0; i < shopWeapons; ++i)
        if (WeaponBehavior* w = weapons_->WeaponAt(firstShopWeapon + i)) w->haveWeapon = i == equipped;
    weapons_->firstWeapon = firstShopWeapon + equipped;

    if (WeaponBehavior* grenades = weapons_->WeaponAt(grenadeWeapon)) {
        // A damaged store may hold a negative count: nothing to throw then.
        grenades->ammo = std::max(0, PlayerPrefs::GetInt(PrefsKeys::GrenadeEquip));
        lastGrenades_ = grenades->ammo;
    } else {
        Log::Error("HuntLoadout: the player's weaponOrder has no grenades at " + std::to_string(grenadeWeapon) + " !");
    }
}

void HuntLoadout::Update() {
    const WeaponBehavior* grenades = weapons_ ? weapons_->WeaponAt(grenadeWeapon) : nullptr;
    if (!grenades) return;
    // Only a drop touches the stock: from 5 to 4 with 5 stored leaves 4. A rise just moves
    // `lastGrenades_`, so grenades gained in play are not added to the store.
    if (grenades->ammo < lastGrenades_) {
        const int stock = PlayerPrefs::GetInt(PrefsKeys::GrenadeEquip);
        PlayerPrefs::SetInt(PrefsKeys::GrenadeEquip, std::max(0, stock - (lastGrenades_ - grenades->ammo)));
    }
    lastGrenades_ = grenades->ammo;
}
