// What the screen offers: a name an on-screen control publishes is usable by the keyboard,
// mouse, controllers and driver only while a finger could work one of its controls; names
// no on-screen control publishes always are. A hold on a control that goes away goes up,
// and counts again only after it is let go.
#include <cctype>
#include <functional>
#include <ostream>

#include "engine/input/Bindings.h"
#include "engine/ui/ControlShortcut.h"
#include "engine/ui/OnScreenControls.h"
#include "uiinput/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// A small rig: a group of controls with a jump button, two fire buttons, a move stick and a
// look pad over the right half with a zoom button in its middle.
class OfferedTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Input::InstallSystem();
        EventSystem::InstallSystem();
        controls = MakeRect(canvas, "Controls", 0, 0, 1280, 720);
        group = controls->AddComponent<CanvasGroup>();
        look = MakeImage(controls, "Look Pad", 640, 0, 640, 720)->gameObject->AddComponent<TouchJoystick>();
        look->xAxis = "Joystick Look X";
        look->yAxis = "Joystick Look Y";
        move = MakeImage(controls, "Move Stick", 40, 40, 160, 160)->gameObject->AddComponent<TouchJoystick>();
        jump = Button("Jump", "Jump", 1100, 300);
        fire = Button("Fire", "Fire", 1100, 60);
        fireLeft = Button("Fire Left", "Fire", 40, 250);
        Button("Zoom", "Zoom", 900, 320);  // at the look pad's centre
        Frame();
    }
    void TearDown() override {
        Bindings::Use({});
        UiTest::TearDown();
    }

public:
    TouchButton* Button(const char* name, const char* control, float x, float y) {
        auto* b = MakeControl<TouchButton>(controls, name, x, y, 80, 80);
        b->control = control;
        return b;
    }

    GameObject* Root() const { return canvas; }
    GameObject* controls = nullptr;
    CanvasGroup* group = nullptr;
    TouchJoystick* look = nullptr;
    TouchJoystick* move = nullptr;
    TouchButton* jump = nullptr;
    TouchButton* fire = nullptr;
    TouchButton* fireLeft = nullptr;
};

struct OfferCase {
    const char* what;
    std::function<void(OfferedTest&)> change;
    const char* name;
    const char* why;  // empty: offered
};

const OfferCase kCases[] = {
    {"shown", nullptr, "Jump", ""},
    {"no on-screen control has it", nullptr, "Pause", ""},
    {"hidden", [](OfferedTest& t) { t.jump->gameObject->SetActive(false); }, "Jump",
     "Canvas/Controls/Jump cannot be used: inactive"},
    {"its group hidden", [](OfferedTest& t) { t.controls->SetActive(false); },
     "Joystick Move Y", "Canvas/Controls/Move Stick cannot be used: inactive"},
    {"switched off", [](OfferedTest& t) { t.jump->SetEnabled(false); }, "Jump",
     "Canvas/Controls/Jump cannot be used: inactive"},
    {"not interactable", [](OfferedTest& t) { t.jump->interactable = false; }, "Jump",
     "Canvas/Controls/Jump cannot be used: not interactable"},
    {"group locked, a stick", [](OfferedTest& t) { t.group->interactable = false; },
     "Joystick Move X", "Canvas/Controls/Move Stick cannot be used: not interactable"},
    {"group faded out", [](OfferedTest& t) { t.group->alpha = 0.0f; }, "Jump",
     "Canvas/Controls/Jump cannot be used: invisible"},
    {"group lets touches through", [](OfferedTest& t) { t.group->blocksRaycasts = false; },
     "Jump", "Canvas/Controls/Jump cannot be used: not raycastable"},
    {"under a panel", [](OfferedTest& t) { MakeImage(t.Root(), "Panel", 0, 0, 1280, 720); }, "Jump",
     "Canvas/Controls/Jump cannot be used: covered by Canvas/Panel"},
    {"one of two shown", [](OfferedTest& t) { t.fireLeft->gameObject->SetActive(false); },
     "Fire", ""},
    {"both hidden",
     [](OfferedTest& t) {
                  t.fire->gameObject->SetActive(false);
         t.fireLeft->interactable = false;
     },
     "Fire", "Canvas/Controls/Fire cannot be used: inactive; Canvas/Controls/Fire Left cannot be used: not interactable"},
    {"look pad with a button over its centre", nullptr, "Joystick Look X", ""},
    {"mouse with the look pad shown", nullptr, "Mouse X", ""},
    {"mouse with the look pad hidden", [](OfferedTest& t) { t.look->gameObject->SetActive(false); },
     "Mouse Y", "Canvas/Controls/Look Pad cannot be used: inactive"},
    {"a control without a name publishes nothing",
     [](OfferedTest& t) {
                  t.jump->control.clear();
         t.jump->gameObject->SetActive(false);
     },
     "Jump", ""},
    {"destroyed", [](OfferedTest& t) { Object::DestroyImmediate(t.move->gameObject); },
     "Joystick Move X", ""},
    {"in a scene still loading",
     [](OfferedTest&) {
         World& w = World::Get();
         Scene* loading = w.CreateScene("Loading");
         w.SetTargetScene(loading);
         GameObject* other = MakeCanvas("Other Canvas", 0);
         MakeControl<TouchButton>(other, "Crouch", 0, 0, 80, 80)->control = "Crouch";
         w.SetTargetScene(nullptr);
     },
     "Crouch", ""},
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.what; }

