// The City and Forest mission UI: the objective panel and controls, completion and unlocking,
// failure, pause, the navigation buttons and the restart bar, the clock and the task lines.
#include <string>

#include "CityForestFixture.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/math/Color.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GlobalScripts.h"
#include "sniper/TypingText.h"
#include "sniper/TypingText1.h"

namespace cftest {
namespace {

using namespace engine;

// The tests pass these values as the mode, and the task-line test stores them under
// PrefsKeys::Mode, so they must match what the game code reads there.
constexpr int City = 0;
constexpr int Forest = 1;

// Gives the first event with this name, or null when none was sent. The pointer refers to the
// journal's own entry, so the tests read it before anything else is sent.
const services::AnalyticsEvent* Find(const std::string& event) {
    for (const auto& e : services::AnalyticsJournal::Events())
        if (e.event == event) return &e;
    return nullptr;
}

TEST_F(CityForestTest, TheObjectivePanelOpensTheLevelAndOkHandsOverTheControls) {
    Build(City, 2);
    Go();
    // Only the rifle in use shows, whatever the scene left on.
    EXPECT_TRUE(Shown(ui->GunsModel[0]));
    EXPECT_FALSE(Shown(ui->GunsModel[1]));
    EXPECT_FALSE(Shown(ui->GunsModel[2]));
    EXPECT_TRUE(Shown(ui->GunsBolt[0]));
    EXPECT_FALSE(Shown(ui->GunsBolt[2]));
    EXPECT_TRUE(Shown(ui->DummyGuns[0]));
    EXPECT_FALSE(Shown(ui->DummyGuns[1]));
    EXPECT_TRUE(Shown(ui->ObjectivePanel));
    // The goal is already set while the panel is still up. It is also the number after the slash
    // in the "0/3" checked below.
    EXPECT_EQ(GlobalScripts::totalEnemy, 3);
    Frames(1);
    EXPECT_TRUE(Shown(ui->IntialObjects[0]));
    EXPECT_TRUE(Shown(ui->controllerObjects[0]));
    EXPECT_FALSE(Shown(ui->controllerObjects[1]));
    EXPECT_FALSE(Shown(ui->controllerObjects[2]));

    // Called directly, as a tap on the panel's OK would do. Everything checked up to the next
    // frame must happen inside this one call.
    ui->OnObjectiveOk();
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FALSE(GlobalScripts::timeOver);
    EXPECT_FALSE(Shown(ui->ObjectivePanel));
    EXPECT_FALSE(Shown(ui->IntialObjects[1]));
    EXPECT_TRUE(controlsCanvas->GetComponent<Canvas>()->enabled());
    EXPECT_TRUE(Shown(ui->controllerObjects[2]));
    Frames(1);
    EXPECT_EQ(ui->HuntedAnimal->text, "0/3");
    // The count is raised behind the manager's back, so only its per-frame refresh can carry the
    // new value into the text. That is why a frame must run before the check.
    ++DamageManager::KilledAnimal;
    Frames(1);
    EXPECT_EQ(ui->HuntedAnimal->text, "1/3");
}

TEST_F(CityForestTest, TheCityIntroStartsItsHelicopterAfterOneAndAHalfSeconds) {
    struct Case {
        int mode, index, slot;  // slot -1: no intro
    };
    // The slot follows no formula from the index: City 0 gives 12, City 1 gives 6 and City 4 gives
    // 0. The Forest row covers the mode without an intro.
    const Case cases[] = {{City, 0, 12}, {City, 1, 6}, {City, 4, 0}, {City, 14, 11}, {Forest, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ResetForCase();
        Play(c.mode, c.index);
        // Fifteen entries cover indices 0 to 14, so the last City case also finds a kills entry
        // for its level.
        ui->kills.assign(15, 1);
        // The two runs bracket the delay: at 1.4 s the gameplay object must still show, and at 1.6
        // s the 1.5 s delay is over.
        Run(1.4);
        EXPECT_TRUE(Shown(ui->gameplay));
        Run(0.2);
        // Every helicopter is checked, not just the chosen one, so a second one starting would
        // fail too. With slot -1 no index matches and all must stay off.
        for (int i = 0; i < int(helicopters.size()); ++i) {
            EXPECT_EQ(helicopters[i]->GetComponent<Animation>()->enabled(), i == c.slot) << i;
            EXPECT_EQ(helicopters[i]->GetComponent<AudioSource>()->enabled(), i == c.slot) << i;
        }
        EXPECT_EQ(Shown(ui->gameplay), c.slot < 0);
    }
    // A list too short for the slot is reported and the UI stays as it is.
    ResetForCase();
    Play(City, 2);
    // Cut after the level has started but before the delay ends, so the missing entry is met when
    // the intro fires.
    helicopters.resize(5);
    Run(1.6);
    EXPECT_TRUE(Shown(ui->gameplay));
    EXPECT_EQ(LogCount("in the inspector !"), 1);
}

// A win raises the stored level by one only when the level played equals the stored one. City
// stops at 9 and Forest at 14.
TEST_F(CityForestTest, CompletingALevelUnlocksOnlyTheFrontierUpToTheCaps) {
    struct Case {
        int mode, index, stored, after;
        bool finalPanel;
    };
    // City 3 with 3 stored gives 4. With 5 stored it is a replay, and City 1 with 0 stored lies
    // past the frontier, so both keep their value. City 9 is at its cap and opens the
    // mission-complete panel, while Forest 14, also at its cap, still opens the success panel.
    const Case cases[] = {
        {City, 3, 3, 4, false},    {City, 3, 5, 5, false},     {City, 1, 0, 0, false},
        {City, 8, 8, 9, false},    {City, 9, 9, 9, true},      {Forest, 9, 9, 10, false},
        {Forest, 13, 13, 14, false}, {Forest, 14, 14, 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.index));
        ResetForCase();
        const char* key = c.mode == Forest ? PrefsKeys::Unlocked2 : PrefsKeys::Unlocked;
        const char* other = c.mode == Forest ? PrefsKeys::Unlocked : PrefsKeys::Unlocked2;
        PlayerPrefs::SetInt(key, c.stored);
        // The other mode's key is set to the same index, as if it stood at its frontier too. A win
        // that raised the wrong key would then change it and be caught below.
        PlayerPrefs::SetInt(other, c.index);
        Play(c.mode, c.index);
        // Set after Play, so that it replaces the count taken from the level and one kill is
        // enough to win.
        GlobalScripts::totalEnemy = 1;
        Kill();
        EXPECT_TRUE(GlobalScripts::timeOver);
        EXPECT_FALSE(GlobalScripts::GameStarted);
        // The City player leaves the scene; the Forest one stays.
        EXPECT_EQ(player->activeSelf(), c.mode == Forest);
        // The level counts as over at once, but the unlock and the panel come together three
        // seconds later: neither is there at 2.9 s and both are at 3.1 s.
        Run(2.9);
        EXPECT_FALSE(Shown(ui->successPanel));
        EXPECT_EQ(PlayerPrefs::GetInt(key), c.stored);
        Run(0.2);
        EXPECT_EQ(PlayerPrefs::GetInt(key), c.after);
        EXPECT_EQ(PlayerPrefs::GetInt(other), c.index);
        EXPECT_EQ(Shown(ui->successPanel), !c.finalPanel);
        EXPECT_EQ(Shown(ui->missionCompletePanel), c.finalPanel);
        // Play is slowed to a thousandth and not to zero. The buttons that leave the panel have to
        // set the scale back to 1.
        EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
        EXPECT_TRUE(AudioListener::pause);
    }
}

// Each result is sent as two events. One has the level in its name, the other a number offset by
// mode: level 4 becomes 14 in City and 24 in Forest.
TEST_F(CityForestTest, ResultsAreReportedUnderTheLevelPlayed) {
    struct Case {
        int mode;
        bool win;
        // The two event names to look for, and the name of the second event's parameter, whose
        // value is the level as "Level4".
        const char *custom, *mobile, *param;
    };
    const Case cases[] = {
        {City, true, "Completed_City__Level4", "Completed_City__Level_14", "Completed_City__Level"},
        {Forest, true, "Completed_Forest__Level4", "Completed_Forest__Level_24", "Completed_Forest__Level"},
        {City, false, "Failed_City_Level4", "Failed_City_Level_14", "Failed_City_Level"},
        {Forest, false, "Failed_Forest_Level4", "Failed_Forest_Level_24", "Failed_Forest_Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custom);
        ResetForCase();
        Play(c.mode, 4);
        if (c.win) {
            GlobalScripts::totalEnemy = 1;
            Kill();
            // A win is looked for after its three-second wait. The failure branch runs no time at
            // all, so Level_Failed must send its events within the call.
            Run(3.1);
        } else {
            ui->Level_Failed();
        }
        const auto* custom = Find(c.custom);
        // A fatal check, since the lines below read through the pointer. The size check after it
        // guards the access to the first parameter in the same way.
        ASSERT_NE(custom, nullptr);
        ASSERT_EQ(custom->params.size(), 1u);
        EXPECT_EQ(custom->params[0].first, "Level4");
        EXPECT_EQ(custom->params[0].second, "4");
        const auto* mobile = Find(c.mobile);
        ASSERT_NE(mobile, nullptr);
        ASSERT_EQ(mobile->params.size(), 1u);
        EXPECT_EQ(mobile->params[0].first, c.param);
        EXPECT_EQ(mobile->params[0].second, "Level4");
    }
}

// Whichever cause comes first settles the level; a later one must change neither the panel, the
// stored level, the events sent nor the time scale.
TEST_F(CityForestTest, ALevelIsDecidedOnce) {
    enum Cause { KillLast, CivilianFail, Clock };
    struct Case {
        Cause first, second;
        bool won;
    };
    const Case cases[] = {
        {CivilianFail, KillLast, false},
        {Clock, KillLast, false},
        {KillLast, CivilianFail, true},
        {KillLast, Clock, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        ResetForCase();
        // Level 2 is at the frontier, so the stored value tells the outcomes apart: 3 after a win
        // and 2 after a loss.
        PlayerPrefs::SetInt(PrefsKeys::Unlocked, 2);
        Play(City, 2);
        GlobalScripts::totalEnemy = 1;
        // The second cause follows one frame after the first. After a winning kill that falls
        // inside the three-second wait, when no panel is up yet to show that the level is decided.
        for (Cause cause : {c.first, c.second}) {
            if (cause == KillLast) Kill();
            if (cause == CivilianFail) ui->Level_Failed();
            if (cause == Clock) {
                // Leaves almost no time, so that a clock still running passes zero within the two
                // frames.
                timer->time = 0.01f;
                Frames(2);
            }
            Frames(1);
        }
        Run(3.5);
        EXPECT_EQ(Shown(ui->successPanel), c.won);
        EXPECT_EQ(Shown(ui->failedPanel), !c.won);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Unlocked), c.won ? 3 : 2);
        EXPECT_EQ(Sent("Completed_City__Level2"), c.won ? 1 : 0);
        EXPECT_EQ(Sent("Failed_City_Level2"), c.won ? 0 : 1);
        // The endings use different scales, 0.001 for a win and 0.0001 for a loss, so a second
        // ending running on top of the first would show here.
        EXPECT_FLOAT_EQ(Time::timeScale, c.won ? 0.001f : 0.0001f);
    }
}

TEST_F(CityForestTest, PauseFreezesTheClockAndResumeRunsIt) {
    Play(Forest, 1);
    Run(1.0);
    ui->OnTapPause();
    EXPECT_TRUE(Shown(ui->pausedPanel));
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    const float left = timer->time;
    Run(5.0);
    // Exact equality is meant. At a scale of 0.001 a clock that was only slowed would still lose a
    // little, so it has to stand still while GameStarted is false.
    EXPECT_EQ(timer->time, left);

    ui->OnTapResume();
    EXPECT_FALSE(Shown(ui->pausedPanel));
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(Time::timeScale, 1.0f);
    Run(1.0);
    // The clock goes down frame by frame, so one second of play is compared with a small
    // tolerance.
    EXPECT_NEAR(timer->time, left - 1.0f, 0.001f);
}

TEST_F(CityForestTest, RestartFillsTheBarInFourSecondsThenReloads) {
    Play(City, 3);
    // A count other than zero, so that the reset on restart can be seen.
    DamageManager::KilledAnimal = 2;
    ui->OnTapPause();
    ui->OnTapRestart();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(Shown(ui->pausedPanel));
    EXPECT_TRUE(Shown(ui->loadingPanel));
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    // A Ref tests false once its object is destroyed, which is how the reload is noticed further
    // down.
    Ref<GamePlayUIManager> manager = ui;
    // After 3.9 of 4 seconds the bar should stand near 3.9 / 4 = 0.975, between the two limits
    // checked here.
    Run(3.9);
    EXPECT_LT(ui->loadingimage->fillAmount(), 1.0f);
    EXPECT_GT(ui->loadingimage->fillAmount(), 0.95f);
    EXPECT_TRUE(AudioListener::pause);
    // At 4.2 s the bar is full, but the half second that follows lasts until about 4.5 s, so the
    // old manager must still be alive.
    Run(0.3);
    // Full: half a second more, then the scene starts over.
    EXPECT_TRUE(manager);
    EXPECT_TRUE(AudioListener::pause);
    // The reloaded scene has the same name as the old one, so the name alone would prove nothing.
    // The old manager going away does, and the limit makes a reload that never comes fail the
    // test.
    ASSERT_TRUE(RunUntil([&] { return !manager; }, 40));
    EXPECT_EQ(ActiveScene(), "CityModeGamePlay");
    EXPECT_FALSE(AudioListener::pause);
}

TEST_F(CityForestTest, EveryWayOutResetsTheKillCountAndLoadsItsScene) {
    struct Case {
        int mode, index;
        const char* button;
        const char* scene;
        int nextIndex;
    };
    // Next raises the index even after the last level of a mode: City 9 goes to 10 and Forest 14
    // to 15, but the main menu loads instead of a level. The other buttons leave the index as it
    // is.
    const Case cases[] = {
        {City, 3, "OnTapNext", "CityModeGamePlay", 4},
        {City, 9, "OnTapNext", "MainMenu", 10},
        {Forest, 8, "OnTapNext", "ForestModeGamePlay", 9},
        {Forest, 14, "OnTapNext", "MainMenu", 15},
        {City, 3, "OnTapNextMission", "LevelSelection", 3},
        {Forest, 3, "OnTapHome", "MainMenu", 3},
        {City, 5, "OnTapRestart_Success", "CityModeGamePlay", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " from " + std::to_string(c.index));
        ResetForCase();
        Play(c.mode, c.index);
        // The level is won first, so each button is pressed with time slowed and a kill counted,
        // and has to undo both.
        GlobalScripts::totalEnemy = 1;
        Kill();
        Run(3.1);
        // As the button's binding calls it.
        ui->gameObject->SendMessage(c.button);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_EQ(DamageManager::KilledAnimal, 0);
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.nextIndex);
        // CurrentLevel is the index plus 10 for City or 20 for Forest. Next from Forest 8 gives 9
        // and so 29.
        EXPECT_EQ(GameManager::Instance()->CurrentLevel, c.nextIndex + (c.mode == Forest ? 20 : 10));
        // The scene is checked a frame after the button, while the resets above must be done by
        // the time the call returns.
        Frames(1);
        EXPECT_EQ(ActiveScene(), c.scene);
    }
    // Next names the level it opens.
    EXPECT_EQ(Sent("Select_City_Level10"), 0);
    ResetForCase();
    Play(City, 3);
    ui->OnTapNext();
    // Next from City 3 opens level 4, so the event names carry 4 and 4 + 10 = 14, not the level
    // just left.
    const auto* custom = Find("Select_City_Level4");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->params.at(0).first, "Level4");
    const auto* mobile = Find("Select_City_Level_14");
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->params.at(0).second, "Level4");
}

