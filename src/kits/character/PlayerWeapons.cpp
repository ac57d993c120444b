/*
 * Keeps the list of weapons and which one is in hand, and turns the player's input into switching,
 * holstering, throwing, striking and firing. Changes of weapon go through SelectWeapon, which
 * shows the chosen object and hides the rest. While a busy hook reports the weapon in hand as
 * occupied, a switch or holster request is parked in pendingWeapon_ or pendingHolster_, and Update
 * carries it out later. Update handles these requests before it ticks and fires the weapon, so a
 * new weapon can act in the same frame.
 */
#include "kits/character/PlayerWeapons.h"

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "kits/character/CameraControl.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/InputControl.h"
#include "kits/character/WeaponBehavior.h"

using namespace engine;

LS_REGISTER(PlayerWeapons)
void PlayerWeapons::Reflect(TypeBuilder<PlayerWeapons>& t) {
    t.LS_FIELD(firstWeapon)
        .LS_FIELD(weaponOrder)
        .LS_FIELD(currentWeapon)
        .LS_FIELD(aim)
        .LS_FIELD(meleeDamage)
        .LS_FIELD(meleeRange);
}

namespace {
constexpr float kMeleeInterval = 0.5f;  // seconds between quick strikes
}

// Used to recognise the player's own camera and handed to weapons and hit tests as the owner.
// Without an FPSPlayer above, the top of the hierarchy stands in.
Transform* PlayerWeapons::OwnerRoot() const {
    if (const FPSPlayer* player = GetComponentInParent<FPSPlayer>()) return player->transform;
    return transform->root();
}

WeaponBehavior* PlayerWeapons::WeaponAt(int index) const {
    // The list may have empty slots, so both the range and the entry are checked; callers can pass
    // -1 for no weapon.
    if (index < 0 || index >= int(weaponOrder.size()) || !weaponOrder[std::size_t(index)]) return nullptr;
    return weaponOrder[std::size_t(index)]->GetComponent<WeaponBehavior>();
}

bool PlayerWeapons::Carried(int index) const {
    const WeaponBehavior* w = WeaponAt(index);
    return w && w->haveWeapon;
}

void PlayerWeapons::Start() {
    input_ = GetComponentInParent<InputControl>();
    if (!aim) {
        // The kit's camera that follows this player, else the main camera's object.
        Transform* root = OwnerRoot();
        for (Component* c : World::Get().FindObjectsOfType(CameraControl::StaticType())) {
            const auto* cam = static_cast<CameraControl*>(c);
            // A camera with no player set is taken to follow FPSPlayer::instance, which is what
            // its own Start would fill in.
            const bool follows = cam->playerObj ? cam->playerObj->transform() == root
                                                : FPSPlayer::instance && FPSPlayer::instance->transform == root;
            if (follows) aim = cam->transform;
        }
        if (!aim) aim = transform;
    }
    for (int i = 0; i < int(weaponOrder.size()); ++i)
        if (WeaponBehavior* w = WeaponAt(i)) w->SetAim(aim.get(), OwnerRoot());
    // The first weapon, or the next carried one after it.
    currentWeapon = -1;
    // With currentWeapon at -1 nothing can be busy, so this first selection is never parked.
    if (Carried(firstWeapon)) {
        SelectWeapon(firstWeapon, false, false);
        return;
    }
    // Treated as in hand for a moment so the search begins just after it: with 4 slots and
    // firstWeapon 2, the order is 3, 0, 1, 2.
    currentWeapon = firstWeapon;
    SelectNextWeapon(1);
    // Nothing is carried at all; -1 then hides the whole list.
    if (!Carried(currentWeapon)) currentWeapon = -1;
    ShowOnly(currentWeapon);
}

bool PlayerWeapons::InHandBusy() const {
    const GameObject* inHand = currentWeapon >= 0 && currentWeapon < int(weaponOrder.size())
                                   ? weaponOrder[std::size_t(currentWeapon)].get()
                                   : nullptr;
    // A holstered weapon never holds up a change.
    if (!inHand || holstered_) return false;
    for (const auto& busy : busyHooks)
        if (busy && busy(*inHand)) return true;
    return false;
}

void PlayerWeapons::ShowOnly(int index) {
    for (int i = 0; i < int(weaponOrder.size()); ++i)
        if (GameObject* go = weaponOrder[std::size_t(i)].get()) go->SetActive(i == index && !holstered_);
}

// Either switches at once or, if the weapon in hand is busy, only records the wish and returns.
// Callers therefore can't assume that currentWeapon has changed afterwards.
void PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    if (!Carried(index)) {
        Log::Warning("PlayerWeapons: weapon " + std::to_string(index) + " is not carried");
        return;
    }
    if (index != currentWeapon && InHandBusy()) {
        // Only one request waits at a time, and the newer one replaces the older.
        pendingWeapon_ = index;
        pendingHolster_ = false;
        return;
    }
    pendingWeapon_ = -1;
    // Has to come before currentWeapon changes, while current() still gives the old weapon.
    if (WeaponBehavior* old = current(); old && index != currentWeapon) old->CancelReload();
    if (isOffhandThrow) offhandReturn_ = currentWeapon;
    if (endOffhandThrow) offhandReturn_ = -1;
    currentWeapon = index;
    if (WeaponBehavior* w = current()) w->SetAim(aim ? aim.get() : transform, OwnerRoot());
    // While holstered this changes the selection but shows nothing until the weapons are drawn
    // again.
    ShowOnly(index);
}

