// The input commands and the UI conditions against a small canvas built in code: a player's
// limits (hidden, covered, locked controls), the events that fire, and the frame in which
// keys, touches and controls reach the game.
#include <gtest/gtest.h>

#include <vector>

#include "DriverFixture.h"
#include "engine/driver/Actions.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::driver;

// What the game sees of keys, touches and controls, frame by frame.
class InputLog : public MonoBehaviour {
    LS_OBJECT(InputLog, MonoBehaviour)
public:
    // One snapshot for each Update, taken from inside the game loop, so it holds what a component
    // would see in that frame and not what the command queued.
    struct Frame {
        bool escapeDown, escapeHeld, escapeUp;
        std::vector<Touch> touches;
        bool fireDown, fireHeld;
        float stick;
    };
    // Index 0 is the first frame after SetUp, which steps none itself. Input commands step no
    // frame either, so the size equals the frames a script asked for.
    std::vector<Frame> frames;
    void Update() override {
        frames.push_back({Input::GetKeyDown(KeyCode::Escape), Input::GetKey(KeyCode::Escape), Input::GetKeyUp(KeyCode::Escape),
                          Input::touches(), TouchControls::GetButtonDown("Fire"), TouchControls::GetButton("Fire"),
                          TouchControls::GetAxis("Joystick Move X")});
    }
};

// Something that is a camera by name only, as the renderer's will be.
class TestCamera : public Component {
    LS_OBJECT(TestCamera, Component)
};

// Registered with no fields: the tests read the log through its pointer, and the camera matters
// just by its type name.
LS_REGISTER(InputLog)
void InputLog::Reflect(TypeBuilder<InputLog>&) {}
LS_REGISTER(TestCamera)
void TestCamera::Reflect(TypeBuilder<TestCamera>&) {}

namespace {

// The cast is unchecked, so it may be used only on objects made with a RectTransform, as UI below
// makes them.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A UI object at `pos` from the screen centre (1280x720), `size` pixels big.
GameObject* UI(const char* name, GameObject* parent, Vector2 pos = {}, Vector2 size = {100, 50}) {
    // Passing the type makes the object start with a RectTransform in place of the plain
    // Transform, which Rect relies on.
    auto* go = new GameObject(name, &RectTransform::StaticType());
    // False keeps the child's local values as they are instead of preserving its place in the
    // world. Without a parent the object stays a root.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    Rect(go)->anchoredPosition = pos;
    Rect(go)->sizeDelta = size;
    return go;
}

// The Image comes first and gives the control an area to hit. The order also shows in messages
// such as "it has RectTransform, Image, Button".
template <class T>
T* Control(const char* name, GameObject* parent, Vector2 pos, Vector2 size = {100, 50}) {
    GameObject* go = UI(name, parent, pos, size);
    go->AddComponent<Image>();
    return go->AddComponent<T>();
}

// Builds one canvas with a control for each situation: Play is free, Under lies beneath Cover, Buy
// is locked by its group, and Volume and Sound record their events. The objects belong to the
// world, so the pointers hold until the next reset.
class ActionsTest : public DriverTest {
protected:
    // The refusal test also calls this by hand, so it has to work repeatedly and clear the
    // recorded events each time.
    void SetUp() override {
        // The base resets the engine, so it has to run before the input and event systems are
        // installed and the canvas is built.
        DriverTest::SetUp();
        clicks = 0;
        values.clear();
        flags.clear();
        Input::InstallSystem();
        EventSystem::InstallSystem();
        SetAimHandler({});

        canvas = UI("Canvas", nullptr);
        // Anchors from corner to corner with a size delta of zero stretch the canvas over the
        // whole screen, which lets the children count their positions from the screen centre.
        Rect(canvas)->anchorMin = {0, 0};
        Rect(canvas)->anchorMax = {1, 1};
        Rect(canvas)->sizeDelta = {0, 0};
        canvas->AddComponent<Canvas>();
        play = Control<Button>("Play", canvas, {-400, 100});
        play->onClick.AddListener([this] { ++clicks; });
        UI("Title", canvas, {0, 300})->AddComponent<Text>()->text = "Hello";
        under = Control<Button>("Under", canvas, {0, 0});
        // Same centre as Under, but 200x100 over 100x50, and added later, so it lies on top and
        // hides all of the button.
        UI("Cover", canvas, {0, 0}, {200, 100})->AddComponent<Image>();
        GameObject* shop = UI("Shop", canvas, {400, 100}, {200, 100});
        shopGroup = shop->AddComponent<CanvasGroup>();
        shopGroup->interactable = false;
        // Placed from the centre of Shop, not of the screen.
        buy = Control<Button>("Buy", shop, {0, 0});
        volume = Control<Slider>("Volume", canvas, {-300, -200}, {300, 40});
        // Range and rounding are set before the listener is added, so this setup cannot put an
        // entry into values.
        volume->maxValue = 10;
        volume->wholeNumbers = true;
        volume->onValueChanged.AddListener([this](const Variant& v) { values.push_back(VariantToFloat(v)); });
        sound = Control<Toggle>("Sound", canvas, {100, -200});
        sound->onValueChanged.AddListener([this](const Variant& v) { flags.push_back(VariantToBool(v)); });
        log = (new GameObject("Log"))->AddComponent<InputLog>();
    }
    void TearDown() override {
        // A test's handler may capture its locals by reference, so it must be gone before a later
        // test can call it.
        SetAimHandler({});
        DriverTest::TearDown();
    }

