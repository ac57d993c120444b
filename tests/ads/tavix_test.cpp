// The second-network loader: the placement chain, the pause around a video, and rewards.
#include "AdsFixture.h"

#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/SecondAdNetwork.h"

using namespace engine;
using namespace engine::services;

namespace adstest {
namespace {

// Tests steer the network per placement with Fill and read what it did from the log, so a chain
// under test must start with a clean log and no older load under way.
class TavixTest : public AdsTest {
protected:
    // The loader beside a manager whose ads are off, initialised, its first chain (over
    // placements that do not fill) run out, and the log cleared.
    TavixAdLoad* Loader() {
        AdsScript* ads = MakeManager();
        ads->tavix->InitializeAds();
        Run(0.6);
        EXPECT_TRUE(SecondAdNetwork::IsInitialized());
        // A failure of the third placement shows that the first chain has ended, so no late load
        // of it can mix with the one a test starts.
        EXPECT_TRUE(Logged("SecondAdNetwork: placement Interstitial_3 failed to load: No fill"));
        EXPECT_FALSE(AdOverlay::CardShowing());
        // Without this, the failures of the first chain would already make Tried true for the
        // interstitials.
        Log::ClearRing();
        return ads->tavix.get();
    }
    // Each call adds to the placements set before: the chain test calls it three times in a row
    // and needs all three entries to hold.
    static void Fill(const char* placement, const char* fill, const char* show = "completes") {
        Settings(std::string(R"({"secondNetwork": {"placements": {")") + placement + R"(": {"fill": ")" + fill +
                 R"(", "show": ")" + show + R"("}}}})");
    }
    // Compares a whole log line, so only a real show counts.
    static bool Shown(const char* placement) {
        return Logged(std::string("SecondAdNetwork: placement ") + placement + " shown");
    }
    // Matches part of a line, so a failed load counts as a try too, and the bare word
    // "Interstitial" covers all three placements.
    static bool Tried(const char* placement) {
        return LoggedContaining(std::string("SecondAdNetwork: placement ") + placement);
    }
};

TEST_F(TavixTest, InitialisationCopiesTheManagersIdAndLoadsTheFirstPlacement) {
    // Set before InitializeAds, because initialising starts the first load by itself; this test
    // never asks for one.
    Fill("Interstitial_1", "loads");
    AdsScript* ads = MakeManager();
    EXPECT_EQ(ads->tavix->_gameId, kEditorGameId);
    EXPECT_EQ(ads->tavix->_androidGameId, kEditorGameId);
    EXPECT_EQ(TavixAdLoad::instance.get(), ads->tavix.get());
    ads->tavix->InitializeAds();
    EXPECT_TRUE(Logged(std::string("SecondAdNetwork: initialising game ") + kEditorGameId));
    Run(0.3);
    EXPECT_TRUE(Shown("Interstitial_1"));
}

// tried3 is false when an earlier placement fills and also when the first never answers, since
// only a failure moves the chain on.
struct ChainCase {
    const char* fills[3];
    const char* shown;  // null: no ad
    bool tried3;
};

TEST_F(TavixTest, AFailedLoadWalksDownThePlacementsAndTheThirdEndsTheChain) {
    const ChainCase cases[] = {
        {{"loads", "loads", "loads"}, "Interstitial_1", false},
        {{"fails", "loads", "loads"}, "Interstitial_2", false},
        {{"fails", "fails", "loads"}, "Interstitial_3", true},
        {{"fails", "fails", "fails"}, nullptr, true},
        {{"never", "loads", "loads"}, nullptr, false},  // an unanswered load moves nothing on
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fills[0] << " " << c.fills[1] << " " << c.fills[2]);
        TearDown();
        SetUp();
        TavixAdLoad* tavix = Loader();
        // The fills are set only after Loader has returned, as its own first chain must find
        // nothing to show.
        Fill("Interstitial_1", c.fills[0]);
        Fill("Interstitial_2", c.fills[1]);
        Fill("Interstitial_3", c.fills[2]);
        // Starts at Interstitial_1. With fails, loads, loads the first fails, the second is shown
        // and the third is never tried.
        tavix->LoadInerstitialAd(0);
        Run(1);
        for (const char* p : {"Interstitial_1", "Interstitial_2", "Interstitial_3"})
            EXPECT_EQ(Shown(p), c.shown && std::string(c.shown) == p) << p;
        EXPECT_EQ(Tried("Interstitial_3"), c.tried3);
        EXPECT_EQ(AdOverlay::CardShowing(), c.shown != nullptr);
    }
}

TEST_F(TavixTest, OutOfRangeIdsAndFailedRewardedLoadsLoadNothingMore) {
    TavixAdLoad* tavix = Loader();
    // Everything would fill now, so a silent log means the ids were refused, not that the
    // placements were empty. The valid ids are 0 to 2.
    Fill("*", "loads");
    tavix->LoadInerstitialAd(3);
    tavix->LoadInerstitialAd(-1);
    Run(0.5);
    EXPECT_FALSE(Tried("Interstitial"));
    // Now everything fails: a failed rewarded load must end there and not fall back to the
    // interstitial chain.
    Fill("*", "fails");
    tavix->LoadRewardedAd(4);
    Run(0.5);
    // The id is kept even though the load failed.
    EXPECT_EQ(tavix->Id, 4);
    EXPECT_TRUE(Logged("SecondAdNetwork: placement Rewarded_1 failed to load: No fill"));
    EXPECT_FALSE(Tried("Interstitial"));
    EXPECT_FALSE(AdOverlay::CardShowing());
}