TEST_F(CityForestTest, ShortListsAreReportedOnceAndTheMissionGoesOn) {
    Build(City, 6);
    // Level 6 lies past the end of both lists: kills has three entries and timelevel_wise has one.
    ui->kills = {1, 1, 1};
    timer->timelevel_wise = {30.0f};
    // Preset to a value that must survive, since there is no kills entry to replace it.
    GlobalScripts::totalEnemy = 7;
    Go();
    Frames(1);
    EXPECT_EQ(GlobalScripts::totalEnemy, 7);
    ui->OnObjectiveOk();
    Run(1.0);
    EXPECT_EQ(ui->HuntedAnimal->text, "");
    // A whole second of frames has passed, so a count of one shows that the report is not repeated
    // on each frame.
    EXPECT_EQ(LogCount("kills entry for level 6, set it in the inspector !"), 1);
    EXPECT_EQ(LogCount("timelevel_wise, set it in the inspector !"), 1);

    // The Sea scene's manager has no targets per level: nothing to report.
    ResetForCase();
    Build(City, 2);
    // An empty list means that the manager has no per-level targets, unlike a list that is merely
    // too short. It must stay silent and keep the count it finds.
    ui->kills.clear();
    GlobalScripts::totalEnemy = 4;
    Go();
    Run(0.5);
    EXPECT_EQ(GlobalScripts::totalEnemy, 4);
    EXPECT_EQ(LogCount("in the inspector !"), 0);
}