    GameObject* canvas = nullptr;
    Button* play = nullptr;
    Button* under = nullptr;
    Button* buy = nullptr;
    CanvasGroup* shopGroup = nullptr;
    Slider* volume = nullptr;
    Toggle* sound = nullptr;
    InputLog* log = nullptr;
    int clicks = 0;
    std::vector<float> values;
    std::vector<bool> flags;
};

// An object can be named by its path or by its bare name.
TEST_F(ActionsTest, ClickPressesAButtonAPlayerCouldPress) {
    EXPECT_EQ(Do("click Canvas/Play"), "");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Do("click Play"), "");
    EXPECT_EQ(clicks, 2);
}

// Each row breaks one condition and expects the exact reason. The arrange functions capture the
// fixture and read play when called, so they act on the button that the latest SetUp built.
TEST_F(ActionsTest, ClickRefusesWhatAPlayerCouldNotPressAndSaysWhy) {
    struct Case {
        std::function<void()> arrange;
        const char* line;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {[] {}, "click Under", "Canvas/Under cannot be used: covered by Canvas/Cover"},
        {[] {}, "click Buy", "Canvas/Shop/Buy cannot be used: not interactable"},
        {[this] { play->interactable = false; }, "click Play", "Canvas/Play cannot be used: not interactable"},
        {[this] { play->gameObject->SetActive(false); }, "click Canvas/Play", "Canvas/Play cannot be used: inactive"},
        {[this] { play->SetEnabled(false); }, "click Play", "Canvas/Play cannot be used: inactive"},
        {[this] { Rect(play->gameObject)->anchoredPosition = {2000, 0}; }, "click Play", "Canvas/Play cannot be used: off screen"},
        {[this] { Rect(play->gameObject)->sizeDelta = {0, 50}; }, "click Play", "Canvas/Play cannot be used: zero size"},
        {[] {}, "click Title", "Canvas/Title is not a button or other control (it has RectTransform, Text)"},
        {[] {}, "click Exit", "no object named 'Exit'"},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once and will run TearDown once more. The extra pair
        // inside the loop gives each row an unchanged canvas, so one row's hidden or moved button
        // does not affect the next.
        SetUp();
        c.arrange();
        EXPECT_EQ(Do(c.line), c.problem) << c.line;
        // A refused command must leave no trace, so the message alone is not enough.
        EXPECT_EQ(clicks, 0) << c.line;
        TearDown();
    }
}

