#pragma once
// Put on a panel: showing the panel asks the ad manager for an interstitial.
#include "engine/core/Component.h"

class InterstitialCall : public engine::MonoBehaviour {
    LS_OBJECT(InterstitialCall, engine::MonoBehaviour)
public:
    void OnEnable() override;
};
