// Keys, mouse, touches, axes and the touch-controls kit over frames: every "went down" and
// "went up" is true for exactly one frame.
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "uiinput/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

using InputTest = UiTest;

// Key state as the three reads see it this frame: held, down, up.
std::tuple<bool, bool, bool> Key(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }
using KeyState = std::tuple<bool, bool, bool>;
// The order is held, down, up, matching what Key returns. kTapped has both edges set but is not
// held: the key went down and came up again between two frames, so by the time it is read it is
// already released.
const KeyState kIdle{false, false, false}, kWentDown{true, true, false}, kHeld{true, false, false},
    kWentUp{false, false, true}, kTapped{false, true, true};

// Input takes fed changes into its readable state when Frame runs, so each SetKey here needs a
// Frame before its effect can be checked. A further Frame without a change clears the edge and
// leaves only the held state.
TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    Input::SetKey(KeyCode::Space, true);
    EXPECT_EQ(Key(KeyCode::Space), kIdle) << "fed state waits for the next frame";
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kWentDown);
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kHeld);
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    Input::SetKey(KeyCode::Space, true);  // repeats from the device change nothing
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kHeld);
    Input::SetKey(KeyCode::Space, false);
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kWentUp);
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kIdle);
    EXPECT_EQ(Key(KeyCode::Return), kIdle) << "other keys untouched";
}

// The key is up both before and after these two calls, so comparing its state from frame to frame
// would show no change. The press and the release have to be remembered as they are fed, and both
// edges then show in the same frame.
TEST_F(InputTest, TapBetweenTwoFramesIsNotLost) {
    Input::SetKey(KeyCode::Escape, true);
    Input::SetKey(KeyCode::Escape, false);
    Frame();
    EXPECT_EQ(Key(KeyCode::Escape), kTapped);
    Frame();
    EXPECT_EQ(Key(KeyCode::Escape), kIdle);
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    // The flag feeds button 0 together with the position, which is why button 0 reads as down
    // below without a SetMouseButton call of its own.
    Input::SetMouse({300, 200}, true);
    Input::SetMouseButton(1, true);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 200, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 30.0f) << "from the origin, times 0.1";
    Input::SetMousePosition({310, 195});
    Input::SetMouseButton(0, false);
    Input::AddScroll({0, 2});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    // The pointer went from (300, 200) to (310, 195), so the axes read 10 * 0.1 = 1 and -5 * 0.1 =
    // -0.5. The wheel axis is scaled the same way, 2 * 0.1 = 0.2, while mouseScrollDelta returns
    // the unscaled 2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    // Relative movement (locked cursor) counts; no movement reads 0.
    Input::AddMouseDelta({-4, 8});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), -0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 0.8f);
    // Movement and scroll are amounts for one frame, not states. A frame in which nothing was fed
    // must bring them back to 0, or a resting mouse would keep turning the view.
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

// Lists the touches in index order as finger id and phase, so a single comparison checks their
// number, order and phases together, and a leftover touch fails it too.
std::vector<std::pair<int, TouchPhase>> Phases() {
    std::vector<std::pair<int, TouchPhase>> out;
    for (int i = 0; i < Input::touchCount(); ++i) out.emplace_back(Input::GetTouch(i).fingerId, Input::GetTouch(i).phase);
    return out;
}
using P = std::vector<std::pair<int, TouchPhase>>;

TEST_F(InputTest, TouchPhasesOverFrames) {
    Input::AddTouch(0, {100, 100});
    Frame();
    EXPECT_EQ(Phases(), (P{{0, TouchPhase::Began}}));
    Frame();
    EXPECT_EQ(Phases(), (P{{0, TouchPhase::Stationary}}));
    Input::MoveTouch(0, {120, 90});
    Input::AddTouch(1, {900, 300});
    Frame();
    EXPECT_EQ(Phases(), (P{{0, TouchPhase::Moved}, {1, TouchPhase::Began}}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 90));
    // A lifted touch stays listed for one more frame as Ended, so that readers can see it go, and
    // is dropped on the frame after. Finger 1 then moves from index 1 to index 0: an index is good
    // for one frame only, and the finger id is what follows a touch.
    Input::EndTouch(0);
    Frame();
    EXPECT_EQ(Phases(), (P{{0, TouchPhase::Ended}, {1, TouchPhase::Stationary}}));
    Frame();
    EXPECT_EQ(Phases(), (P{{1, TouchPhase::Stationary}}));
    Input::CancelTouch(1);
    Frame();
    EXPECT_EQ(Phases(), (P{{1, TouchPhase::Canceled}}));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Unlike a key tap, which shows both edges at once, a touch has a single phase per frame. A tap
// that ends before its first frame is therefore spread over two: Began, then Ended.
TEST_F(InputTest, QuickTapShowsBeganThenEnded) {
    Input::AddTouch(4, {50, 50});
    Input::EndTouch(4);
    // The same finger may touch again before the frame: it is a new touch.
    Input::AddTouch(4, {60, 60});
    Frame();
    // Both entries carry finger id 4, the finished tap first and the new touch second, so a finger
    // id need not be unique within a frame.
    EXPECT_EQ(Phases(), (P{{4, TouchPhase::Began}, {4, TouchPhase::Began}}));
    Frame();
    EXPECT_EQ(Phases(), (P{{4, TouchPhase::Ended}, {4, TouchPhase::Stationary}}));
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(60, 60));
}