TEST_F(ActionsTest, InteractableAndTextConditions) {
    EXPECT_EQ(Do("expect interactable Play"), "");
    // Names the group that locks the control, since Buy's own flag is still on.
    EXPECT_EQ(Do("expect interactable Buy"), "Canvas/Shop/Buy is locked by the CanvasGroup on Canvas/Shop");
    shopGroup->interactable = true;
    EXPECT_EQ(Do("expect interactable Buy"), "");
    play->interactable = false;
    EXPECT_EQ(Do("expect interactable Play"), "Canvas/Play has interactable off");
    play->interactable = true;
    play->SetEnabled(false);
    EXPECT_EQ(Do("expect interactable Play"), "Canvas/Play's Button is disabled");
    // Play's Button is still disabled here, so this shows which cause is named when both apply:
    // the inactive object comes first.
    canvas->SetActive(false);
    EXPECT_EQ(Do("expect interactable Play"), "Canvas/Play is inactive");
    // The canvas is still inactive, yet the missing control is what gets reported.
    EXPECT_EQ(Do("expect interactable Title"), "Canvas/Title is not a control (it has RectTransform, Text)");

    EXPECT_EQ(Do("expect text Title Hello"), "");
    // The comparison is exact: one trailing space makes it fail. The text stays readable although
    // the canvas is inactive.
    EXPECT_EQ(Do("expect text Title \"Hello \""), "text of Canvas/Title is \"Hello\"");
    EXPECT_EQ(Do("expect text Play \"Play\""), "Canvas/Play has no Text (it has RectTransform, Image, Button)");
}

TEST_F(ActionsTest, SliderSetsTheValueAndFiresItsEvent) {
    EXPECT_EQ(Do("slider Volume 7"), "");
    EXPECT_EQ(volume->value(), 7.0f);
    // Exactly one event for one command.
    EXPECT_EQ(values, std::vector<float>{7.0f});
    EXPECT_EQ(Do("slider Volume 3.4"), "");  // whole numbers only
    EXPECT_EQ(volume->value(), 3.0f);
    EXPECT_EQ(Do("expect field Volume Slider.value 3"), "");
    EXPECT_EQ(Do("slider Volume 11"), "11 is outside the range of Canvas/Volume, 0 to 10");
    EXPECT_EQ(Do("slider Play 1"), "Canvas/Play is not a slider (it has RectTransform, Image, Button)");
    volume->interactable = false;
    EXPECT_EQ(Do("slider Volume 5"), "Canvas/Volume cannot be used: not interactable");
    EXPECT_EQ(volume->value(), 3.0f);
    // Two commands succeeded, 7 and 3.4, so there are two events. The refused ones fired nothing.
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(ActionsTest, ToggleTapsOnlyWhenTheStateDiffers) {
    ASSERT_TRUE(sound->isOn());
    EXPECT_EQ(Do("toggle Sound on"), "");
    // Asking for the state it already has is a success without a tap, so no event is fired.
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(Do("toggle Sound off"), "");
    EXPECT_FALSE(sound->isOn());
    EXPECT_EQ(flags, std::vector<bool>{false});
    EXPECT_EQ(Do("toggle Sound on"), "");
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));

    // In a group that keeps one on, the toggle that is on cannot be tapped off.
    ToggleGroup* group = canvas->AddComponent<ToggleGroup>();
    sound->SetGroup(group);
    // The tap is carried out first and the result checked afterwards: the command fails because
    // the state did not change, and names the group as the cause.
    EXPECT_EQ(Do("toggle Sound off"), "Canvas/Sound is still on after the tap (its group keeps one toggle on)");
    EXPECT_EQ(Do("toggle Play on"), "Canvas/Play is not a toggle (it has RectTransform, Image, Button)");
}

