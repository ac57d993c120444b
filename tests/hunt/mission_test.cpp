/*
 * Runs a hunt mission end to end with the pieces HuntFixture.h supplies: a test builds a mission
 * with so many soldiers, seconds on the clock, a level and a map, steps frames or seconds, then
 * kills soldiers, changes hit points or presses panel buttons. It then checks what MyGame_Script
 * left in its own fields, its panels, the log and PlayerPrefs. Kill count, clock, health value and
 * pending rewards are static, so tables that start a new mission per row must reset between rows.
 * Delays are checked from both sides, shortly before and shortly after the moment something is
 * due.
 */
#include <string>

#include "HuntFixture.h"
#include "kits/character/AI.h"
#include "weapon/PlayerHealthHud.h"

using namespace engine;

namespace {

// Adds to the shared fixture what tests with several missions need: a reset between table rows and
// a lookup of the mission's UI object.
class HuntMission : public HuntTest {
protected:
    // A fresh world and store for the next case of a table.
    void NextCase() {
        ResetGame();
        PlayerPrefs::DeleteAll();
        // Log checks search everything logged since the last clear, so a line such as "kill" left
        // by an earlier row would satisfy the next row's check.
        Log::ClearRing();
        // The list still holds the last mission's soldiers; emptied, index 0 is again the first
        // soldier of the mission built next.
        terrorists.clear();
    }
    // Looks the object up by name on every call, so after a reload it tells whether the UI built
    // by the test is still there.
    static GameObject* Ui() { return GameObject::Find(MyGame_Script::UiObjectName); }
};

// The two summary functions are static and need no world, so the payment rules can be checked as
// plain arithmetic.
TEST_F(HuntMission, SummariesPayByLevelTimeAndKills) {
    struct Case {
        bool won;
        int level;
        float secondsLeft;
        int kills;
        int mission, time, killPoints, total;
    };
    // A win pays 100 + 20 per level, 5 per full ten seconds left and 25 per kill: level 7 with
    // 143.9 s and 5 kills gives 100 + 140 = 240, 14 * 5 = 70 and 5 * 25 = 125, together 435. A
    // loss pays 10 per level, a flat 5 for time and the same 25 per kill. Time below ten seconds
    // or below zero earns nothing.
    const Case cases[] = {
        {true, 7, 143.9f, 5, 240, 70, 125, 435},  // the worked example
        {true, 0, 9.9f, 0, 100, 0, 0, 100},
        {true, 1000, 500.0f, 14, 20100, 250, 350, 20700},
        {true, 3, -0.5f, 3, 160, 0, 75, 235},
        {false, 7, 0.0f, 5, 70, 5, 125, 200},
        {false, 0, 0.0f, 0, 0, 5, 0, 5},
        {false, 1000, 0.0f, 2, 10000, 5, 50, 10055},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.won << " level " << c.level);
        const MyGame_Script::Summary s = c.won ? MyGame_Script::CompletionSummary(c.level, c.secondsLeft, c.kills)
                                               : MyGame_Script::FailureSummary(c.level, c.kills);
        EXPECT_EQ(s.missionBonus, c.mission);
        EXPECT_EQ(s.timeBonus, c.time);
        EXPECT_EQ(s.killPointBonus, c.killPoints);
        EXPECT_EQ(s.total(), c.total);
    }
}

