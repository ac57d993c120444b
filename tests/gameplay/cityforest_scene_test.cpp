// The shipped City and Forest scenes, every level as the level selection starts it: the scene
// loads without a complaint, the level manager finds an entry for the level's slot in each of
// its lists, only the level played is switched on, it holds at least the targets the mission
// asks for, the task line and the clock are set, and the player stands at the level's spot.
#include "GamePlayFixture.h"

#include <string>

#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GameLevelsManager.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"
#include "sniper/Timer.h"

namespace gameplaytest {

using namespace engine;

namespace {

struct ModeCase {
    int mode;
    const char* scene;
};

int LiveTargets(GameObject* level) {
    int n = 0;
    for (DamageManager* target : level->GetComponentsInChildren<DamageManager>())
        n += target->gameObject->activeInHierarchy() && !target->dead();
    return n;
}

}  // namespace

TEST_F(GamePlayTest, EveryCityAndForestLevelStartsReadyToPlay) {
    for (const ModeCase& m : {ModeCase{0, "CityModeGamePlay"}, ModeCase{1, "ForestModeGamePlay"}}) {
        for (int index = 0; index < 10; ++index) {
            SCOPED_TRACE(std::string(m.scene) + " level " + std::to_string(index));
            TearDown();
            SetUp();
            PlayerPrefs::SetInt(PrefsKeys::Mode, m.mode);
            GlobalScripts::CurrLevelIndex = index;
            GameManager::Instance()->CurrentLevel = index + (m.mode == 1 ? 20 : 10);
            ASSERT_TRUE(SceneManager::LoadSceneNow(m.scene)) << Complaints();
            Frames(3);
            EXPECT_EQ(Complaints(), "");

            GameLevelsManager* levels = Find<GameLevelsManager>();
            ASSERT_NE(levels, nullptr);
            const int slot = GlobalScripts::Slot(m.mode, index);
            EXPECT_EQ(levels->tempLevel, slot);
            int shown = 0;
            for (const auto& level : levels->all_Levels) shown += level && level->activeSelf();
            EXPECT_EQ(shown, 1);
            ASSERT_LT(slot, int(levels->all_Levels.size()));
            GameObject* level = levels->all_Levels[size_t(slot)].get();
            ASSERT_NE(level, nullptr);
            EXPECT_TRUE(level->activeSelf());

            GamePlayUIManager* ui = GamePlayUIManager::instance.get();
            ASSERT_NE(ui, nullptr);
            ASSERT_LT(index, int(ui->kills.size()));
            EXPECT_GE(ui->kills[size_t(index)], 1);
            EXPECT_GE(LiveTargets(level), ui->kills[size_t(index)]);
            EXPECT_EQ(GlobalScripts::totalEnemy, ui->kills[size_t(index)]);
            EXPECT_TRUE(ui->ObjectivePanel->activeSelf());

            Timer* clock = Timer::timemanager.get();
            ASSERT_NE(clock, nullptr);
            ASSERT_LT(index, int(clock->timelevel_wise.size()));
            EXPECT_GE(clock->timelevel_wise[size_t(index)], 30.0f);

            // The player's eye is pinned to the level's spot.
            const Transform* spot = levels->PlayerPositions[size_t(slot)].get();
            ASSERT_NE(spot, nullptr);
            GameObject* eye = GameObject::Find("FPSCamera");
            ASSERT_NE(eye, nullptr);
            EXPECT_LT((eye->transform()->position() - spot->position()).magnitude(), 0.05f);
        }
    }
}

}  // namespace gameplaytest
