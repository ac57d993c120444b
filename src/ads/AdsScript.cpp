/*
 * Requests, shows and hides the banners and full-screen ads of two networks, under switches and
 * unit ids that come from the store and a remote fetch. Awake settles the ids first and then
 * starts the requests; each banner's loaded notification sets the flag that ShowSlot later reads.
 * The banner operations are thin names over RequestSlot, ShowSlot and HideSlot, which share one
 * array of views indexed by slot. Interstitials try the first network's three units and turn to
 * the tavix loader only when none is loaded. Requests ignore AdsOn, while showing obeys it.
 */
#include "ads/AdsScript.h"

#include "ads/TavixAdLoad.h"
#include "core/PrefsKeys.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using namespace engine::services;

LS_REGISTER(AdsScript)
void AdsScript::Reflect(TypeBuilder<AdsScript>& t) {
    t.LS_FIELD(tavix)
        .LS_FIELD(MainBannerId)
        .LS_FIELD(MainInterstitialID)
        .LS_FIELD(MainRewardedID)
        .LS_FIELD(MainBannerId01)
        .LS_FIELD(MainInterstitialID01)
        .LS_FIELD(MainRewardedID01)
        .LS_FIELD(MainBannerId02)
        .LS_FIELD(MainInterstitialID02)
        .LS_FIELD(MainRewardedID02)
        .LS_FIELD(MainNativeId)
        .LS_FIELD(MainAppId)
        .LS_FIELD(TavixId)
        .LS_FIELD(ZerkoOn)
        .LS_FIELD(AdsOn)
        .LS_FIELD(ZerkoNative)
        // Run-time state, listed for dumps and driver checks; Awake sets it whatever a scene says.
        .LS_FIELD(BannerId)
        .LS_FIELD(BannerId1)
        .LS_FIELD(BannerId2)
        .LS_FIELD(InterstitialID)
        .LS_FIELD(InterstitialID1)
        .LS_FIELD(InterstitialID2)
        .LS_FIELD(RewardedID)
        .LS_FIELD(RewardedID1)
        .LS_FIELD(RewardedID2)
        .LS_FIELD(NativeId)
        .LS_FIELD(MainBannerId1)
        .LS_FIELD(MainNativeId1)
        .LS_FIELD(MainInterstitialID1)
        .LS_FIELD(MainRewardedID1)
        .LS_FIELD(TavixId1)
        .LS_FIELD(MainBannerId11)
        .LS_FIELD(MainInterstitialID11)
        .LS_FIELD(MainRewardedID11)
        .LS_FIELD(MainBannerId12)
        .LS_FIELD(MainInterstitialID12)
        .LS_FIELD(MainRewardedID12)
        .LS_FIELD(TLBanner)
        .LS_FIELD(TLBanner1)
        .LS_FIELD(TLBanner2)
        .LS_FIELD(TRBanner)
        .LS_FIELD(TRBanner1)
        .LS_FIELD(TRBanner2)
        .LS_FIELD(TCBanner)
        .LS_FIELD(BLBanner)
        .LS_FIELD(BRBanner)
        .LS_FIELD(BCBanner)
        .LS_FIELD(SBanner)
        .LS_FIELD(TLLBanner)
        .LS_FIELD(TRLBanner)
        .LS_FIELD(BLLBanner)
        .LS_FIELD(BLLBanner1)
        .LS_FIELD(BLLBanner2)
        .LS_FIELD(BRLBanner)
        .LS_FIELD(BRLBanner1)
        .LS_FIELD(BRLBanner2)
        .LS_METHOD(LevelComplete)
        .LS_METHOD(LevelPause)
        .LS_METHOD(LevelFail)
        .LS_METHOD(LevelReward)
        .LS_METHOD(Show_Interstitial)
        .LS_METHOD(Show_Rewarded)
        .LS_METHOD(Show_TopLeftB)
        .LS_METHOD(Show_TopRightB)
        .LS_METHOD(Show_ZerkoeOnlyTopBoth)
        .LS_METHOD(Show_TopCenterB)
        .LS_METHOD(Show_BottomLeftB)
        .LS_METHOD(Show_BottomRightB)
        .LS_METHOD(Show_BottomCenterB)
        .LS_METHOD(Show_SmartB)
        .LS_METHOD(Show_TopLeftLargeB)
        .LS_METHOD(Show_TopRightLargeB)
        .LS_METHOD(Show_BottomLeftLargeB)
        .LS_METHOD(Show_BottomRightLargeB)
        .LS_METHOD(Request_TopLeftB)
        .LS_METHOD(Request_TopRightB)
        .LS_METHOD(Request_TopCenterB)
        .LS_METHOD(Request_BottomLeftB)
        .LS_METHOD(Request_BottomRightB)
        .LS_METHOD(Request_BottomCenterB)
        .LS_METHOD(Request_SmartB)
        .LS_METHOD(Request_TopLeftLargeB)
        .LS_METHOD(Request_TopRightLargeB)
        .LS_METHOD(Request_BottomLeftLargeB)
        .LS_METHOD(Request_BottomRightLargeB)
        .LS_METHOD(Request_Interstitial)
        .LS_METHOD(Request_Rewarded)
        .LS_METHOD(Hide_TopLeftB)
        .LS_METHOD(Hide_TopRightB)
        .LS_METHOD(Hide_TopCenterB)
        .LS_METHOD(Hide_BottomLeftB)
        .LS_METHOD(Hide_BottomRightB)
        .LS_METHOD(Hide_BottomCenterB)
        .LS_METHOD(Hide_SmartB)
        .LS_METHOD(Hide_TopLeftLargeB)
        .LS_METHOD(Hide_TopRightLargeB)
        .LS_METHOD(Hide_BottomLeftLargeB)
        .LS_METHOD(Hide_BottomRightLargeB)
        .LS_METHOD(Gameplaybanner)
        .LS_METHOD(LoadAllAds)
        .LS_METHOD(LoadScene);
}

