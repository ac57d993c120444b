#pragma once
// The game's one advertising manager. It lives in the start-up scene, survives every later
// scene load, and the rest of the game reaches it through `instance` (empty when the game was
// started in another scene: every caller tests it first).
//
// Two switches decide what may show: `AdsOn` (off from creation until a fresh remote fetch
// turns it on) and `ZerkoOn` (the first network may show). Unit ids come from the editor
// values on the first run and from the store on every run; a remote fetch stores the new ids
// it carries (keeping the stored ones it lacks), to take effect at the next start.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/services/FirstAdNetwork.h"
#include "engine/services/RemoteSettings.h"

#include "ads/TavixAdLoad.h"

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

    // Live unit ids of this run's requests.
    std::string BannerId, BannerId1, BannerId2;
    std::string InterstitialID, InterstitialID1, InterstitialID2;
    std::string RewardedID, RewardedID1, RewardedID2;
    std::string NativeId;

    // The last remote values (stored for the next start).
    std::string MainBannerId1, MainNativeId1, MainInterstitialID1, MainRewardedID1, TavixId1;
    std::string MainBannerId11, MainInterstitialID11, MainRewardedID11;
    std::string MainBannerId12, MainInterstitialID12, MainRewardedID12;

    // One flag per banner view: set by that view's loaded notification, never cleared.
    bool TLBanner = false, TLBanner1 = false, TLBanner2 = false;
    bool TRBanner = false, TRBanner1 = false, TRBanner2 = false;
    bool TCBanner = false, BLBanner = false, BRBanner = false, BCBanner = false, SBanner = false;
    bool TLLBanner = false, TRLBanner = false;
    bool BLLBanner = false, BLLBanner1 = false, BLLBanner2 = false;
    bool BRLBanner = false, BRLBanner1 = false, BRLBanner2 = false;

    // The first network's full-screen ads, one per unit.
    std::unique_ptr<engine::services::InterstitialAd> Interstitial, Interstitial1, Interstitial2;
    std::unique_ptr<engine::services::RewardedAd> Rewarded, Rewarded1, Rewarded2;

    // The eleven banner slots, in the order of the show/hide/request operations below.
    enum class Slot {
        TopLeft, TopRight, TopCenter, BottomLeft, BottomRight, BottomCenter, Smart,
        TopLeftLarge, TopRightLarge, BottomLeftLarge, BottomRightLarge,
    };
    static constexpr int kSlotCount = 11;
    // The slot's view for unit 0..2 (null before its request, or for a one-unit slot).
    engine::services::BannerView* View(Slot slot, int unit) const;

    void Awake() override;
    void OnDestroy() override;

    // Operations other components call.
    void LevelComplete();
    void LevelPause();
    void LevelFail();
    void LevelReward();
    void Show_Interstitial();
    void Show_Rewarded();
    // A rewarded video for one reward offer: `handler` hears once how it ended (Unavailable
    // at once while ads are off or no loader is set).
    void ShowRewardedVideo(RewardedHandler handler);
    void Hide_TopLeftB();
    void Hide_TopRightB();
    void Show_BottomLeftLargeB();
    void Hide_BottomLeftLargeB();
    void Hide_BottomRightLargeB();
    void Gameplaybanner();

    void Show_TopLeftB();
    void Show_TopRightB();
    void Show_ZerkoeOnlyTopBoth();
    void Show_TopCenterB();
    void Show_BottomLeftB();
    void Show_BottomRightB();
    void Show_BottomCenterB();
    void Show_SmartB();
    void Show_TopLeftLargeB();
    void Show_TopRightLargeB();
    void Show_BottomRightLargeB();

    void Request_TopLeftB();
    void Request_TopRightB();
    void Request_TopCenterB();
    void Request_BottomLeftB();
    void Request_BottomRightB();
    void Request_BottomCenterB();
    void Request_SmartB();
    void Request_TopLeftLargeB();
    void Request_TopRightLargeB();
    void Request_BottomLeftLargeB();
    void Request_BottomRightLargeB();
    void Request_Interstitial();
    void Request_Rewarded();
    void RequestInterstitial();
    void RequestRewarded();

    void Hide_TopCenterB();
    void Hide_BottomLeftB();
    void Hide_BottomRightB();
    void Hide_BottomCenterB();
    void Hide_SmartB();
    void Hide_TopLeftLargeB();
    void Hide_TopRightLargeB();

    void LoadAllAds();
    void LoadScene();

    // The remote settings' fetch-completed notification.
    void ConfigureBool(const engine::services::ConfigResponse& response);

private:
    void RequestSlot(Slot slot);
    void ShowSlot(Slot slot);
    void HideSlot(Slot slot);

    std::array<std::array<std::unique_ptr<engine::services::BannerView>, 3>, kSlotCount> views_;
    std::uint64_t fetchToken_ = 0;
};
