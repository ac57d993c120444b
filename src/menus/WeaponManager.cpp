/*
 * Runs the hunt shop, with PlayerPrefs holding what is owned, equipped and paid for. OnEnable
 * resets the visit and draws the tabs, labels and buttons; the click handlers then check an index,
 * write the store and redraw from it. Update copies the coin total to the screen each frame, so
 * code that pays or charges only has to write TotalCoins. The last weapon or item click is
 * remembered in fields, which adReward uses to decide what to grant.
 */
#include "menus/WeaponManager.h"

#include <algorithm>

#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/HuntPanels.h"

using namespace engine;
using HuntPanels::SetText;
using HuntPanels::Show;

LS_REGISTER(WeaponManager)
void WeaponManager::Reflect(TypeBuilder<WeaponManager>& t) {
    t.LS_FIELD(mainMenu)
        .LS_FIELD(levelSelection)
        .LS_FIELD(weaponSelection)
        .LS_FIELD(Loading)
        .LS_FIELD(gos_Cong)
        .LS_FIELD(gos_VideoNotAvaiable)
        .LS_FIELD(buyAlert)
        .LS_FIELD(TotalCoins)
        .LS_FIELD(WeaponIndex)
        .LS_FIELD(HealthIndex)
        .LS_FIELD(weaponclick)
        .LS_FIELD(healthclick)
        .LS_FIELD(WeaponText)
        .LS_FIELD(ButtonText)
        .LS_FIELD(weapons)
        .LS_FIELD(WeaponPrice)
        .LS_FIELD(HealthText)
        .LS_FIELD(healthButtonText)
        .LS_FIELD(HealthPrice)
        .LS_FIELD(buttonSelection)
        .LS_FIELD(buttonSelectionSprite)
        .LS_FIELD(selectedMenu)
        .LS_FIELD(btnSound)
        .LS_METHOD(Btn_Controller)
        .LS_METHOD(PurchaseWeapons)
        .LS_METHOD(PurchaseHealths)
        .LS_METHOD(BtnNext)
        .LS_METHOD(WatchVideo)
        .LS_METHOD(adReward)
        .LS_METHOD(VideoNotShow)
        .LS_METHOD(VideoNotShowClose)
        .LS_METHOD(Congratulaion)
        .LS_METHOD(CloseDialogue)
        .LS_METHOD(HideAlert)
        .LS_METHOD(ButtonClick);
}

namespace {

constexpr const char* kBought = "Buy Successfully!";
constexpr const char* kNoCash = "Not Enough Cash!";
constexpr const char* kEquip = "Equip";
constexpr const char* kEquiped = "Equiped";
constexpr const char* kPurchased = "Purchased";

// Bounds-checked read for the parallel lists, whose lengths may differ. An index outside the list
// gives an empty value: a null Ref, 0 or an empty string.
template <class T>
T At(const std::vector<T>& list, int i) {
    return i >= 0 && i < int(list.size()) ? list[i] : T{};
}

bool Owned(int weapon) { return PlayerPrefs::GetInt(PrefsKeys::WeaponPurchased(weapon)) == 1; }

}  // namespace

void WeaponManager::OnEnable() {
    // A visit cut short during NextPanel's wait would otherwise leave BtnNext blocked.
    transition_ = false;
    const int count = int(WeaponText.size());
    for (int i = 0; i < count; ++i) {
        // Each opening marks the listed weapons as owned. This must precede LabelWeapons and
        // FindButtonClickedName, which both test Owned.
        PlayerPrefs::SetInt(PrefsKeys::WeaponPurchased(i), 1);
        if (WeaponText[i]) WeaponText[i]->gameObject->SetActive(false);
    }
    healthclick = false;
    weaponclick = false;
    // Weapon 0 is the equipped one at each opening. The store is written first because
    // FindButtonClickedName reads it back, while LabelWeapons takes the index as an argument.
    PlayerPrefs::SetInt(PrefsKeys::isWeapon_Equiped, 0);
    LabelWeapons(0);
    FindButtonClickedName();

    PlayerPrefs::SetInt(PrefsKeys::isButton_Selected, 0);
    FindButtonClicked();

    for (int j = 0; j < int(healthButtonText.size()); ++j) {
        // Clearing the flag puts the item on sale again for this visit. It comes before the label
        // check, so an item without a price label is reset too.
        PlayerPrefs::SetInt(PrefsKeys::HealthPurchased(j), 0);
        const Ref<Text> price = At(HealthText, j);
        if (!price) continue;
        price->gameObject->SetActive(true);
        price->text = std::to_string(At(HealthPrice, j));
    }
}

void WeaponManager::Update() { SetText(TotalCoins, std::to_string(PlayerPrefs::GetInt(PrefsKeys::TotalCoins))); }