class OfferCaseTest : public OfferedTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferCaseTest, OfferedOrWhyNot) {
    if (GetParam().change) GetParam().change(*this);
    EXPECT_EQ(TouchControls::WhyNotOffered(GetParam().name), GetParam().why);
    EXPECT_EQ(TouchControls::IsOffered(GetParam().name), std::string(GetParam().why).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, OfferCaseTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// --- what the devices may feed ---

Binding KeyTo(KeyCode key, const char* button) {
    Binding b;
    b.key = key;
    b.button = button;
    return b;
}
Binding KeyToAxis(KeyCode key, const char* axis, float value) {
    Binding b;
    b.key = key;
    b.axis = axis;
    b.value = value;
    return b;
}

class GatedBindingsTest : public OfferedTest {
protected:
    void SetUp() override {
        OfferedTest::SetUp();
        BindingTable table;
        table.bindings = {KeyTo(KeyCode::Space, "Jump"), KeyTo(KeyCode::P, "Pause"), KeyToAxis(KeyCode::W, "Joystick Move Y", 1)};
        Binding mouse;
        mouse.from = Binding::From::MouseX;
        mouse.axis = "Mouse X";
        table.bindings.push_back(mouse);
        Bindings::Use(std::move(table));
    }
};

TEST_F(GatedBindingsTest, AKeyHeldWhenItsControlGoesAwayGoesUpAndMustBePressedAgain) {
    Input::SetKey(KeyCode::Space, true);
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonDown("Jump"));
    jump->gameObject->SetActive(false);
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Jump"));
    EXPECT_FALSE(TouchControls::GetButton("Jump"));
    // Back on screen, the key still down: no press until it is let go and pressed again.
    jump->gameObject->SetActive(true);
    Frame();
    Input::SetKey(KeyCode::P, true);  // another key changing republishes the keyboard
    Frame();
    EXPECT_FALSE(TouchControls::GetButton("Jump"));
    EXPECT_TRUE(TouchControls::GetButton("Pause"));
    Input::SetKey(KeyCode::Space, false);
    Frame();
    EXPECT_FALSE(TouchControls::GetButtonUp("Jump")) << "it went up already";
    Input::SetKey(KeyCode::Space, true);
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonDown("Jump"));
}