// The key is given between frames 0 and 1, so frame 1 sees it go down and held, frame 2 sees it go
// up, and frame 3 sees nothing.
TEST_F(ActionsTest, KeyIsDownForTheNextFrameOnlyAndUpInTheOneAfter) {
    EXPECT_EQ(Play("frames 1\nkey Back\nframes 3\n"), 0) << err.str();
    ASSERT_EQ(log->frames.size(), 4u);
    EXPECT_FALSE(log->frames[0].escapeHeld);
    EXPECT_TRUE(log->frames[1].escapeDown);
    EXPECT_TRUE(log->frames[1].escapeHeld);
    EXPECT_FALSE(log->frames[2].escapeDown);
    EXPECT_FALSE(log->frames[2].escapeHeld);
    EXPECT_TRUE(log->frames[2].escapeUp);
    EXPECT_FALSE(log->frames[3].escapeUp);
    EXPECT_EQ(Do("key Esc"), "");  // an alias
    // Names are checked when the script is read; a command built in code is checked here.
    Command bad;
    // Filling in the command directly goes round the parser, which would have rejected the name
    // before the executor saw it.
    bad.kind = CommandKind::Key;
    bad.target = "Escap";
    Executor ex(MakeHost(), "t.play", out, err);
    EXPECT_EQ(ex.Execute(bad), "unknown key 'Escap'");
}

TEST_F(ActionsTest, TouchTapsAScreenPixelCountedFromTheTopLeft) {
    // Play's centre: (240, 460) from the bottom-left, so (240, 260) from the top-left.
    EXPECT_EQ(Play("touch 240 260\nframes 3\n"), 0) << err.str();
    ASSERT_EQ(log->frames.size(), 3u);
    ASSERT_EQ(log->frames[0].touches.size(), 1u);
    EXPECT_EQ(log->frames[0].touches[0].phase, TouchPhase::Began);
    // The script counts y from the top and the game from the bottom: 720 - 260 = 460.
    EXPECT_EQ(log->frames[0].touches[0].position, Vector2(240, 460));
    ASSERT_EQ(log->frames[1].touches.size(), 1u);
    // A tap lasts two frames, so the game gets a frame with the finger down before the one that
    // lifts it.
    EXPECT_EQ(log->frames[1].touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(log->frames[2].touches.empty());
    EXPECT_EQ(clicks, 1);  // the UI saw the tap land on Play

    // Pixels run from 0 to 1279 across, so 1280 is the first one outside.
    EXPECT_EQ(Do("touch 1280 10"), "outside the 1280x720 screen");
    EXPECT_EQ(Do("touch 10 -1"), "outside the 1280x720 screen");
}

// The script's y values 600 and 500 become 120 and 220 from the bottom. Thirteen frames cover one
// for the touch-down, ten moves, one for the lift and one with no finger.
TEST_F(ActionsTest, DragMovesOneFingerInEvenStepsAndLiftsIt) {
    EXPECT_EQ(Play("drag 100 600 200 500\nframes 13\n"), 0) << err.str();
    ASSERT_EQ(log->frames.size(), 13u);
    // Down at the start, ten steps of 10 pixels right and up (from the bottom-left), lifted there.
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_EQ(log->frames[i].touches.size(), 1u);
        EXPECT_EQ(log->frames[i].touches[0].phase, i == 0 ? TouchPhase::Began : TouchPhase::Moved);
        // Compared with a tolerance, as the points in between are calculated in floating point.
        EXPECT_NEAR(log->frames[i].touches[0].position.x, 100 + 10 * i, 1e-3);
        EXPECT_NEAR(log->frames[i].touches[0].position.y, 120 + 10 * i, 1e-3);
    }
    ASSERT_EQ(log->frames[11].touches.size(), 1u);
    EXPECT_EQ(log->frames[11].touches[0].phase, TouchPhase::Ended);
    // The finger lifts where the last move left it; the lift adds no movement.
    EXPECT_EQ(log->frames[11].touches[0].position, Vector2(200, 220));
    EXPECT_TRUE(log->frames[12].touches.empty());

    // Both ends of the drag are checked, the end point here and the start point below.
    EXPECT_EQ(Do("drag 10 10 1280 10"), "outside the 1280x720 screen");
    EXPECT_EQ(Do("drag -1 10 10 10"), "outside the 1280x720 screen");
}

