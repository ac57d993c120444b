#pragma once
// Stand-in for the first ad network's SDK: banners in fixed screen positions, interstitials
// and rewarded videos, each made for one ad unit id and loaded with an (empty) request. Loads
// answer on the main thread in a later frame, after the delay and with the fill the service
// settings give for that unit. A shown interstitial or rewarded video is the overlay's card;
// a shown banner is a strip in its position.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::services {

// A list of handlers, the way the SDK publishes its events (`ad.OnAdLoaded += f`).
template <class... A>
class AdEvent {
public:
    void operator+=(std::function<void(A...)> f) { handlers_.push_back(std::move(f)); }
    void Invoke(A... a) const {
        auto copy = handlers_;  // a handler may add handlers or destroy the ad
        for (auto& f : copy) f(a...);
    }
    void Clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }

private:
    std::vector<std::function<void(A...)>> handlers_;
};

enum class AdSize { Banner, MediumRectangle, FullWidthAdaptive };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
struct AdRequest {};
struct AdError {
    std::string message;
};

class FirstAdNetwork {
public:
    // Answers once, later, through onComplete; calls after the first answer at once (next frame).
    static void Initialize(std::function<void()> onComplete);
    static bool IsInitialized();
    static void Reset();
};

namespace detail {
struct AdState;
}

class BannerView {
    // First: the event references below are bound to it while constructing.
    std::shared_ptr<detail::AdState> state_;

public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    // A banner shown before it has loaded appears once it loads.
    void Show();
    void Hide();
    void Destroy();  // hides it; no more events

    bool IsLoaded() const;
    bool IsShown() const;    // asked to show (and not hidden since)
    bool IsVisible() const;  // loaded and shown
    const std::string& unitId() const;
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    AdEvent<>& OnBannerAdLoaded;
    AdEvent<const AdError&>& OnBannerAdLoadFailed;

private:
    void Refresh();
    AdSize size_;
    AdPosition position_;
};

// Interstitials and rewarded videos differ in what the card says and in the reward event.
class FullScreenAd {
protected:
    std::shared_ptr<detail::AdState> state_;  // first, as in BannerView

public:
    ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Shows the card if loaded (a shown ad is used up: IsLoaded turns false).
    void Show();
    void Destroy();
    const std::string& unitId() const;

    AdEvent<>& OnAdLoaded;
    AdEvent<const AdError&>& OnAdFailedToLoad;
    AdEvent<>& OnAdOpening;
    AdEvent<>& OnAdClosed;

protected:
    FullScreenAd(std::string unitId, const char* kind);
};

class InterstitialAd : public FullScreenAd {
public:
    explicit InterstitialAd(std::string unitId) : FullScreenAd(std::move(unitId), "interstitial") {}
};

class RewardedAd : public FullScreenAd {
public:
    explicit RewardedAd(std::string unitId);
    // Fired before OnAdClosed when the player watched the video to the end.
    AdEvent<>& OnUserEarnedReward;
};

}  // namespace engine::services