namespace {

using Flag = bool AdsScript::*;
using Unit = std::string AdsScript::*;

// A row is found by casting its Slot to an int, so the rows below must keep the enum's order:
// Slot::Smart is 6 and finds the seventh row, the full-width one. Only the first units entries of
// flags are set; the rest are null member pointers that must not be read through, so loops stop at
// units.
struct SlotInfo {
    AdSize size;
    AdPosition position;
    int units;
    Flag flags[3];
};

// The table of slots: size, screen position, how many units, and each unit's loaded flag.
const SlotInfo kSlots[AdsScript::kSlotCount] = {
    {AdSize::Banner, AdPosition::TopLeft, 3, {&AdsScript::TLBanner, &AdsScript::TLBanner1, &AdsScript::TLBanner2}},
    {AdSize::Banner, AdPosition::TopRight, 3, {&AdsScript::TRBanner, &AdsScript::TRBanner1, &AdsScript::TRBanner2}},
    {AdSize::Banner, AdPosition::Top, 1, {&AdsScript::TCBanner}},
    {AdSize::Banner, AdPosition::BottomLeft, 1, {&AdsScript::BLBanner}},
    {AdSize::Banner, AdPosition::BottomRight, 1, {&AdsScript::BRBanner}},
    {AdSize::Banner, AdPosition::Bottom, 1, {&AdsScript::BCBanner}},
    {AdSize::FullWidthAdaptive, AdPosition::Top, 1, {&AdsScript::SBanner}},
    {AdSize::MediumRectangle, AdPosition::TopLeft, 1, {&AdsScript::TLLBanner}},
    {AdSize::MediumRectangle, AdPosition::TopRight, 1, {&AdsScript::TRLBanner}},
    {AdSize::MediumRectangle, AdPosition::BottomLeft, 3,
     {&AdsScript::BLLBanner, &AdsScript::BLLBanner1, &AdsScript::BLLBanner2}},
    {AdSize::MediumRectangle, AdPosition::BottomRight, 3,
     {&AdsScript::BRLBanner, &AdsScript::BRLBanner1, &AdsScript::BRLBanner2}},
};

const Unit kBannerUnits[3] = {&AdsScript::BannerId, &AdsScript::BannerId1, &AdsScript::BannerId2};

// The editor fields and the store keys of the same names.
struct StoredId {
    const char* key;
    Unit field;
};
// Awake walks these rows in both directions, saving on the first run and loading on every run. A
// new id needs a row here to be kept in the store, and one in kRemoteIds to be replaced remotely.
const StoredId kStoredIds[] = {
    {PrefsKeys::MainBannerId, &AdsScript::MainBannerId},
    {PrefsKeys::MainNativeId, &AdsScript::MainNativeId},
    {PrefsKeys::MainInterstitialID, &AdsScript::MainInterstitialID},
    {PrefsKeys::MainRewardedID, &AdsScript::MainRewardedID},
    {PrefsKeys::TavixId, &AdsScript::TavixId},
    {PrefsKeys::MainBannerId01, &AdsScript::MainBannerId01},
    {PrefsKeys::MainInterstitialID01, &AdsScript::MainInterstitialID01},
    {PrefsKeys::MainRewardedID01, &AdsScript::MainRewardedID01},
    {PrefsKeys::MainBannerId02, &AdsScript::MainBannerId02},
    {PrefsKeys::MainInterstitialID02, &AdsScript::MainInterstitialID02},
    {PrefsKeys::MainRewardedID02, &AdsScript::MainRewardedID02},
};

// Remote key, the field that keeps its value, and the store key it is saved under.
struct RemoteId {
    const char* remoteKey;
    Unit copy;
    const char* storeKey;
};
// The numbering shifts between the three names. Remote BannerId1 is copied to MainBannerId11 and
// saved under the MainBannerId01 key; at the next start Awake loads that key into the field
// MainBannerId01 and from there into BannerId1.
const RemoteId kRemoteIds[] = {
    {"BannerId", &AdsScript::MainBannerId1, PrefsKeys::MainBannerId},
    {"NativeId", &AdsScript::MainNativeId1, PrefsKeys::MainNativeId},
    {"InterstitialID", &AdsScript::MainInterstitialID1, PrefsKeys::MainInterstitialID},
    {"RewardedID", &AdsScript::MainRewardedID1, PrefsKeys::MainRewardedID},
    {"TavixId", &AdsScript::TavixId1, PrefsKeys::TavixId},
    {"BannerId1", &AdsScript::MainBannerId11, PrefsKeys::MainBannerId01},
    {"InterstitialID1", &AdsScript::MainInterstitialID11, PrefsKeys::MainInterstitialID01},
    {"RewardedID1", &AdsScript::MainRewardedID11, PrefsKeys::MainRewardedID01},
    {"BannerId2", &AdsScript::MainBannerId12, PrefsKeys::MainBannerId02},
    {"InterstitialID2", &AdsScript::MainInterstitialID12, PrefsKeys::MainInterstitialID02},
    {"RewardedID2", &AdsScript::MainRewardedID12, PrefsKeys::MainRewardedID02},
};

}  // namespace