TEST_F(HuntMission, TheClockShowsTwoDigitMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut, not rounded: 125.7 s is 2 minutes and 5 seconds, and 9.99 s shows as
    // 00:09. Negative time shows as zero, so the frame that runs past the end prints no minus
    // sign.
    const Case cases[] = {{125.7f, "02:05"}, {600.0f, "10:00"}, {10.0f, "00:10"}, {9.99f, "00:09"},
                          {0.0f, "00:00"},   {-0.4f, "00:00"},  {-75.0f, "00:00"}, {3599.0f, "59:59"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(MyGame_Script::ClockText(c.seconds), c.text);
    }
    // Red under ten seconds, white otherwise.
    for (auto [seconds, red] : {std::pair{30.0f, false}, std::pair{9.5f, true}}) {
        SCOPED_TRACE(seconds);
        NextCase();
        MyGame_Script* m = Mission(1, seconds);
        Frames(1);
        EXPECT_EQ(m->timeText->color == Color::red, red);
        EXPECT_EQ(m->timeText->color == Color::white, !red);
    }
}

TEST_F(HuntMission, StartResetsTheMissionAndTypesTheObjective) {
    // Stock, purchase flags and statics are filled with leftovers before the mission exists, so
    // the checks below show what its first frame resets (kills, health, time scale, purchase
    // flags) and what it keeps and displays (grenades and health kits).
    PlayerPrefs::SetInt("GrenadeEquip", 4);
    PlayerPrefs::SetInt("HealthEquip", 2);
    PlayerPrefs::SetInt("isHealth0Purchased", 1);
    PlayerPrefs::SetInt("isHealth1Purchased", 1);
    MyGame_Script::EnemyDie = 9;
    MyGame_Script::healthValue = 0.2f;
    Time::timeScale = 0.001f;
    MyGame_Script* m = Mission(2, 300.0f);
    Frames(1);
    EXPECT_EQ(MyGame_Script::EnemyDie, 0);
    EXPECT_EQ(MyGame_Script::healthValue, 1.0f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    // "Instr" is 1 from here on, which marks a mission; with 0 kills are taken as training and not
    // counted.
    EXPECT_EQ(PlayerPrefs::GetInt("Instr"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("missionComplete"));
    EXPECT_EQ(PlayerPrefs::GetInt("isHealth0Purchased"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("isHealth1Purchased"), 0);
    EXPECT_EQ(m->levelno, 7);
    EXPECT_EQ(m->healthCount, 2);
    EXPECT_EQ(m->healthText->text, "2");
    EXPECT_EQ(m->grenadeAmmo->text, "4");
    EXPECT_EQ(m->Player.get(), player->gameObject);
    EXPECT_TRUE(m->MainCam);
    EXPECT_TRUE(Logged("levelno7"));
    EXPECT_TRUE(Log::Contains("level_startedLevelStarted_ Only_de_dust_7"));
    // Soldiers in the mission first, kills so far second.
    EXPECT_EQ(m->enemiesText->text, "2/0");
    EXPECT_EQ(m->objectiveFailText->text, "2");
    EXPECT_EQ(m->objectiveFailText->color, Color::red);

    const std::string word = "Find and Kill 2 terrorist!";
    EXPECT_EQ(m->currentWord, word);
    // One second before the typing, 0.02 s for each character and 0.2 s to spare: the 26
    // characters here make 1.0 + 0.52 + 0.2 = 1.72 s.
    Run(1.0 + 0.02 * word.size() + 0.2);
    EXPECT_EQ(m->objectiveText->text, word);
    // Grenades bought meanwhile show at once.
    PlayerPrefs::SetInt("GrenadeEquip", 9);
    Frames(1);
    EXPECT_EQ(m->grenadeAmmo->text, "9");
}

// The count goes up at once, while the points animate: still blank after 0.06 s, "+25" by 0.66 s
// and the panel hidden again by 1.36 s.
TEST_F(HuntMission, KillsOnAnyHuntMapCountAndCountTheirPointsUp) {
    for (const char* map : {"Only_de_dust", "Endless"}) {
        SCOPED_TRACE(map);
        NextCase();
        MyGame_Script* m = Mission(3, 300.0f, 7, map);
        Frames(1);
        Kill(0);
        EXPECT_TRUE(Logged("kill"));
        EXPECT_EQ(MyGame_Script::EnemyDie, 1);
        EXPECT_TRUE(Active(m->killPoints));
        Run(0.06);
        EXPECT_EQ(m->killPointText->text, "");
        Run(0.6);
        EXPECT_EQ(m->killPointText->text, "+25");
        EXPECT_TRUE(Active(m->killPoints));
        Run(0.7);
        EXPECT_FALSE(Active(m->killPoints));
        EXPECT_TRUE(Logged("killPoints"));
        // The display reads total/killed, so one kill out of three is "3/1", not the number
        // remaining.
        EXPECT_EQ(m->enemiesText->text, "3/1");
        // A corpse shot again is no second kill.
        Kill(0);
        EXPECT_EQ(MyGame_Script::EnemyDie, 1);
    }
}

TEST_F(HuntMission, KillsThatAreNoHuntKillsAreNotCounted) {
    // The training course ("Instr" 0), a companion that follows the player, and a map
    // without a running mission.
    MyGame_Script* m = Mission(2, 300.0f);
    Frames(1);
    // Set after the first frame, because the mission's start writes 1 into "Instr" and would undo
    // an earlier 0.
    PlayerPrefs::SetInt("Instr", 0);
    Kill(0);
    EXPECT_EQ(MyGame_Script::EnemyDie, 0);
    EXPECT_FALSE(Active(m->killPoints));
    PlayerPrefs::SetInt("Instr", 1);
    GameObject* dog = Object("Dog");
    // followPlayer is what tells a companion from a terrorist here; its death leaves the count
    // alone although a mission is running.
    dog->AddComponent<AI>()->followPlayer = true;
    dog->AddComponent<CharacterDamage>()->ApplyDamage(1000.0f);
    EXPECT_EQ(MyGame_Script::EnemyDie, 0);

    NextCase();
    Scene("Only_de_Training");
    PlayerPrefs::SetInt("Instr", 1);
    Object("Soldier")->AddComponent<CharacterDamage>()->ApplyDamage(1000.0f);
    // The death is still reported to the log; just the count needs a running mission.
    EXPECT_TRUE(Logged("kill"));
    EXPECT_EQ(MyGame_Script::EnemyDie, 0);
}

TEST_F(HuntMission, TheLastKillWinsPaysAndRecordsTheLevel) {
    PlayerPrefs::SetInt("TotalCoins", 100);
    // 144.5 s leaves room for the frames before the win: anything from 140 up to 150 still holds
    // 14 full tens, which keeps the time bonus at 70.
    MyGame_Script* m = Mission(5, 144.5f);
    Frames(2);
    for (std::size_t i = 0; i < 5; ++i) Kill(i);
    Frames(1);
    EXPECT_TRUE(m->missionComplete);
    EXPECT_FALSE(Active(m->GamePlayPanel));
    EXPECT_EQ(m->timeBonus, 70);
    EXPECT_EQ(m->missionBonus, 240);
    EXPECT_EQ(m->killPointBonus, 125);
    EXPECT_EQ(m->totalScoreText->text, "435");
    EXPECT_EQ(m->doubleScoreText->text, "870");
    // The coins are paid when the mission is decided, three seconds before the panel shows: 100 +
    // 435 = 535. The same check at the end of the test makes sure that showing the panel does not
    // pay again.
    EXPECT_EQ(Coins(), 535);
    EXPECT_EQ(PlayerPrefs::GetInt("Only_de_dust_level_7"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Only_de_dust_level"), 7);
    EXPECT_TRUE(Logged("level : 7Next Level :7"));
    EXPECT_TRUE(Logged("level Complete: 7"));
    // The clock stops with the decision.
    const float left = MyGame_Script::timeCount;
    // The completion panel is due 3 s after the decision: hidden at 2.9 s, shown at 3.1 s. The
    // game stops half a second after that, so the time scale is not yet zero when the panel
    // appears.
    Run(2.9);
    EXPECT_EQ(MyGame_Script::timeCount, left);
    EXPECT_FALSE(Active(m->MissionCompletePanel));
    Run(0.2);
    EXPECT_TRUE(Active(m->MissionCompletePanel));
    EXPECT_TRUE(Active(m->MissionSummaryPanel));
    EXPECT_FALSE(Active(m->GameOverPanel));
    EXPECT_TRUE(Log::Contains("level_completed_Level_ Only_de_dust_7_LevelCompleted!"));
    EXPECT_NE(Time::timeScale, 0.0f);
    Run(0.6);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(Coins(), 535);
}

TEST_F(HuntMission, ProgressAndTheNextMapByLevel) {
    struct Case {
        int level;
        int lastBefore;
        int stored;         // "isScene_Selected", in whichever numbering last wrote it
        int lastAfter;      // "_level" afterwards
        bool levelKey;      // "_level_<n>" written
        bool nextMapOpen;   // map 2, the one after dust
    };
    // Winning level 19 leaves map 2 shut and level 20 opens it. The stored level follows the level
    // just won, even backwards: 25 after 30 stores 25, and 3 after 12 stores 3. Level 1000 is the
    // end of the row: it writes no level key, leaves the stored 40 as it is and opens nothing,
    // while 999 still does all three.
    const Case cases[] = {
        {19, 18, 1, 19, true, false}, {20, 19, 1, 20, true, true}, {25, 30, 1, 25, true, true},
        {3, 12, 1, 3, true, false},   {20, 19, 4, 20, true, true}, {1000, 40, 1, 40, false, false},
        {999, 40, 1, 999, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        NextCase();
        PlayerPrefs::SetInt("Only_de_dust_level", c.lastBefore);
        PlayerPrefs::SetInt("isScene_Selected", c.stored);
        Mission(0, 300.0f, c.level);
        Frames(1);  // no soldiers: won on the first frame
        EXPECT_EQ(PlayerPrefs::GetInt("Only_de_dust_level"), c.lastAfter);
        EXPECT_EQ(PlayerPrefs::HasKey("Only_de_dust_level_" + std::to_string(c.level)), c.levelKey);
        EXPECT_EQ(PlayerPrefs::GetInt("scene_unlock_2"), c.nextMapOpen ? 1 : 0);
        // The companion panel's numbering of the stored choice opens no other map.
        if (c.stored != 1) {
            // With 4 stored, taking it as a map number would open map 5; the map being played
            // decides instead, and dust opens 2.
            EXPECT_FALSE(PlayerPrefs::HasKey("scene_unlock_" + std::to_string(c.stored + 1)));
        }
        EXPECT_EQ(Log::Contains("_LevelCompleted!_Next Scene Unlock"), c.nextMapOpen);
    }
}

TEST_F(HuntMission, AMapStartedDirectlyKeepsItsProgressUnderItsOwnName) {
    MyGame_Script* m = Mission(0, 300.0f, 4);
    // Cleared after the mission is built but before its first frame, as if no level selection had
    // run. The name must then come from the active scene; with an empty one the progress would
    // land under "_level", shared by every map.
    LevelSelection_Script::loadedLevelName.clear();
    Frames(1);
    EXPECT_TRUE(m->missionComplete);
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Only_de_dust");
    EXPECT_EQ(PlayerPrefs::GetInt("Only_de_dust_level"), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("_level"));
}

TEST_F(HuntMission, TheClockRunningOutLosesOnTheFirstFrameBelowZero) {
    PlayerPrefs::SetInt("TotalCoins", 10);
    // The loss needs a clock below zero, not at zero, so a mission that begins with 0.0 s plays
    // one frame. The kill is made in that gap and is still paid in the loss.
    MyGame_Script* m = Mission(2, 0.0f);
    Frames(1);  // 0.0 still plays
    EXPECT_FALSE(m->gameOver);
    Kill(0);
    Frames(1);
    EXPECT_TRUE(m->gameOver);
    // The frame that loses takes the clock below zero; it is set back to exactly 0 and not left
    // negative.
    EXPECT_EQ(MyGame_Script::timeCount, 0.0f);
    EXPECT_FALSE(Active(m->GamePlayPanel));
    EXPECT_TRUE(Logged("video ads"));
    EXPECT_EQ(m->totalScoreText->text, "100");  // 70 + 5 + 25
    EXPECT_EQ(Coins(), 110);
    // The game-over panel comes 2 s after the loss, a second sooner than the completion panel, and
    // the game stops half a second later as well.
    Run(1.9);
    EXPECT_FALSE(Active(m->GameOverPanel));
    Run(0.2);
    EXPECT_TRUE(Active(m->GameOverPanel));
    EXPECT_TRUE(Active(m->MissionSummaryPanel));
    EXPECT_TRUE(Log::Contains("level_failed_Level_ Only_de_dust_7_LevelFailed!"));
    Run(0.6);
    EXPECT_EQ(Time::timeScale, 0.0f);
    // A loss pays coins but records no progress.
    EXPECT_FALSE(PlayerPrefs::HasKey("Only_de_dust_level"));
}

TEST_F(HuntMission, ADecidedMissionNeverStartsTheOtherEnd) {
    // The last kill in the frame the clock runs out, and a kill after the loss.
    PlayerPrefs::SetInt("TotalCoins", 0);
    // With 0.01 s left after the start, the next frame finds both conditions true: all soldiers
    // dead and the clock run out. The loss takes precedence, and the long run after it gives the
    // completion panel time to appear if the win had been started too.
    MyGame_Script* m = Mission(2, 0.01f);
    Frames(1);
    Kill(0);
    Kill(1);
    Frames(1);
    Run(4.0);
    EXPECT_TRUE(m->gameOver);
    EXPECT_FALSE(m->isMissionCompleteApear);
    EXPECT_TRUE(Active(m->GameOverPanel));
    EXPECT_FALSE(Active(m->MissionCompletePanel));
    // Both kills are paid, although they did not win the mission: 70 for level 7, 5 for time and 2
    // * 25 for kills.
    EXPECT_EQ(Coins(), 70 + 5 + 50);
    EXPECT_FALSE(PlayerPrefs::HasKey("Only_de_dust_level"));
}

TEST_F(HuntMission, LowHealthLosesOnEveryMap) {
    struct Case {
        float hitPoints;
        bool lost;
    };
    for (const char* map : {"Only_de_dust", "Endless"}) {
        // The limit is 5 hit points and belongs to the loss: 5.0 loses, 5.5 plays on. A player
        // need not reach zero to lose.
        for (const Case& c : {Case{5.0f, true}, Case{0.0f, true}, Case{5.5f, false}}) {
            SCOPED_TRACE(testing::Message() << map << " " << c.hitPoints);
            NextCase();
            MyGame_Script* m = Mission(1, 300.0f, 7, map);
            Frames(1);
            player->hitPoints = c.hitPoints;
            Frames(1);
            EXPECT_EQ(m->gameOver, c.lost);
            EXPECT_EQ(Logged("gameOver ads"), c.lost);
        }
    }
}

TEST_F(HuntMission, HealthKitsFillUpToTheMaximumAndNotAfterTheEnd) {
    PlayerPrefs::SetInt("HealthEquip", 2);
    MyGame_Script* m = Mission(1, 0.05f);
    Frames(1);
    player->hitPoints = 80.0f;
    // A kit adds 50 hit points up to 100, so 80 becomes 100 and 20 becomes 70. Hit points, health
    // value, stock and its text change within the call; the bar follows on the next frame.
    m->MoreHealthAdd();
    EXPECT_EQ(player->hitPoints, 100.0f);
    EXPECT_EQ(MyGame_Script::healthValue, 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("HealthEquip"), 1);
    EXPECT_EQ(m->healthText->text, "1");
    player->hitPoints = 20.0f;
    m->MoreHealthAdd();
    EXPECT_EQ(player->hitPoints, 70.0f);
    EXPECT_FLOAT_EQ(MyGame_Script::healthValue, 0.7f);
    Frames(1);
    EXPECT_FLOAT_EQ(m->healthImage->fillAmount(), 0.7f);
    // None left.
    player->hitPoints = 40.0f;
    // With the stock at 0 the call changes nothing, and the stock does not go negative.
    m->MoreHealthAdd();
    EXPECT_EQ(player->hitPoints, 40.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("HealthEquip"), 0);

    // After the clock has run out a kit is kept.
    PlayerPrefs::SetInt("HealthEquip", 3);
    // Runs the remaining clock out, so that the refusal comes from the decided mission and not
    // from an empty stock: three kits are there and three stay.
    Run(0.2);
    ASSERT_TRUE(m->gameOver);
    m->MoreHealthAdd();
    EXPECT_EQ(player->hitPoints, 40.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("HealthEquip"), 3);
}

TEST_F(HuntMission, TheHealthDisplayKeepsTheBarWithThePlayer) {
    MyGame_Script* m = Mission(1, 300.0f);
    auto* hud = Object("Health HUD")->AddComponent<PlayerHealthHud>();
    hud->player = player;
    Frames(1);
    // 35 damage out of 100 leaves 65, which the display passes on as 0.65 for the mission's bar to
    // draw.
    player->ApplyDamage(35.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(MyGame_Script::healthValue, 0.65f);
    EXPECT_FLOAT_EQ(m->healthImage->fillAmount(), 0.65f);
    // The shared value is held at 1, so 250 hit points fill the bar and do not overshoot it.
    player->hitPoints = 250.0f;  // more than the display's maximum
    Frames(2);
    EXPECT_EQ(MyGame_Script::healthValue, 1.0f);
    EXPECT_EQ(m->healthImage->fillAmount(), 1.0f);

    // Outside a hunt mission the display leaves the value alone.
    NextCase();
    Scene("Only_de_Training");
    // No mission runs in this scene, so 0.5 stands for a value the display must not overwrite with
    // the player's own 0.9.
    MyGame_Script::healthValue = 0.5f;
    GameObject* commando = Object("FPS Player");
    commando->AddComponent<CharacterController>();
    auto* p = commando->AddComponent<FPSPlayer>();
    auto* other = Object("Health HUD")->AddComponent<PlayerHealthHud>();
    other->player = p;
    Frames(1);
    p->ApplyDamage(10.0f);
    Frames(2);
    EXPECT_EQ(MyGame_Script::healthValue, 0.5f);
}

TEST_F(HuntMission, RewardHandlersPayOnlyThePendingRewardOnce) {
    MyGame_Script* m = Mission(1, 100.0f);
    Frames(1);
    const float t0 = MyGame_Script::timeCount;
    m->adRewardedTime(true, "Zerko");  // nothing pending
    m->adRewardedHealth(true, "Zerko");
    MyGame_Script::adRewardTime = true;
    // A video closed early pays nothing but leaves the reward pending, so the finished one on the
    // next call pays without the flag being set again.
    m->adRewardedTime(false, "Zerko");  // closed early
    EXPECT_EQ(MyGame_Script::timeCount, t0);
    m->adRewardedTime(true, "Zerko");
    m->adRewardedTime(true, "Zerko");
    // Two finished calls add 40 s once, because the first payment clears the flag.
    EXPECT_FLOAT_EQ(MyGame_Script::timeCount, t0 + 40.0f);
    EXPECT_FALSE(MyGame_Script::adRewardTime);
    EXPECT_TRUE(Logged("adRewardedTime"));

    player->hitPoints = 30.0f;
    MyGame_Script::adRewardHealth = true;
    m->adRewardedHealth(true, "Zerko");
    m->adRewardedHealth(true, "Zerko");
    // 30 + 50 = 80; the repeated call finds nothing pending. Asked for again, another 50 stops at
    // the maximum of 100.
    EXPECT_EQ(player->hitPoints, 80.0f);
    EXPECT_FLOAT_EQ(MyGame_Script::healthValue, 0.8f);
    MyGame_Script::adRewardHealth = true;
    m->adRewardedHealth(true, "Zerko");
    EXPECT_EQ(player->hitPoints, 100.0f);  // up to the maximum
    EXPECT_EQ(MyGame_Script::healthValue, 1.0f);
}

TEST_F(HuntMission, DoubleCoinsPaysTheBonusAgainOnlyWhenPending) {
    PlayerPrefs::SetInt("TotalCoins", 0);
    MyGame_Script* m = Mission(0, 144.5f);
    // No soldiers, so the first frame wins; 3.6 s then covers the 3 s until the panel and the half
    // second until the game stops. Without kills the pay is 240 + 70 = 310, written below as 435
    // less the 125 for five kills.
    Run(3.6);
    ASSERT_TRUE(Active(m->MissionCompletePanel));
    ASSERT_EQ(Coins(), 435 - 125);
    m->adRewardDoubleCoins(true, "Zerko");  // not asked for
    EXPECT_EQ(Coins(), 310);
    // Without an ad manager no video comes: nothing is pending afterwards and nothing paid.
    m->BtnController("DoubleCoins");
    EXPECT_FALSE(MyGame_Script::adRewardCoins);
    EXPECT_FALSE(m->IsAdShown);
    m->adRewardDoubleCoins(true, "Zerko");
    EXPECT_EQ(Coins(), 310);
    // A video watched to the end.
    MyGame_Script::adRewardCoins = true;
    m->adRewardDoubleCoins(true, "Zerko");
    m->adRewardDoubleCoins(true, "Zerko");
    // The payment equals the mission's total, so 310 becomes 620, and the second call adds
    // nothing.
    EXPECT_EQ(Coins(), 620);
    EXPECT_EQ(m->totalScoreText->text, "620");
    EXPECT_TRUE(Logged("adRewardDoubleCoins"));
}

TEST_F(HuntMission, RewardPanelsAreOfferedOnceWhenHealthOrTimeRunLow) {
    MyGame_Script* m = Mission(1, 40.0f);
    // Both limits are set here, so the test does not depend on their defaults: 25 hit points and
    // then a clock under 30 s fall below them.
    m->healthOfferAt = 30.0f;
    m->timeOfferAt = 30.0f;
    Frames(1);
    EXPECT_FALSE(Active(m->HealthRewardedPanel));
    player->hitPoints = 25.0f;
    Frames(1);
    EXPECT_TRUE(Active(m->HealthRewardedPanel));
    EXPECT_EQ(Time::timeScale, 0.0f);
    m->VideoNotWatch();
    EXPECT_FALSE(Active(m->HealthRewardedPanel));
    EXPECT_EQ(Time::timeScale, 1.0f);
    // The hit points are still 25, so a panel that looked at health alone would open again; a
    // refused offer stays refused.
    Frames(3);
    EXPECT_FALSE(Active(m->HealthRewardedPanel));

    Run(10.5);  // the clock under 30 s
    EXPECT_TRUE(Active(m->TimeRewardedPanel));
    EXPECT_EQ(Time::timeScale, 0.0f);
    const float left = MyGame_Script::timeCount;
    m->WatchVideoTime();  // no ad manager: no video
    EXPECT_FALSE(Active(m->TimeRewardedPanel));
    EXPECT_FALSE(MyGame_Script::adRewardTime);
    EXPECT_FALSE(m->IsAdShown);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(MyGame_Script::timeCount, left);
    // The clock is still under 30 s, so these frames check that the time offer too is made once.
    Frames(5);
    EXPECT_FALSE(Active(m->TimeRewardedPanel));
}

TEST_F(HuntMission, PauseResumeAndPauseAfterTheEnd) {
    MyGame_Script* m = Mission(1, 0.1f);
    Frames(1);
    m->BtnController("Pause");
    EXPECT_TRUE(m->pause);
    EXPECT_TRUE(Active(m->PausePanel));
    EXPECT_FALSE(Active(m->GamePlayPanel));
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(Log::Contains("Analytics: Level__Only_de_dust_7_LevelPaused!"));
    const float left = MyGame_Script::timeCount;
    Frames(10);
    // Compared exactly: a paused mission takes nothing off the clock, not even a fraction.
    EXPECT_EQ(MyGame_Script::timeCount, left);
    m->BtnController("Resume");
    EXPECT_FALSE(m->pause);
    EXPECT_FALSE(Active(m->PausePanel));
    EXPECT_TRUE(Active(m->GamePlayPanel));
    EXPECT_EQ(Time::timeScale, 1.0f);

    Run(0.3);
    ASSERT_TRUE(m->gameOver);
    // Once the mission is decided a pause is refused altogether; neither the flag nor the panel
    // changes.
    m->BtnController("Pause");
    EXPECT_FALSE(m->pause);
    EXPECT_FALSE(Active(m->PausePanel));
}

TEST_F(HuntMission, RestartsReloadTheMapWithTheClockItBeganWith) {
    // From the pause panel at once; from the game-over panel behind the loading panel.
    MyGame_Script* m = Mission(1, 120.0f);
    Run(1.0);
    m->BtnController("Pause");
    m->BtnController("Restart");
    EXPECT_EQ(Time::timeScale, 1.0f);
    // About 119 s were left. The restart puts back the 120 s the mission began with at once,
    // before the scene is loaded on the next frame.
    EXPECT_FLOAT_EQ(MyGame_Script::timeCount, 120.0f);
    Frames(1);
    // The scene name is the same before and after, so the missing UI object is what proves the
    // reload: the test built it by hand and the loaded scene does not bring it.
    EXPECT_EQ(Ui(), nullptr);
    EXPECT_EQ(ActiveScene(), "Only_de_dust");

    NextCase();
    m = Mission(1, 0.05f);
    // 0.05 s of play, 2 s until the panel and half a second until the stop end at about 2.55 s, so
    // the game stands still when the button is pressed.
    Run(3.0);
    ASSERT_TRUE(Active(m->GameOverPanel));
    ASSERT_EQ(Time::timeScale, 0.0f);
    m->BtnController("Restart");
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(Active(m->loadingPanel));
    // The reload waits 2.5 s behind the loading panel: the old UI is still there at 2.4 s and gone
    // at 2.6 s.
    Run(2.4);
    EXPECT_NE(Ui(), nullptr);
    Run(0.2);
    EXPECT_EQ(Ui(), nullptr);
    EXPECT_EQ(ActiveScene(), "Only_de_dust");
    // The retry after a time-out is playable.
    EXPECT_FLOAT_EQ(MyGame_Script::timeCount, 0.05f);
}

TEST_F(HuntMission, EndPanelButtonsLeaveForTheMenuAndTheNextLevel) {
    struct Case {
        int level;
        const char* button;
        const char* scene;
        double after;
        int levelAfter;
    };
    // "Next" raises "SelectLevel" by one, 7 to 8, but stays at 1000, the last level. "Menu" leaves
    // the selection alone and takes half a second longer to go.
    const Case cases[] = {
        {7, "Next", "Objective", 2.5, 8},
        {1000, "Next", "Objective", 2.5, 1000},
        {7, "Menu", "MainMenu", 3.0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.level);
        NextCase();
        MyGame_Script* m = Mission(0, 300.0f, c.level);
        Run(3.6);
        ASSERT_TRUE(Active(m->MissionCompletePanel));
        m->BtnController(c.button);
        EXPECT_TRUE(Active(m->loadingPanel));
        Run(c.after - 0.1);
        EXPECT_EQ(ActiveScene(), "Only_de_dust");
        Run(0.2);
        EXPECT_EQ(ActiveScene(), c.scene);
        EXPECT_EQ(PlayerPrefs::GetInt("SelectLevel"), c.levelAfter);
    }
}

// The end panels stop the game half a second after they show; a button pressed in that half
// second has started leaving, and the stop must not hold its loading panel for ever.
TEST_F(HuntMission, AnEndButtonPressedBeforeTheGameStopsStillLeaves) {
    struct Case {
        bool won;
        const char* button;
        const char* scene;
        double after;
    };
    const Case cases[] = {
        {true, "Menu", "MainMenu", 3.0},
        {true, "Next", "Objective", 2.5},
        {true, "Restart", "Only_de_dust", 2.5},
        {false, "Menu", "MainMenu", 3.0},
        {false, "Restart", "Only_de_dust", 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.won ? "won, " : "lost, ") << c.button);
        NextCase();
        // Won at once with no soldiers, or lost at once with no time: the panel 3 or 2 s later.
        MyGame_Script* m = c.won ? Mission(0, 300.0f) : Mission(1, 0.0f);
        GameObject* panel = c.won ? m->MissionCompletePanel.get() : m->GameOverPanel.get();
        // 0.1 s after the panel shows, which is inside the half second before the game stops.
        Run(c.won ? 3.1 : 2.1);
        ASSERT_TRUE(Active(panel));
        m->BtnController(c.button);
        EXPECT_TRUE(Active(m->loadingPanel));
        Run(c.after + 0.2);
        EXPECT_EQ(ActiveScene(), c.scene);
        // At least 2.7 s have passed since the press, well beyond the moment the stop was due, so
        // a time scale above zero shows that leaving cancelled it.
        EXPECT_NE(Time::timeScale, 0.0f);
    }
}

TEST_F(HuntMission, ButtonsOfAHiddenPanelDoNothing) {
    MyGame_Script* m = Mission(1, 300.0f);
    Frames(1);
    // Each of these needs its own panel on screen, and none is shown here. The lower-case "pause"
    // differs from the "Pause" the other tests press and matches no button.
    for (const char* name : {"Resume", "Restart", "Menu", "Next", "Start", "DoubleCoins", "pause"}) {
        SCOPED_TRACE(name);
        m->BtnController(name);
        // Leaving for another scene is delayed, so checking right after the press would miss it;
        // the UI object must still be the same one after 3 s.
        Run(3.0);
        EXPECT_EQ(Ui(), m->gameObject);
        EXPECT_FALSE(Active(m->loadingPanel));
        EXPECT_FALSE(MyGame_Script::adRewardCoins);
    }
    // The briefing panel's start lets the mission run.
    m->ObjectivePanel->SetActive(true);
    m->GamePlayPanel->SetActive(false);
    Time::timeScale = 0.001f;
    // With its panel visible the same name works: it swaps the briefing for the play panel and
    // brings time back to full speed.
    m->BtnController("Start");
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(Active(m->ObjectivePanel));
    EXPECT_TRUE(Active(m->GamePlayPanel));
}

}  // namespace