// Only owned weapons are relabelled; the text of the others stays as it was.
void WeaponManager::LabelWeapons(int equipped) {
    for (int i = 0; i < int(ButtonText.size()); ++i)
        if (Owned(i)) SetText(ButtonText[i], i == equipped ? kEquiped : kEquip);
}

// Draws the tabs from the stored selection. With 1 stored, tab 1 gets sprite [1] and its page is
// shown, while the other tabs get sprite [0] and their pages are hidden.
void WeaponManager::FindButtonClicked() {
    const int selected = PlayerPrefs::GetInt(PrefsKeys::isButton_Selected);
    for (int k = 0; k < int(buttonSelection.size()); ++k) {
        const bool on = k == selected;
        if (buttonSelection[k])
            if (auto* image = buttonSelection[k]->gameObject->GetComponent<Image>())
                image->sprite = At(buttonSelectionSprite, on ? 1 : 0);
        Show(At(selectedMenu, k), on);
    }
}

void WeaponManager::FindButtonClickedName() {
    const int equipped = PlayerPrefs::GetInt(PrefsKeys::isWeapon_Equiped);
    // With weapon 2 equipped, button 2 gets false and the other owned weapons get true.
    for (int i = 0; i < int(weapons.size()); ++i) HuntPanels::SetPressable(weapons[i], Owned(i) && i != equipped);
}

void WeaponManager::Btn_Controller(std::string_view btnName) {
    // -1 means the name is not a tab. A name that is neither a tab nor "Back" does nothing, not
    // even a click sound.
    int tab = -1;
    if (btnName == "assaults") tab = 0;
    else if (btnName == "snipers") tab = 1;
    else if (btnName == "health") tab = 2;
    if (tab >= 0) {
        ButtonClick();
        PlayerPrefs::SetInt(PrefsKeys::isButton_Selected, tab);
        FindButtonClicked();
    } else if (btnName == "Back") {
        ButtonClick();
        Show(levelSelection, false);
        Show(weaponSelection, false);
        Show(mainMenu, true);
    }
}

void WeaponManager::PurchaseWeapons(std::string_view btnWeaponIndex) {
    const std::optional<int> index = HuntPanels::ReadInt(btnWeaponIndex, "WeaponManager", "weapon index");
    if (!index) return;
    // The click is recorded before the range check, so adReward, which uses these fields later,
    // has to check the range itself.
    healthclick = false;
    weaponclick = true;
    WeaponIndex = *index;
    const int i = *index;
    if (i < 0 || i >= kWeapons) return;
    const Ref<Text> label = At(ButtonText, i);
    // The label tells whether the weapon is the equipped one; without one the store decides.
    const bool equipable = label ? label->text == kEquip : PlayerPrefs::GetInt(PrefsKeys::isWeapon_Equiped) != i;
    // Equipping weapon 3 relabels it from "Equip" to "Equiped", so a second click on it stops
    // here.
    if (!Owned(i) || !equipable) return;
    // Stored before the redraw, because FindButtonClickedName reads the equipped index from the
    // store.
    PlayerPrefs::SetInt(PrefsKeys::isWeapon_Equiped, i);
    LabelWeapons(i);
    Invoke("HideAlert", 1.0f);
    FindButtonClickedName();
}

