/*
 * Asks the ad manager for an interstitial whenever this component is enabled, if a manager exists.
 */
#include "ads/InterstitialCall.h"

#include "ads/AdsScript.h"
#include "engine/reflect/Register.h"

LS_REGISTER(InterstitialCall)
void InterstitialCall::Reflect(engine::TypeBuilder<InterstitialCall>&) {}

void InterstitialCall::OnEnable() {
    if (AdsScript::instance) AdsScript::instance->Show_Interstitial();
}
