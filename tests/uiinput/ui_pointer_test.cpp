// The pointer flow: presses, releases and clicks on buttons, hover states, what the test
// driver's clickability check says, and pointers fed from the input devices.
#include <ostream>

#include "engine/reflect/Register.h"
#include "uiinput/UiFixture.h"

using namespace engine;
using namespace uitest;

// Records the calls a scene file would bind to button presses.
class ClickLog : public MonoBehaviour {
    LS_OBJECT(ClickLog, MonoBehaviour)
public:
    // Holds one entry for each bound call, in the order they ran, so tests can check both the
    // count and the sequence.
    std::vector<std::string> calls;
    void Clicked(std::string arg) { calls.push_back(arg); }
};
LS_REGISTER(ClickLog)
void ClickLog::Reflect(TypeBuilder<ClickLog>& t) { t.LS_METHOD(Clicked); }

class IgnoreRaycast : public MonoBehaviour, public IRaycastFilter {
    LS_OBJECT(IgnoreRaycast, MonoBehaviour)
public:
    // Refuses every point, so the graphic on the same object lets the pointer through to what lies
    // beneath it.
    bool IsRaycastLocationValid(Vector2) override { return false; }
};
LS_REGISTER(IgnoreRaycast)
void IgnoreRaycast::Reflect(TypeBuilder<IgnoreRaycast>&) {}

namespace {

class PointerTest : public UiTest {
protected:
    void SetUp() override {
        // This override replaces the fixture's SetUp, so the base version runs only because it is
        // called here.
        UiTest::SetUp();
        // The log sits on an object of its own, so it can still be read after a test destroys or
        // deactivates the button. It has to exist before Bind, which takes its object as the
        // target.
        log = (new GameObject("Menu"))->AddComponent<ClickLog>();
        button = MakeControl(canvas, "Play", 100, 100, 200, 80);
        Bind(button, "Play");
    }

    // Binds a call with a fixed argument: the string is stored in the call and handed to Clicked
    // on each press, which lets one log tell several buttons apart. Binding the same button twice
    // would record two entries per click.
    void Bind(Button* b, const std::string& arg) {
        EventCall call;
        call.target = log->gameObject;
        call.component = &ClickLog::StaticType();
        call.method = ClickLog::StaticType().FindMethod("Clicked");
        call.arg = arg;
        b->onClick.calls.push_back(call);
    }

    // Worked out at the time of the call, so it follows a control that has been moved or given a
    // new parent.
    static Vector2 Centre(Component* c) { return RT(c)->ScreenRect().center(); }

    ClickLog* log = nullptr;
    Button* button = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(PointerTest, ClickFiresOnReleaseOverTheSameButton) {
    EventSystem::PointerDown(Centre(button));
    EXPECT_TRUE(log->calls.empty()) << "nothing happens on the press itself";
    // The release is 30 px right and 10 px up from the press, still inside the 200x80 button. What
    // matters is the control under the pointer, not the exact point.
    EventSystem::PointerUp(Centre(button) + Vector2(30, 10));
    EXPECT_EQ(log->calls, Calls{"Play"});
}

TEST_F(PointerTest, PressAndReleaseOnDifferentThingsIsNoClick) {
    Button* other = MakeControl(canvas, "Other", 400, 100, 100, 80);
    Bind(other, "Other");
    EventSystem::PointerDown(Centre(button));
    EventSystem::PointerUp(Centre(other));
    EventSystem::PointerDown(Centre(other));
    // The point (1000, 600) is clear of both buttons. The three pairs cover button to button,
    // button to empty space, and empty space to button.
    EventSystem::PointerUp({1000, 600});
    EventSystem::PointerDown({1000, 600});
    EventSystem::PointerUp(Centre(button));
    EXPECT_TRUE(log->calls.empty());
    // A press on a child graphic (the label) is a press on the button.
    Image* label = MakeImage(button->gameObject, "Label", 10, 10, 100, 40);
    // The label is the topmost graphic here and has no click handler of its own, so press and
    // release both go up to the button and count as the same target.
    EventSystem::PointerDown(Centre(label));
    EventSystem::PointerUp(Centre(label));
    EXPECT_EQ(log->calls, Calls{"Play"});
}

TEST_F(PointerTest, StatesFollowTheMousePointer) {
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    EventSystem::PointerMove(Centre(button));
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    EventSystem::PointerDown(Centre(button));
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(button->TintColor(), button->pressedColor);
    // Leaving with the mouse held shows Normal, but the press still belongs to the button: coming
    // back gives Pressed and not Highlighted.
    EventSystem::PointerMove({1000, 600});
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal) << "held but outside";
    EventSystem::PointerMove(Centre(button));
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    EventSystem::PointerUp(Centre(button));
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted) << "the mouse stays over it";
    // The mouse is still over the button, so Disabled has to take precedence over Highlighted.
    button->interactable = false;
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(button->TintColor(), button->disabledColor);
}