TEST_F(CityForestTest, ShotScoresPayCoinsAndHideTheirPopUps) {
    Play(City, 0);
    PlayerPrefs::SetInt(PrefsKeys::Coins, 100);
    ui->HeadShotScore();
    EXPECT_TRUE(Shown(ui->hitText));
    EXPECT_TRUE(Shown(ui->ScoreText));
    // The head shot pays 500, from 100 to 600. The body shot further down pays 3000 on top, which
    // makes 3600.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Coins), 600);
    // The pop-ups stay for two and a half seconds: still shown at 2.4 s, hidden at 2.6 s.
    Run(2.4);
    EXPECT_TRUE(Shown(ui->hitText));
    Run(0.2);
    EXPECT_FALSE(Shown(ui->hitText));
    EXPECT_FALSE(Shown(ui->ScoreText));
    ui->BodyShotScore();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Coins), 3600);
}

TEST_F(CityForestTest, FailureWrappersClearTheReasonLine) {
    Play(City, 0);
    // Old text is put in so that the clearing can be seen. The first wrapper shows the emptied
    // line and hides the crosshair; the second opens the failed panel and hides the line again.
    ui->failedText->text = "old";
    ui->Lev_Fail_Text();
    EXPECT_FALSE(Shown(ui->CrossHair_Image));
    EXPECT_TRUE(ui->failedText->gameObject->activeSelf());
    EXPECT_EQ(ui->failedText->text, "");
    ui->Lev_Fail_Wait();
    EXPECT_TRUE(Shown(ui->failedPanel));
    EXPECT_FALSE(ui->failedText->gameObject->activeSelf());
    EXPECT_EQ(ui->beforekillTotalEnemies, -1);
}