// Only the unit is range-checked; the slot must be a real enum value. The manager keeps ownership,
// and the pointer is no longer valid once that slot is requested again.
BannerView* AdsScript::View(Slot slot, int unit) const {
    if (unit < 0 || unit > 2) return nullptr;
    return views_[int(slot)][unit].get();
}

// The order matters: the stored ids must be read before they are copied to the live ones, and
// those must be set before LoadAllAds builds views and ads from them.
void AdsScript::Awake() {
    // First run: the editor values become the stored ones.
    if (PlayerPrefs::GetInt(PrefsKeys::start) == 0) {
        // Once this mark is set the editor values are not written again, so a later change of a
        // stored id in the editor has no effect on an existing installation.
        PlayerPrefs::SetInt(PrefsKeys::start, 1);
        for (const StoredId& id : kStoredIds) PlayerPrefs::SetString(id.key, this->*id.field);
    }
    // Every run: the stored values (a remote fetch of an earlier run may have replaced them).
    for (const StoredId& id : kStoredIds) this->*id.field = PlayerPrefs::GetString(id.key);

    Ref<AdsScript> self = this;
    // Registered before the fetch starts, so its answer finds a listener. The token lets OnDestroy
    // take the listener out again, and the test of self covers an object that is gone when the
    // answer comes.
    fetchToken_ = RemoteSettings::AddFetchCompleted([self](const ConfigResponse& r) {
        if (self) self->ConfigureBool(r);
    });
    RemoteSettings::FetchConfigs(UserAttributes{}, AppAttributes{});

    instance = this;
    Object::DontDestroyOnLoad(transform->root()->gameObject);

    // The live ids are separate from the stored ones. ConfigureBool writes only the remote copies
    // and the store, so an answer that arrives later can't mix old and new ids within this run's
    // requests.
    BannerId = MainBannerId;
    NativeId = MainNativeId;
    InterstitialID = MainInterstitialID;
    RewardedID = MainRewardedID;
    BannerId1 = MainBannerId01;
    InterstitialID1 = MainInterstitialID01;
    RewardedID1 = MainRewardedID01;
    BannerId2 = MainBannerId02;
    InterstitialID2 = MainInterstitialID02;
    RewardedID2 = MainRewardedID02;

    FirstAdNetwork::Initialize([] {});
    AdsOn = false;  // until a fresh remote fetch says otherwise
    LoadAllAds();
    // The start-up scene is left after a delay of 3 by calling LoadScene through its name, so
    // renaming that method means changing this string too.
    Invoke("LoadScene", 3);
}

