// Rewarded videos asked for by a reward offer: the offer that asked hears once how the video
// ended, no other offer or notification hears of it, and only a video watched to the end pays.
#include <vector>

#include "AdsFixture.h"
#include "core/PrefsKeys.h"
#include "engine/loop/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/SecondAdNetwork.h"
#include "menus/WeaponManager.h"

using namespace engine;
using namespace engine::services;

namespace adstest {
namespace {

// Rewarded sets how the simulated network answers, OnManager builds the manager and WatchIfShown
// plays the player's part, so a test has only to make its request in between.
class RewardedTest : public AdsTest {
protected:
    // Splices both words into the entry for Rewarded_1, so ("loads", "skipped") becomes {"fill":
    // "loads", "show": "skipped"}. They go in unescaped and must be plain words. The "*" entry
    // lets the other placements fill, so an interstitial asked for by mistake would have an ad to
    // show.
    static void Rewarded(const char* fill, const char* show) {
        Settings(std::string(R"({"secondNetwork": {"placements": {"Rewarded_1": {"fill": ")") + fill +
                 R"(", "show": ")" + show + R"("}, "*": {"fill": "loads"}}}})");
    }
    // A manager with ads on (after its remote fetch), its loader not initialised yet.
    AdsScript* OnManager() {
        RemoteValues(true, true);
        AdsScript* ads = MakeManager();
        Run(0.3);
        EXPECT_TRUE(ads->AdsOn);
        return ads;
    }
    // Plays the video to its end when one comes up; whether one came up.
    static bool WatchIfShown() {
        // False means the wait ran out without a card, which is the expected result where the load
        // or the show fails.
        if (!RunUntil([] { return AdOverlay::CardShowing(); }, 30)) return false;
        // CloseCard refuses until the card's seconds are up, so the run has to go past them first.
        Run(1.1);
        EXPECT_TRUE(AdOverlay::CloseCard());
        // Callers may check their counters right after this returns, so the result gets these
        // frames to reach whoever asked.
        Frames(2);
        return true;
    }
};

// A failed load and a failed show both end as Unavailable with no card; a skipped video did come
// up and has its own outcome.
struct OutcomeCase {
    const char* fill;
    const char* show;
    bool shown;
    RewardedOutcome outcome;
};

TEST_F(RewardedTest, TheOfferThatAskedHearsOnceHowTheVideoEndedAndTheNotificationsStaySilent) {
    const OutcomeCase cases[] = {
        {"loads", "completes", true, RewardedOutcome::Completed},
        {"loads", "skipped", true, RewardedOutcome::Skipped},
        {"loads", "fails", false, RewardedOutcome::Unavailable},
        {"fails", "completes", false, RewardedOutcome::Unavailable},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << " " << c.show);
        // Each row gets a rebuilt fixture. The framework's own first SetUp and last TearDown keep
        // the calls paired.
        TearDown();
        SetUp();
        Rewarded(c.fill, c.show);
        AdsScript* ads = OnManager();
        int notified = 0;
        // Ids 0 and 1 share one notification, which therefore gets two subscribers; that does not
        // matter for a count that must stay 0.
        for (int id = 0; id <= 6; ++id) TavixAdLoad::CompletionFor(id)->Add([&] { ++notified; });
        // A list rather than a counter: one comparison then checks both the outcome and that it
        // came exactly once.
        std::vector<RewardedOutcome> heard;
        ads->ShowRewardedVideo([&](RewardedOutcome o) { heard.push_back(o); });
        // The request counts as pending from the call itself until its answer, whatever that
        // answer is.
        EXPECT_TRUE(ads->tavix->RewardedPending());
        EXPECT_EQ(WatchIfShown(), c.shown);
        // Time for a second, late answer to turn up before the list is compared.
        Run(1);
        EXPECT_EQ(heard, std::vector<RewardedOutcome>{c.outcome});
        EXPECT_EQ(notified, 0);
        EXPECT_FALSE(ads->tavix->RewardedPending());
        // The network was started for the video: no interstitial came before it.
        EXPECT_FALSE(LoggedContaining("Interstitial_1"));
    }
}

