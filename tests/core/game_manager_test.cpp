// The game manager's own state and what it forwards to the running mission controller.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameManager.h"
#include "core/MissionHost.h"
#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

using namespace engine;

namespace {

// Stands in for the mission controller and records what it is told. It is a real component because
// the manager has to find it on an object in the world.
class FakeMissionHost : public MonoBehaviour, public MissionHost {
    LS_OBJECT(FakeMissionHost, MonoBehaviour)
public:
    std::vector<int> checks;
    bool timerPaused = false;
    std::vector<std::pair<int, bool>> switches;

    void OnLevelCheck(int reason) override { checks.push_back(reason); }
    void SetTimerPaused(bool paused) override { timerPaused = paused; }
    void SwitchPlayer(int index, bool active) override { switches.emplace_back(index, active); }
};

}  // namespace

// The unnamed namespace is closed for these two lines and opened again below, which puts the
// registration and the Reflect definition at global scope. The class can still be named here
// because its namespace belongs to this file.
LS_REGISTER(FakeMissionHost)
void FakeMissionHost::Reflect(TypeBuilder<FakeMissionHost>&) {}

namespace {

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // Resetting the world does not remove the manager, so it is dropped separately. Otherwise
        // a loss or an objective count from one test would carry over into the next.
        GameManager::instance.reset();
        Log::ClearRing();
    }
    void TearDown() override {
        World::Reset();
        GameManager::instance.reset();
    }
    // Only the tag varies; the object's name stays the same. A test can thus build a controller
    // with the right name and the wrong tag.
    FakeMissionHost* AddController(const char* tag = "GameController") {
        auto* go = new GameObject("GameController");
        go->tag = tag;
        return go->AddComponent<FakeMissionHost>();
    }
};

TEST_F(GameManagerTest, StartsWithTheInitialValuesAndStaysOne) {
    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(gm, GameManager::Instance());
    EXPECT_FALSE(gm->Initialized);
    EXPECT_EQ(gm->CurrentLevel, 5);
    EXPECT_EQ(gm->CurrentPlayer, 1);
    EXPECT_FALSE(gm->GameStatus.has_value());
    EXPECT_EQ(gm->Objectives, 0);
    EXPECT_EQ(gm->SessionStatus, 1);

    // It outlives the scenes.
    gm->CurrentLevel = 3;
    // The level set above must survive this. A manager made anew would report 5 again.
    World::Reset();
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 3);
}

TEST_F(GameManagerTest, TaskCompleteCountsDownToZeroAndAlwaysAsksForACheck) {
    FakeMissionHost* controller = AddController();
    GameManager* gm = GameManager::Instance();
    // The count goes 2, 1, 0 and then stays at 0 instead of turning negative. All three calls ask
    // for a check with reason 0.
    gm->Objectives = 2;
    gm->TaskComplete();
    EXPECT_EQ(gm->Objectives, 1);
    gm->TaskComplete();
    gm->TaskComplete();  // already 0: stays there, still re-checks the level
    EXPECT_EQ(gm->Objectives, 0);
    EXPECT_EQ(controller->checks, (std::vector<int>{0, 0, 0}));
}

TEST_F(GameManagerTest, TheFirstLossWinsAndLaterOnesOnlyWarn) {
    FakeMissionHost* controller = AddController();
    GameManager* gm = GameManager::Instance();
    gm->GameLoose(2);
    // An empty optional never equals a string, so this also proves that the status has been set.
    EXPECT_EQ(gm->GameStatus, "Loose");
    EXPECT_FALSE(Log::Contains("Game loose being called multiple times !"));
    gm->GameLoose(0);  // the clock runs out after the player died
    // The second loss is not forwarded: the list holds only the first reason, 2, and the
    // controller does not end the mission twice.
    EXPECT_EQ(controller->checks, (std::vector<int>{2}));
    EXPECT_TRUE(Log::Contains("Game loose being called multiple times !"));
}

TEST_F(GameManagerTest, TimerAndPlayerSwitchReachTheController) {
    FakeMissionHost* controller = AddController();
    GameManager* gm = GameManager::Instance();
    gm->PauseTimer();
    EXPECT_TRUE(controller->timerPaused);
    gm->ResumeTimer();
    EXPECT_FALSE(controller->timerPaused);
    gm->SwitchPlayer(2, true);
    EXPECT_EQ(controller->switches, (std::vector<std::pair<int, bool>>{{2, true}}));
}

TEST_F(GameManagerTest, WithoutAControllerOnlyItsOwnFieldsChange) {
    // An object with the controller but the wrong tag, and one with the tag but no controller.
    FakeMissionHost* stray = AddController("Untagged");
    // The tag lookup can find this object, but it has no controller on it, so the manager must
    // cope with a missing component too.
    new GameObject("Empty");
    GameObject::Find("Empty")->tag = "GameController";

    GameManager* gm = GameManager::Instance();
    gm->Objectives = 1;
    gm->TaskComplete();
    // The loss is recorded even with nobody to tell, and none of these calls logs an error.
    gm->GameLoose(1);
    gm->PauseTimer();
    gm->SwitchPlayer(1, false);
    EXPECT_EQ(gm->Objectives, 0);
    EXPECT_EQ(gm->GameStatus, "Loose");
    EXPECT_TRUE(stray->checks.empty());
    EXPECT_FALSE(stray->timerPaused);
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

}  // namespace
