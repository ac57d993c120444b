#include "ads/AdsState.h"

#include "ads/AdsScript.h"
#include "ads/TavixAdLoad.h"

void ResetAdsState() {
    AdsScript::instance.reset();
    TavixAdLoad::instance.reset();
    // Listeners belong to whoever added them; none may outlive the world they came from.
    for (int id = 0; id <= 6; ++id) {
        if (RewardNotification* n = TavixAdLoad::CompletionFor(id)) n->Clear();
    }
}
