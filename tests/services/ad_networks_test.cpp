// The two ad network stand-ins and what they put on screen.
#include "ServicesFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/loop/World.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/FirstAdNetwork.h"
#include "engine/services/SecondAdNetwork.h"
#include "engine/ui/Selectable.h"

using namespace engine;
using namespace engine::services;

namespace servicetest {
namespace {

// Sets up both networks so that each outcome is tied to a name: a unit or placement not listed
// falls under "*" and loads after 0.1 s. A test picks an outcome by the name it loads, and the
// card may be closed after 2 s.
class AdNetworkTest : public ServicesTest {
protected:
    void SetUp() override {
        // The base SetUp puts the built-in settings in place, so it has to run before the test's
        // own are applied over them.
        ServicesTest::SetUp();
        Settings(R"({"adCard": {"closeAfter": 2},
                     "firstNetwork": {"units": {"*": {"delay": 0.1, "fill": "loads"}, "empty": {"fill": "fails"},
                                                "silent": {"fill": "never"}}},
                     "secondNetwork": {"initDelay": 0.1, "placements": {"*": {"delay": 0.1, "fill": "loads"},
                                                                         "dry": {"fill": "fails"},
                                                                         "skip": {"show": "skipped"},
                                                                         "broken": {"show": "fails"}}}})");
    }
};

TEST_F(AdNetworkTest, BannerLoadsAnswerLaterAndAShownBannerAppearsOnceLoaded) {
    BannerView banner("unit-1", AdSize::MediumRectangle, AdPosition::BottomLeft);
    BannerView empty("empty", AdSize::Banner, AdPosition::Top);
    BannerView silent("silent", AdSize::Banner, AdPosition::Top);
    std::vector<std::string> heard;
    banner.OnBannerAdLoaded += [&] { heard.push_back("loaded"); };
    empty.OnBannerAdLoadFailed += [&](const AdError& e) { heard.push_back("failed: " + e.message); };
    silent.OnBannerAdLoaded += [&] { heard.push_back("silent loaded"); };
    silent.OnBannerAdLoadFailed += [&](const AdError&) { heard.push_back("silent failed"); };
    for (BannerView* b : {&banner, &empty, &silent}) b->LoadAd({});
    banner.Show();
    // Show was called while the load was still pending. The wish is remembered, but the strip must
    // not appear before there is a banner to put in it.
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::MediumRectangle, StripPosition::BottomLeft));
    // Half a second is well past the 0.1 s delay, so the missing "silent" entries mean that no
    // answer comes, not that it is still on its way.
    Run(0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "failed: No fill"}));
    EXPECT_TRUE(banner.IsVisible());
    EXPECT_TRUE(AdOverlay::StripShowing(StripKind::MediumRectangle, StripPosition::BottomLeft));
    banner.Hide();
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::MediumRectangle, StripPosition::BottomLeft));
}

TEST_F(AdNetworkTest, ADestroyedAdHearsNothingAndLeavesTheScreen) {
    int heard = 0;
    auto banner = std::make_unique<BannerView>("unit-1", AdSize::Banner, AdPosition::TopLeft);
    banner->OnBannerAdLoaded += [&] { ++heard; };
    banner->LoadAd({});
    banner->Show();
    // Destroyed with a load in flight and a Show outstanding. The late answer must find neither
    // the listener nor the banner.
    banner.reset();
    auto inter = std::make_unique<InterstitialAd>("unit-2");
    inter->OnAdLoaded += [&] { ++heard; };
    inter->LoadAd({});
    // The other way to end an ad: the object lives on and can still be asked, but its pending load
    // is dropped.
    inter->Destroy();
    Run(0.5);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(inter->IsLoaded());
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::TopLeft));
}