void AdsScript::OnDestroy() {
    RemoteSettings::RemoveFetchCompleted(fetchToken_);
    // If another manager has already become the instance it is left alone; only this object's own
    // entry is cleared.
    if (instance.get() == this) instance = nullptr;
}

void AdsScript::ConfigureBool(const ConfigResponse& response) {
    // Only a remote answer gets past this switch. After a default or cached one AdsOn keeps the
    // false that Awake gave it, so nothing shows.
    switch (response.requestOrigin) {
    case ConfigOrigin::Default:
        Log::Info("No settings loaded this session; using default values.");
        return;
    case ConfigOrigin::Cached:
        Log::Info("No settings loaded this session; using cached values from a previous session.");
        return;
    case ConfigOrigin::Remote:
        Log::Info("New settings loaded this session; update values accordingly.");
        break;
    }
    // These switches act at once, unlike the ids below. The second argument is the value for a
    // missing setting, so a remote answer without AdsOnSetting turns ads off.
    ZerkoOn = RemoteSettings::GetBool("ZerkoOnSetting", false);
    ZerkoNative = RemoteSettings::GetBool("ZerkoNative", false);
    AdsOn = RemoteSettings::GetBool("AdsOnSetting", false);
    // New ids are kept for the next start; this run's requests keep the ids they have. Only a
    // real id replaces a stored one: an answer that lacks the key, holds something other than
    // a text there or an empty text leaves the stored id alone, since an empty id would leave
    // every later start requesting ads from nowhere.
    for (const RemoteId& id : kRemoteIds) {
        const std::string value = RemoteSettings::GetString(id.remoteKey, "");
        if (value.empty()) continue;
        this->*id.copy = value;
        PlayerPrefs::SetString(id.storeKey, value);
    }
}

// --- requests ---

void AdsScript::LoadAllAds() {
    // Four slots of three units each give 12 banner views, and three interstitials come on top.
    // The other seven slots and the rewarded ads load only when their own request operation is
    // called.
    Request_TopLeftB();
    Request_TopRightB();
    Request_BottomLeftLargeB();
    Request_BottomRightLargeB();
    RequestInterstitial();
}

// Builds and loads one hidden view per unit of the slot. TopLeft has three units and uses
// BannerId, BannerId1 and BannerId2; TopCenter has one and uses BannerId alone, leaving its other
// two entries null.
void AdsScript::RequestSlot(Slot slot) {
    const SlotInfo& info = kSlots[int(slot)];
    Ref<AdsScript> self = this;
    for (int u = 0; u < info.units; ++u) {
        auto& view = views_[int(slot)][u];
        if (view) view->Destroy();  // a new request replaces the slot's views
        view = std::make_unique<BannerView>(this->*kBannerUnits[u], info.size, info.position);
        const Flag flag = info.flags[u];
        // Subscribed before LoadAd, so that even an immediate answer sets the flag.
        view->OnBannerAdLoaded += [self, flag] {
            if (self) self.get()->*flag = true;
        };
        view->LoadAd(AdRequest{});
        view->Hide();
    }
}

