/*
 * Hides both top banner slots through the ad manager when this component is disabled, if a manager
 * exists.
 */
#include "ads/BannerHideCall.h"

#include "ads/AdsScript.h"
#include "engine/reflect/Register.h"

LS_REGISTER(BannerHideCall)
void BannerHideCall::Reflect(engine::TypeBuilder<BannerHideCall>&) {}

void BannerHideCall::OnDisable() {
    if (!AdsScript::instance) return;
    AdsScript::instance->Hide_TopRightB();
    AdsScript::instance->Hide_TopLeftB();
}