TEST_F(AdNetworkTest, AShownInterstitialIsUsedUpAndTheCardClosesOnlyAfterItsSeconds) {
    InterstitialAd ad("unit-3");
    std::vector<std::string> heard;
    ad.OnAdOpening += [&] { heard.push_back("opening"); };
    ad.OnAdClosed += [&] { heard.push_back("closed"); };
    ad.Show();  // not loaded: nothing
    EXPECT_FALSE(AdOverlay::CardShowing());
    ad.LoadAd({});
    Run(0.2);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    // The load is used up when the ad is shown, not when it closes, so a second Show needs another
    // LoadAd.
    EXPECT_FALSE(ad.IsLoaded());
    GameObject* card = GameObject::Find("Ad Card");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->activeInHierarchy());
    // The card sits in the scene that survives switches, so loading a level does not take it off
    // the screen.
    EXPECT_EQ(card->scene(), World::Get().dontDestroyScene());
    Button* close = GameObject::Find("Ad Card/Ad Close")->GetComponent<Button>();
    EXPECT_FALSE(close->interactable);
    // At 1.9 s the card is still short of its 2 seconds and refuses to close. The next 0.2 s bring
    // it to 2.1, and the button becomes usable.
    Run(1.9);
    EXPECT_FALSE(AdOverlay::CloseCard());
    Run(0.2);
    EXPECT_TRUE(close->interactable);
    close->Press();
    // The card is only switched off, not destroyed, so the pointer found above is still good here.
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(heard, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_TRUE(Logged("FirstAdNetwork: interstitial unit-3 shown"));
    EXPECT_TRUE(Logged("FirstAdNetwork: interstitial unit-3 closed"));
}

TEST_F(AdNetworkTest, ARewardedVideoPaysBeforeItClosesAndOneCardShowsAtATime) {
    RewardedAd rewarded("unit-r");
    InterstitialAd other("unit-o");
    std::vector<std::string> heard;
    rewarded.OnUserEarnedReward += [&] { heard.push_back("reward"); };
    rewarded.OnAdClosed += [&] { heard.push_back("closed"); };
    rewarded.LoadAd({});
    other.LoadAd({});
    Run(0.2);
    rewarded.Show();
    other.Show();  // the card is taken: stays loaded for later
    // A Show that is refused does not use the load up.
    EXPECT_TRUE(other.IsLoaded());
    Run(2.1);
    EXPECT_TRUE(AdOverlay::CloseCard());
    // The order matters to a game that reacts to the closing: the reward must already have been
    // given by then.
    EXPECT_EQ(heard, (std::vector<std::string>{"reward", "closed"}));
}

// Turns every callback into a line of text in one list, so a test can compare which answers came
// and in which order with a single check.
class Listener : public IInitializationListener, public ILoadListener, public IShowListener {
public:
    std::vector<std::string> heard;
    void OnInitializationComplete() override { heard.push_back("init"); }
    void OnInitializationFailed(InitializationError e, const std::string&) override {
        heard.push_back(e == InitializationError::InvalidArgument ? "init failed: argument" : "init failed");
    }
    void OnAdLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
    void OnFailedToLoad(const std::string& p, LoadError e, const std::string&) override {
        // Any error other than NoFill and NotInitialized reads as "(init failed)" here, so a new
        // error value would need a branch of its own to be told apart.
        heard.push_back("load failed " + p + (e == LoadError::NoFill ? " (no fill)" : e == LoadError::NotInitialized ? " (not initialised)" : " (init failed)"));
    }
    void OnShowFailure(const std::string& p, ShowError, const std::string&) override { heard.push_back("show failed " + p); }
    void OnShowStart(const std::string& p) override { heard.push_back("start " + p); }
    void OnShowClick(const std::string& p) override { heard.push_back("click " + p); }
    void OnShowComplete(const std::string& p, ShowCompletionState s) override {
        heard.push_back((s == ShowCompletionState::Completed ? "completed " : "skipped ") + p);
    }
};

TEST_F(AdNetworkTest, SecondNetworkLoadsWaitForInitialisationWhichAnswersOnce) {
    Listener l;
    // Loading before Initialize is an error and is answered as one; the request is not kept for
    // later.
    SecondAdNetwork::Load("early", &l);  // not initialising yet
    SecondAdNetwork::Initialize("game-1", false, &l);
    // This load comes while initialisation is under way, so it is held back and answered after
    // "init".
    SecondAdNetwork::Load("p", &l);
    SecondAdNetwork::Load("p", &l);  // the same placement in flight: one answer
    SecondAdNetwork::Initialize("game-1", false, &l);
    Run(0.5);
    // Initialisation has succeeded by now. A further call gives no second "init", nor did the one
    // made while the first was in flight.
    SecondAdNetwork::Initialize("game-1", false, &l);
    Run(0.5);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"load failed early (not initialised)", "init", "loaded p"}));
}

TEST_F(AdNetworkTest, AFailedInitialisationFailsTheLoadsWaitingForIt) {
    Listener l;
    SecondAdNetwork::Initialize("", false, &l);
    // Accepted because initialisation is still pending. When that fails, the waiting load is told
    // so as well, after the listener has heard about the initialisation itself.
    SecondAdNetwork::Load("p", &l);
    Run(0.5);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"init failed: argument", "load failed p (init failed)"}));
    EXPECT_FALSE(SecondAdNetwork::IsInitialized());
}

