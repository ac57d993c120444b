// The running mission, driven through the game manager as the kits and props drive it: the
// clock, objectives armed in turn, the level check, the result sequence with its waits, the
// game-over reasons, rewards and the mission's buttons.
#include <string>

#include "SeaFixture.h"
#include "actors/ShipTrigger.h"
#include "core/SaveData.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Graphic.h"

namespace seatest {
namespace {

using namespace engine;
using engine::services::AnalyticsEvent;
using engine::services::AnalyticsJournal;

// Gives -1 when there is no FX source, so a check for 0 or 1 sounds fails cleanly instead of
// dereferencing null.
int OneShots(GameController* gc) {
    if (!gc->FX_AudioSource) return -1;
    return int(gc->FX_AudioSource->GetComponent<AudioSource>()->oneShotCount());
}

// The journal entry of an event, or null.
const AnalyticsEvent* Sent(const std::string& service, const std::string& event) {
    // The first match in journal order wins. The result is the address of the visited entry, not a
    // copy, so use it before the journal changes.
    for (const AnalyticsEvent& e : AnalyticsJournal::Events())
        if (e.service == service && e.event == event) return &e;
    // Null means the event was not sent. Callers assert on that before they read params.
    return nullptr;
}

// Calls the tick by hand on one running mission, so each row has to set up everything the tick
// reads or changes.
TEST_F(SeaTest, ClockTickFormatsTheTimeAndWarnsInTheLastFifteenSeconds) {
    StartMission(1);
    struct Case {
        float before;
        int objectives;
        const char* shown;
        float after;
        bool red, warning;
    };
    // The warning is judged on the time after the tick: 17 goes to 16 and stays quiet, 16 goes to
    // 15 and turns red. Minutes do not roll over into hours, so 3601 shows 60:00.
    const Case cases[] = {
        {90, 3, "01:29", 89, false, false},
        {3601, 3, "60:00", 3600, false, false},
        {17, 3, "00:16", 16, false, false},
        {16, 3, "00:15", 15, true, true},
        {6, 3, "00:05", 5, true, true},
        // Nothing left to do: the clock stands and the warning goes away again.
        {10, 0, "00:10", 10, true, false},
    };
    GameManager* gm = GameManager::Instance();
    Text* text = gc->Game_Elements.Timer_txt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Colour and warning are put back before each tick; otherwise the state left by one row
        // could satisfy or spoil the next. In the last row the tick itself must turn the text red,
        // although the time stands still.
        text->color = Color::white;
        gc->SFX_Elements.CountDown->SetActive(false);
        gm->Objectives = c.objectives;
        gc->LevelTime = c.before;
        gc->GameTimer();
        EXPECT_EQ(text->text, c.shown);
        EXPECT_EQ(gc->time, c.shown);
        EXPECT_EQ(gc->LevelTime, c.after);
        EXPECT_EQ(text->color == Color::red, c.red);
        EXPECT_EQ(gc->SFX_Elements.CountDown->activeSelf(), c.warning);
    }
    // None of the ticks may decide the mission, not even the one with no objectives left.
    EXPECT_FALSE(gm->GameStatus.has_value());

