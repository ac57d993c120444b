/*
 * Runs a panel for browsing and buying companions and for picking a map. BIKEIndex selects the
 * companion, and ShowDetails redraws model, texts and buttons from it and from the stored
 * purchases. A purchase is only prepared here: purchaseBIKEs checks the coins, passes the price on
 * in buyPopUP::BIKECost and opens a pop-up. Map choices live in PlayerPrefs, and RefreshMaps
 * redraws them after each change. Play leads to levelSelection through a timed coroutine, while
 * Back and the back key return to menuObj.
 */
#include "menus/PlayerSelection_Script.h"

#include <algorithm>

#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/HuntPanels.h"
#include "menus/buyPopUP.h"

using namespace engine;
using HuntPanels::SetText;
using HuntPanels::Show;

LS_REGISTER(PlayerSelection_Script)
void PlayerSelection_Script::Reflect(TypeBuilder<PlayerSelection_Script>& t) {
    t.LS_FIELD(animation_name)
        .LS_FIELD(buyButton)
        .LS_FIELD(playButton)
        .LS_FIELD(buyPopUpSuccess)
        .LS_FIELD(buyPopUpFailed)
        .LS_FIELD(levelSelection)
        .LS_FIELD(levelloading)
        .LS_FIELD(menuObj)
        .LS_FIELD(dashmanObj)
        .LS_FIELD(BIKEMeshObjs)
        .LS_FIELD(BIKEPriceDisplayText)
        .LS_FIELD(headingText)
        .LS_FIELD(btnSound)
        .LS_FIELD(ButtonText)
        .LS_FIELD(scene)
        .LS_METHOD(showNextBIKE)
        .LS_METHOD(showPreviousBIKE)
        .LS_METHOD(purchaseBIKEs)
        .LS_METHOD(BtnController)
        .LS_METHOD(ButtonClick);
}

// Index 0 needs no stored entry. For the others only a stored 1 counts as bought, and an index
// outside the table is never owned.
bool PlayerSelection_Script::Owned(int index) {
    if (index == 0) return true;
    if (index < 0 || index >= int(kCompanions.size())) return false;
    return PlayerPrefs::GetInt(PrefsKeys::BikePurchased(index), 0) == 1;
}

int PlayerSelection_Script::Price(int index) {
    if (index <= 0 || index >= int(kCompanions.size())) return -1;
    return kCompanions[index].price;
}

// Sets the index before drawing, as the shared BIKEIndex may still hold the choice from an earlier
// panel.
void PlayerSelection_Script::Start() {
    Time::timeScale = 1.0f;
    BIKEIndex = 0;
    ShowDetails();
}

void PlayerSelection_Script::OnEnable() {
    // A Play sequence that did not reach its end would otherwise leave the flag set and Play would
    // ignore presses.
    transition_ = false;
    dogSelection = gameObject;
    Show(dashmanObj, true);
    RefreshMaps();
    // On the first opening Start has yet to reset BIKEIndex, so drawing now could show a leftover
    // companion.
    if (started_) ShowDetails();  // the first opening shows them at start-up
}

// The dogs stand in the world, not on the canvas, and the pop-ups lie over the panel: they
// all go with it (the back key may close the panel under an open pop-up).
void PlayerSelection_Script::OnDisable() {
    Show(dashmanObj, false);
    Show(buyPopUpSuccess, false);
    Show(buyPopUpFailed, false);
}

void PlayerSelection_Script::Update() {
    if (Input::GetKeyUp(kBackKey)) {
        Show(menuObj, true);
        gameObject->SetActive(false);
    }
}

// Wraps from the last to the first: with four models 3 goes to 0. The models set the count, or the
// companion table when no models are assigned.
void PlayerSelection_Script::showNextBIKE() {
    const int count = BIKEMeshObjs.empty() ? int(kCompanions.size()) : int(BIKEMeshObjs.size());
    BIKEIndex = BIKEIndex + 1 >= count || BIKEIndex < 0 ? 0 : BIKEIndex + 1;
    ShowDetails();
}

// Wraps the other way: with four models, 0 goes to 3.
void PlayerSelection_Script::showPreviousBIKE() {
    const int count = BIKEMeshObjs.empty() ? int(kCompanions.size()) : int(BIKEMeshObjs.size());
    BIKEIndex = BIKEIndex - 1 < 0 || BIKEIndex > count ? count - 1 : BIKEIndex - 1;
    ShowDetails();
}