TEST_F(AdNetworkTest, ShowsEndAsTheSettingsSayAndNeedALoadFirst) {
    // One row for each way a show can end: the placement, the answers expected in order, and
    // whether a card comes up.
    struct Case {
        const char* placement;
        std::vector<std::string> heard;
        bool card;
    };
    const Case cases[] = {
        {"p", {"loaded p", "start p", "completed p"}, true},
        {"skip", {"loaded skip", "start skip", "skipped skip"}, true},
        {"broken", {"loaded broken", "show failed broken"}, false},
        {"dry", {"load failed dry (no fill)", "show failed dry"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // Gives every row a fresh engine and fresh settings. The pairs stay balanced, because the
        // test framework's own SetUp came before the loop and its TearDown follows the last row.
        TearDown();
        SetUp();
        Listener l;
        SecondAdNetwork::Initialize("game-1", false, &l);
        Run(0.2);
        // Drops the "init" entry, so each row lists only the answers to its own load and show.
        l.heard.clear();
        SecondAdNetwork::Load(c.placement, &l);
        Run(0.2);
        SecondAdNetwork::Show(c.placement, &l);
        Run(0.1);
        EXPECT_EQ(AdOverlay::CardShowing(), c.card);
        Run(2);
        // The result is ignored on purpose: two of the rows have no card to close. For the others
        // 0.1 + 2 s have passed, which is beyond the 2 s limit.
        AdOverlay::CloseCard();
        EXPECT_EQ(l.heard, c.heard);
        EXPECT_FALSE(SecondAdNetwork::IsLoaded(c.placement));  // a show uses the load up
    }
}

TEST_F(AdNetworkTest, AForgottenListenerIsNeverCalledAgain) {
    auto l = std::make_unique<Listener>();
    SecondAdNetwork::Initialize("game-1", false, l.get());
    Run(0.2);
    SecondAdNetwork::Load("p", l.get());
    Run(0.2);
    SecondAdNetwork::Show("p", l.get());
    // At the moment the listener is forgotten it is wanted in two places, by the card on screen
    // for "p" and by the load in flight for "q". Both must let go of it.
    SecondAdNetwork::Load("q", l.get());
    SecondAdNetwork::ForgetListener(l.get());
    l.reset();  // freed: an answer now would be a use after free
    Run(2.1);
    // The card still closes normally with nobody listening. The run after it gives the answer for
    // "q" time to come due.
    EXPECT_TRUE(AdOverlay::CloseCard());
    Run(0.5);
}

TEST_F(AdNetworkTest, TheSecondNetworksBannerShowsInItsPositionOnceLoaded) {
    bool loaded = false;
    SecondAdNetwork::Banner::SetPosition(BannerPosition::BottomCenter);
    SecondAdNetwork::Banner::Load("banner", {[&] { loaded = true; }, nullptr});
    EXPECT_FALSE(SecondAdNetwork::Banner::IsShowing());
    Run(0.2);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(SecondAdNetwork::Banner::IsShowing());  // loading does not show it
    SecondAdNetwork::Banner::Show("banner");
    EXPECT_TRUE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::Bottom));
    // Moving a banner that is showing takes it off the old strip and puts it on the new one at
    // once, without another Show.
    SecondAdNetwork::Banner::SetPosition(BannerPosition::TopRight);
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::Bottom));
    EXPECT_TRUE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::TopRight));
    SecondAdNetwork::Banner::Hide();
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::TopRight));
}

TEST_F(AdNetworkTest, EveryStripHasItsPlainName) {
    AdOverlay::Root();
    const std::pair<StripKind, StripPosition> kinds[] = {
        {StripKind::Standard, StripPosition::TopLeft}, {StripKind::Standard, StripPosition::Bottom},
        {StripKind::MediumRectangle, StripPosition::BottomRight}, {StripKind::Smart, StripPosition::Top}};
    const char* names[] = {"Banner Top Left", "Banner Bottom", "Large Banner Bottom Right", "Smart Banner Top"};
    // The two arrays are matched index by index and the limit is written out, so a new pair needs
    // a name at the same place and a higher limit.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(AdOverlay::StripName(kinds[i].first, kinds[i].second), names[i]);
        Transform* strip = AdOverlay::Root()->transform()->Find(names[i]);  // hidden: not found by path
        ASSERT_NE(strip, nullptr) << names[i];
        EXPECT_FALSE(strip->gameObject->activeSelf());
    }
}

}  // namespace
}  // namespace servicetest
