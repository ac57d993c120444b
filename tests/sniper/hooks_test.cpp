// The game's hooks in the character kit: what a non-player character's death and a hit on
// the player report, in which order, and only in the scene "GamePlay".
#include <string>
#include <vector>

#include "SeaFixture.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "kits/character/AI.h"
#include "kits/character/CharacterDamage.h"
#include "kits/character/FPSPlayer.h"
#include "sniper/LevelManger.h"
#include "sniper/SeaHooks.h"

namespace seatest {

// Writes down each check with what the hooks had done by then.
class HookRecorder : public engine::MonoBehaviour, public MissionHost {
    LS_OBJECT(HookRecorder, engine::MonoBehaviour)
public:
    // The count and the log size are copied at the moment of the call. Read after the kill they
    // would only show the final state and say nothing about the order of the steps.
    struct Check {
        int reason;
        int enemyLength;
        std::size_t logLines;
    };
    std::vector<Check> checks;
    void OnLevelCheck(int reason) override {
        checks.push_back({reason, LevelManger::EnemyLength, engine::Log::Recent().size()});
    }
    // MissionHost also has these two calls, but the tests here look only at the level checks, so
    // both do nothing.
    void SetTimerPaused(bool) override {}
    void SwitchPlayer(int, bool) override {}
};

LS_REGISTER(HookRecorder)
void HookRecorder::Reflect(engine::TypeBuilder<HookRecorder>&) {}

namespace {

using namespace engine;

class HooksTest : public SeaTest {
protected:
    // Nothing hands the recorder to the hooks, so they have to reach it through the scene, where
    // its object has the name and the tag GameController.
    void EnterScene(const char* name) {
        Scene* s = World::Get().CreateScene(name);
        World::Get().ActivateScene(s, true);
        auto* controller = Object("GameController");
        controller->tag = "GameController";
        recorder = controller->AddComponent<HookRecorder>();
    }
    CharacterDamage* Npc(bool follower) {
        auto* go = Object(follower ? "Friend" : "Enemy");
        AI* ai = go->AddComponent<AI>();
        ai->SetEnabled(false);  // only its flag is read
        // This flag alone makes the difference between an enemy, which counts as an objective, and
        // a follower, whose death loses the mission.
        ai->followPlayer = follower;
        return go->AddComponent<CharacterDamage>();
    }
    FPSPlayer* Player(float hitPoints) {
        FPSPlayer* p = Object("Player")->AddComponent<FPSPlayer>();
        p->hitPoints = hitPoints;
        return p;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const LogLine& l : Log::Recent()) out.push_back(l.text);
        return out;
    }
    HookRecorder* recorder = nullptr;
};

TEST_F(HooksTest, AnEnemyKilledInGamePlayCountsThenCompletesAnObjective) {
    SeaHooks::Install();  // a second installation adds nothing
    EnterScene("GamePlay");
    GameManager::Instance()->Objectives = 2;
    CharacterDamage* enemy = Npc(false);
    // Empties the log so that the line count taken in the check starts from zero.
    Log::ClearRing();

    // One hit of 60 must leave the enemy alive and a second must kill it, so the report is tied to
    // the death and not to the hit.
    enemy->ApplyDamage(60.0f);
    EXPECT_TRUE(recorder->checks.empty()) << "not dead yet";
    enemy->ApplyDamage(60.0f);

    ASSERT_EQ(recorder->checks.size(), 1u);
    const HookRecorder::Check& check = recorder->checks[0];
    EXPECT_EQ(check.reason, 0);
    EXPECT_EQ(check.enemyLength, 1) << "the count comes before the objective";
    EXPECT_EQ(check.logLines, 1u) << "only \"kill\" before the objective";
    // The number before "HEHE" is EnemyLength after the kill was counted. Outside "GamePlay" the
    // same line reads "0HEHE".
    EXPECT_EQ(Lines(), (std::vector<std::string>{"kill", "1HEHE"}));
    // Two objectives less one kill leaves one open, so the mission gets no status yet.
    EXPECT_EQ(GameManager::Instance()->Objectives, 1);
    EXPECT_FALSE(GameManager::Instance()->GameStatus.has_value());

    // A dead character takes no more hits: nothing more is reported.
    enemy->ApplyDamage(60.0f);
    EXPECT_EQ(recorder->checks.size(), 1u);
    EXPECT_EQ(LevelManger::EnemyLength, 1);
}

// The log lines still appear in another scene. The enemy count, the objectives, the status and the
// report to the host all depend on the scene's name.
TEST_F(HooksTest, KillsOutsideGamePlayChangeNothing) {
    EnterScene("Endless");
    GameManager::Instance()->Objectives = 2;
    Log::ClearRing();
    Npc(false)->ApplyDamage(500.0f);
    Npc(true)->ApplyDamage(500.0f);
    EXPECT_TRUE(recorder->checks.empty());
    EXPECT_EQ(GameManager::Instance()->Objectives, 2);
    EXPECT_FALSE(GameManager::Instance()->GameStatus.has_value());
    EXPECT_EQ(LevelManger::EnemyLength, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"kill", "0HEHE", "kill", "0HEHE"}));
}

