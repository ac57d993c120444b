// Sea missions played to their end by the driver scripts of tests/e2e, in this process, so
// that what a script cannot see (the progress record) can be checked afterwards.
#include "GamePlayFixture.h"

#include "core/SaveData.h"
#include "core/SaveLoad.h"

#include <memory>
#include <string>

namespace gameplaytest {
namespace {

TEST_F(GamePlayTest, WinningMissionOneRaisesTheStoredProgressToMissionTwo) {
    Load(1);
    std::string failure;
    ASSERT_EQ(Play("sea_mission1_win.play", failure), 0) << failure;
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Level, 2);
    // And it is on disk: a fresh record read back from the file says the same.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Level, 2);
    EXPECT_EQ(Complaints(), "");
}

// A player whose progress has reached mission N wins it with its script: the progress rises to
// N + 1, in memory and on disk.
class WinningScript : public GamePlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(WinningScript, RaisesTheStoredProgressToTheNextMission) {
    const int mission = GetParam();
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Level = mission;
    SaveLoad::SaveProgress();
    Load(mission);
    std::string failure;
    ASSERT_EQ(Play("sea_mission" + std::to_string(mission) + "_win.play", failure), 0) << failure;
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Level, mission + 1);
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Level, mission + 1);
    EXPECT_EQ(Complaints(), "");
}

INSTANTIATE_TEST_SUITE_P(Sea, WinningScript, ::testing::Values(2, 4, 5));

}  // namespace
}  // namespace gameplaytest