// The ad's pause holds over the game's own; when the ad is over the game is as it was: still
// paused behind its panel.
TEST_F(TavixTest, AVideoPausesTheGameAndHidesTheBannerUntilItCompletes) {
    TavixAdLoad* tavix = Loader();
    Fill("Banner_1", "loads");
    Fill("Interstitial_1", "loads");
    SecondAdNetwork::Banner::Show("Banner_1");
    Run(0.2);
    ASSERT_TRUE(SecondAdNetwork::Banner::IsShowing());
    Time::timeScale = 0.001f;  // the game was paused behind a panel
    tavix->LoadInerstitialAd(0);
    ASSERT_TRUE(RunUntil([] { return AdOverlay::CardShowing(); }, 50));
    // The ad's pause is a full 0, which the check can tell from the 0.001 the game had set itself.
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(SecondAdNetwork::Banner::IsShowing());
    EXPECT_FALSE(AdOverlay::CloseCard());  // not before its seconds are up, paused or not
    // The time scale is 0 here, yet the card's seconds pass, so they are not counted in scaled
    // time.
    Run(1.1);
    EXPECT_TRUE(AdOverlay::CloseCard());
    // The old scale comes back exactly, not as 1. No frame runs after CloseCard, so scale and
    // banner are restored within that call.
    EXPECT_EQ(Time::timeScale, 0.001f);
    EXPECT_TRUE(SecondAdNetwork::Banner::IsShowing());
    EXPECT_TRUE(Logged("SecondAdNetwork: placement Interstitial_1 completed"));
}

TEST_F(TavixTest, AFailedShowLeavesTimeAndBannerAlone) {
    TavixAdLoad* tavix = Loader();
    Fill("Interstitial_1", "loads", "fails");
    // A value that is neither 0 nor 1, so both a pause left behind and a reset to normal speed
    // would be noticed.
    Time::timeScale = 0.5f;
    tavix->LoadInerstitialAd(0);
    Run(0.5);
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_FALSE(AdOverlay::CardShowing());
    EXPECT_TRUE(LoggedContaining("Interstitial_1 could not be shown"));
}

TEST_F(TavixTest, ACompletedRewardedVideoFiresTheNotificationForItsId) {
    // Id -> which of the six notifications (0-based) fires.
    const std::pair<int, int> ids[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, -1}};
    // A skipped video must fire nothing for any id, so the whole table is run again with it.
    for (const char* outcome : {"completes", "skipped"}) {
        for (const auto& [id, expected] : ids) {
            SCOPED_TRACE(testing::Message() << outcome << " Id " << id);
            TearDown();
            SetUp();
            TavixAdLoad* tavix = Loader();
            Fill("Rewarded_1", "loads", outcome);
            int fired[6] = {};
            // Subscribes through ids 0, 2, 3, 4, 5 and 6, so n = 3 uses id 4. Id 1 is left out
            // because it shares the notification of id 0 and would make fired[0] count twice.
            for (int n = 0; n < 6; ++n) TavixAdLoad::CompletionFor(n == 0 ? 0 : n + 1)->Add([&fired, n] { ++fired[n]; });
            tavix->LoadRewardedAd(id);
            ASSERT_TRUE(RunUntil([] { return AdOverlay::CardShowing(); }, 50));
            Run(1.1);
            ASSERT_TRUE(AdOverlay::CloseCard());
            const bool pays = std::string(outcome) == "completes";
            // For id 4 watched to the end only fired[3] is 1. Id 7 expects -1, which no n equals,
            // so all six must stay 0.
            for (int n = 0; n < 6; ++n) EXPECT_EQ(fired[n], pays && n == expected ? 1 : 0) << "notification " << n;
        }
    }
}

TEST_F(TavixTest, SubscribersThatLeaveHearNothingAndADestroyedLoaderHearsNoAnswer) {
    TavixAdLoad* tavix = Loader();
    Fill("Rewarded_1", "loads");
    int first = 0, second = 0;
    const auto token = TavixAdLoad::onRewardedVideoAdCompletedEvent.Add([&] { ++first; });
    TavixAdLoad::onRewardedVideoAdCompletedEvent.Add([&] { ++second; });
    // The token takes out just the first subscriber; the one added after it must still be called.
    TavixAdLoad::onRewardedVideoAdCompletedEvent.Remove(token);
    tavix->LoadRewardedAd(1);
    ASSERT_TRUE(RunUntil([] { return AdOverlay::CardShowing(); }, 50));
    Run(1.1);
    ASSERT_TRUE(AdOverlay::CloseCard());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A load in flight when the loader goes away is dropped, not delivered to freed memory.
    tavix->LoadRewardedAd(1);
    // No frame has run since the request, so the load is still unanswered when its loader goes.
    World::Get().DestroyImmediate(tavix->gameObject);
    Run(0.5);
    EXPECT_FALSE(AdOverlay::CardShowing());
    // The event is static, so this subscriber outlives the loader and would count a completion
    // that still came through.
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace adstest