TEST_F(HooksTest, AFollowerKilledInGamePlayLosesWithReasonThree) {
    EnterScene("GamePlay");
    GameManager::Instance()->Objectives = 2;
    Npc(true)->ApplyDamage(500.0f);
    ASSERT_EQ(recorder->checks.size(), 1u);
    EXPECT_EQ(recorder->checks[0].reason, 3);
    // The status is compared as text, so this spelling is part of what other code relies on.
    EXPECT_EQ(GameManager::Instance()->GameStatus, "Loose");
    EXPECT_EQ(GameManager::Instance()->Objectives, 2) << "a follower is no objective";
    EXPECT_EQ(LevelManger::EnemyLength, 0);
}

// Runs on SeaTest with the mission's real controller in place of the recorder, so it follows
// reason 3 through to the text and the panel that the player sees.
TEST_F(SeaTest, AFollowerKilledDuringAMissionShowsReasonThree) {
    Build();
    gc->ReasonBased = true;
    GameManager::Instance()->CurrentLevel = 1;
    Go();
    Frames(1);
    auto* go = Object("Friend");
    AI* ai = go->AddComponent<AI>();
    ai->SetEnabled(false);
    ai->followPlayer = true;
    go->AddComponent<CharacterDamage>()->ApplyDamage(500.0f);
    EXPECT_EQ(gc->Game_Elements.GameOverText->text, "reason 3");
    Run(3.0);
    EXPECT_TRUE(gc->Game_Elements.LevelFailed->activeSelf());
}

TEST_F(HooksTest, APlayerLeftBelowFiveHitPointsDiesAndLosesTheMission) {
    struct Case {
        const char* scene;
        float hitPoints, damage;
        bool ends;
    };
    // The player dies when fewer than 5 points are left: 100 - 96 = 4 ends the mission and 100 -
    // 95 = 5 does not. A hit larger than what is left stops at 0 and counts as a death.
    const Case cases[] = {
        {"GamePlay", 100, 96, true},   // 4 left
        {"GamePlay", 100, 95, false},  // 5 left
        {"GamePlay", 10, 100, true},   // down to 0
        {"GamePlay", 0.5f, 1, false},  // already below 1: only clamped, no report
        {"Endless", 100, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.hitPoints << " - " << c.damage);
        ResetForCase();
        SeaHooks::Install();
        EnterScene(c.scene);
        FPSPlayer* player = Player(c.hitPoints);
        player->ApplyDamage(c.damage);
        EXPECT_EQ(player->dead(), c.ends);
        // Fatal, because the next lines read the first check. It also makes sure that a death is
        // reported only once.
        ASSERT_EQ(recorder->checks.size(), c.ends ? 1u : 0u);
        if (c.ends) {
            EXPECT_EQ(recorder->checks[0].reason, 2);
        }
        EXPECT_EQ(GameManager::Instance()->GameStatus.has_value(), c.ends);
    }
}

}  // namespace
}  // namespace seatest