TEST(TimerText, ShowsWholeSecondsFromOneRounding) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The time is rounded to whole seconds first and split into minutes and seconds after that. So
    // 59.6 becomes 60 and reads "1:0"; rounding only the seconds part would give "0:60". Seconds
    // get no leading zero.
    const Case cases[] = {{65.0f, "1:5"}, {59.6f, "1:0"}, {59.4f, "0:59"}, {10.0f, "0:10"},
                          {9.5f, "0:10"}, {9.4f, "0:9"},  {0.3f, "0:0"},   {0.0f, "0:0"},
                          {600.0f, "10:0"}};
    for (const Case& c : cases) EXPECT_EQ(Timer::Format(c.seconds), c.text) << c.seconds;
}

TEST_F(CityForestTest, TheClockRunsWithThePlayTurnsRedAndFailsOnceAtZero) {
    Build(Forest, 1);
    timer->timelevel_wise[1] = 65.0f;
    Go();
    // Frozen until the task line lets the scene go.
    EXPECT_LT(Time::timeScale, 0.00001f);
    // Both strings could be equal because both are still empty, before typing has begun, so the
    // full line must also be non-empty.
    ASSERT_TRUE(RunUntil([&] { return task->Complete_Text == task->CharText && !task->CharText.empty(); }));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(timer->time, 65.0f);
    Run(1.0);
    // Standing still behind the objective panel.
    EXPECT_EQ(timer->time, 65.0f);
    ui->OnObjectiveOk();
    Frames(1);
    EXPECT_EQ(timer->timerText->text, "1:5");
    const Color normal = timer->timerText->color;
    // 10.05 and 9.5 both read "0:10" but only 9.5 is red, so the colour goes by the time itself
    // and not by the rounded text.
    timer->time = 10.05f;
    Frames(1);
    EXPECT_EQ(timer->timerText->text, "0:10");
    EXPECT_EQ(timer->timerText->color, normal);
    timer->time = 9.5f;
    Frames(1);
    EXPECT_EQ(timer->timerText->text, "0:10");
    EXPECT_EQ(timer->timerText->color, Color::red);
    timer->time = 0.03f;
    Frames(2);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_TRUE(Shown(timer->Timeup));
    EXPECT_TRUE(Shown(ui->failedPanel));
    // Resume is what sets the clock going after a pause. Here the time is already used up, and
    // this must not report the failure a second time.
    ui->OnTapPause();
    ui->OnTapResume();
    Run(1.0);
    EXPECT_EQ(Sent("Failed_Forest_Level1"), 1);
}