void WeaponManager::PurchaseHealths(std::string_view btnHealthIndex) {
    const std::optional<int> index = HuntPanels::ReadInt(btnHealthIndex, "WeaponManager", "item index");
    if (!index) return;
    HealthIndex = *index;
    Log::Info("Health Index:" + std::to_string(HealthIndex));
    healthclick = true;
    weaponclick = false;
    const int j = HealthIndex;
    // The shop sells three items; any other index (8 included) is not an item.
    if (j < kGrenadePack || j > kHealthBoost) return;
    if (PlayerPrefs::GetInt(PrefsKeys::HealthPurchased(j)) != 0) return;
    // A missing or negative price refuses the sale before coins are touched. A price of 0 passes
    // and the item is free.
    if (j >= int(HealthPrice.size()) || HealthPrice[j] < 0) {
        Log::Warning("WeaponManager: item " + std::to_string(j) + " has no price set in the inspector !");
        return;
    }
    const int price = HealthPrice[j];
    const int coins = PlayerPrefs::GetInt(PrefsKeys::TotalCoins);
    // Having exactly the price is enough: 200 coins buy an item costing 200 and leave 0.
    if (coins < price) {
        Alert(kNoCash);
        return;
    }
    // The range check above guarantees that one of the three cases below matches, so coins are not
    // taken without something being granted.
    PlayerPrefs::SetInt(PrefsKeys::TotalCoins, coins - price);
    switch (j) {
    case kGrenadePack:
        // Adds to the grenades already held, so 3 become 8. HealthPurchased is left unset here,
        // which lets the pack be bought again in the same visit.
        PlayerPrefs::SetInt(PrefsKeys::GrenadeEquip, PlayerPrefs::GetInt(PrefsKeys::GrenadeEquip) + 5);
        // Index 8 lies just past the shop's own weapons, 0 to 7.
        PlayerPrefs::SetInt(PrefsKeys::WeaponPurchased(8), 1);
        break;
    case kHealthKits:
        PlayerPrefs::SetInt(PrefsKeys::HealthEquip, PlayerPrefs::GetInt(PrefsKeys::HealthEquip) + 2);
        PlayerPrefs::SetInt(PrefsKeys::HealthPurchased(j), 1);
        break;
    case kHealthBoost:
        PlayerPrefs::SetInt(PrefsKeys::Health, PlayerPrefs::GetInt(PrefsKeys::Health) + 50);
        PlayerPrefs::SetInt(PrefsKeys::HealthPurchased(j), 1);
        break;
    }
    // The kits and the boost are sold once a visit: their price goes until the shop reopens.
    if (j != kGrenadePack)
        if (const Ref<Text> price = At(HealthText, j)) price->gameObject->SetActive(false);
    SetText(At(healthButtonText, j), kPurchased);
    Alert(kBought);
}

void WeaponManager::Alert(const std::string& text) {
    SetText(buyAlert, text);
    // The method is named by a string, so renaming HideAlert means changing it here and in
    // PurchaseWeapons.
    Invoke("HideAlert", 1.0f);
}

void WeaponManager::HideAlert() { SetText(buyAlert, ""); }

void WeaponManager::BtnNext() {
    // Drops further clicks while NextPanel is waiting, so the panel change does not run twice.
    if (transition_) return;
    StartCoroutine(NextPanel());
}

Routine WeaponManager::NextPanel() {
    transition_ = true;
    ButtonClick();
    Show(Loading, true);
    // The loading panel stays up for this half second, with transition_ true throughout. The
    // panels change only afterwards.
    co_await WaitForSeconds{0.5f};
    transition_ = false;
    Show(Loading, false);
    Show(levelSelection, true);
    Show(weaponSelection, false);
}

void WeaponManager::WatchVideo() {
    ButtonClick();
    // The video can end after this component is gone, so both callbacks hold a Ref and test it
    // before use. The first pays the coins and opens the congratulation panel; the second opens
    // the "not available" one.
    HuntPanels::WatchRewarded(
        this,
        [self = Ref<WeaponManager>(this)] {
            if (!self) return;
            self->CoinsAdded(true, "Tavix");
            self->Congratulaion();
        },
        [self = Ref<WeaponManager>(this)] {
            if (self) self->VideoNotShow();
        });
}

void WeaponManager::CoinsAdded(bool completed, std::string_view) {
    // A video that was not completed pays nothing.
    if (!completed) return;
    PlayerPrefs::SetInt(PrefsKeys::TotalCoins, PlayerPrefs::GetInt(PrefsKeys::TotalCoins) + 500);
}

void WeaponManager::adReward() {
    // PurchaseWeapons and PurchaseHealths each set one flag and clear the other, so at most one
    // branch applies. After OnEnable both are false, and nothing is granted until something has
    // been clicked.
    if (weaponclick) {
        if (WeaponIndex < 0 || WeaponIndex >= kWeapons) return;
        PlayerPrefs::SetInt(PrefsKeys::WeaponPurchased(WeaponIndex), 1);
        PlayerPrefs::SetInt(PrefsKeys::Gun, WeaponIndex);
        SetText(At(WeaponText, WeaponIndex), kPurchased);
    } else if (healthclick) {
        if (HealthIndex < kGrenadePack || HealthIndex > kHealthBoost) return;
        PlayerPrefs::SetInt(PrefsKeys::HealthPurchased(HealthIndex), 1);
        PlayerPrefs::SetInt(PrefsKeys::Health, 10);
        SetText(At(HealthText, HealthIndex), kPurchased);
    } else {
        return;
    }
    Alert(kBought);
}

void WeaponManager::VideoNotShow() { Show(gos_VideoNotAvaiable, true); }

void WeaponManager::VideoNotShowClose() {
    ButtonClick();
    Show(gos_VideoNotAvaiable, false);
}

void WeaponManager::Congratulaion() { Show(gos_Cong, true); }

void WeaponManager::CloseDialogue() {
    ButtonClick();
    Show(gos_Cong, false);
}

void WeaponManager::ButtonClick() { HuntPanels::Click(btnSound); }
