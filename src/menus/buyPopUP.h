#pragma once
// The companion panel's purchase confirmation: "Yes" buys the companion shown, once, and only
// while the coins still cover its price; "No" goes back to the panel.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class buyPopUP : public engine::MonoBehaviour {
    LS_OBJECT(buyPopUP, engine::MonoBehaviour)
public:
    // The price of the companion being bought, set before the pop-up opens.
    static inline int BIKECost = 0;

    // The companion panel to return to (unset: the one opened last).
    engine::Ref<engine::GameObject> dogSelection;

    void BtnController(std::string_view btnName);

private:
    void BackToPanel();
};