TEST_F(PointerTest, FingersLeaveWithTheirRelease) {
    EventSystem::PointerDown(Centre(button), 3);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    // For a finger, the release ends the hover too, so the state falls back to Normal where the
    // mouse would leave Highlighted.
    EventSystem::PointerUp(Centre(button), 3);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(log->calls, Calls{"Play"});
    // A finger that is not down does not hover.
    EventSystem::PointerMove(Centre(button), 4);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
}

TEST_F(PointerTest, TwoFingersPressTwoButtonsAtOnce) {
    Button* fire = MakeControl(canvas, "Fire", 900, 100, 150, 150);
    Bind(fire, "Fire");
    // Each pointer id keeps its own press. Releasing finger 1 clicks Fire and leaves finger 0
    // holding Play, and the log follows the order of the releases, not of the presses.
    EventSystem::PointerDown(Centre(button), 0);
    EventSystem::PointerDown(Centre(fire), 1);
    EXPECT_TRUE(button->isPointerDown());
    EXPECT_TRUE(fire->isPointerDown());
    EventSystem::PointerUp(Centre(fire), 1);
    EXPECT_EQ(log->calls, Calls{"Fire"});
    EXPECT_TRUE(button->isPointerDown());
    EventSystem::PointerUp(Centre(button), 0);
    EXPECT_EQ(log->calls, (Calls{"Fire", "Play"}));
}

