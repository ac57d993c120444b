/*
 * Loads and shows the second network's interstitials, rewarded videos and banner, with this object
 * as the listener for its callbacks. A loaded interstitial or rewarded video goes through
 * OnAdLoaded straight to a show, so asking for a load means asking for an ad on screen. A rewarded
 * video reports to the single handler given to ShowRewarded or, when none is waiting, to the
 * notification chosen by Id. Game time is held from the start of a show to its completion.
 */
#include "ads/TavixAdLoad.h"

#include <utility>

#include "ads/AdsScript.h"
#include "core/TimeHold.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

using namespace engine;
using namespace engine::services;

LS_REGISTER(TavixAdLoad)
void TavixAdLoad::Reflect(TypeBuilder<TavixAdLoad>& t) {
    t.LS_FIELD(Id)
        .LS_FIELD(_gameId)
        .LS_FIELD(_androidGameId)
        .LS_FIELD(_testMode)
        .LS_FIELD(interstitialPlacement1)
        .LS_FIELD(interstitialPlacement2)
        .LS_FIELD(interstitialPlacement3)
        .LS_FIELD(rewardedPlacement)
        .LS_FIELD(bannerPlacement)
        .LS_METHOD(InitializeAds)
        .LS_METHOD(LoadInerstitialAd)
        .LS_METHOD(LoadRewardedAd)
        .LS_METHOD(LoadBannerAd);
}

std::uint64_t RewardNotification::Add(std::function<void()> handler) {
    // Tokens come from a counter, so a removed listener's token is not handed to a later one.
    const std::uint64_t token = next_++;
    handlers_[token] = std::move(handler);
    return token;
}

void RewardNotification::Remove(std::uint64_t token) { handlers_.erase(token); }

void RewardNotification::Invoke() const {
    auto copy = handlers_;  // a handler may leave (or join) while it runs
    // Each handler is checked against the live list before it runs: if one handler removes another
    // that has not run yet, that one is not called, while a handler added now waits for the next
    // Invoke.
    for (auto& [token, f] : copy)
        if (f && handlers_.count(token)) f();
}

// Ids 0 and 1 share the first notification. Callers must test the result, since an id outside 0 to
// 6 gives null.
RewardNotification* TavixAdLoad::CompletionFor(int id) {
    switch (id) {
    case 0:
    case 1: return &onRewardedVideoAdCompletedEvent;
    case 2: return &onRewardedVideoAdCompletedEvent2;
    case 3: return &onRewardedVideoAdCompletedEvent3;
    case 4: return &onRewardedVideoAdCompletedEvent4;
    case 5: return &onRewardedVideoAdCompletedEvent5;
    case 6: return &onRewardedVideoAdCompletedEvent6;
    default: return nullptr;
    }
}

void TavixAdLoad::Awake() {
    instance = this;
    CopyGameId();
}

// The ad manager may sit on a later object of the scene: by now it has woken up.
void TavixAdLoad::Start() {
    if (_gameId.empty()) CopyGameId();
}

void TavixAdLoad::CopyGameId() {
    if (!AdsScript::instance) return;
    _gameId = AdsScript::instance->TavixId;
    _androidGameId = AdsScript::instance->TavixId;
}

void TavixAdLoad::OnDestroy() {
    // Takes this object off the network's listeners, so that its callbacks stop before the object
    // is gone.
    SecondAdNetwork::ForgetListener(this);
    if (instance.get() == this) instance = nullptr;
}

void TavixAdLoad::InitializeAds() {
    // Read afresh on each call; without a manager the id already held is used.
    if (AdsScript::instance) _gameId = AdsScript::instance->TavixId;
    else Log::Warning("TavixAdLoad: no ad manager; initialising with game id '" + _gameId + "'");
    SecondAdNetwork::Initialize(_gameId, _testMode, this);
}

void TavixAdLoad::LoadInerstitialAd(int id) {
    const std::string* placement = id == 0 ? &interstitialPlacement1
                                 : id == 1 ? &interstitialPlacement2
                                 : id == 2 ? &interstitialPlacement3
                                           : nullptr;
    if (!placement) return;
    SecondAdNetwork::Load(*placement, this);
}