// All three units are replaced together, including one that was loaded but not yet shown.
// make_unique never returns null, so the loop needs no test.
void AdsScript::RequestInterstitial() {
    Interstitial = std::make_unique<InterstitialAd>(InterstitialID);
    Interstitial1 = std::make_unique<InterstitialAd>(InterstitialID1);
    Interstitial2 = std::make_unique<InterstitialAd>(InterstitialID2);
    for (auto* ad : {Interstitial.get(), Interstitial1.get(), Interstitial2.get()}) ad->LoadAd(AdRequest{});
}

void AdsScript::RequestRewarded() {
    Rewarded = std::make_unique<RewardedAd>(RewardedID);
    Rewarded1 = std::make_unique<RewardedAd>(RewardedID1);
    Rewarded2 = std::make_unique<RewardedAd>(RewardedID2);
    for (auto* ad : {Rewarded.get(), Rewarded1.get(), Rewarded2.get()}) ad->LoadAd(AdRequest{});
}

void AdsScript::Request_TopLeftB() { RequestSlot(Slot::TopLeft); }
void AdsScript::Request_TopRightB() { RequestSlot(Slot::TopRight); }
void AdsScript::Request_TopCenterB() { RequestSlot(Slot::TopCenter); }
void AdsScript::Request_BottomLeftB() { RequestSlot(Slot::BottomLeft); }
void AdsScript::Request_BottomRightB() { RequestSlot(Slot::BottomRight); }
void AdsScript::Request_BottomCenterB() { RequestSlot(Slot::BottomCenter); }
void AdsScript::Request_SmartB() { RequestSlot(Slot::Smart); }
void AdsScript::Request_TopLeftLargeB() { RequestSlot(Slot::TopLeftLarge); }
void AdsScript::Request_TopRightLargeB() { RequestSlot(Slot::TopRightLarge); }
void AdsScript::Request_BottomLeftLargeB() { RequestSlot(Slot::BottomLeftLarge); }
void AdsScript::Request_BottomRightLargeB() { RequestSlot(Slot::BottomRightLarge); }
void AdsScript::Request_Interstitial() { RequestInterstitial(); }
void AdsScript::Request_Rewarded() { RequestRewarded(); }

// --- full-screen ads ---

void AdsScript::LevelComplete() { Show_Interstitial(); }
void AdsScript::LevelPause() { Show_Interstitial(); }
void AdsScript::LevelFail() { Show_Interstitial(); }
void AdsScript::LevelReward() { Show_Rewarded(); }

// Goes through the units in order. If the first is not loaded and the second is, the second shows
// when ZerkoOn is true; when ZerkoOn is false nothing shows and the tavix loader is not tried
// either. The loader gets its turn only when none of the three is loaded.
void AdsScript::Show_Interstitial() {
    if (!AdsOn) return;
    for (InterstitialAd* ad : {Interstitial.get(), Interstitial1.get(), Interstitial2.get()}) {
        if (!ad || !ad->IsLoaded()) continue;
        // The first loaded unit decides; with the first network switched off nothing shows.
        if (ZerkoOn) {
            ad->Show();
            // The whole trio is requested anew for the next call. This replaces the object behind
            // ad, so ad must not be used afterwards.
            RequestInterstitial();
        }
        return;
    }
    if (!tavix) {
        Log::Warning("AdsScript: no tavix loader is set in the inspector !");
        return;
    }
    tavix->InitializeAds();
    tavix->LoadInerstitialAd(0);
}

void AdsScript::Show_Rewarded() {
    if (!AdsOn) return;
    if (!tavix) {
        Log::Warning("AdsScript: no tavix loader is set in the inspector !");
        return;
    }
    tavix->InitializeAds();
    tavix->LoadInerstitialAd(0);
}