TEST_F(InputTest, BadTouchCallsAreReportedNotFatal) {
    Input::MoveTouch(9, {1, 1});
    Input::EndTouch(9);
    EXPECT_TRUE(Log::Contains("no touch with finger id 9"));
    Frame();
    // Counted after the reports for finger 9, so the difference below belongs to GetTouch alone.
    // With no touches, index 0 is out of range: it logs one error and still returns a touch whose
    // id is 0, so the id cannot tell it from a real finger 0.
    const std::size_t errors = Log::ErrorCount();
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_EQ(t.fingerId, 0);
}

TEST_F(InputTest, KeyAxesEaseWhileRawJumps) {
    Input::SetKey(KeyCode::RightArrow, true);
    Frame(0.1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The eased axis moves 3 units per second: 0.1 s gives 0.3. Five more such frames would make
    // 1.8, which is capped at 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    for (int i = 0; i < 5; ++i) Frame(0.1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // The opposite key starts again from rest, not by gliding through zero.
    Input::SetKey(KeyCode::RightArrow, false);
    Input::SetKey(KeyCode::A, true);
    Frame(0.1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // Starting from rest gives 0 - 0.3 = -0.3. Gliding back from 1 would have given 0.7.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    // Both directions cancel out and the axis falls back.
    Input::SetKey(KeyCode::D, true);
    Frame(0.05);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // A and D are both held, so the target is 0, and 0.05 s at 3 units per second brings -0.3 back
    // to -0.15.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f);
    // W and S drive the vertical axis.
    Input::SetKey(KeyCode::S, true);
    Frame(1.0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
    // Takes effect at once, without a Frame, even though S is still held.
    Input::ResetInputAxes();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, FedAxesWinAndUnknownAxesAreReportedOnce) {
    Input::SetAxis("Horizontal", -0.4f);
    Input::SetKey(KeyCode::RightArrow, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.4f) << "a stick's value beats the keys";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.4f);
    // A fed value of 0 hands the axis back to the keys. RightArrow is still held, so the raw read
    // gives 1 with no Frame in between; the raw read is used because it does not ease.
    Input::SetAxis("Horizontal", 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);

    // Feeding a value is enough to make a name known, so reading Throttle works, whereas Fire3
    // below was never fed and is reported.
    Input::SetAxis("Throttle", 0.7f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.7f) << "kept until changed";
    const std::size_t errors = Log::ErrorCount();
    // Both reads return 0 but only the first logs, so code that polls a wrong name every frame
    // does not flood the log.
    EXPECT_EQ(Input::GetAxis("Fire3"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Fire3"), 0.0f);
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_TRUE(Log::Contains("Input Axis Fire3 is not setup."));
}

// An empty code means that the name must be rejected.
struct NameCase {
    const char* name;
    std::optional<KeyCode> code;
};

// Several names may lead to one key, as Back, Esc and Escape do. Single letters are accepted in
// either case, but longer names must match exactly: "escape" is refused.
const NameCase kNames[] = {
    {"Escape", KeyCode::Escape}, {"Back", KeyCode::Escape},  {"Esc", KeyCode::Escape},    {"F5", KeyCode::F5},
    {"F12", KeyCode::F12},       {"Space", KeyCode::Space},  {"Return", KeyCode::Return}, {"Enter", KeyCode::Return},
    {"A", KeyCode::A},           {"z", KeyCode::Z},          {"Alpha7", KeyCode::Alpha7}, {"7", KeyCode::Alpha7},
    {"UpArrow", KeyCode::UpArrow}, {"Left", KeyCode::LeftArrow}, {"Mouse0", KeyCode::Mouse0},
    {"Mouse6", KeyCode::Mouse6}, {"escape", std::nullopt},   {"F13", std::nullopt},       {"", std::nullopt},
    {"AB", std::nullopt},
};

TEST(KeyCodeNames, ParseTable) {
    for (const NameCase& c : kNames) EXPECT_EQ(ParseKeyCode(c.name), c.code) << '"' << c.name << '"';
}

TEST(KeyCodeNames, EveryCodeRoundTripsThroughItsName) {
    // Walks the codes as plain integers, so they must run from 0 without gaps, and each code's
    // name must be one that ParseKeyCode maps back to that same code.
    for (int i = 0; i < kKeyCodeCount; ++i) {
        const auto code = static_cast<KeyCode>(i);
        EXPECT_EQ(ParseKeyCode(KeyCodeName(code)), code) << i;
    }
    EXPECT_STREQ(KeyCodeName(KeyCode::Count), "None");
    EXPECT_EQ(kBackKey, KeyCode::Escape);
    // Scene files write key fields by these names.
    const auto* names = TypeRegistry::EnumNames(typeid(KeyCode));
    ASSERT_NE(names, nullptr);
    // The list is indexed by the enum's value, so its order must follow the order of KeyCode. A
    // key inserted in only one of them would shift the names after it.
    EXPECT_EQ((*names)[std::size_t(KeyCode::F5)], "F5");
}

TEST_F(InputTest, TouchControlsPublishNamedButtonsAndAxes) {
    TouchControls::SetButton("Fire", true);
    TouchControls::SetAxis("Joystick Move X", 0.6f);
    EXPECT_FALSE(TouchControls::GetButton("Fire")) << "buttons roll with the frame";
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move X"), 0.6f) << "axes hold what was set";
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonDown("Fire"));
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    Frame();
    EXPECT_FALSE(TouchControls::GetButtonDown("Fire"));
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    TouchControls::SetButton("Fire", false);
    // Zoom is pressed and released before the same Frame, so its down and up edges both show
    // there, as with a tapped key.
    TouchControls::SetButton("Zoom", true);
    TouchControls::SetButton("Zoom", false);
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
    EXPECT_FALSE(TouchControls::GetButton("Fire"));
    EXPECT_TRUE(TouchControls::GetButtonDown("Zoom"));
    EXPECT_TRUE(TouchControls::GetButtonUp("Zoom"));
    Frame();
    EXPECT_FALSE(TouchControls::GetButtonUp("Fire"));
    // Four frames have passed since the axis was set once: unlike mouse movement, it is not
    // cleared by a frame.
    EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Joystick Move X"), 0.6f);
    // A control that is not on screen reads as untouched.
    EXPECT_FALSE(TouchControls::GetButton("Reload"));
    EXPECT_EQ(TouchControls::GetAxis("Joystick Look Y"), 0.0f);
}

// Each button's reads stay its own over frames while others are pressed, held and let go,
// and nothing reads as pressed after a reset.
TEST_F(InputTest, TouchButtonsOverFramesEachByItself) {
    // The calls in set are made in order before the frame, which matters when one name appears
    // twice: C goes true and then false, and so counts as a tap.
    struct Step {
        std::vector<std::pair<const char*, bool>> set;  // before the frame
        // After the frame: held, down, up, for "A", "B" and "C".
        KeyState a, b, c;
    };
    // The rows build on each other, since a button keeps its state until a later row changes it.
    // B, pressed in the second row, must read held through A's release and C's tap until the sixth
    // row lets it go while A goes down again.
    const Step steps[] = {
        {{{"A", true}}, kWentDown, kIdle, kIdle},
        {{{"B", true}}, kHeld, kWentDown, kIdle},
        {{{"A", false}}, kWentUp, kHeld, kIdle},
        {{}, kIdle, kHeld, kIdle},
        {{{"C", true}, {"C", false}}, kIdle, kHeld, kTapped},
        {{{"B", false}, {"A", true}}, kWentDown, kWentUp, kIdle},
        {{}, kHeld, kIdle, kIdle},
    };
    // Builds the tuple in the same order as Key, so the same constants serve for keys and touch
    // buttons.
    auto state = [](const char* name) {
        return KeyState{TouchControls::GetButton(name), TouchControls::GetButtonDown(name),
                        TouchControls::GetButtonUp(name)};
    };
    int frame = 0;
    for (const Step& step : steps) {
        for (const auto& [name, held] : step.set) TouchControls::SetButton(name, held);
        Frame();
        ++frame;
        EXPECT_EQ(state("A"), step.a) << "frame " << frame;
        EXPECT_EQ(state("B"), step.b) << "frame " << frame;
        EXPECT_EQ(state("C"), step.c) << "frame " << frame;
        // This test puts no control for C on screen, so nothing holds the name back and the
        // ungated read must agree with the normal one.
        EXPECT_EQ(TouchControls::GetButtonDownUngated("C"), std::get<1>(step.c)) << "frame " << frame;
    }
    // A is still held from the last rows. Reset clears it at once, without a Frame and without an
    // up edge, and the next press must read as going down, not as a hold carried over.
    TouchControls::Reset();
    EXPECT_EQ(state("A"), kIdle);
    TouchControls::SetButton("A", true);
    Frame();
    EXPECT_EQ(state("A"), kWentDown);
}

}  // namespace
