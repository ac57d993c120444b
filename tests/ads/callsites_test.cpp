// The panel components that ask for ads, the analytics start-up and the logging wrapper.
#include "AdsFixture.h"

#include <stdexcept>
#include <vector>

#include "ads/BannerHideCall.h"
#include "ads/CustomAnalytics.h"
#include "ads/InterstitialCall.h"
#include "ads/Lumerack_Ini.h"
#include "ads/large_Banner_Right.h"
#include "engine/platform/Log.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/Analytics.h"

using namespace engine;
using namespace engine::services;
using Slot = AdsScript::Slot;

namespace adstest {
namespace {

// The component is added while the panel is inactive, so nothing it does on being shown or hidden
// happens before the test calls SetActive().
template <class T>
GameObject* Panel() {
    auto* go = new GameObject("Panel");
    go->SetActive(false);
    go->AddComponent<T>();
    return go;
}

class CallSiteTest : public AdsTest {
protected:
    // A manager with ads on and every first-network unit filled.
    AdsScript* LoadedManager() {
        // Both settings must be in place before the manager wakes and starts asking. The 0.5 s
        // that follow cover the network's 0.05 s start, the 0.1 s for a load and the 0.1 s for the
        // remote fetch.
        RemoteValues(true, true);
        Settings(R"({"firstNetwork": {"units": {"*": {"fill": "loads"}}}})");
        AdsScript* ads = MakeManager();
        Run(0.5);
        return ads;
    }
};

TEST_F(CallSiteTest, ShowingAnInterstitialPanelAsksForAnInterstitial) {
    AdsScript* ads = LoadedManager();
    GameObject* panel = Panel<InterstitialCall>();
    panel->SetActive(true);
    EXPECT_TRUE(AdOverlay::CardShowing());
    EXPECT_TRUE(Logged(std::string("FirstAdNetwork: interstitial ") + kEditorInterstitial + " shown"));
    // Hiding this panel must not touch the manager's switch.
    panel->SetActive(false);
    EXPECT_TRUE(ads->AdsOn);
}

TEST_F(CallSiteTest, TheLargeBannerPanelShowsTheBottomLeftRectangleAndTakesBothAwayWhenHidden) {
    AdsScript* ads = LoadedManager();
    // The panel itself shows only the bottom left rectangle. The right one is put up beforehand,
    // so that its going away below can only come from hiding the panel.
    ads->Show_BottomRightLargeB();
    GameObject* panel = Panel<large_Banner_Right>();
    panel->SetActive(true);
    EXPECT_TRUE(ads->View(Slot::BottomLeftLarge, 0)->IsVisible());
    EXPECT_TRUE(AdOverlay::StripShowing(StripKind::MediumRectangle, StripPosition::BottomLeft));
    EXPECT_TRUE(AdOverlay::CardShowing());  // and an interstitial
    panel->SetActive(false);
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::MediumRectangle, StripPosition::BottomLeft));
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::MediumRectangle, StripPosition::BottomRight));
}

TEST_F(CallSiteTest, HidingABannerHidePanelHidesBothTopSlotsShownOrNot) {
    AdsScript* ads = LoadedManager();
    // Only the top left slot is shown. The top right one stays unshown, so hiding the panel also
    // covers a slot with nothing to hide.
    ads->Show_TopLeftB();
    GameObject* panel = Panel<BannerHideCall>();
    panel->SetActive(true);
    EXPECT_TRUE(ads->View(Slot::TopLeft, 0)->IsVisible());  // showing the panel does nothing
    panel->SetActive(false);
    EXPECT_FALSE(ads->View(Slot::TopLeft, 0)->IsShown());
    EXPECT_FALSE(ads->View(Slot::TopRight, 0)->IsShown());
    panel->SetActive(true);
    panel->SetActive(false);  // never shown this time: still fine
    EXPECT_FALSE(AdOverlay::StripShowing(StripKind::Standard, StripPosition::TopLeft));
}

TEST_F(CallSiteTest, WithoutAnAdManagerThePanelsDoNothing) {
    // Every unit would fill, so a missing card is due to the missing manager and not to a lack of
    // ads.
    Settings(R"({"firstNetwork": {"units": {"*": {"fill": "loads"}}}})");
    std::vector<GameObject*> panels = {Panel<InterstitialCall>(), Panel<large_Banner_Right>(), Panel<BannerHideCall>()};
    for (GameObject* p : panels) p->SetActive(true);
    Run(0.5);
    for (GameObject* p : panels) p->SetActive(false);
    EXPECT_FALSE(AdOverlay::CardShowing());
    EXPECT_EQ(Log::ErrorCount(), 0u);
    // The part fits the log lines of both FirstAdNetwork and SecondAdNetwork, so neither may have
    // written anything.
    EXPECT_FALSE(LoggedContaining("AdNetwork"));
}