TEST_F(CityForestTest, TaskLinesTypeTheirTableEntryLetterByLetter) {
    struct Case {
        bool full;  // TypingText, else TypingText1
        int mode, index;
        const char* text;  // null: nothing shown
    };
    // The lines are compared to the letter, odd spacing and spelling included. City 15 and Forest
    // -1 lie just outside the range of levels and must show nothing.
    const Case cases[] = {
        {false, City, 0, "The Radical gang leader is ON THE PHONE"},
        {false, City, 1, "   victim IN DIFFICULT SITUATION  "},
        {false, Forest, 12, "SECRET AGENT AND  TERRORIST  MEETING"},
        {true, City, 0, "Shoot down the radical is gang leader who is on the phone with the suicide bomber"},
        {true, Forest, 14,
         "A man planned an explosive renage and is about to makes it real!.A lookout warned us that he might be "
         "using a red cellphone to trigger the bomb.Act fast."},
        {true, Forest, 0, "Kill one Stag Within Given Time"},
        {true, City, 14, "An it Guy is Assisting his gang in an on-going operation.Eliminate him before he succeeds"},
        {false, City, 15, nullptr},
        {true, City, 15, nullptr},
        {false, Forest, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.full) + " " + std::to_string(c.mode) + " " + std::to_string(c.index));
        ResetForCase();
        PlayerPrefs::SetInt(PrefsKeys::Mode, c.mode);
        GlobalScripts::CurrLevelIndex = c.index;
        // Forest cases use this scene name too, so the stored mode has to pick the line, not the
        // scene.
        Scene* s = World::Get().CreateScene("CityModeGamePlay");
        World::Get().SetTargetScene(s);
        auto* clock = Object("Timer")->AddComponent<Timer>();
        GameObject* bar = Object("DlgBar");
        auto* text = Object("DlgBar_Text", bar)->AddComponent<Text>();
        // The text starts disabled and with foreign content, so it can be seen whether the typing
        // component has touched it at all.
        text->SetEnabled(false);
        text->text = "left over";
        if (c.full)
            bar->AddComponent<TypingText>()->DlgBar_Text = text;
        else
            bar->AddComponent<TypingText1>()->DlgBar_Text = text;
        World::Get().SetTargetScene(nullptr);
        World::Get().ActivateScene(s, true);
        (void)clock;

        // One numbering serves both modes: Forest uses its index as it is and City adds 15, so
        // City 14 is 29.
        const int expectedIndex = c.mode == Forest ? c.index : c.index + 15;
        if (!c.text) {
            Run(0.5);
            EXPECT_EQ(text->text, "left over");
            EXPECT_FALSE(text->enabled());
            // With no line to finish, time is not released and stays all but frozen.
            EXPECT_LT(Time::timeScale, 0.00001f);
            continue;
        }
        const std::string want = c.text;
        std::size_t last = 0;
        bool grewByOne = true;
        ASSERT_TRUE(RunUntil([&] {
            if (text->text == "left over") return false;
            // At each check the text may be at most one letter longer than before and must be a
            // beginning of the wanted line. A skipped or wrong letter clears the flag for good.
            if (text->text.size() > last + 1 || want.compare(0, text->text.size(), text->text) != 0) grewByOne = false;
            last = text->text.size();
            return text->text.size() == want.size();
        }, 2000));
        EXPECT_TRUE(grewByOne);
        EXPECT_EQ(text->text, want);
        EXPECT_TRUE(text->enabled());
        EXPECT_EQ(Time::timeScale, 1.0f);
        // Only TypingText in City mode logs the number, once per scene; City 0 logs "level no.15".
        EXPECT_EQ(LogCount("level no." + std::to_string(expectedIndex)), c.full && c.mode == City ? 1 : 0);
    }
}

}  // namespace
}  // namespace cftest
