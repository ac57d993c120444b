// Keys and pad buttons for UI buttons: a control presses the button only while a player could
// click it, so one control pauses from play and resumes from the pause panel.
#include "UiFixture.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/ControlShortcut.h"

namespace uitest {
namespace {

using namespace engine;

class ShortcutTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pause = MakeControl(canvas, "Pause", 1100, 640, 120, 50);
        pause->gameObject->AddComponent<ControlShortcut>()->control = "Pause";
        pause->onClick.AddListener([this] { presses.push_back("pause"); });
        // The pause panel covers the whole screen, its resume button in the middle.
        panel = MakeImage(canvas, "Panel", 0, 0, 1280, 720)->gameObject;
        resume = MakeControl(panel, "Resume", 580, 330, 120, 60);
        auto* shortcut = (new GameObject("Keys"))->AddComponent<ControlShortcut>();
        shortcut->control = "Pause";
        shortcut->button = resume;
        resume->onClick.AddListener([this] { presses.push_back("resume"); });
        panel->SetActive(false);
        Frame();
    }
    void Tap(const char* control) {
        TouchControls::SetButton(control, true);
        Frame();
        TouchControls::SetButton(control, false);
        Frame();
    }

    Button* pause = nullptr;
    Button* resume = nullptr;
    GameObject* panel = nullptr;
    std::vector<std::string> presses;
};

TEST_F(ShortcutTest, TheControlPressesOnlyTheButtonAPlayerCouldClick) {
    Tap("Pause");
    EXPECT_EQ(presses, std::vector<std::string>{"pause"});
    panel->SetActive(true);  // now the pause button lies under the panel
    presses.clear();
    Tap("Pause");
    EXPECT_EQ(presses, std::vector<std::string>{"resume"});
    // Held down it presses once; another control presses nothing.
    presses.clear();
    TouchControls::SetButton("Pause", true);
    Frame();
    Frame();
    Frame();
    TouchControls::SetButton("Pause", false);
    Frame();
    Tap("Jump");
    EXPECT_EQ(presses, std::vector<std::string>{"resume"});
}

TEST_F(ShortcutTest, AButtonThatCannotBeUsedIsNotPressed) {
    pause->interactable = false;
    Tap("Pause");
    pause->interactable = true;
    pause->gameObject->SetActive(false);
    Tap("Pause");
    EXPECT_TRUE(presses.empty());
}

}  // namespace
}  // namespace uitest
