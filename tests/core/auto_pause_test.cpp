// Leaving the game presses the mission's pause button, only where a player could press it, and
// once per leave: a mission already paused, ended or in its briefing is left as it is.
#include <functional>

#include "core/AutoPause.h"
#include "engine/platform/AppFocus.h"
#include "uiinput/UiFixture.h"

namespace {

using namespace engine;
using Change = AppFocus::Change;

class AutoPauseTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        AppFocus::Reset();
        pause = uitest::MakeControl(canvas, "Pause Button", 1100, 640, 120, 50);
        pause->gameObject->AddComponent<AutoPause>();
        pause->onClick.AddListener([this] { ++presses; });
        panel = uitest::MakeImage(canvas, "Pause Panel", 0, 0, 1280, 720)->gameObject;
        panel->SetActive(false);
        uitest::Frame();
    }
    void TearDown() override {
        UiTest::TearDown();
        AppFocus::Reset();
    }
    // Each change followed by a frame, as the window's events come between frames.
    void Leave(std::initializer_list<Change> changes) {
        for (Change c : changes) {
            AppFocus::Apply(c);
            uitest::Frame();
        }
    }

    Button* pause = nullptr;
    GameObject* panel = nullptr;
    int presses = 0;
};

TEST_F(AutoPauseTest, LeavingPressesThePauseButtonOncePerLeave) {
    struct Case {
        const char* name;
        std::initializer_list<Change> changes;
        int presses;
    };
    const Case cases[] = {
        {"focus lost", {Change::FocusLost}, 1},
        {"focus lost and back", {Change::FocusLost, Change::FocusGained}, 1},
        {"minimised, then unfocused too, then back", {Change::Minimized, Change::FocusLost, Change::Restored, Change::FocusGained}, 1},
        {"away, back, away again", {Change::FocusLost, Change::FocusGained, Change::Minimized, Change::Restored}, 2},
        {"coming back only", {Change::FocusGained, Change::Restored}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFocus::Reset();
        // Reset dropped the listener: the button registers again as a scene load would.
        pause->gameObject->SetActive(false);
        pause->gameObject->SetActive(true);
        presses = 0;
        Leave(c.changes);
        EXPECT_EQ(presses, c.presses);
    }
}

TEST_F(AutoPauseTest, NothingIsPressedWhereAPlayerCouldNotPress) {
    struct Case {
        const char* name;
        std::function<void()> set, undo;
    };
    const Case cases[] = {
        {"paused: the panel covers the button", [&] { panel->SetActive(true); }, [&] { panel->SetActive(false); }},
        {"the button is hidden", [&] { pause->gameObject->SetActive(false); }, [&] { pause->gameObject->SetActive(true); }},
        {"the button is not interactable", [&] { pause->interactable = false; }, [&] { pause->interactable = true; }},
        {"the component is switched off",
         [&] { pause->gameObject->GetComponent<AutoPause>()->SetEnabled(false); },
         [&] { pause->gameObject->GetComponent<AutoPause>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses = 0;
        c.set();
        uitest::Frame();
        Leave({Change::FocusLost, Change::FocusGained});
        EXPECT_EQ(presses, 0);
        c.undo();
        uitest::Frame();
        Leave({Change::FocusLost, Change::FocusGained});
        EXPECT_EQ(presses, 1) << "pressed again once usable";
    }
}

TEST_F(AutoPauseTest, APauseOwedWhileAwayIsMadeOnceTheButtonShows) {
    // Away during a bullet camera: the HUD is hidden, and comes back while the window is away.
    pause->gameObject->SetActive(false);
    uitest::Frame();
    Leave({Change::FocusLost});
    EXPECT_EQ(presses, 0);
    pause->gameObject->SetActive(true);
    uitest::Frame();
    uitest::Frame();
    EXPECT_EQ(presses, 1);
    // The player resumed on a second screen, say: nothing presses again in the same leave.
    uitest::Frame();
    EXPECT_EQ(presses, 1);
    AppFocus::Apply(Change::FocusGained);

    // Back before the button shows: nothing is owed any more.
    pause->gameObject->SetActive(false);
    uitest::Frame();
    Leave({Change::Minimized, Change::Restored});
    pause->gameObject->SetActive(true);
    uitest::Frame();
    uitest::Frame();
    EXPECT_EQ(presses, 1);
}

TEST_F(AutoPauseTest, AButtonNamedInTheInspectorIsTheOnePressed) {
    Button* other = uitest::MakeControl(canvas, "Menu Pause", 20, 640, 120, 50);
    int otherPresses = 0;
    other->onClick.AddListener([&] { ++otherPresses; });
    auto* holder = new GameObject("Pause Keeper");
    holder->AddComponent<AutoPause>()->button = other;
    // One without a button to press says so and the others still pause.
    new GameObject("Stray");
    GameObject::Find("Stray")->AddComponent<AutoPause>();
    uitest::Frame();
    Leave({Change::FocusLost});
    EXPECT_EQ(otherPresses, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(Log::Contains("AutoPause on Stray has no pause button in the inspector !"));
}

}  // namespace
