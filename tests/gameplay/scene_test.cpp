// The Sea missions' scene as shipped: every mission loads whole and plays a while without a
// complaint, keeps only its own level, can be finished, and the player rig is wired so that a
// shot's slow motion ends.
#include "GamePlayFixture.h"

#include <string>

#include "core/GameManager.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "kits/character/AI.h"
#include "kits/character/CharacterDamage.h"
#include "actors/DroneDamage.h"
#include "sniper/GameController.h"
#include "weapon/Gun.h"
#include "weapon/bulletDetector.h"

namespace gameplaytest {
namespace {

using namespace engine;

constexpr int kMissions = 10;

class EveryMission : public GamePlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryMission, LoadsWithEveryReferenceAndPlaysFiveSecondsQuietly) {
    const int mission = GetParam();
    Load(mission);
    EXPECT_EQ(Complaints(), "") << "while loading mission " << mission;
    // Through the briefing, then five seconds of the mission in play.
    auto* gc = Find<GameController>();
    ASSERT_NE(gc, nullptr);
    for (int i = 0; i < 60 * 20 && !(gc->Okay && gc->Okay->interactable); ++i) Frames(1);
    ASSERT_TRUE(gc->Okay && gc->Okay->interactable) << "the briefing of mission " << mission << " never ends";
    gc->OkayBtn();
    Seconds(5.0f);
    EXPECT_EQ(Complaints(), "") << "while playing mission " << mission;
    EXPECT_EQ(SceneManager::GetActiveScene().name, "GamePlay");
    EXPECT_FALSE(GameManager::Instance()->GameStatus.has_value()) << "mission " << mission << " is lost already";
}

TEST_P(EveryMission, KeepsOnlyItsOwnLevelAndHoldsATargetForEveryObjective) {
    const int mission = GetParam();
    Load(mission);
    Frames(2);
    auto* gc = Find<GameController>();
    ASSERT_NE(gc, nullptr);
    for (int n = 1; n <= kMissions; ++n) {
        GameObject* level = Named("Level " + std::to_string(n));
        if (n == mission) {
            ASSERT_NE(level, nullptr) << "mission " << n;
            EXPECT_TRUE(level->activeInHierarchy()) << "mission " << n;
        } else {
            EXPECT_TRUE(!level || level->destroyPending()) << "Level " << n << " is still there in mission " << mission;
        }
    }
    // Kills and downed drones are what completes objectives: the level must hold enough.
    GameObject* level = Named("Level " + std::to_string(mission));
    ASSERT_NE(level, nullptr);
    int targets = 0;
    for (CharacterDamage* c : level->GetComponentsInChildren<CharacterDamage>(true)) {
        const AI* ai = c->GetComponent<AI>();
        targets += ai && ai->followPlayer ? 0 : 1;
    }
    targets += int(level->GetComponentsInChildren<DroneDamage>(true).size());
    EXPECT_GE(targets, GameManager::Instance()->Objectives) << "mission " << mission;
    EXPECT_GT(GameManager::Instance()->Objectives, 0) << "mission " << mission;
}

INSTANTIATE_TEST_SUITE_P(Sea, EveryMission, ::testing::Range(1, kMissions + 1));

TEST_F(GamePlayTest, EveryPlayableMissionHasALevelRecord) {
    Load(1);
    Frames(1);
    auto* gc = Find<GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->PlayableLevels, kMissions);
    EXPECT_EQ(int(gc->Levels.size()), gc->PlayableLevels);
    // Every game-over reason the missions can report has its text and icon.
    ASSERT_EQ(gc->States.size(), 5u);
    for (const GameOver& state : gc->States) {
        EXPECT_FALSE(state.Reason.empty());
        EXPECT_FALSE(state.Icon.empty());
    }
}

// The time manager runs before the rifle in every frame: the rifle's return to normal time,
// once no bullet is in flight, is the last word of the frame.
TEST_F(GamePlayTest, SlowMotionEndsOnceNoBulletIsInFlight) {
    Load(1);
    Frames(2);
    ASSERT_TRUE(Gun::instance);
    ASSERT_TRUE(bulletDetector::instance);
    ASSERT_TRUE(bulletDetector::instance->time);
    EXPECT_EQ(Gun::instance->time.get(), bulletDetector::instance->time.get());
    bulletDetector::instance->slowMotionNow(0.3f, 400.0f);
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_NEAR(Time::fixedDeltaTime, 0.02f, 1e-6f);
}

}  // namespace
}  // namespace gameplaytest
