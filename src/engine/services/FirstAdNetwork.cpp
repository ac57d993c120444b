/*
 * Simulates an ad network whose answers come from the service settings instead of a server. Each
 * ad object owns a shared AdState, and loading posts a delayed answer to the service loop that
 * holds the state only weakly. When the answer arrives it updates the state, lets a banner redraw
 * its strip, and then fires the events. Banners reach the screen through Refresh, which compares
 * what is wanted with what is loaded; full-screen ads take the overlay's single card and must be
 * loaded again after each showing. Start-up is tracked separately, and loading does not wait for
 * it.
 */
#include "engine/services/FirstAdNetwork.h"

#include "engine/platform/Log.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/ServiceLoop.h"
#include "engine/services/ServiceSettings.h"

namespace engine::services {

namespace detail {
// What a queued answer needs of an ad: it holds this weakly, so a destroyed ad hears nothing.
struct AdState {
    std::string unitId;
    std::string kind;
    bool loading = false;
    bool loaded = false;
    bool shown = false;     // banners: wanted on screen
    bool destroyed = false;
    // Number of the newest load; an answer carrying an older number is ignored.
    std::uint64_t loadSerial = 0;
    AdEvent<> loadedEvent;
    AdEvent<const AdError&> failedEvent;
    AdEvent<> opening;
    AdEvent<> closed;
    AdEvent<> reward;
    // Stays null for full-screen ads and is cleared when a banner is destroyed, so test it before
    // calling.
    std::function<void()> refresh;  // banners: update the strip
};
}  // namespace detail

namespace {

struct NetworkState {
    bool initialized = false;
    bool initializing = false;
    std::vector<std::function<void()>> waiting;
};

NetworkState& network() {
    static NetworkState s;
    return s;
}

// Starts a load of `s`: the settings decide when and how it answers.
void StartLoad(const std::shared_ptr<detail::AdState>& s) {
    if (s->destroyed) return;
    const UnitRule& rule = ServiceSettings::Current().Unit(s->unitId);
    s->loading = true;
    s->loaded = false;
    // Calling LoadAd twice gives serials 1 and 2. When the first answer arrives it finds 2 instead
    // of 1 and returns, so only the second load fires events.
    const std::uint64_t serial = ++s->loadSerial;
    // The ad stays in the loading state. The serial has already moved on, so an earlier pending
    // answer is dropped as well.
    if (rule.fill == Fill::Never) return;  // the request is never answered
    std::weak_ptr<detail::AdState> weak = s;
    const bool fills = rule.fill == Fill::Loads;
    ServiceLoop::Post(rule.delay, [weak, serial, fills] {
        // The locked pointer keeps the state alive through the handlers, even if one of them
        // deletes the ad.
        auto st = weak.lock();
        if (!st || st->destroyed || st->loadSerial != serial) return;
        st->loading = false;
        if (fills) {
            st->loaded = true;
            Log::Info("FirstAdNetwork: " + st->kind + " " + st->unitId + " loaded");
            // The strip is updated first, so handlers of the loaded event already find a wanted
            // banner on screen.
            if (st->refresh) st->refresh();
            st->loadedEvent.Invoke();
        } else {
            Log::Info("FirstAdNetwork: " + st->kind + " " + st->unitId + " failed to load: No fill");
            st->failedEvent.Invoke(AdError{"No fill"});
        }
    });
}

StripKind KindOf(AdSize size) {
    switch (size) {
    case AdSize::Banner: return StripKind::Standard;
    case AdSize::MediumRectangle: return StripKind::MediumRectangle;
    case AdSize::FullWidthAdaptive: return StripKind::Smart;
    }
    return StripKind::Standard;
}

// The cast works because both enums list their positions in the same order, for example TopRight
// is 3 in each. Change them together, along with the names in PositionText.
StripPosition PositionOf(AdPosition p) { return static_cast<StripPosition>(int(p)); }

const char* PositionText(AdPosition p) {
    static const char* names[] = {"top", "bottom", "top left", "top right", "bottom left", "bottom right"};
    return names[int(p)];
}

}  // namespace

// Calls made before the answer join one waiting list, and only the first of them posts the
// start-up. Once initialised, each call gets its own posted answer instead of running the callback
// inside Initialize.
void FirstAdNetwork::Initialize(std::function<void()> onComplete) {
    AdOverlay::Root();  // the SDK's own screen layer
    NetworkState& n = network();
    if (n.initialized) {
        ServiceLoop::Post(0, std::move(onComplete));
        return;
    }
    if (onComplete) n.waiting.push_back(std::move(onComplete));
    if (n.initializing) return;
    n.initializing = true;
    ServiceLoop::Post(ServiceSettings::Current().firstInitDelay, [] {
        NetworkState& st = network();
        st.initializing = false;
        st.initialized = true;
        Log::Info("FirstAdNetwork: initialised");
        // The list is moved out before it runs, so a callback that calls Reset cannot replace the
        // vector being looped over.
        auto waiting = std::move(st.waiting);
        st.waiting.clear();
        for (auto& f : waiting)
            if (f) f();
    });
}

bool FirstAdNetwork::IsInitialized() { return network().initialized; }

void FirstAdNetwork::Reset() { network() = NetworkState{}; }

// --- banners ---

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : state_(std::make_shared<detail::AdState>()),
      OnBannerAdLoaded(state_->loadedEvent),
      OnBannerAdLoadFailed(state_->failedEvent),
      size_(size),
      position_(position) {
    state_->unitId = std::move(unitId);
    state_->kind = "banner";
    // Captures the raw view, which is valid because the destructor goes through Destroy, and that
    // clears this function before the view is gone.
    state_->refresh = [this] { Refresh(); };
}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest&) { StartLoad(state_); }