    // A paused clock ignores its ticks.
    gm->Objectives = 3;
    // The objectives had to be raised from 0 first: with nothing left to do the clock stands
    // anyway, and an unchanged 40 would prove nothing about the pause.
    gm->PauseTimer();
    gc->LevelTime = 40;
    gc->GameTimer();
    EXPECT_EQ(gc->LevelTime, 40);
    gm->ResumeTimer();
    gc->GameTimer();
    EXPECT_EQ(gc->LevelTime, 39);
}

// Lets the scheduled ticks run the clock down from 90 to 0 and checks that the loss follows
// without any call from the test.
TEST_F(SeaTest, ANinetySecondClockRunsOutWithReasonZero) {
    Build();
    // One second, so that the three seconds run at the end of the test outlast the delay and the
    // failed panel can be checked.
    gc->GameLooseDelay = 1.0f;
    GameManager::Instance()->CurrentLevel = 1;
    Go();
    Frames(1);
    // The first tick has already happened within the first frame, which is why the text is one
    // second below the 90 the mission starts with.
    EXPECT_EQ(gc->Game_Elements.Timer_txt->text, "01:29");
    EXPECT_TRUE(gc->Game_Elements.Timer->activeSelf());
    SkipBriefing();

    // Ticks take off whole seconds, so the exact comparison with a float is reliable. Stopping at
    // 16 catches the last moment before the warning.
    ASSERT_TRUE(RunUntil([&] { return gc->LevelTime == 16; }, 6000));
    EXPECT_NE(gc->Game_Elements.Timer_txt->color, Color::red);
    Run(1.0);
    EXPECT_EQ(gc->LevelTime, 15);
    EXPECT_EQ(gc->Game_Elements.Timer_txt->color, Color::red);
    EXPECT_TRUE(gc->SFX_Elements.CountDown->activeSelf());

    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance()->GameStatus.has_value(); }, 2000));
    EXPECT_EQ(gc->LevelTime, 0);
    EXPECT_EQ(gc->Game_Elements.Timer_txt->text, "00:00");
    EXPECT_FALSE(gc->SFX_Elements.CountDown->activeSelf());
    EXPECT_TRUE(gc->Game_Elements.ReasonObject->activeSelf());
    EXPECT_EQ(gc->Game_Elements.GameOverText->text, "reason 0");
    EXPECT_EQ(gc->Game_Elements.GameOverLogo->sprite, "icon0");
    EXPECT_TRUE(Logged("LevelDone!!"));

    // The clock is stopped for good: no more ticks, no second loss.
    Run(3.0);
    // With ticks still running, three more seconds would have taken the clock below zero, and a
    // repeated loss would have left its log line.
    EXPECT_EQ(gc->LevelTime, 0);
    EXPECT_FALSE(Logged("Game loose being called multiple times !"));
    EXPECT_TRUE(gc->Game_Elements.LevelFailed->activeSelf());
}

TEST_F(SeaTest, AMissionWithoutAClockHasNoTicks) {
    Build();
    // Set between Build and Go, so the mission already starts without its clock.
    gc->Levels[0].isTimeBased = false;
    GameManager::Instance()->CurrentLevel = 1;
    Go();
    Frames(1);
    SkipBriefing();
    Run(3.0);
    EXPECT_FALSE(gc->Game_Elements.Timer->activeSelf());
    // The level's time is still loaded, but nothing counts it down, and the text stays empty
    // because no tick has formatted it.
    EXPECT_EQ(gc->LevelTime, 90);
    EXPECT_EQ(gc->Game_Elements.Timer_txt->text, "");
}

TEST_F(SeaTest, ObjectivesAreArmedInTurnUntilTheMissionIsComplete) {
    StartMission(2);
    SkipBriefing();
    GameManager* gm = GameManager::Instance();
    // Missions count from 1 and the list from 0, so mission 2 is entry 1.
    const auto& markers = levels[1].markers;
    // One digit per marker, so a single comparison shows both that the right marker is on and that
    // the others are off.
    auto shownMarkers = [&] {
        std::string s;
        for (const auto& m : markers) s += m->activeSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shownMarkers(), "100");

    gm->TaskComplete();
    EXPECT_EQ(shownMarkers(), "010");
    EXPECT_EQ(gc->Game_Elements.InstructionText->text, "Do task 2");
    gm->TaskComplete();
    EXPECT_EQ(shownMarkers(), "001");
    EXPECT_EQ(gc->Game_Elements.InstructionText->text, "Do task 3");
    // The count equals the number of the objective now armed. It is still 3 after the last one is
    // completed, so completion does not step past the end.
    EXPECT_EQ(gc->FinishCount, 3);
    EXPECT_FALSE(Logged("LevelDone!!"));
    // Fixes the starting point: the single sound counted after the last objective then comes from
    // the completion.
    EXPECT_EQ(OneShots(gc), 0);

    gm->TaskComplete();
    EXPECT_EQ(gm->Objectives, 0);
    EXPECT_EQ(shownMarkers(), "000");
    EXPECT_EQ(gc->FinishCount, 3);
    EXPECT_TRUE(Logged("LevelDone!!"));
    for (const auto& music : gc->SFX_Elements.BGMusicLoops) EXPECT_FALSE(music->activeSelf());
    EXPECT_EQ(OneShots(gc), 1);
    // The countdown ticks are cancelled and the clock paused.
    EXPECT_TRUE(gc->TimerPaused);
    EXPECT_FALSE(gc->IsInvoking("GameTimer"));
}

