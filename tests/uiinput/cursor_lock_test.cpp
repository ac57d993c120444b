// The cursor lock of mouse-look scenes: held while the game is played, let go while a panel
// wants the mouse, and Escape frees it until the next click in the game.
#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/CursorLock.h"

namespace uitest {
namespace {

using namespace engine;

class CursorLockTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Input::InstallSystem();
        panel = new GameObject("Panel");
        panel->SetActive(false);
        lock = (new GameObject("Lock"))->AddComponent<CursorLock>();
        lock->panels = {Ref<GameObject>(panel), Ref<GameObject>()};  // a gone panel counts for nothing
        Frame();
    }
    // A key or the left button down for one frame, then up.
    static void Tap(KeyCode key) {
        Input::SetKey(key, true);
        Frame();
        Input::SetKey(key, false);
        Frame();
    }
    static void Click() {
        Input::SetMouseButton(0, true);
        Frame();
        Input::SetMouseButton(0, false);
        Frame();
    }
    static bool Locked() { return Cursor::lockState == CursorLockMode::Locked && !Cursor::visible; }

    GameObject* panel = nullptr;
    CursorLock* lock = nullptr;
};

TEST_F(CursorLockTest, LockedWhilePlayingFreeWhileAPanelShows) {
    EXPECT_TRUE(Locked());
    panel->SetActive(true);
    Frame();
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(Cursor::visible);
    // A click on the panel does not take the mouse away from it.
    Click();
    EXPECT_FALSE(Locked());
    panel->SetActive(false);
    Frame();
    EXPECT_TRUE(Locked());
}

TEST_F(CursorLockTest, EscapeFreesTheCursorUntilTheNextClickInTheGame) {
    Tap(KeyCode::Escape);
    EXPECT_FALSE(Locked());
    Frame();
    EXPECT_FALSE(Locked());
    Click();
    EXPECT_TRUE(Locked());
    Tap(KeyCode::Escape);
    Tap(KeyCode::Escape);  // a second Escape takes it back at once
    EXPECT_TRUE(Locked());
}

TEST_F(CursorLockTest, LeavingTheSceneGivesTheCursorBack) {
    ASSERT_TRUE(Locked());
    lock->gameObject->SetActive(false);
    EXPECT_FALSE(Locked());
}

}  // namespace
}  // namespace uitest