TEST_F(PointerTest, NonInteractableButtonSwallowsTheClick) {
    // The outer button must not get a click meant for the disabled one inside it.
    Button* outer = MakeControl(canvas, "Outer", 0, 0, 600, 400);
    Bind(outer, "Outer");
    // As a child, the button is drawn over the outer one and gets the hit. The outer rectangle
    // starts at (0, 0), so the button keeps its place on the screen.
    button->transform->SetParent(outer->transform, false);
    button->interactable = false;
    EventSystem::PointerDown(Centre(button));
    EventSystem::PointerUp(Centre(button));
    EXPECT_TRUE(log->calls.empty());
    // Through a canvas group as well.
    button->interactable = true;
    outer->gameObject->AddComponent<CanvasGroup>()->interactable = false;
    // The button's own flag is true again; it is the group on its parent that blocks it.
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_FALSE(EventSystem::Click(button));
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(PointerTest, PassThroughImageLetsTheClickReachTheButtonBelow) {
    // Added after the button, so it lies on top and covers the whole screen.
    Image* overlay = MakeImage(canvas, "Overlay", 0, 0, 1280, 720);
    EXPECT_EQ(EventSystem::WhyNotClickable(button), "covered by Canvas/Overlay");
    EXPECT_FALSE(EventSystem::Click(button));
    EXPECT_TRUE(log->calls.empty());

    // The overlay stays visible and in place; only its raycast filter changes, which is enough to
    // uncover the button for both the check and the click.
    overlay->gameObject->AddComponent<IgnoreRaycast>();
    EXPECT_EQ(EventSystem::WhyNotClickable(button), "");
    EXPECT_TRUE(EventSystem::Click(button));
    EXPECT_EQ(log->calls, Calls{"Play"});
}

TEST_F(PointerTest, ListenersRunAfterBoundCallsAndMayDestroyTheButton) {
    std::vector<std::string> order;
    button->onClick.AddListener([&] {
        order.push_back("listener sees " + std::to_string(log->calls.size()) + " call");
        // Destroys the button while its own click event is still being delivered, so neither the
        // event list nor the event system may touch it after the listener returns.
        Object::DestroyImmediate(button->gameObject);
    });
    EXPECT_TRUE(EventSystem::Click(button));
    EXPECT_EQ(order, Calls{"listener sees 1 call"});
    // This is where the button's centre was: (100 + 200 / 2, 100 + 80 / 2). It is written out
    // because the button pointer can no longer be used.
    EXPECT_TRUE(UIRaycaster::Raycast({200, 140}).empty());
    EventSystem::PointerMove({200, 140});  // nothing left to exit: must not touch the dead button
}

struct WhyCase {
    const char* name;
    // A plain function pointer, so the set-up lambdas cannot capture anything and get the button
    // and canvas as arguments.
    void (*setup)(Button* b, GameObject* canvas);
    const char* expected;
};

void PrintTo(const WhyCase& c, std::ostream* os) { *os << c.name; }

// An empty reason means clickable. Each set-up starts from a new button at (100, 100) of 200x80,
// centred at (200, 140). The smaller covers span x 150 to 250 and y 120 to 170, so they hide that
// centre without covering the whole button.
const WhyCase kWhy[] = {
    {"clickable", [](Button*, GameObject*) {}, ""},
    {"its own object inactive", [](Button* b, GameObject*) { b->gameObject->SetActive(false); }, "inactive"},
    {"a parent inactive",
     [](Button* b, GameObject* c) {
         // The panel fills the screen from the origin, so the button stays where it was and the
         // inactive parent is the only difference.
         GameObject* panel = MakeRect(c, "Panel", 0, 0, 1280, 720);
         b->transform->SetParent(panel->transform(), false);
         panel->SetActive(false);
     },
     "inactive"},
    {"the button component disabled", [](Button* b, GameObject*) { b->SetEnabled(false); }, "inactive"},
    {"the canvas disabled", [](Button*, GameObject* c) { c->GetComponent<Canvas>()->SetEnabled(false); }, "inactive"},
    {"not interactable", [](Button* b, GameObject*) { b->interactable = false; }, "not interactable"},
    {"a group not interactable",
     [](Button*, GameObject* c) { c->AddComponent<CanvasGroup>()->interactable = false; }, "not interactable"},
    {"covered by a later sibling", [](Button*, GameObject* c) { MakeImage(c, "Shade", 0, 0, 1280, 720); },
     "covered by Canvas/Shade"},
    {"covered by a higher canvas",
     [](Button*, GameObject*) { MakeImage(MakeCanvas("Top", 9), "Popup", 150, 120, 100, 50); }, "covered by Top/Popup"},
    {"covered by another button",
     [](Button*, GameObject* c) { MakeControl(c, "Other", 150, 120, 100, 50); }, "covered by Canvas/Other"},
    {"an invisible cover still covers",
     [](Button*, GameObject* c) { MakeImage(c, "Glass", 0, 0, 1280, 720)->color = Color::clear; },
     "covered by Canvas/Glass"},
    {"a cover below it does not count",
     [](Button* b, GameObject* c) {
         MakeImage(c, "Under", 0, 0, 1280, 720);
         // The new image starts out above the button because it was added later. Moving the button
         // to the end of its siblings puts it back on top.
         b->transform->SetAsLastSibling();
     },
     ""},
    {"off screen to the right", [](Button* b, GameObject*) { RT(b)->anchoredPosition = {1300, 100}; }, "off screen"},
    {"off screen below", [](Button* b, GameObject*) { RT(b)->anchoredPosition = {100, -200}; }, "off screen"},
    {"zero width", [](Button* b, GameObject*) { RT(b)->sizeDelta = {0, 80}; }, "zero size"},
    {"scaled to nothing", [](Button* b, GameObject*) { RT(b)->SetLocalScale({0, 0, 1}); }, "zero size"},
    {"its graphic takes no hits",
     [](Button* b, GameObject*) { b->GetComponent<Image>()->raycastTarget = false; }, "not raycastable"},
    {"a group blocks no raycasts",
     [](Button*, GameObject* c) { c->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "not raycastable"},
    {"not on a canvas",
     [](Button* b, GameObject*) { b->transform->SetParent(nullptr, false); }, "not on a canvas"},
};

class WhyNotClickableTest : public PointerTest, public ::testing::WithParamInterface<WhyCase> {};

TEST_P(WhyNotClickableTest, ReasonAndClickAgree) {
    const WhyCase& c = GetParam();
    c.setup(button, canvas);
    const std::string why = EventSystem::WhyNotClickable(button);
    EXPECT_EQ(why, c.expected) << c.name;
    // The check and a real click agree: clickable exactly when the click gets through.
    if (button->gameObject->activeInHierarchy()) {
        // Cases with an inactive object stop at the reason. A disabled button component or canvas
        // leaves the object active, so those cases do come here and the click must fail.
        EXPECT_EQ(EventSystem::Click(button), why.empty()) << c.name;
        EXPECT_EQ(log->calls.size(), why.empty() ? 1u : 0u) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Reasons, WhyNotClickableTest, ::testing::ValuesIn(kWhy));

TEST_F(PointerTest, MouseFromTheInputDevicesClicks) {
    // From here on, each Frame feeds the pointer from the Input state, so nothing reaches the
    // button until a frame runs.
    EventSystem::readDeviceInput = true;
    Input::SetMouse(Centre(button), false);
    Frame();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    Input::SetMouse(Centre(button), true);
    Frame();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    EXPECT_TRUE(log->calls.empty());
    Input::SetMouse(Centre(button), false);
    Frame();
    EXPECT_EQ(log->calls, Calls{"Play"});
    // A press and release between two frames is still a click.
    Input::SetMouse(Centre(button), true);
    // The mouse is already up again when the frame runs. Looking only at its current state would
    // miss the click, so the press and release in between have to be remembered.
    Input::SetMouse(Centre(button), false);
    Frame();
    EXPECT_EQ(log->calls, (Calls{"Play", "Play"}));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // Moves the mouse to empty space without touching its button, so the hover ends and no third
    // click is logged.
    Input::SetMousePosition({1000, 600});
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(PointerTest, TouchesFromTheInputDevicesClickEvenWithTheCursorLocked) {
    EventSystem::readDeviceInput = true;
    Cursor::lockState = CursorLockMode::Locked;
    // The locked mouse aims: its button does not reach the UI.
    Input::SetMouse(Centre(button), true);
    Frame();
    Input::SetMouse(Centre(button), false);
    Frame();
    EXPECT_TRUE(log->calls.empty());

    Input::AddTouch(7, Centre(button));
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(7));
    // A small slide within the button does not cancel the press, so the release below still
    // clicks.
    Input::MoveTouch(7, Centre(button) + Vector2(5, 0));
    Frame();
    Input::EndTouch(7);
    Frame();
    EXPECT_EQ(log->calls, Calls{"Play"});
    // Once the ended touch has been handled its pointer is gone, so id 7 is no longer over
    // anything.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7));
}

}  // namespace