// Each row finishes a mission with one objective and samples the panels between the expected
// switching times, not on them, so small timing differences do not matter.
TEST_F(SeaTest, TheResultSequenceShowsItsPanelsInOrderAfterItsWaits) {
    struct Case {
        int mission;
        int playable;
        Ref<GameObject> GameController::*offer;  // null: no reward offer
        bool final;
    };
    // A row is final when the mission number equals the number of playable missions. The same
    // mission 2 therefore ends in LevelComplete with 6 playable and in FinalComplete with 2, with
    // the same offer before it.
    const Case cases[] = {
        {1, 6, &GameController::RewardPanel, false},
        {2, 6, &GameController::RewardPanelL2, false},
        {2, 2, &GameController::RewardPanelL2, true},
        {3, 6, nullptr, false},
        {3, 3, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mission " << c.mission << " of " << c.playable);
        // Log, journal and panels are checked afresh for each row, so nothing from the row before
        // may remain.
        ResetForCase();
        Build(3, 1);
        gc->GameWinDelay = 1.0f;
        gc->PlayableLevels = c.playable;
        GameManager::Instance()->CurrentLevel = c.mission;
        Go();
        Frames(1);
        SkipBriefing();
        // The stored progress must equal the mission played for it to rise by one. With a higher
        // value, as in the replay test below, it would stay as it is.
        SaveData::Instance->Level = c.mission;
        GameManager::Instance()->TaskComplete();

        // At once: the log line, both analytics events, the progress raised and saved.
        const std::string n = std::to_string(c.mission);
        EXPECT_TRUE(Logged("LevelDone!!"));
        const AnalyticsEvent* engineEvent = Sent("engine", "LevelCompleted" + n);
        ASSERT_NE(engineEvent, nullptr);
        EXPECT_EQ(engineEvent->params, (std::vector<std::pair<std::string, std::string>>{{"Level" + n, n}}));
        const AnalyticsEvent* mobileEvent = Sent("mobile", "LevelCompleted_" + n);
        ASSERT_NE(mobileEvent, nullptr);
        EXPECT_EQ(mobileEvent->params, (std::vector<std::pair<std::string, std::string>>{{"LevelCompleted", n}}));
        EXPECT_EQ(SaveData::Instance->Level, c.mission + 1);

        GameObject* result = c.final ? gc->Game_Elements.FinalComplete : gc->Game_Elements.LevelComplete;
        GameObject* other = c.final ? gc->Game_Elements.LevelComplete : gc->Game_Elements.FinalComplete;
        // The member pointer is resolved against this row's controller, because Build has made a
        // new scene since the last row.
        GameObject* offer = c.offer ? (gc->*c.offer).get() : nullptr;

        // With a win delay of 1 s, the offer appears at 1 s and gives way to the result at about 6
        // s. The samples lie at 0.5, 1.5 and 6.5 s. Without an offer the result is already there
        // at 1.5 s.
        Run(0.5);  // inside the win delay
        EXPECT_FALSE(result->activeSelf());
        if (offer) {
            EXPECT_FALSE(offer->activeSelf());
        }
        Run(1.0);  // 1.5 s
        if (offer) {
            EXPECT_TRUE(offer->activeSelf());
            EXPECT_FALSE(result->activeSelf());
            Run(5.0);  // 6.5 s: the offer has had its 5 seconds
            EXPECT_FALSE(offer->activeSelf());
        }
        EXPECT_TRUE(result->activeSelf());
        EXPECT_FALSE(other->activeSelf());
        // Time still runs normally about half a second after the result panel appeared; the
        // slowdown comes later.
        EXPECT_EQ(Time::timeScale, 1.0f);
        Run(2.0);  // 2 s after the result panel
        EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
        EXPECT_FALSE(gc->Game_Elements.LevelFailed->activeSelf());
    }
}

TEST_F(SeaTest, ReplayingAnOlderMissionLeavesTheProgressAlone) {
    StartMission(1);
    SkipBriefing();
    SaveData::Instance->Level = 4;
    // Leaves a single objective, so the one call below completes the mission.
    GameManager::Instance()->Objectives = 1;
    GameManager::Instance()->TaskComplete();
    EXPECT_EQ(SaveData::Instance->Level, 4);
}

TEST_F(SeaTest, ALossShowsItsReasonAndTheFailedPanelAfterItsDelay) {
    Build();
    gc->ReasonBased = true;
    gc->GameLooseDelay = 1.0f;
    GameManager::Instance()->CurrentLevel = 2;
    Go();
    Frames(1);
    SkipBriefing();
    // Kept for comparison at the end: a loss must not change the stored progress.
    const int storedLevel = SaveData::Instance->Level;

    GameManager::Instance()->GameLoose(3);
    EXPECT_TRUE(gc->Game_Elements.ReasonObject->activeSelf());
    EXPECT_EQ(gc->Game_Elements.GameOverText->text, "reason 3");
    EXPECT_EQ(gc->Game_Elements.GameOverLogo->sprite, "icon3");
    for (const auto& music : gc->SFX_Elements.BGMusicLoops) EXPECT_FALSE(music->activeSelf());
    EXPECT_EQ(OneShots(gc), 1);
    ASSERT_NE(Sent("engine", "LevelFail2"), nullptr);
    EXPECT_EQ(Sent("engine", "LevelFail2")->params,
              (std::vector<std::pair<std::string, std::string>>{{"Level2", "2"}}));
    ASSERT_NE(Sent("mobile", "LevelFail_2"), nullptr);
    EXPECT_EQ(Sent("mobile", "LevelFail_2")->params,
              (std::vector<std::pair<std::string, std::string>>{{"LevelFail", "2"}}));

    // The samples lie at 0.5 s, before the 1 s delay, at 1.5 s, after it, and at 3.5 s, when time
    // has been slowed.
    Run(0.5);
    EXPECT_FALSE(gc->Game_Elements.LevelFailed->activeSelf());
    Run(1.0);
    EXPECT_TRUE(gc->Game_Elements.LevelFailed->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
    Run(2.0);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    EXPECT_FALSE(gc->Game_Elements.LevelComplete->activeSelf());
    EXPECT_EQ(SaveData::Instance->Level, storedLevel);

    // The first reason stays on screen.
    GameManager::Instance()->GameLoose(2);
    EXPECT_TRUE(Logged("Game loose being called multiple times !"));
    EXPECT_EQ(gc->Game_Elements.GameOverText->text, "reason 3");
}

TEST_F(SeaTest, TheShownReasonDependsOnTheSwitchAndTheShipCondition) {
    struct Case {
        bool reasonBased, ship;
        int reason;
        const char* shown;  // null: the reason panel stays hidden
    };
    // The ship condition turns reason 1 into reason 4. Without the switch no reason is shown,
    // whatever the condition. Index 7 has no entry, so the panel stays hidden and a log line is
    // left instead.
    const Case cases[] = {
        {true, false, 1, "reason 1"},
        {true, true, 1, "reason 4"},
        {false, false, 1, nullptr},
        {false, true, 3, nullptr},
        {true, false, 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reasonBased << c.ship << c.reason);
        ResetForCase();
        Build();
        gc->ReasonBased = c.reasonBased;
        GameManager::Instance()->CurrentLevel = 1;
        Go();
        Frames(1);
        // The flag is static and does not belong to a scene, so every row sets it explicitly.
        ShipTrigger::levelCheck = c.ship;
        GameManager::Instance()->GameLoose(c.reason);
        EXPECT_EQ(gc->Game_Elements.ReasonObject->activeSelf(), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(gc->Game_Elements.GameOverText->text, c.shown);
        }
    }
    EXPECT_TRUE(Logged("Game over reason for index 7 does not exist !"));
}

// Pins down what happens when a loss arrives after the win: the completion steps run a second
// time, and the failed panel is shown in the end.
TEST_F(SeaTest, ALossAfterTheLastObjectiveRunsTheCompletionAgainAndEndsFailed) {
    StartMission(1, 1, 2, 1);
    SkipBriefing();
    GameManager* gm = GameManager::Instance();
    gm->TaskComplete();
    ASSERT_EQ(gm->Objectives, 0);
    gm->GameLoose(2);
    int done = 0;
    // Logged only tells whether a line exists, so the lines are counted here; each match adds 1.
    for (const LogLine& line : Log::Recent()) done += line.text == "LevelDone!!";
    EXPECT_EQ(done, 2);
    EXPECT_EQ(OneShots(gc), 2);
    Run(3.0);
    EXPECT_TRUE(gc->Game_Elements.LevelFailed->activeSelf());
}

// The band is chosen by the share of time left, with both borders included. When no band matches,
// the amount of the previous calculation is returned.
TEST_F(SeaTest, RewardBandsPickTheLastMatchingBandAndKeepThePreviousAmountOtherwise) {
    StartMission(1);
    Level_Data& level = gc->Levels[0];
    // A full time of 60 s makes the shares easy to follow: 35 s left is 35 / 60, about 58 %.
    level.Minutes = 1;
    level.Seconds = 0;
    auto band = [](int lo, int hi, int amount) { return Reward_Data{lo, hi, {{RewardTypes::Coins, amount}}}; };
    struct Case {
        std::vector<Reward_Data> bands;
        float left;
        int expected;
    };
    // The order of the rows matters. The first row without a matching band expects 100 because the
    // row before it paid 100, and the last expects 300 because of the 95 % row. Moving or adding
    // rows changes these results.
    const Case cases[] = {
        {{band(0, 49, 100), band(50, 100, 200)}, 35, 200},  // 58 %
        {{band(0, 49, 100), band(50, 100, 200)}, 29, 100},  // 48 %
        {{band(0, 50, 100), band(50, 100, 200)}, 30, 200},  // 50 %: on the shared border the later band wins
        {{band(0, 49, 100), band(50, 100, 200)}, 60, 200},  // 100 %
        {{band(0, 49, 100), band(50, 100, 200)}, 0, 100},   // 0 %
        {{band(0, 10, 100), band(90, 100, 300)}, 30, 100},  // no band: the previous amount again
        {{band(0, 10, 100), band(90, 100, 300)}, 57, 300},  // 95 %
        {{band(0, 10, 100), band(90, 100, 300)}, 30, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " s left");
        level.RewardLevels = c.bands;
        gc->LevelTime = c.left;
        EXPECT_EQ(gc->CalculateRewardAmount(0), c.expected);
    }

    // A level without a clock keeps its full time and scores 100 %.
    level.isTimeBased = false;
    // The second band holds exactly 100 %, so an amount of 2 proves that the full share was
    // reached.
    level.RewardLevels = {band(0, 99, 1), band(100, 100, 2)};
    gc->LevelTime = 60;
    EXPECT_EQ(gc->CalculateRewardAmount(0), 2);
    EXPECT_EQ(gc->TimePerct, 100.0f);
}

TEST_F(SeaTest, CompletingWithTenSecondsLeftPaysTheBandForTheRemainingTime) {
    Build(2, 1);
    // Time and rewards are changed before Go, so the mission starts with a 60 s clock.
    Level_Data& level = gc->Levels[0];
    level.Minutes = 1;
    level.Seconds = 0;
    level.GiveReward = true;
    level.RewardLevels = {
        {0, 20, {{RewardTypes::Coins, 100}, {RewardTypes::Other, 7}}},
        {21, 100, {{RewardTypes::Coins, 500}, {RewardTypes::Other, 9}}},
    };
    GameManager::Instance()->CurrentLevel = 1;
    Go();
    Frames(1);
    SkipBriefing();
    // 10 of 60 s is about 17 %, which falls in the band from 0 to 20. The countdown warning is
    // also on at this point, so the test can see the completion switch it off.
    ASSERT_TRUE(RunUntil([&] { return gc->LevelTime == 10; }, 4000));
    EXPECT_TRUE(gc->SFX_Elements.CountDown->activeSelf());

    GameManager::Instance()->TaskComplete();
    EXPECT_FALSE(gc->SFX_Elements.CountDown->activeSelf());
    EXPECT_LT(LogIndex("Reward # 0-> 100 Coins"), LogIndex("Reward # 1-> 7 Other"));
    // Guards the order check above, which a negative index for a missing first line would also
    // satisfy.
    EXPECT_GE(LogIndex("Reward # 0-> 100 Coins"), 0);
    // The rewards are not added up: the field holds the amount of the last one given, 7, and not
    // 107.
    EXPECT_EQ(gc->Rewardamount, 7);
}

TEST_F(SeaTest, AnEmptyBandAtTheMissionsPositionIsReported) {
    StartMission(2);
    // Both bands cover every share, so the share cannot tell them apart. The empty one sits at
    // index 1, the position of mission 2, and the 5 coins of the first band are not paid out.
    gc->Levels[1].RewardLevels = {{0, 100, {{RewardTypes::Coins, 5}}}, {0, 100, {}}};
    gc->GiveRewards();
    EXPECT_TRUE(Logged("No rewards have been defined in the inspector !"));
    EXPECT_EQ(gc->Rewardamount, 0);
}

// Adds a working scene manager and the scene files of the fixtures to the sea fixture, for buttons
// that load scenes.
class SeaButtons : public SeaTest {
protected:
    void SetUp() override {
        SeaTest::SetUp();
        // The two literals are joined at compile time, so the macro must expand to a string
        // literal.
        Assets::SetRoot(LONGSHOT_TEST_DIR "/sniper/fixtures");
        SceneManager::Reset();
        SceneManager::Install();
    }
    // The scene manager and asset root are put back before the base class clears its own state,
    // the reverse of SetUp.
    void TearDown() override {
        SceneManager::Reset();
        Assets::SetRoot("");
        SceneManager::Reset();
        SeaTest::TearDown();
    }
    std::string ActiveScene() const { return SceneManager::GetActiveScene().name; }
};

TEST_F(SeaButtons, PauseAndResumeStopAndRestartTimeAndSound) {
    StartMission(1);
    gc->PauseGame();
    // Pausing slows time to a tiny scale, not to zero, and to a smaller one than the 0.001 used
    // after a result.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    EXPECT_TRUE(AudioListener::pause);
    gc->ResumeGame();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
}

TEST_F(SeaButtons, EachButtonLoadsItsSceneBehindTheLoadingScreen) {
    struct Case {
        const char* button;
        const char* scene;
    };
    // NextLevel has to stay the last row, because the checks after the loop read the mission and
    // progress it leaves behind.
    const Case cases[] = {
        {"RetryLevel", "GamePlay"},
        {"MainMenu", "MainMenu"},
        {"NextMission", "LevelSelection"},
        {"NextLevel", "CutScenes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ResetForCase();
        StartMission(1);
        // The slowed time a result panel leaves behind; each button has to restore it before its
        // scene loads.
        Time::timeScale = 0.001f;
        // As the button's binding calls it.
        gc->gameObject->SendMessage(c.button);
        EXPECT_EQ(Time::timeScale, 1.0f);
        // The loading screen is up at once, in the call itself, while the new scene only becomes
        // active with the next frame.
        EXPECT_TRUE(gc->Game_Elements.LoadingScreen->activeSelf());
        Frames(1);
        EXPECT_EQ(ActiveScene(), c.scene);
    }
    // The next mission is selected and the progress raised on the way.
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 2);
    EXPECT_EQ(SaveData::Instance->Level, 2);
}

TEST_F(SeaButtons, NextLevelOnTheLastPlayableMissionOnlyRestoresTime) {
    Build();
    // Limit and current mission are both 2, so there is no mission to move on to.
    gc->PlayableLevels = 2;
    GameManager::Instance()->CurrentLevel = 2;
    Go();
    Frames(1);
    Time::timeScale = 0.001f;
    gc->NextLevel();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 2);
    EXPECT_FALSE(gc->Game_Elements.LoadingScreen->activeSelf());
    // Together with the hidden loading screen this shows that no scene load was started.
    EXPECT_FALSE(SceneManager::Busy());
}

TEST_F(SeaTest, ClosingTheRewardOfferSendsTheChoice) {
    struct Case {
        int mission, choice;
        const char* event;  // null: nothing sent
    };
    // Choice 0 reports the same event for missions 1 and 2, while choice 1 names an event of its
    // own for each. Mission 3 has no offer and reports nothing.
    const Case cases[] = {
        {1, 0, "PanelClosed"}, {1, 1, "Yes4Guns"}, {2, 1, "Yes4Survival"}, {2, 0, "PanelClosed"}, {3, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mission << "/" << c.choice);
        ResetForCase();
        StartMission(c.mission, 1, 3);
        // Both panels are opened whatever the mission, so the test sees that closing hides both
        // and not just the mission's own.
        gc->RewardPanel->SetActive(true);
        gc->RewardPanelL2->SetActive(true);
        gc->ClosePanel(c.choice);
        EXPECT_FALSE(gc->RewardPanel->activeSelf());
        EXPECT_FALSE(gc->RewardPanelL2->activeSelf());
        if (!c.event) {
            EXPECT_TRUE(AnalyticsJournal::Events().empty());
            continue;
        }
        ASSERT_NE(Sent("engine", c.event), nullptr);
        // The engine service gets the bare event, while the mobile service gets one parameter with
        // the event name as both key and value.
        EXPECT_TRUE(Sent("engine", c.event)->params.empty());
        ASSERT_NE(Sent("mobile", c.event), nullptr);
        EXPECT_EQ(Sent("mobile", c.event)->params,
                  (std::vector<std::pair<std::string, std::string>>{{c.event, c.event}}));
    }
}

}  // namespace
}  // namespace seatest
