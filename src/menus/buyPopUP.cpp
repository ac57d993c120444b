/*
 * Settles the companion purchase when the player answers the pop-up. "Yes" checks ownership and
 * price afresh, then either stores the purchase or logs why not; "No" skips that. Both answers end
 * in BackToPanel, which reopens the companion panel and closes the pop-up, while any other name is
 * ignored.
 */
#include "menus/buyPopUP.h"

#include <string>

#include "core/PrefsKeys.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "menus/HuntPanels.h"
#include "menus/PlayerSelection_Script.h"

using namespace engine;

LS_REGISTER(buyPopUP)
void buyPopUP::Reflect(TypeBuilder<buyPopUP>& t) {
    t.LS_FIELD(dogSelection)
        .LS_METHOD(BtnController);
}

void buyPopUP::BtnController(std::string_view btnName) {
    if (btnName == "No") {
        BackToPanel();
        return;
    }
    if (btnName != "Yes") return;
    const int index = PlayerSelection_Script::BIKEIndex;
    // Asked for at the moment of the click instead of taken from BIKECost. A negative price means
    // not for sale.
    const int price = PlayerSelection_Script::Price(index);
    const int coins = PlayerPrefs::GetInt(PrefsKeys::TotalCoins);
    // The pop-up may have been opened for another companion or before the coins were spent:
    // only a companion not owned yet and still paid for in full is bought.
    if (price < 0 || PlayerSelection_Script::Owned(index)) {
        Log::Info("buyPopUP: companion " + std::to_string(index) + " is not for sale");
    } else if (coins < price) {
        Log::Info("buyPopUP: " + std::to_string(coins) + " coins do not pay for companion " + std::to_string(index));
    } else {
        PlayerPrefs::SetInt(PrefsKeys::BikePurchased(index), 1);
        PlayerPrefs::SetInt(PrefsKeys::TotalCoins, coins - price);
        Log::Info("Yes :" + std::to_string(index));
    }
    BackToPanel();
}

void buyPopUP::BackToPanel() {
    // The panel set on this object wins over the static one.
    Ref<GameObject> panel = dogSelection ? dogSelection : PlayerSelection_Script::dogSelection;
    HuntPanels::Show(panel, true);
    // Runs after the purchase is stored, so the details are redrawn from the new state.
    if (panel)
        if (auto* companions = panel->GetComponent<PlayerSelection_Script>()) companions->ShowDetails();
    gameObject->SetActive(false);
}