void PlayerWeapons::SelectNextWeapon(int direction) {
    const int n = int(weaponOrder.size());
    if (n == 0) return;
    const int step = direction < 0 ? -1 : 1;
    // With nothing in hand, the start lies just outside the list, so going forward tries slot 0
    // first and going back tries the last slot.
    const int from = currentWeapon < 0 ? (step > 0 ? -1 : n) : currentWeapon;
    for (int k = 1; k <= n; ++k) {
        // The remainder can be negative in C++, so n is added and taken off again: with n = 4, one
        // step back from 0 gives -1, then 3.
        const int i = ((from + step * k) % n + n) % n;
        if (Carried(i)) {
            if (i != currentWeapon) SelectWeapon(i, false, false);
            return;
        }
    }
}

void PlayerWeapons::SetHolstered(bool holstered) {
    if (holstered && !holstered_ && InHandBusy()) {
        pendingHolster_ = true;
        pendingWeapon_ = -1;
        return;
    }
    pendingHolster_ = false;
    holstered_ = holstered;
    if (WeaponBehavior* w = current(); w && holstered) w->CancelReload();
    ShowOnly(currentWeapon);
}

bool PlayerWeapons::OffhandThrow() {
    // The throw would put the weapon in hand away for a moment.
    if (InHandBusy()) return false;
    for (int i = 0; i < int(weaponOrder.size()); ++i) {
        WeaponBehavior* g = WeaponAt(i);
        if (!g || !g->haveWeapon || g->kind != WeaponKind::Grenade || !g->canFire()) continue;
        // A grenade already in hand needs no switch and no return.
        if (i == currentWeapon) return g->Fire();
        const int back = currentWeapon;
        // Selected first so that the grenade's object is the one shown when it fires; InHandBusy
        // was checked above, so this switch is not parked.
        SelectWeapon(i, true, false);
        const bool thrown = g->Fire();
        // If there was no weapon to go back to, the grenade stays selected.
        if (Carried(back)) SelectWeapon(back, false, true);
        else offhandReturn_ = -1;
        return thrown;
    }
    return false;
}

bool PlayerWeapons::MeleeStrike() {
    if (Time::time < nextMelee_) return false;
    // Set before the hit test, so a miss costs the same wait. The result says whether a strike was
    // made, not whether it hit.
    nextMelee_ = Time::time + kMeleeInterval;
    const Transform* from = aim ? aim.get() : transform;
    RaycastHit hit;
    if (!WeaponBehavior::NearestHit(from->position(), from->forward(), meleeRange, Physics::DefaultRaycastLayers,
                                    OwnerRoot(), hit))
        return true;
    WeaponBehavior::DamageHit(hit, from->forward(), meleeDamage, 0.0f);
    return true;
}

void PlayerWeapons::Update() {
    const InputControl* in = input_.get();
    if (!in) return;
    if (const FPSPlayer* player = GetComponentInParent<FPSPlayer>(); player && (player->dead() || player->restarting))
        return;

    // What was asked while the weapon in hand was busy happens once it is free.
    if ((pendingWeapon_ >= 0 || pendingHolster_) && !InHandBusy()) {
        // Both requests are cleared afterwards even if the weapon is no longer carried, so a stale
        // wish does not linger.
        if (pendingHolster_) SetHolstered(true);
        else if (Carried(pendingWeapon_)) SelectWeapon(pendingWeapon_, false, false);
        pendingWeapon_ = -1;
        pendingHolster_ = false;
    }

    if (in->holsterPress) {
        // A second press while the first one waits takes it back.
        if (pendingHolster_) pendingHolster_ = false;
        else SetHolstered(!holstered_);
    }
    if (in->selectNextPress) SelectNextWeapon(1);
    if (in->selectPrevPress) SelectNextWeapon(-1);
    for (int n = 0; n <= 9; ++n) {
        if (!in->SelectWeaponPress(n)) continue;
        // Choosing the weapon already in hand calls off a switch that is still waiting.
        if (n == currentWeapon) pendingWeapon_ = -1;  // the one in hand after all
        else if (Carried(n)) SelectWeapon(n, false, false);
    }

    // grenadeHold stays true for as long as the button is down, so comparing it with the last
    // frame gives one throw per push.
    if (in->grenadeHold && !grenadeWasHeld_ && !holstered_) OffhandThrow();
    // Recorded while holstered too, so a button held since before the draw does not throw.
    grenadeWasHeld_ = in->grenadeHold;
    if (in->meleePress && !holstered_) MeleeStrike();

    // Fetched after the switching above, so that it is the weapon now in hand.
    WeaponBehavior* w = current();
    if (!w || holstered_) return;
    w->Tick();
    if (in->fireModePress && w->fireModeSwitchable)
        w->fireMode = w->fireMode == WeaponFireMode::Semi ? WeaponFireMode::Auto : WeaponFireMode::Semi;
    if (in->reloadPress) w->Reload();
    // Auto asks for a shot in each frame the trigger is held, Semi only in the frame it goes down.
    const bool trigger = w->fireMode == WeaponFireMode::Auto ? in->fireHold : in->firePress;
    if (trigger) w->Fire();
}