TEST_F(RewardedTest, ALaterRequestTakesThePlaceOfOneStillLoadingAndAdsOffAnswerAtOnce) {
    Rewarded("loads", "completes");
    AdsScript* ads = OnManager();
    int first = 0, second = 0;
    // This callback is dropped when the next request replaces it: it does not even hear
    // Unavailable, so first stays 0.
    ads->ShowRewardedVideo([&](RewardedOutcome) { ++first; });
    // Adds 1 for Completed and 0 for another outcome, so a final 1 means exactly one completed
    // answer.
    ads->ShowRewardedVideo([&](RewardedOutcome o) { second += o == RewardedOutcome::Completed; });
    ASSERT_TRUE(WatchIfShown());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // A second video for nobody fires nothing further.
    ASSERT_FALSE(WatchIfShown());
    EXPECT_EQ(second, 1);

    // With ads off the answer comes inside the call: no frame runs between the request and the
    // checks.
    ads->AdsOn = false;
    std::vector<RewardedOutcome> heard;
    ads->ShowRewardedVideo([&](RewardedOutcome o) { heard.push_back(o); });
    EXPECT_EQ(heard, std::vector<RewardedOutcome>{RewardedOutcome::Unavailable});
    EXPECT_FALSE(ads->tavix->RewardedPending());
}

class ShopVideoTest : public RewardedTest {
protected:
    // Both panels start hidden, so one found active later was opened by the shop.
    WeaponManager* Shop(const char* name) {
        auto* go = new GameObject(name);
        auto* shop = go->AddComponent<WeaponManager>();
        shop->gos_Cong = new GameObject("Cong");
        shop->gos_Cong->SetActive(false);
        shop->gos_VideoNotAvaiable = new GameObject("No Video");
        shop->gos_VideoNotAvaiable->SetActive(false);
        return shop;
    }
};

// The total starts at 120, so 620 is 120 plus the 500 paid. A skipped video opens neither panel:
// there was a video, but it was not earned.
struct PayCase {
    const char* fill;
    const char* show;
    int coins;
    bool cong, noVideo;
};

TEST_F(ShopVideoTest, AVideoWatchedToTheEndPays500OnceToTheShopThatAskedAndNothingElsePays) {
    const PayCase cases[] = {
        {"loads", "completes", 620, true, false},
        {"loads", "skipped", 120, false, false},
        {"fails", "completes", 120, false, true},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << " " << c.show);
        TearDown();
        SetUp();
        Rewarded(c.fill, c.show);
        OnManager();
        PlayerPrefs::SetInt(PrefsKeys::TotalCoins, 120);
        WeaponManager* asker = Shop("Shop");
        // This shop never asks. The coin total is shared, so if it were paid as well the total
        // would be 1120 instead of 620.
        WeaponManager* other = Shop("Other Offer");
        asker->WatchVideo();
        WatchIfShown();
        Run(1);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::TotalCoins), c.coins);
        EXPECT_EQ(asker->gos_Cong->activeSelf(), c.cong);
        EXPECT_EQ(asker->gos_VideoNotAvaiable->activeSelf(), c.noVideo);
        EXPECT_FALSE(other->gos_Cong->activeSelf());
        EXPECT_FALSE(other->gos_VideoNotAvaiable->activeSelf());
    }
}

TEST_F(ShopVideoTest, AShopGoneBeforeTheVideoEndsIsNotPaidAndWithoutAManagerThereIsNoVideo) {
    Rewarded("loads", "completes");
    OnManager();
    PlayerPrefs::SetInt(PrefsKeys::TotalCoins, 0);
    WeaponManager* shop = Shop("Shop");
    shop->WatchVideo();
    ASSERT_TRUE(RunUntil([] { return AdOverlay::CardShowing(); }, 30));
    // The shop goes while its card is still up, so the video completes with nobody left to pay.
    World::Get().DestroyImmediate(shop->gameObject);
    Run(1.1);
    ASSERT_TRUE(AdOverlay::CloseCard());
    Run(0.5);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::TotalCoins), 0);

    // Destroying the manager also empties the static instance, which the last part of the test
    // depends on.
    World::Get().DestroyImmediate(AdsScript::instance->gameObject);
    ASSERT_FALSE(AdsScript::instance);
    WeaponManager* alone = Shop("Alone");
    // No frame runs after this call, so WatchVideo itself has to open the panel.
    alone->WatchVideo();
    EXPECT_TRUE(alone->gos_VideoNotAvaiable->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::TotalCoins), 0);
}

}  // namespace
}  // namespace adstest
