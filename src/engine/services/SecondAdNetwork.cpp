/*
 * Plays an ad network: requests change one process-wide state, and most answers are posted to
 * ServiceLoop with the delay and outcome the service settings give. Loads asked for during
 * initialisation are queued and started once it succeeds; a loaded placement can then be shown
 * once as an AdOverlay card. The banner has its own flags, which UpdateBannerStrip turns into a
 * visible or hidden strip. Posted answers carry the serial they were made under and do nothing
 * once Reset has raised it. Listeners are raw pointers that are not owned here, so one that goes
 * away must be forgotten first.
 */
#include "engine/services/SecondAdNetwork.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/ServiceLoop.h"
#include "engine/services/ServiceSettings.h"

namespace engine::services {
namespace {

struct PendingLoad {
    std::string placement;
    ILoadListener* listener;
};

struct State {
    bool initializing = false;
    bool initialized = false;
    std::string gameId;
    std::vector<PendingLoad> waitingForInit;
    // std::less<> lets these sets be searched with a string_view, as IsLoaded does, without
    // building a string.
    std::set<std::string, std::less<>> loading;
    std::set<std::string, std::less<>> loaded;
    bool showing = false;
    IShowListener* cardListener = nullptr;  // who hears how the card on screen ends
    std::uint64_t serial = 0;  // bumped by Reset: answers of an earlier run are dropped

    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    std::string bannerPlacement;
    bool bannerLoaded = false;
    bool bannerLoading = false;
    // bannerWanted is what the caller asked for, bannerShowing what the strip was last told;
    // UpdateBannerStrip brings the second in line with the first once the banner is loaded.
    bool bannerWanted = false;
    bool bannerShowing = false;
};

State& state() {
    static State s;
    return s;
}

// Its address is the tag; the value is not used.
int bannerOwner;  // the strip's owner tag for this network's banner

StripPosition StripOf(BannerPosition p) {
    switch (p) {
    case BannerPosition::TopLeft: return StripPosition::TopLeft;
    case BannerPosition::TopCenter: return StripPosition::Top;
    case BannerPosition::TopRight: return StripPosition::TopRight;
    case BannerPosition::BottomLeft: return StripPosition::BottomLeft;
    case BannerPosition::BottomCenter: return StripPosition::Bottom;
    case BannerPosition::BottomRight: return StripPosition::BottomRight;
    }
    return StripPosition::Bottom;
}

void StartLoad(const std::string& placement, ILoadListener* listener) {
    State& s = state();
    if (s.loading.count(placement)) return;  // one answer for a placement in flight
    s.loading.insert(placement);
    // Loading again gives up the ad already held: the placement is not ready until the new answer
    // arrives.
    s.loaded.erase(placement);
    const PlacementRule& rule = ServiceSettings::Current().Placement(placement);
    // Nothing is posted in this case and the placement stays in loading, so further loads of it
    // return at the check above until the set is cleared.
    if (rule.fill == Fill::Never) return;
    const bool fills = rule.fill == Fill::Loads;
    const std::uint64_t serial = s.serial;
    // The listener is passed as owner too, which lets Forget cancel this answer through
    // CancelOwner.
    ServiceLoop::Post(
        rule.delay,
        [placement, listener, fills, serial] {
            State& st = state();
            if (st.serial != serial) return;
            // Taken out before the listener is called, so that the listener can ask for the same
            // placement again from inside its callback.
            st.loading.erase(placement);
            if (fills) {
                st.loaded.insert(placement);
                Log::Info("SecondAdNetwork: placement " + placement + " loaded");
                if (listener) listener->OnAdLoaded(placement);
            } else {
                Log::Info("SecondAdNetwork: placement " + placement + " failed to load: No fill");
                if (listener) listener->OnFailedToLoad(placement, LoadError::NoFill, "No fill");
            }
        },
        listener);
}

// Acts on a change alone, so it can be called after each update of the flags. Both branches use
// the current bannerPosition, so the position must not change while the strip is up.
void UpdateBannerStrip() {
    State& s = state();
    const bool show = s.bannerWanted && s.bannerLoaded;
    if (show == s.bannerShowing) return;
    s.bannerShowing = show;
    if (show) {
        AdOverlay::ShowStrip(StripKind::Standard, StripOf(s.bannerPosition), &bannerOwner, s.bannerPlacement);
        Log::Info("SecondAdNetwork: banner " + s.bannerPlacement + " shown");
    } else {
        AdOverlay::HideStrip(StripKind::Standard, StripOf(s.bannerPosition), &bannerOwner);
        Log::Info("SecondAdNetwork: banner " + s.bannerPlacement + " hidden");
    }
}

}  // namespace

void SecondAdNetwork::Initialize(std::string_view gameId, bool testMode, IInitializationListener* listener) {
    State& s = state();
    // A failed initialisation leaves both flags false, so it can be tried again.
    if (s.initialized || s.initializing) return;
    s.initializing = true;
    s.gameId = std::string(gameId);
    const ServiceConfig& c = ServiceSettings::Current();
    const bool fails = c.secondInitFails || gameId.empty();
    const std::uint64_t serial = s.serial;
    Log::Info("SecondAdNetwork: initialising game " + s.gameId + (testMode ? " in test mode" : ""));
    ServiceLoop::Post(
        c.secondInitDelay,
        [listener, fails, serial] {
            State& st = state();
            if (st.serial != serial) return;
            // The flags change before the listener hears of it, so a Load made inside
            // OnInitializationComplete starts directly instead of joining the queue.
            st.initializing = false;
            st.initialized = !fails;
            // The queue is moved out before callbacks run: a listener told of the failure may call
            // Initialize and Load again, which would push into the vector being walked.
            auto waiting = std::move(st.waitingForInit);
            st.waitingForInit.clear();
            if (fails) {
                const bool noId = st.gameId.empty();
                Log::Warning(std::string("SecondAdNetwork: initialisation failed: ") +
                             (noId ? "no game id" : "the service could not be reached"));
                if (listener)
                    listener->OnInitializationFailed(noId ? InitializationError::InvalidArgument
                                                          : InitializationError::Unknown,
                                                     noId ? "no game id" : "the service could not be reached");
                for (const PendingLoad& p : waiting)
                    if (p.listener)
                        p.listener->OnFailedToLoad(p.placement, LoadError::InitializeFailed, "initialisation failed");
                return;
            }
            Log::Info("SecondAdNetwork: initialised");
            if (listener) listener->OnInitializationComplete();
            // The delay of a queued load counts from here, not from the moment it was asked for.
            for (const PendingLoad& p : waiting) StartLoad(p.placement, p.listener);
        },
        listener);
}

bool SecondAdNetwork::IsInitialized() { return state().initialized; }

void SecondAdNetwork::Load(std::string_view placementId, ILoadListener* listener) {
    State& s = state();
    std::string placement(placementId);
    if (s.initializing) {
        s.waitingForInit.push_back({placement, listener});
        return;
    }
    if (!s.initialized) {
        const std::uint64_t serial = s.serial;
        Log::Warning("SecondAdNetwork: placement " + placement + " not loaded: the network is not initialised");
        // Posted even with a delay of 0, so the listener is not called from inside Load but in a
        // later frame.
        ServiceLoop::Post(
            0,
            [placement, listener, serial] {
                if (state().serial == serial && listener)
                    listener->OnFailedToLoad(placement, LoadError::NotInitialized, "not initialised");
            },
            listener);
        return;
    }
    StartLoad(placement, listener);
}

void SecondAdNetwork::Show(std::string_view placementId, IShowListener* listener) {
    State& s = state();
    std::string placement(placementId);
    const std::uint64_t serial = s.serial;
    // Reports through the loop, so OnShowFailure does not arrive before Show has returned. The
    // posted function copies what it needs, since this lambda's references end with the call.
    auto fail = [&](ShowError error, const std::string& message) {
        Log::Warning("SecondAdNetwork: placement " + placement + " not shown: " + message);
        ServiceLoop::Post(
            0,
            [placement, listener, error, message, serial] {
                if (state().serial == serial && listener) listener->OnShowFailure(placement, error, message);
            },
            listener);
    };
    if (!s.loaded.count(placement)) return fail(ShowError::NotReady, "not loaded");
    // Refused before the placement is used up, so it stays loaded and can be shown later.
    if (s.showing || AdOverlay::CardShowing()) return fail(ShowError::AlreadyShowing, "another ad is on screen");
    // Used up before the outcome is looked at: a show that fails in the player also needs a new
    // load.
    s.loaded.erase(placement);
    const ShowOutcome outcome = ServiceSettings::Current().Placement(placement).show;
    if (outcome == ShowOutcome::Fails) return fail(ShowError::VideoPlayerError, "the video could not be played");

    s.showing = true;
    s.cardListener = listener;
    AdOverlay::ShowCard("Video ad\n" + placement, [placement, outcome, serial] {
        State& st = state();
        if (st.serial != serial) return;
        st.showing = false;
        // Read from the state rather than captured, because Forget may have cleared it while the
        // card was up.
        IShowListener* listener = st.cardListener;
        // Cleared, like showing, before the listener is called, so that a Show made from
        // OnShowComplete does not have its own listener overwritten afterwards.
        st.cardListener = nullptr;
        const bool completed = outcome == ShowOutcome::Completes;
        Log::Info("SecondAdNetwork: placement " + placement + (completed ? " completed" : " skipped"));
        if (listener)
            listener->OnShowComplete(placement, completed ? ShowCompletionState::Completed : ShowCompletionState::Skipped);
    });
    Log::Info("SecondAdNetwork: placement " + placement + " shown");
    // Called directly, while Show is still running, unlike the failures, which arrive through the
    // loop.
    if (listener) listener->OnShowStart(placement);
}

bool SecondAdNetwork::IsLoaded(std::string_view placementId) { return state().loaded.count(placementId) > 0; }

void SecondAdNetwork::Forget(const void* listener) {
    State& s = state();
    ServiceLoop::CancelOwner(listener);
    // The card stays on screen and closing it still clears showing; what is dropped is the report
    // to this listener.
    if (static_cast<const void*>(s.cardListener) == listener) s.cardListener = nullptr;
    s.waitingForInit.erase(std::remove_if(s.waitingForInit.begin(), s.waitingForInit.end(),
                                          [listener](const PendingLoad& p) {
                                              // Addresses are compared as untyped pointers, so the
                                              // caller must pass the pointer of the matching
                                              // interface, as ForgetListener does with its casts.
                                              return static_cast<const void*>(p.listener) == listener;
                                          }),
                           s.waitingForInit.end());
    // Loads in flight for it were dropped: let a later request start them again.
    s.loading.clear();
}

void SecondAdNetwork::Reset() {
    State& s = state();
    // Saved before the assignment below sets serial back to 0. Going from 3 to 4 keeps answers of
    // run 3 out; starting again at 0 would let answers of the first run match.
    const std::uint64_t serial = s.serial + 1;
    s = State{};
    s.serial = serial;
}

// --- banner ---

void SecondAdNetwork::Banner::SetPosition(BannerPosition position) {
    State& s = state();
    if (s.bannerPosition == position) return;
    const bool was = s.bannerShowing;
    if (was) {
        // Withdrawing the wish makes UpdateBannerStrip hide the strip while bannerPosition still
        // holds the old place; the last call then shows it at the new one.
        s.bannerWanted = false;
        UpdateBannerStrip();
        s.bannerWanted = true;
    }
    s.bannerPosition = position;
    UpdateBannerStrip();
}

void SecondAdNetwork::Banner::Load(std::string_view placementId, LoadOptions options) {
    State& s = state();
    s.bannerPlacement = std::string(placementId);
    s.bannerLoading = true;
    const PlacementRule& rule = ServiceSettings::Current().Placement(placementId);
    if (rule.fill == Fill::Never) return;
    const bool fills = rule.fill == Fill::Loads;
    const std::uint64_t serial = s.serial;
    std::string placement(placementId);
    // Posted without an owner, so Forget does not reach it; the serial and the placement decide
    // whether it still counts.
    ServiceLoop::Post(rule.delay, [options = std::move(options), fills, serial, placement] {
        State& st = state();
        // After Load of A and then of B, the answer for A no longer matches bannerPlacement and is
        // dropped along with its callbacks.
        if (st.serial != serial || st.bannerPlacement != placement) return;
        st.bannerLoading = false;
        st.bannerLoaded = fills;
        if (fills) {
            Log::Info("SecondAdNetwork: banner " + placement + " loaded");
            // A Show made while the load was under way takes effect here, before loadCallback
            // runs.
            UpdateBannerStrip();
            if (options.loadCallback) options.loadCallback();
        } else {
            Log::Info("SecondAdNetwork: banner " + placement + " failed to load: No fill");
            if (options.errorCallback) options.errorCallback("No fill");
        }
    });
}

void SecondAdNetwork::Banner::Show(std::string_view placementId) {
    State& s = state();
    // Set before the load starts, so its answer finds the wish and puts the strip up.
    s.bannerWanted = true;
    if (s.bannerPlacement != placementId || (!s.bannerLoaded && !s.bannerLoading)) {
        // With this cleared, the update below takes down a strip that still shows the previous
        // placement.
        s.bannerLoaded = false;
        Banner::Load(placementId, {});
    }
    UpdateBannerStrip();
}

void SecondAdNetwork::Banner::Hide() {
    // bannerLoaded is kept, so showing the same placement again needs no new load.
    state().bannerWanted = false;
    UpdateBannerStrip();
}

bool SecondAdNetwork::Banner::IsShowing() { return state().bannerShowing; }

}  // namespace engine::services