void PlayerSelection_Script::ShowModel() {
    for (int i = 0; i < int(BIKEMeshObjs.size()); ++i) Show(BIKEMeshObjs[i], i == BIKEIndex);
}

void PlayerSelection_Script::ShowDetails() {
    ShowModel();
    // The model list may be longer than the companion table; past its end there is no heading or
    // price to look up.
    if (BIKEIndex < 0 || BIKEIndex >= int(kCompanions.size())) return;
    const Companion& c = kCompanions[BIKEIndex];
    animation_name = c.name;
    SetText(headingText, c.heading);
    const bool owned = Owned(BIKEIndex);
    // The free companion gets a single space, an owned one an empty text, and one for sale its
    // price, such as "3000".
    if (BIKEIndex == 0) SetText(BIKEPriceDisplayText, " ");
    else SetText(BIKEPriceDisplayText, owned ? "" : std::to_string(c.price));
    Show(playButton, owned);
    Show(buyButton, !owned);
}

void PlayerSelection_Script::purchaseBIKEs() {
    Log::Info("purchaseDog Index:" + std::to_string(BIKEIndex));
    const int price = Price(BIKEIndex);
    // Price gives -1 for the free companion and unknown indexes, so this check stops them as well
    // as a second purchase.
    if (price < 0 || Owned(BIKEIndex)) return;
    // A balance equal to the price is enough.
    if (PlayerPrefs::GetInt(PrefsKeys::TotalCoins) < price) {
        Show(buyPopUpFailed, true);
        return;
    }
    // Set before the pop-up is shown, so the price is already there when it opens. No coins are
    // taken at this point.
    buyPopUP::BIKECost = price;
    Show(buyPopUpSuccess, true);
}

void PlayerSelection_Script::RefreshMaps() {
    const int selected = PlayerPrefs::GetInt(PrefsKeys::isScene_Selected);
    // Labels and buttons may differ in number, so the loop runs to the longer list and each access
    // checks its own.
    const int count = int(std::max(ButtonText.size(), scene.size()));
    for (int k = 0; k < count; ++k) {
        const bool open = k == 0 || PlayerPrefs::GetInt(PrefsKeys::SceneUnlock(k)) == 1;
        // Map 0 needs no unlock entry. If map 2 is selected and open it reads "Selected" and
        // cannot be pressed again; an open map 1 reads "Select".
        if (k < int(ButtonText.size())) SetText(ButtonText[k], !open ? "Locked" : k == selected ? "Selected" : "Select");
        if (k < int(scene.size())) HuntPanels::SetPressable(scene[k], open && k != selected);
    }
}

void PlayerSelection_Script::BtnController(std::string_view btnName) {
    for (int k = 0; k < int(kMapButtons.size()); ++k) {
        // The position in kMapButtons is the number stored, so "desert" saves 2. Reordering the
        // names would change what existing saves mean.
        if (btnName != kMapButtons[k]) continue;
        Log::Info("ddd");
        // A locked map is not chosen here either: the map selection would open it otherwise.
        if (k != 0 && PlayerPrefs::GetInt(PrefsKeys::SceneUnlock(k)) != 1) {
            Log::Info("PlayerSelection_Script: map " + std::string(btnName) + " is locked");
            return;
        }
        PlayerPrefs::SetInt(PrefsKeys::isScene_Selected, k);
        RefreshMaps();
        return;
    }
    if (btnName == "Play") {
        // A second press during the loading overlay must not start another sequence.
        if (transition_) return;
        StartCoroutine(PlaySequence());
    } else if (btnName == "Back") {
        ButtonClick();
        Show(menuObj, true);
        gameObject->SetActive(false);
        PlayerPrefs::SetInt(PrefsKeys::FromLevel, 1);
    }
}

// The flag goes up before the wait, so presses during that second are refused. The next panel is
// shown before this one is hidden.
Routine PlayerSelection_Script::PlaySequence() {
    transition_ = true;
    ButtonClick();
    Show(levelloading, true);
    co_await WaitForSeconds{1.0f};
    transition_ = false;
    Show(levelloading, false);
    Show(levelSelection, true);
    // Comes last because this object runs the coroutine; hiding it also triggers OnDisable, which
    // puts away the dogs and pop-ups.
    gameObject->SetActive(false);
}

void PlayerSelection_Script::ButtonClick() { HuntPanels::Click(btnSound); }