void TavixAdLoad::LoadRewardedAd(int a) {
    // Remembered until the show completes, when it picks the notification to invoke.
    Id = a;
    SecondAdNetwork::Load(rewardedPlacement, this);
}

void TavixAdLoad::ShowRewarded(RewardedHandler handler) {
    if (!handler) return;
    rewarded_ = std::move(handler);
    if (!SecondAdNetwork::IsInitialized()) {
        // Set before InitializeAds, so that even an immediate completion callback finds it and
        // skips the interstitial.
        initForRewarded_ = true;
        InitializeAds();
    }
    SecondAdNetwork::Load(rewardedPlacement, this);
}

void TavixAdLoad::EndRewarded(RewardedOutcome outcome) {
    // Taken out and cleared before the call, so the handler can ask for another video without its
    // new handler being wiped, and no handler hears two outcomes.
    RewardedHandler handler = std::move(rewarded_);
    rewarded_ = nullptr;
    if (handler) handler(outcome);
}

void TavixAdLoad::LoadBannerAd() {
    SecondAdNetwork::Banner::SetPosition(BannerPosition::BottomCenter);
    SecondAdNetwork::Banner::Load(bannerPlacement, {[] {}, [](const std::string&) {}});
}

void TavixAdLoad::OnInitializationComplete() {
    // The player asked for a video, not for an interstitial in front of it.
    if (std::exchange(initForRewarded_, false)) return;
    LoadInerstitialAd(0);
}

void TavixAdLoad::OnInitializationFailed(InitializationError, const std::string& message) {
    initForRewarded_ = false;
    Log::Info("TavixAdLoad: initialisation failed: " + message);
}

void TavixAdLoad::OnAdLoaded(const std::string& placementId) { SecondAdNetwork::Show(placementId, this); }

void TavixAdLoad::OnFailedToLoad(const std::string& placementId, LoadError, const std::string& message) {
    Log::Info("TavixAdLoad: " + placementId + " failed to load: " + message);
    if (placementId == rewardedPlacement) EndRewarded(RewardedOutcome::Unavailable);
    // Walks from the first placement to the second and then the third, and stops there. The failed
    // step is recognised only by its name, so the three names must differ.
    if (placementId == interstitialPlacement1) LoadInerstitialAd(1);
    else if (placementId == interstitialPlacement2) LoadInerstitialAd(2);
}

void TavixAdLoad::OnShowFailure(const std::string& placementId, ShowError, const std::string& message) {
    Log::Info("TavixAdLoad: " + placementId + " could not be shown: " + message);
    if (placementId == rewardedPlacement) EndRewarded(RewardedOutcome::Unavailable);
}

void TavixAdLoad::OnShowStart(const std::string&) {
    // Paired with the release in OnShowComplete, which must use the same owner and reason.
    TimeHold::Hold(*this, TimeHoldReason::Ad, 0.0f);
    SecondAdNetwork::Banner::Hide();
}

void TavixAdLoad::OnShowClick(const std::string&) {}

void TavixAdLoad::OnShowComplete(const std::string& placementId, ShowCompletionState state) {
    // The game goes on as it was before the ad: a pause or result panel behind it still holds.
    TimeHold::Release(*this, TimeHoldReason::Ad);
    SecondAdNetwork::Banner::Show(bannerPlacement);
    if (placementId != rewardedPlacement) return;
    const bool completed = state == ShowCompletionState::Completed;
    // A video one offer asked for reports to that offer alone; only one watched to the end pays.
    if (rewarded_) return EndRewarded(completed ? RewardedOutcome::Completed : RewardedOutcome::Skipped);
    // No single handler is waiting, as after LoadRewardedAd(2): a completed video then invokes
    // onRewardedVideoAdCompletedEvent2, and a skipped one invokes nothing.
    if (completed)
        if (RewardNotification* n = CompletionFor(Id)) n->Invoke();
}
