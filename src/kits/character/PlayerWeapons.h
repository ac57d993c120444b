#pragma once
// The player's weapon holder: the weapons in `weaponOrder` (objects carrying WeaponBehavior),
// one of them in hand and active, the others switched off. Reads the player's InputControl:
// fire, fire mode, reload, next/previous and numbered weapon selection, holster, grenade
// throw and a quick melee strike. "Select Weapon n" takes weaponOrder[n] in hand (0..9).
#include <functional>
#include <vector>

#include "engine/core/Component.h"

class InputControl;
class WeaponBehavior;

class PlayerWeapons : public engine::MonoBehaviour {
    LS_OBJECT(PlayerWeapons, engine::MonoBehaviour)
public:
    int firstWeapon = 0;                                   // taken in hand at start
    std::vector<engine::Ref<engine::GameObject>> weaponOrder;
    int currentWeapon = -1;                                // index in hand, -1 for none
    engine::Ref<engine::Transform> aim;                    // where shots start; the player's camera by default
    float meleeDamage = 40.0f;                             // the quick strike of the melee control
    float meleeRange = 1.8f;

    // Asked before the weapon in hand is put away (switch, holster, off-hand throw): a hook
    // that answers true keeps it in hand, and the change asked for waits until all say false.
    static inline std::vector<std::function<bool(const engine::GameObject& weapon)>> busyHooks;

    void Start() override;
    void Update() override;

    // Takes weapon `index` in hand when it is carried. isOffhandThrow: a quick grenade throw
    // that comes back to the weapon in hand now; endOffhandThrow: the end of such a throw.
    void SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
    // The next (+1) or previous (-1) carried weapon after the one in hand.
    void SelectNextWeapon(int direction);
    // Throws a carried grenade with grenades left without changing the weapon in hand.
    bool OffhandThrow();
    // Strikes with the weapon in hand (or bare hands) at close range.
    bool MeleeStrike();
    void SetHolstered(bool holstered);
    bool holstered() const { return holstered_; }

    // The WeaponBehavior at `index`, or null.
    WeaponBehavior* WeaponAt(int index) const;
    WeaponBehavior* current() const { return WeaponAt(currentWeapon); }
    bool Carried(int index) const;

private:
    void ShowOnly(int index);
    engine::Transform* OwnerRoot() const;
    bool InHandBusy() const;

    engine::Ref<InputControl> input_;
    int offhandReturn_ = -1;   // the weapon to go back to after an off-hand throw
    bool holstered_ = false;
    bool grenadeWasHeld_ = false;
    float nextMelee_ = 0.0f;
    int pendingWeapon_ = -1;         // a switch that waits for the weapon in hand to be free
    bool pendingHolster_ = false;    // a holster toggle that waits the same way
};