// Collection is switched on whatever the check answers. A bad answer only changes the line and
// logs it as one error, and an unknown status is reported as UnavailableOther.
TEST_F(CallSiteTest, TheAnalyticsStartUpSwitchesCollectionOnWhenTheCheckAnswers) {
    struct Case {
        const char* status;
        const char* line;
        bool error;
    };
    const Case cases[] = {
        {"available", "MobileAnalytics: using app [DEFAULT]", false},
        {"missing", "Could not resolve all mobile analytics dependencies: UnavailableMissing", true},
        {"something else", "Could not resolve all mobile analytics dependencies: UnavailableOther", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // A fresh set-up for each status empties the log, so the error count below belongs to this
        // case alone.
        TearDown();
        SetUp();
        Settings(std::string(R"({"mobileAnalytics": {"dependencies": ")") + c.status + R"("}})");
        // Starts from off, so that finding collection on later proves that the component did it.
        MobileAnalytics::SetAnalyticsCollectionEnabled(false);
        auto* go = new GameObject("Analytics");
        go->AddComponent<Lumerack_Ini>();
        // Two frames are 0.04 s, well short of the 0.1 s the check takes. The 0.2 s that follow go
        // past it.
        Frames(2);
        EXPECT_FALSE(MobileAnalytics::IsAnalyticsCollectionEnabled());  // nothing waits for the check
        Run(0.2);
        EXPECT_TRUE(MobileAnalytics::IsAnalyticsCollectionEnabled());
        EXPECT_TRUE(Logged(c.line));
        EXPECT_EQ(Log::ErrorCount(), c.error ? 1u : 0u);
    }
}

// In design events each blank becomes its own underscore, so the two blanks in "Game Start
// MainMenu" give two underscores. The level calls keep their blanks and simply join their two
// arguments.
TEST_F(AdsTest, CustomAnalyticsWritesItsLinesWithBlanksReplacedInDesignEvents) {
    std::vector<std::string> lines;
    CustomAnalytics::writer = [&](const std::string& line) { lines.push_back(line); };
    CustomAnalytics::logDesignEvent("Level_ Only_de_dust_3_LevelPaused!");
    CustomAnalytics::logDesignEvent("Game Start  MainMenu");
    CustomAnalytics::logLevelStarted("LevelStarted_ Endless_", "4");
    CustomAnalytics::logLevelCompleted("Level_ Endless_", "4_LevelCompleted!");
    CustomAnalytics::logLevelFailed("Level_ Endless_", "4_LevelFailed!");
    // The order counts as well as the text: two design events give one line each, the level start
    // gives three, the completion one and the failure two.
    const std::vector<std::string> expected = {
        "Analytics: Level__Only_de_dust_3_LevelPaused!",
        "Analytics: Game_Start__MainMenu",
        "level  LevelStarted_ Endless_4",
        "Analytics: level_startedLevelStarted_ Endless_4",
        "Analytics: logLevelStarted:LevelStarted_ Endless_4",
        "Analytics: level_completed_Level_ Endless_4_LevelCompleted!",
        "Analytics: level_failed_Level_ Endless_4_LevelFailed!",
        "Analytics: logLevelFailed:Level_ Endless_4_LevelFailed!",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(services::AnalyticsJournal::Events().empty());  // no service hears of it
}

TEST_F(AdsTest, CustomAnalyticsCatchesAFailureAndLogsIt) {
    // The writer fails on whatever it is given, so the error line has to reach the engine's log by
    // another way, which is where Logged() looks.
    CustomAnalytics::writer = [](const std::string&) { throw std::runtime_error("journal full"); };
    // The plus sign turns each lambda into a plain function pointer. Without it the four would
    // have four different types and could not share one list.
    for (auto call : {+[] { CustomAnalytics::logDesignEvent("x"); }, +[] { CustomAnalytics::logLevelStarted("a", "1"); },
                      +[] { CustomAnalytics::logLevelCompleted("a", "b"); }, +[] { CustomAnalytics::logLevelFailed("a", "b"); }}) {
        // All four calls leave the same line, so the log is emptied first to make each one write
        // its own.
        Log::ClearRing();
        EXPECT_NO_THROW(call());
        EXPECT_TRUE(Logged("Analytics: Error in Analytics: journal full"));
    }
}

}  // namespace
}  // namespace adstest
