#pragma once
// Drives the second ad network for the ad manager: initialises it with the game's id, loads
// interstitial placement 1, 2 or 3 and shows it the moment it has loaded (walking down the
// placements when a load fails), pauses the game while a video plays, and loads a bottom
// banner and a rewarded placement. A rewarded video watched to the end fires the completion
// notification for `Id`, which the reward offers subscribe to, or, when a reward offer asked
// for it through ShowRewarded, tells that one offer alone how the video ended.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/services/SecondAdNetwork.h"

// A list of handlers without arguments that subscribers join and leave at any time.
class RewardNotification {
public:
    std::uint64_t Add(std::function<void()> handler);
    void Remove(std::uint64_t token);
    void Invoke() const;
    std::size_t size() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::map<std::uint64_t, std::function<void()>> handlers_;
    std::uint64_t next_ = 1;
};

// How a rewarded video asked for through ShowRewarded ended: watched to the end, closed early,
// or none could be loaded or played.
enum class RewardedOutcome { Completed, Skipped, Unavailable };
using RewardedHandler = std::function<void(RewardedOutcome)>;

class TavixAdLoad : public engine::MonoBehaviour,
                    public engine::services::IInitializationListener,
                    public engine::services::ILoadListener,
                    public engine::services::IShowListener {
    LS_OBJECT(TavixAdLoad, engine::MonoBehaviour)
public:
    static inline engine::Ref<TavixAdLoad> instance;

    int Id = 0;
    std::string _gameId, _androidGameId;
    bool _testMode = false;
    // Placement names of the network's project.
    std::string interstitialPlacement1 = "Interstitial_1";
    std::string interstitialPlacement2 = "Interstitial_2";
    std::string interstitialPlacement3 = "Interstitial_3";
    std::string rewardedPlacement = "Rewarded_1";
    std::string bannerPlacement = "Banner_1";

    static inline RewardNotification onRewardedVideoAdCompletedEvent, onRewardedVideoAdCompletedEvent2,
        onRewardedVideoAdCompletedEvent3, onRewardedVideoAdCompletedEvent4, onRewardedVideoAdCompletedEvent5,
        onRewardedVideoAdCompletedEvent6;
    // The notification a completed rewarded video with this `Id` fires (null outside 0..6).
    static RewardNotification* CompletionFor(int id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitializeAds();
    void LoadInerstitialAd(int id);
    void LoadRewardedAd(int a);
    void LoadBannerAd();
    // Loads and shows the rewarded placement for `handler`, which hears once how it ended. A
    // new request takes the place of one still loading (that one never got a video, so it
    // hears nothing); the notifications do not fire for such a video.
    void ShowRewarded(RewardedHandler handler);
    bool RewardedPending() const { return bool(rewarded_); }

    // The network's listener calls.
    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::services::InitializationError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnFailedToLoad(const std::string& placementId, engine::services::LoadError error,
                        const std::string& message) override;
    void OnShowFailure(const std::string& placementId, engine::services::ShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, engine::services::ShowCompletionState state) override;

private:
    void CopyGameId();
    // Hands the pending request its outcome and forgets it, so it is told only once.
    void EndRewarded(RewardedOutcome outcome);

    RewardedHandler rewarded_;
    // Initialisation started for a rewarded request shows no interstitial when it completes.
    bool initForRewarded_ = false;
};
