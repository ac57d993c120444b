#pragma once
// The game's one advertising manager. It lives in the start-up scene, survives every later
// scene load, and the rest of the game reaches it through `instance` (empty when the game was
// started in another scene: every caller tests it first).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TavixAdLoad;

class AdsScript : public engine::MonoBehaviour {
    LS_OBJECT(AdsScript, engine::MonoBehaviour)
public:
    static inline engine::Ref<AdsScript> instance;

    engine::Ref<TavixAdLoad> tavix;

    // Editor values: the first run stores them, every run reads them back from the store.
    std::string MainBannerId, MainInterstitialID, MainRewardedID;
    std::string MainBannerId01, MainInterstitialID01, MainRewardedID01;
    std::string MainBannerId02, MainInterstitialID02, MainRewardedID02;
    std::string MainNativeId, MainAppId, TavixId;
    bool ZerkoOn = true;
    bool AdsOn = true;
    bool ZerkoNative = true;

    // Operations other components call.
    void LevelComplete();
    void LevelPause();
    void LevelFail();
    void LevelReward();
    void Show_Interstitial();
    void Show_Rewarded();
    void Hide_TopLeftB();
    void Hide_TopRightB();
    void Show_BottomLeftLargeB();
    void Hide_BottomLeftLargeB();
    void Hide_BottomRightLargeB();
    void Gameplaybanner();
};