void BannerView::Show() {
    if (state_->destroyed || state_->shown) return;
    state_->shown = true;
    Refresh();
}

void BannerView::Hide() {
    if (state_->destroyed || !state_->shown) return;
    state_->shown = false;
    Refresh();
}

void BannerView::Destroy() {
    if (state_->destroyed) return;
    // Must come before Refresh: a loaded banner still marked as shown would count as visible and
    // be put up again instead of hidden.
    state_->shown = false;
    Refresh();
    state_->destroyed = true;
    state_->refresh = nullptr;
}

bool BannerView::IsLoaded() const { return state_->loaded; }
bool BannerView::IsShown() const { return state_->shown && !state_->destroyed; }
bool BannerView::IsVisible() const { return state_->loaded && state_->shown && !state_->destroyed; }
const std::string& BannerView::unitId() const { return state_->unitId; }

// The state's address identifies this banner as an owner of the strip. Several banners can share
// one kind and position, so hiding this one removes only its own claim. The hidden message is
// logged only if the strip was up before and is gone afterwards, which leaves it out while another
// owner keeps the strip.
void BannerView::Refresh() {
    const bool visible = IsVisible();
    const bool onScreen = AdOverlay::StripShowing(KindOf(size_), PositionOf(position_));
    if (visible) {
        AdOverlay::ShowStrip(KindOf(size_), PositionOf(position_), state_.get(), state_->unitId);
        Log::Info("FirstAdNetwork: banner " + state_->unitId + " shown at " + PositionText(position_));
    } else {
        AdOverlay::HideStrip(KindOf(size_), PositionOf(position_), state_.get());
        if (onScreen && !AdOverlay::StripShowing(KindOf(size_), PositionOf(position_)))
            Log::Info("FirstAdNetwork: banner " + state_->unitId + " hidden at " + PositionText(position_));
    }
}

// --- interstitials and rewarded videos ---

FullScreenAd::FullScreenAd(std::string unitId, const char* kind)
    : state_(std::make_shared<detail::AdState>()),
      OnAdLoaded(state_->loadedEvent),
      OnAdFailedToLoad(state_->failedEvent),
      OnAdOpening(state_->opening),
      OnAdClosed(state_->closed) {
    state_->unitId = std::move(unitId);
    state_->kind = kind;
}

FullScreenAd::~FullScreenAd() { Destroy(); }

void FullScreenAd::LoadAd(const AdRequest&) { StartLoad(state_); }

bool FullScreenAd::IsLoaded() const { return state_->loaded && !state_->destroyed; }

void FullScreenAd::Show() {
    if (!IsLoaded()) {
        Log::Warning("FirstAdNetwork: " + state_->kind + " " + state_->unitId + " is not ready to show");
        return;
    }
    // The card can outlive the ad, so its callback holds the state weakly and carries its own copy
    // of the unit id for the log.
    std::weak_ptr<detail::AdState> weak = state_;
    const bool rewarded = state_->kind == "rewarded";
    std::string unit = state_->unitId;
    bool up = AdOverlay::ShowCard((rewarded ? "Rewarded video\n" : "Interstitial\n") + unit, [weak, unit, rewarded] {
        Log::Info("FirstAdNetwork: " + std::string(rewarded ? "rewarded" : "interstitial") + " " + unit + " closed");
        auto st = weak.lock();
        if (!st || st->destroyed) return;
        // The reward comes before the closed event, so a closed handler can already see what was
        // earned.
        if (rewarded) st->reward.Invoke();
        st->closed.Invoke();
    });
    // A refused card leaves the ad loaded, so Show can be tried again later without a new load.
    if (!up) {
        Log::Warning("FirstAdNetwork: another ad is on screen; " + state_->kind + " " + unit + " not shown");
        return;
    }
    // Cleared before the opening event, so a handler that calls Show again is refused until
    // another load succeeds.
    state_->loaded = false;  // used up
    Log::Info("FirstAdNetwork: " + state_->kind + " " + unit + " shown");
    state_->opening.Invoke();
}

// A card already on screen stays up; closing it then logs the closing but fires no events.
void FullScreenAd::Destroy() {
    state_->destroyed = true;
    state_->loaded = false;
}

const std::string& FullScreenAd::unitId() const { return state_->unitId; }

// The base class creates the state first, so the reward reference has something to bind to.
RewardedAd::RewardedAd(std::string unitId)
    : FullScreenAd(std::move(unitId), "rewarded"), OnUserEarnedReward(state_->reward) {}

}  // namespace engine::services