// An empty handler ends the call at once, as there is nobody to answer. Otherwise the handler is
// answered here when ads are off or no loader is set, or it is moved to the loader, which then
// owns it and answers from its network callbacks.
void AdsScript::ShowRewardedVideo(RewardedHandler handler) {
    if (!handler) return;
    if (!AdsOn) return handler(RewardedOutcome::Unavailable);
    if (!tavix) {
        Log::Warning("AdsScript: no tavix loader is set in the inspector !");
        return handler(RewardedOutcome::Unavailable);
    }
    tavix->ShowRewarded(std::move(handler));
}

// --- banners ---

void AdsScript::ShowSlot(Slot slot) {
    if (!AdsOn) return;
    const SlotInfo& info = kSlots[int(slot)];
    for (int u = 0; u < info.units; ++u) {
        // Flags are tried in unit order: with TLBanner false and TLBanner1 true, TopLeft shows
        // views_[0][1]. With no flag set the call does nothing, and a banner that loads later does
        // not show by itself.
        if (!(this->*info.flags[u])) continue;
        // The first loaded unit decides, whether or not the first network may show.
        if (ZerkoOn && views_[int(slot)][u]) views_[int(slot)][u]->Show();
        return;
    }
}

// Hides every unit, not just the one that was shown, and tests no switch, so banners can be taken
// down even with ads off. Units without a view are null and are skipped.
void AdsScript::HideSlot(Slot slot) {
    for (auto& view : views_[int(slot)])
        if (view) view->Hide();
}

// The show and hide wrappers only choose the slot. Showing a slot before its request has loaded
// anything finds no flag set and does nothing.
void AdsScript::Show_TopLeftB() { ShowSlot(Slot::TopLeft); }
void AdsScript::Show_TopRightB() { ShowSlot(Slot::TopRight); }
void AdsScript::Show_ZerkoeOnlyTopBoth() {
    Show_TopRightB();
    Show_TopLeftB();
}
void AdsScript::Show_TopCenterB() { ShowSlot(Slot::TopCenter); }
void AdsScript::Show_BottomLeftB() { ShowSlot(Slot::BottomLeft); }
void AdsScript::Show_BottomRightB() { ShowSlot(Slot::BottomRight); }
void AdsScript::Show_BottomCenterB() { ShowSlot(Slot::BottomCenter); }
void AdsScript::Show_SmartB() { ShowSlot(Slot::Smart); }
void AdsScript::Show_TopLeftLargeB() { ShowSlot(Slot::TopLeftLarge); }
void AdsScript::Show_TopRightLargeB() { ShowSlot(Slot::TopRightLarge); }
void AdsScript::Show_BottomLeftLargeB() { ShowSlot(Slot::BottomLeftLarge); }
void AdsScript::Show_BottomRightLargeB() { ShowSlot(Slot::BottomRightLarge); }

void AdsScript::Hide_TopLeftB() { HideSlot(Slot::TopLeft); }
void AdsScript::Hide_TopRightB() { HideSlot(Slot::TopRight); }
void AdsScript::Hide_TopCenterB() { HideSlot(Slot::TopCenter); }
void AdsScript::Hide_BottomLeftB() { HideSlot(Slot::BottomLeft); }
void AdsScript::Hide_BottomRightB() { HideSlot(Slot::BottomRight); }
void AdsScript::Hide_BottomCenterB() { HideSlot(Slot::BottomCenter); }
void AdsScript::Hide_SmartB() { HideSlot(Slot::Smart); }
void AdsScript::Hide_TopLeftLargeB() { HideSlot(Slot::TopLeftLarge); }
void AdsScript::Hide_TopRightLargeB() { HideSlot(Slot::TopRightLarge); }
void AdsScript::Hide_BottomLeftLargeB() { HideSlot(Slot::BottomLeftLarge); }
void AdsScript::Hide_BottomRightLargeB() { HideSlot(Slot::BottomRightLarge); }

// Hides the two top slots and shows nothing; the large bottom slots stay as they are.
void AdsScript::Gameplaybanner() {
    Hide_TopLeftB();
    Hide_TopRightB();
}

void AdsScript::LoadScene() { SceneManager::LoadScene(1); }
