// A hunt mission whose player leaves the game pauses through its own Pause button, and stays
// paused when the player comes back; after the end there is no pause button to press.
#include "HuntFixture.h"
#include "core/AutoPause.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/Screen.h"
#include "uiinput/UiFixture.h"

using namespace engine;

namespace {

class HuntAutoPause : public HuntTest {
protected:
    void SetUp() override {
        HuntTest::SetUp();
        AppFocus::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
    void TearDown() override {
        HuntTest::TearDown();
        AppFocus::Reset();
    }
    // The mission's HUD as the map scenes have it: the Pause button on the gameplay panel.
    MyGame_Script* MissionWithHud(float seconds) {
        MyGame_Script* m = Mission(1, seconds);
        GameObject* canvas = uitest::MakeCanvas("Canvas", 0);
        GameObject* panel = uitest::MakeRect(canvas, "GamePlayPanel", 0, 0, 1280, 720);
        m->GamePlayPanel = panel;
        Button* pause = uitest::MakeControl(panel, "Pause", 1100, 640, 120, 50);
        pause->onClick.AddListener([m] { m->BtnController("Pause"); });
        pause->gameObject->AddComponent<AutoPause>();
        return m;
    }
};

TEST_F(HuntAutoPause, LeavingPausesThroughThePauseButtonUntilTheResume) {
    MyGame_Script* m = MissionWithHud(60.0f);
    Run(1.0);
    AppFocus::Apply(AppFocus::Change::Minimized);
    Frames(1);
    EXPECT_TRUE(m->pause);
    EXPECT_TRUE(Active(m->PausePanel));
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(Log::Contains("Analytics: Level__Only_de_dust_7_LevelPaused!"));
    const float left = MyGame_Script::timeCount;
    Frames(20);
    AppFocus::Apply(AppFocus::Change::Restored);
    Frames(20);
    EXPECT_TRUE(m->pause);
    EXPECT_TRUE(Active(m->PausePanel));
    EXPECT_EQ(MyGame_Script::timeCount, left);
    m->BtnController("Resume");
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(Active(m->PausePanel));
}

TEST_F(HuntAutoPause, AnEndedMissionIsNotPaused) {
    MyGame_Script* m = MissionWithHud(0.05f);
    Run(3.0);
    ASSERT_TRUE(m->gameOver);
    AppFocus::Apply(AppFocus::Change::FocusLost);
    Frames(5);
    EXPECT_FALSE(m->pause);
    EXPECT_FALSE(Active(m->PausePanel));
    EXPECT_TRUE(Active(m->GameOverPanel));
}

}  // namespace
