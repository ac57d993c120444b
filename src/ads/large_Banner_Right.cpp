/*
 * Passes the panel's enable and disable on to the shared AdsScript, and does nothing while there
 * is no such instance.
 */
#include "ads/large_Banner_Right.h"

#include "ads/AdsScript.h"
#include "engine/reflect/Register.h"

LS_REGISTER(large_Banner_Right)
void large_Banner_Right::Reflect(engine::TypeBuilder<large_Banner_Right>&) {}

void large_Banner_Right::OnEnable() {
    if (!AdsScript::instance) return;
    AdsScript::instance->Show_BottomLeftLargeB();
    AdsScript::instance->Show_Interstitial();
}

void large_Banner_Right::OnDisable() {
    if (!AdsScript::instance) return;
    // Both sides are hidden, although OnEnable brings up only the left.
    AdsScript::instance->Hide_BottomRightLargeB();
    AdsScript::instance->Hide_BottomLeftLargeB();
}