// The hold comes before frame 0 and the release before frame 2, so the button goes down in frame
// 0, is merely held in frame 1 and is up in frame 2.
TEST_F(ActionsTest, HoldReleaseAndAxisFeedTheNamedControls) {
    EXPECT_EQ(Play("hold Fire\naxis \"Joystick Move X\" -0.5\nframes 2\nrelease Fire\nframes 1\n"), 0) << err.str();
    ASSERT_EQ(log->frames.size(), 3u);
    EXPECT_TRUE(log->frames[0].fireDown);
    EXPECT_TRUE(log->frames[0].fireHeld);
    EXPECT_FALSE(log->frames[1].fireDown);
    EXPECT_TRUE(log->frames[1].fireHeld);
    EXPECT_FALSE(log->frames[2].fireHeld);
    // Releasing Fire leaves the stick alone.
    for (const auto& f : log->frames) EXPECT_EQ(f.stick, -0.5f);  // kept until changed
}

// A touch player can only work the controls on screen; names no on-screen control publishes
// (desktop actions, test scenes) stay free.
TEST_F(ActionsTest, HoldAndAxisTakeOnlyWhatTheScreenOffers) {
    auto* jump = Control<TouchButton>("Jump", canvas, {500, -280}, {80, 80});
    jump->control = "Jump";
    auto* stick = Control<TouchJoystick>("Stick", canvas, {-550, -250}, {120, 120});
    // The two controls are taken out in different ways, one by its object and one by its
    // component. Both are reported as inactive.
    jump->gameObject->SetActive(false);
    stick->SetEnabled(false);

    EXPECT_EQ(Play("frames 1\nhold Jump\n"), 1);
    EXPECT_EQ(err.str(), "t.play:2: hold Jump: Canvas/Jump cannot be used: inactive\n");
    EXPECT_EQ(Do("axis \"Joystick Move Y\" 1"), "Canvas/Stick cannot be used: inactive");
    // Letting go works even when the control is off screen: axis 0 and release succeed where axis
    // 1 and hold are refused.
    EXPECT_EQ(Do("axis \"Joystick Move Y\" 0"), "");
    EXPECT_EQ(Do("release Jump"), "");
    EXPECT_EQ(Do("hold Pause"), "");
    EXPECT_EQ(Do("axis \"Xbox Dpad X\" 1"), "");
    // Commands reach the controls with the next frame. Without it the checks below would pass even
    // if a refused command had been queued.
    Do("frames 1");
    EXPECT_FALSE(TouchControls::GetButton("Jump"));
    EXPECT_EQ(TouchControls::GetAxis("Joystick Move Y"), 0.0f);
    EXPECT_TRUE(TouchControls::GetButton("Pause"));

    // A hold whose button goes away goes up; back on screen, the next hold presses anew.
    jump->gameObject->SetActive(true);
    EXPECT_EQ(Do("hold Jump"), "");
    Do("frames 1");
    EXPECT_TRUE(TouchControls::GetButtonDown("Jump"));
    // Jump is still held at this point; no release command is given.
    jump->gameObject->SetActive(false);
    Do("frames 1");
    EXPECT_TRUE(TouchControls::GetButtonUp("Jump"));
    jump->gameObject->SetActive(true);
    Do("frames 1");
    // Bringing the button back does not revive the old hold.
    EXPECT_FALSE(TouchControls::GetButton("Jump"));
    EXPECT_EQ(Do("hold Jump"), "");
    Do("frames 1");
    // Seeing it go down again, not just held, shows that the second hold counts as a new press.
    EXPECT_TRUE(TouchControls::GetButtonDown("Jump"));
}