TEST_F(GatedBindingsTest, AKeyPressedWhileItsControlIsHiddenDoesNothingToIt) {
    group->alpha = 0.0f;
    Input::SetKey(KeyCode::Space, true);
    Input::SetKey(KeyCode::P, true);
    Frame();
    EXPECT_FALSE(TouchControls::GetButtonDown("Jump"));
    EXPECT_FALSE(TouchControls::GetButton("Jump"));
    EXPECT_TRUE(TouchControls::GetButtonDownUngated("Jump")) << "a shortcut of a shown button still sees it";
    EXPECT_TRUE(TouchControls::GetButtonDown("Pause")) << "no on-screen control publishes Pause";
    Frame();
    EXPECT_FALSE(TouchControls::GetButtonDownUngated("Jump"));
    group->alpha = 1.0f;
    Frame();
    EXPECT_FALSE(TouchControls::GetButton("Jump"));
}

TEST_F(GatedBindingsTest, KeyAxesAndMouseLookFollowTheSticksOnScreen) {
    move->gameObject->SetActive(false);
    Input::SetKey(KeyCode::W, true);
    Frame();
    EXPECT_EQ(TouchControls::GetAxis("Joystick Move Y"), 0.0f);
    move->gameObject->SetActive(true);
    Frame();
    EXPECT_EQ(TouchControls::GetAxis("Joystick Move Y"), 0.0f) << "W must be let go first";
    Input::SetKey(KeyCode::W, false);
    Input::SetKey(KeyCode::W, true);
    Frame();
    EXPECT_EQ(TouchControls::GetAxis("Joystick Move Y"), 1.0f);
    move->gameObject->SetActive(false);
    Frame();
    EXPECT_EQ(TouchControls::GetAxis("Joystick Move Y"), 0.0f) << "taken back with its stick";

    // The mouse is the look pad: hidden, mouse movement turns nothing.
    Input::AddMouseDelta({5, 0});
    Frame();
    EXPECT_EQ(TouchControls::GetAxisRaw("Mouse X"), 5.0f);
    look->gameObject->SetActive(false);
    Input::AddMouseDelta({5, 0});
    Frame();
    EXPECT_EQ(TouchControls::GetAxisRaw("Mouse X"), 0.0f);
    look->gameObject->SetActive(true);
    Frame();  // the mouse rests a frame
    Input::AddMouseDelta({-3, 0});
    Frame();
    EXPECT_EQ(TouchControls::GetAxisRaw("Mouse X"), -3.0f);
}

TEST_F(GatedBindingsTest, TheOnScreenControlsThemselvesAreNeverHeldBack) {
    EventSystem::readDeviceInput = true;
    // Zoom sits on the look pad; the key held on the hidden Jump does not stop a finger on Fire.
    jump->gameObject->SetActive(false);
    Input::SetKey(KeyCode::Space, true);
    Input::AddTouch(1, RT(fire)->ScreenRect().center());
    Input::AddTouch(2, RT(look)->ScreenRect().center() + Vector2(200, 200));
    Frame();
    Input::MoveTouch(2, RT(look)->ScreenRect().center() + Vector2(260, 200));
    Frame();
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    EXPECT_GT(TouchControls::GetAxis("Joystick Look X"), 0.0f);
    EXPECT_FALSE(TouchControls::GetButton("Jump"));
}

// A key standing in for a shown UI button presses it although the touch control of the same
// name is hidden: Space closes a briefing in a mission without a jump button.
TEST_F(GatedBindingsTest, AShortcutPressesItsShownButtonWhateverTheTouchControlDoes) {
    auto* ok = MakeControl(canvas, "OK", 500, 500, 100, 50);
    ok->gameObject->AddComponent<ControlShortcut>()->control = "Jump";
    int presses = 0;
    ok->onClick.AddListener([&] { ++presses; });
    jump->gameObject->SetActive(false);
    Input::SetKey(KeyCode::Space, true);
    Frame();
    Frame();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(TouchControls::GetButton("Jump"));
}

}  // namespace