TEST_F(ActionsTest, AimNeedsTheLookPadWhereTheSceneHasOne) {
    GameObject* camera = new GameObject("Main Camera");
    camera->tag = "MainCamera";
    (new GameObject("Crate"))->transform()->SetPosition(Vector3(10, 0, 0));
    auto* pad = Control<TouchJoystick>("Look", canvas, {450, 250}, {200, 150});
    // The axis names make this joystick the look pad; before they are set it is like the move
    // stick in the test above.
    pad->xAxis = "Joystick Look X";
    pad->yAxis = "Joystick Look Y";
    EXPECT_EQ(Do("aim Crate"), "");
    CanvasGroup* group = pad->gameObject->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    EXPECT_EQ(Do("aim Crate"), "no look pad to turn the view: Canvas/Look cannot be used: invisible");
    // Made visible again so that the next refusal has a single cause, the inactive object.
    group->alpha = 1.0f;
    pad->gameObject->SetActive(false);
    EXPECT_EQ(Do("aim Crate"), "no look pad to turn the view: Canvas/Look cannot be used: inactive");
}

// Expected angles follow from the positions. From (0, 1, -10) to (10, 1, 0) the way is 10 right
// and 10 forward, a yaw of 45. From Scope at (10, 11, -10) it is 10 down and 10 forward, a pitch
// of 45, where positive looks down.
TEST_F(ActionsTest, AimTurnsTheCameraOntoTheTarget) {
    GameObject* camera = new GameObject("Main Camera");
    camera->transform()->SetPosition(Vector3(0, 1, -10));
    GameObject* crate = new GameObject("Crate");
    crate->transform()->SetPosition(Vector3(10, 1, 0));

    // The object's name does not make it a camera: it has neither the tag nor a camera component
    // yet.
    EXPECT_EQ(Do("aim Crate"), "no view to turn: nothing is tagged MainCamera and no camera is active");
    camera->AddComponent<TestCamera>();
    EXPECT_EQ(Do("aim Crate"), "");  // found by its camera component
    EXPECT_EQ(Do("expect field \"Main Camera\" Transform.localRotation [0, 45, 0]"), "");

    GameObject* tagged = new GameObject("Scope");
    tagged->tag = "MainCamera";
    tagged->transform()->SetPosition(Vector3(10, 11, -10));
    EXPECT_EQ(Do("aim Crate"), "");  // the tagged one wins
    EXPECT_EQ(Do("expect field Scope Transform.localRotation [45, 0, 0]"), "");
    // The untagged camera keeps its earlier turn, so just one view was moved.
    EXPECT_EQ(Do("expect field \"Main Camera\" Transform.localRotation [0, 45, 0]"), "");

    // With no distance between the two there is no direction to turn to.
    crate->transform()->SetPosition(Vector3(10, 11, -10));
    EXPECT_EQ(Do("aim Crate"), "Crate is where the camera Scope is");
    crate->SetActive(false);
    // Crate still sits on the camera, so being inactive is reported ahead of that.
    EXPECT_EQ(Do("aim Crate"), "Crate is inactive");
    EXPECT_EQ(Do("aim Ghost"), "no object named 'Ghost'");

    // The game's own player takes the command over.
    crate->SetActive(true);
    GameObject* seen = nullptr;
    SetAimHandler([&](GameObject* target) {
        seen = target;
        return std::string();
    });
    // Crate is active again but still where Scope is, which the built-in aim refused above.
    // Success therefore proves that the handler replaced it, and an empty string from the handler
    // counts as success.
    EXPECT_EQ(Do("aim Crate"), "");
    EXPECT_EQ(seen, crate);
}

}  // namespace
