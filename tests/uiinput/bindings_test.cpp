// Keyboard, mouse and controller events as SDL delivers them, through the shipped bindings
// file, to the named controls the game reads; mistakes in a bindings file; controllers
// plugged in and out.
#include <SDL.h>

#include <fstream>
#include <map>
#include <set>

#include "engine/input/Devices.h"
#include "engine/input/Bindings.h"
#include "engine/input/Gamepad.h"
#include "engine/scene/Assets.h"
#include "platform/TempDir.h"
#include "uiinput/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// --- SDL events as the window would deliver them ---

SDL_Event Key(SDL_Keycode k, bool down, bool repeat = false) {
    // `e{}` zeroes the whole event, and just the fields set below carry meaning. The scancode
    // stays 0, so the press has to be recognised by its keycode.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event Mouse(uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    // A fixed spot in window pixels, counted from the top-left as SDL does. A test that needs the
    // click elsewhere overwrites x and y on the returned event.
    e.button.x = 40;
    e.button.y = 40;
    return e;
}
SDL_Event Motion(int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The absolute position moves along with the relative one, so Motion(30, 0) arrives at 430,
    // 300. The mouse axes are expected to follow xrel and yrel; the pointer position is checked
    // separately in the touch-only test.
    e.motion.x = 400 + xrel;
    e.motion.y = 300 + yrel;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}
SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Positive is a turn away from the user, which the tests expect as "Zoom In"; negative is
    // "Zoom Out".
    e.wheel.y = y;
    return e;
}
SDL_Event PadButton(int pad, uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    // In button, axis and removal events SDL's `which` is the controller's instance id, not its
    // device index. The tests pick ids freely (1, 2, 3, 7, 8), as no real device stands behind
    // them.
    e.cbutton.which = pad;
    e.cbutton.button = button;
    return e;
}
SDL_Event PadAxis(int pad, uint8_t axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    // The cast wraps outside -32768..32767, so callers stay within it. The range is lopsided: full
    // left is -32768, full right 32767, and both must read as a whole push.
    e.caxis.value = int16_t(value);
    return e;
}
SDL_Event PadRemoved(int pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

void Feed(const std::vector<SDL_Event>& events) {
    // Feeding does not run a frame. Button states and their edges need a Frame() afterwards, while
    // a stick or key axis can be read straight after the feed, as several tests below do.
    for (const SDL_Event& e : events) engine::FeedInput(e);
}

// The game's button controls; a press of one input must hold exactly the controls it is
// bound to, so two actions never share a key by mistake.
const char* const kButtons[] = {
    "Left", "Right", "Forward", "Back", "Fire", "Zoom", "Reload", "Fire Mode", "Jump", "Crouch", "Prone",
    "Sprint", "Lean Left", "Lean Right", "Use", "Toggle Camera", "Throw Grenade", "Melee Attack",
    "Toggle Flashlight", "Holster Weapon", "Drop Weapon", "Bullet Time", "Toggle Deadzone Aiming", "Help",
    "Main Menu", "Pause", "Select Next Weapon", "Select Previous Weapon", "Select Next Grenade",
    "Select Weapon 1", "Select Weapon 5", "Select Weapon 0",
};

// Collects what is held now, not the edges, and sees just the names in kButtons. "Zoom In" and
// "Zoom Out" are not among them, so the wheel test asks for those directly. A new button control
// has to be added to that list, or a key that wrongly presses it goes unnoticed.
std::set<std::string> Held() {
    std::set<std::string> held;
    for (const char* name : kButtons)
        if (TouchControls::GetButton(name)) held.insert(name);
    return held;
}

class BindingsTest : public UiTest {
protected:
    void SetUp() override {
        // The base goes first: it resets the engine and makes the canvas, and the bindings are
        // then loaded into that fresh state.
        UiTest::SetUp();
        Assets::SetRoot("");
        // A fatal failure here makes gtest skip the test body, so no test runs against a
        // half-loaded table. TearDown still runs.
        ASSERT_TRUE(Bindings::Load()) << "the shipped bindings file loads cleanly";
    }
    void TearDown() override {
        // The bindings are shared by the whole process, so an empty table is put in place before
        // the base resets the rest; otherwise the next test would start with these.
        Bindings::Use({});
        UiTest::TearDown();
    }
    // Every device and control back to rest, the bindings kept.
    static void Fresh() {
        // Needed between the rows of a table, because axis rows never let go of what they press.
        // Without it "A" would still pull -1 while "D" adds 1, and the "D" row would read 0.
        Gamepads::Reset();
        Input::Reset();
        TouchControls::Reset();
    }
};

// --- the shipped defaults: buttons, with their frame edges ---

struct ButtonCase {
    const char* what;
    // The whole list is fed before a single frame, so a row may need several events to reach its
    // press, as the right trigger does.
    std::vector<SDL_Event> press;
    std::vector<SDL_Event> release;
    // Compared as an exact set: a control missing from it or an extra one both fail the row.
    std::set<std::string> controls;
};

// The trigger row works around the half-way mark: 9000 of 32767 is 0.27 and does not count, 30000
// is 0.92 and does. Its release stops at 12000, or 0.37, so Fire has to let go on falling below
// the threshold and not just at rest. The helpers only fill structs, so the table can be built
// before main runs, with SDL not started.
const ButtonCase kButtonCases[] = {
    {"left mouse", {Mouse(SDL_BUTTON_LEFT, true)}, {Mouse(SDL_BUTTON_LEFT, false)}, {"Fire"}},
    {"right mouse", {Mouse(SDL_BUTTON_RIGHT, true)}, {Mouse(SDL_BUTTON_RIGHT, false)}, {"Zoom"}},
    {"R", {Key(SDLK_r, true)}, {Key(SDLK_r, false)}, {"Reload"}},
    {"B", {Key(SDLK_b, true)}, {Key(SDLK_b, false)}, {"Fire Mode"}},
    {"Space", {Key(SDLK_SPACE, true)}, {Key(SDLK_SPACE, false)}, {"Jump"}},
    {"C", {Key(SDLK_c, true)}, {Key(SDLK_c, false)}, {"Crouch"}},
    {"left Shift", {Key(SDLK_LSHIFT, true)}, {Key(SDLK_LSHIFT, false)}, {"Sprint"}},
    {"E", {Key(SDLK_e, true)}, {Key(SDLK_e, false)}, {"Use"}},
    {"Q", {Key(SDLK_q, true)}, {Key(SDLK_q, false)}, {"Lean Left"}},
    {"G", {Key(SDLK_g, true)}, {Key(SDLK_g, false)}, {"Throw Grenade"}},
    {"V", {Key(SDLK_v, true)}, {Key(SDLK_v, false)}, {"Melee Attack"}},
    {"F", {Key(SDLK_f, true)}, {Key(SDLK_f, false)}, {"Toggle Flashlight"}},
    {"digit 5", {Key(SDLK_5, true)}, {Key(SDLK_5, false)}, {"Select Weapon 5"}},
    {"digit 0", {Key(SDLK_0, true)}, {Key(SDLK_0, false)}, {"Select Weapon 0"}},
    {"up arrow", {Key(SDLK_UP, true)}, {Key(SDLK_UP, false)}, {"Forward"}},
    {"pad X", {PadButton(3, SDL_CONTROLLER_BUTTON_X, true)}, {PadButton(3, SDL_CONTROLLER_BUTTON_X, false)}, {"Reload"}},
    {"pad A", {PadButton(3, SDL_CONTROLLER_BUTTON_A, true)}, {PadButton(3, SDL_CONTROLLER_BUTTON_A, false)}, {"Jump"}},
    {"pad Start", {PadButton(3, SDL_CONTROLLER_BUTTON_START, true)}, {PadButton(3, SDL_CONTROLLER_BUTTON_START, false)}, {"Pause"}},
    {"right trigger pulled past half",
     {PadAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 9000), PadAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000)},
     {PadAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000)},
     {"Fire"}},
    {"left trigger", {PadAxis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)}, {PadAxis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0)}, {"Zoom"}},
};

// Takes each row through four frames: pressed, still held, released, and one more. A down or up
// edge must show in exactly the frame that brings it and be gone in the next.
TEST_F(BindingsTest, EventsPressNamedButtonsWithOneFrameEdges) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Feed(c.press);
        // Events are gathered first and reach the button controls at the next frame, so game code
        // sees one steady state throughout a frame.
        EXPECT_TRUE(Held().empty()) << "nothing before the frame";
        Frame();
        EXPECT_EQ(Held(), c.controls);
        for (const std::string& name : c.controls) EXPECT_TRUE(TouchControls::GetButtonDown(name)) << name;
        // No events are fed before this frame, so the hold has to last by itself while the down
        // edge runs out.
        Frame();
        EXPECT_EQ(Held(), c.controls) << "still held";
        for (const std::string& name : c.controls) EXPECT_FALSE(TouchControls::GetButtonDown(name)) << name;
        Feed(c.release);
        Frame();
        EXPECT_TRUE(Held().empty());
        for (const std::string& name : c.controls) EXPECT_TRUE(TouchControls::GetButtonUp(name)) << name;
        // One idle frame more, to show that the up edge ends as well.
        Frame();
        for (const std::string& name : c.controls) EXPECT_FALSE(TouchControls::GetButtonUp(name)) << name;
    }
}

// --- the shipped defaults: axes ---

struct AxisCase {
    const char* what;
    std::vector<SDL_Event> events;
    const char* axis;
    // Keys and sticks stay within -1..1, but mouse movement does not: 30 pixels read 3.0, which is
    // 0.1 a pixel. Vertical values are positive upwards, the opposite of SDL's.
    float value;
};

// The 0.6, 0.8 row has a push of length 1, so the round dead zone leaves its direction and size
// alone and X reads 0.6. Handled per axis it would read (0.6 - 0.15) / 0.85, about 0.53. Triggers
// get no such stretching: 16384 of 32767 reads 0.5 directly.
const AxisCase kAxisCases[] = {
    {"A", {Key(SDLK_a, true)}, "Joystick Move X", -1.0f},
    {"D", {Key(SDLK_d, true)}, "Joystick Move X", 1.0f},
    {"A and D cancel out", {Key(SDLK_a, true), Key(SDLK_d, true)}, "Joystick Move X", 0.0f},
    {"A then D let go", {Key(SDLK_a, true), Key(SDLK_d, true), Key(SDLK_d, false)}, "Joystick Move X", -1.0f},
    {"W", {Key(SDLK_w, true)}, "Joystick Move Y", 1.0f},
    {"S", {Key(SDLK_s, true)}, "Joystick Move Y", -1.0f},
    {"left stick full right", {PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 32767)}, "Joystick Move X", 1.0f},
    {"left stick full left", {PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, -32768)}, "Joystick Move X", -1.0f},
    // Past the 0.15 dead zone the rest is stretched: 0.575 of the way reads (0.575 - 0.15) / 0.85.
    {"left stick partly right", {PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 18841)}, "Joystick Move X", 0.5f},
    {"left stick in the dead zone", {PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 4000)}, "Joystick Move X", 0.0f},
    {"left stick pushed up (SDL counts down)", {PadAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -32768)}, "Joystick Move Y", 1.0f},
    {"left stick at 0.6, 0.8 (full push)",
     {PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 19660), PadAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -26214)},
     "Joystick Move X",
     0.6f},
    {"right stick", {PadAxis(1, SDL_CONTROLLER_AXIS_RIGHTX, -32768)}, "Joystick Look X", -1.0f},
    {"right stick up", {PadAxis(1, SDL_CONTROLLER_AXIS_RIGHTY, -32768)}, "Joystick Look Y", 1.0f},
    {"right trigger half", {PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384)}, "Xbox R Trigger", 0.5f},
    {"right trigger full", {PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)}, "Xbox R Trigger", 1.0f},
    {"d-pad left", {PadButton(1, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)}, "Xbox Dpad X", -1.0f},
    {"d-pad up", {PadButton(1, SDL_CONTROLLER_BUTTON_DPAD_UP, true)}, "Xbox Dpad Y", 1.0f},
    {"d-pad down", {PadButton(1, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)}, "Xbox Dpad Y", -1.0f},
    {"mouse right 30 pixels", {Motion(30, 0)}, "Mouse X", 3.0f},
    {"mouse down 10 pixels", {Motion(0, 10)}, "Mouse Y", -1.0f},
    // Between devices the larger push wins.
    {"A key against the stick half right", {Key(SDLK_a, true), PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 18841)},
     "Joystick Move X", -1.0f},
    {"stick against no key", {Key(SDLK_a, true), Key(SDLK_a, false), PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 18841)},
     "Joystick Move X", 0.5f},
};

TEST_F(BindingsTest, EventsDriveNamedAxes) {
    for (const AxisCase& c : kAxisCases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Feed(c.events);
        Frame();
        // Sticks and triggers move in steps of 1/32767, so a value such as 0.5 is not met exactly;
        // 16384 gives 0.500015. The tolerance covers several such steps, stretched by the dead
        // zone or not.
        EXPECT_NEAR(TouchControls::GetAxisRaw(c.axis), c.value, 2e-4f);
    }
}

TEST_F(BindingsTest, StickDeadZoneIsRoundNotSquare) {
    // Each axis alone is inside the dead zone; together the push is beyond it.
    Feed({PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 4200), PadAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -4200)});
    // 4200 of 32767 is 0.128 on each axis, under 0.15, but together they make a push of 0.181. Y
    // was fed as -4200, which is up, so it reads positive too.
    EXPECT_GT(TouchControls::GetAxis("Joystick Move X"), 0.0f);
    EXPECT_GT(TouchControls::GetAxis("Joystick Move Y"), 0.0f);
    Feed({PadAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 0)});
    // The last event named just the Y axis, yet X must drop to 0: its own 0.128 is now inside the
    // dead zone. A change on one axis has to work out both again.
    EXPECT_EQ(TouchControls::GetAxis("Joystick Move X"), 0.0f);
}

TEST_F(BindingsTest, MouseMovementAndWheelLastOneFrame) {
    Feed({Motion(20, -5), Motion(10, 0), Wheel(1)});
    Frame();
    // The two motions of the frame add up: 20 + 10 pixels make 3.0, and 5 pixels upwards make
    // +0.5.
    EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Mouse Y"), 0.5f);
    // A wheel notch is a press and a release within the frame.
    EXPECT_TRUE(TouchControls::GetButtonDown("Zoom In"));
    EXPECT_TRUE(TouchControls::GetButtonUp("Zoom In"));
    EXPECT_FALSE(TouchControls::GetButton("Zoom In"));
    EXPECT_FALSE(TouchControls::GetButtonDown("Zoom Out"));
    Frame();
    // Nothing was moved since the last frame. Mouse axes hold the movement of one frame and not a
    // position, so they fall back to 0 unaided, unlike a stick.
    EXPECT_EQ(TouchControls::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_FALSE(TouchControls::GetButtonDown("Zoom In"));
    Feed({Wheel(-2)});
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonDown("Zoom Out"));
}

TEST_F(BindingsTest, RepeatsAreIgnoredAndATapBetweenFramesIsKept) {
    Feed({Key(SDLK_r, true)});
    Frame();
    // SDL sends these while a key is kept down. Taken as presses, they would fire the down edge
    // again and again and reload without end.
    Feed({Key(SDLK_r, true, true), Key(SDLK_r, true, true)});
    Frame();
    EXPECT_FALSE(TouchControls::GetButtonDown("Reload")) << "key repeats are no new presses";
    EXPECT_TRUE(TouchControls::GetButton("Reload"));
    Feed({Key(SDLK_r, false)});
    Frame();

    // Both events come before one frame. Looking at the key's state at frame time would find it up
    // and lose the tap, so the frame must report both edges with the button not held.
    Feed({Key(SDLK_g, true), Key(SDLK_g, false)});
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonDown("Throw Grenade"));
    EXPECT_TRUE(TouchControls::GetButtonUp("Throw Grenade"));
    EXPECT_FALSE(TouchControls::GetButton("Throw Grenade"));
}

TEST_F(BindingsTest, SourcesOfOneControlCombine) {
    // Keyboard and pad on one button: held while either holds it, one press, one release.
    Feed({Key(SDLK_r, true)});
    Frame();
    Feed({PadButton(2, SDL_CONTROLLER_BUTTON_X, true)});
    Frame();
    // The pad joined a button the key already held, so this is no new press.
    EXPECT_FALSE(TouchControls::GetButtonDown("Reload"));
    Feed({Key(SDLK_r, false)});
    Frame();
    // The key is up but the pad still holds the control; the up edge has to wait for the last
    // source to let go.
    EXPECT_TRUE(TouchControls::GetButton("Reload"));
    EXPECT_FALSE(TouchControls::GetButtonUp("Reload"));
    Feed({PadButton(2, SDL_CONTROLLER_BUTTON_X, false)});
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Reload"));

    // The driver's hold and the mouse share Fire the same way.
    TouchControls::SetButton("Fire", true);
    Feed({Mouse(SDL_BUTTON_LEFT, true)});
    Frame();
    // The driver lets go first this time, so its release must not cancel the mouse's hold.
    TouchControls::SetButton("Fire", false);
    Frame();
    EXPECT_TRUE(TouchControls::GetButton("Fire")) << "the mouse still holds it";
    Feed({Mouse(SDL_BUTTON_LEFT, false)});
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));

    // An axis set by the driver and one by the keyboard: the larger magnitude reads.
    TouchControls::SetAxis("Joystick Move X", 0.3f);
    Feed({Key(SDLK_a, true)});
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move X"), -1.0f);
    Feed({Key(SDLK_a, false)});
    // The driver's 0.3 was outweighed, not overwritten, so it reads again once the key is up
    // without being set anew.
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move X"), 0.3f);
}

TEST_F(BindingsTest, UnpluggingAPadLetsGoOfWhatItHeld) {
    // Neither pad is announced first: an axis or button event from an unknown id is enough to have
    // it listed as connected.
    Feed({PadAxis(7, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), PadAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 32767),
          PadButton(8, SDL_CONTROLLER_BUTTON_A, true)});
    Frame();
    EXPECT_EQ(Gamepads::connected(), (std::vector<int>{7, 8}));
    EXPECT_EQ(Held(), (std::set<std::string>{"Fire", "Jump"}));
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Xbox R Trigger"), 1.0f);

    // Removal sends no button-up or centring events, so the pad's state must be dropped here. The
    // axes read 0 at once; the Fire button gets its up edge in the next frame, like an ordinary
    // release.
    Feed({PadRemoved(7)});
    EXPECT_EQ(Gamepads::connected(), (std::vector<int>{8}));
    EXPECT_EQ(TouchControls::GetAxis("Joystick Move X"), 0.0f);
    EXPECT_EQ(TouchControls::GetAxis("Xbox R Trigger"), 0.0f);
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
    EXPECT_EQ(Held(), (std::set<std::string>{"Jump"})) << "the other pad is untouched";

    // Plugged in again, it starts from rest.
    Gamepads::Connect(7, "Pad");
    EXPECT_FALSE(Gamepads::GetButton(7, GamepadButton::A));
    // Pad 7 was taken away with this trigger at 1.0, and the same id must not bring the old value
    // back.
    EXPECT_EQ(Gamepads::GetAxis(7, GamepadAxis::RightTrigger), 0.0f);
    Feed({PadButton(7, SDL_CONTROLLER_BUTTON_X, true)});
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonDown("Reload"));
}

TEST_F(BindingsTest, ResetLetsGoOfKeysAndPads) {
    Feed({Key(SDLK_w, true), PadButton(1, SDL_CONTROLLER_BUTTON_A, true)});
    Frame();
    Input::Reset();  // what the window does when it loses focus
    Frame();
    EXPECT_TRUE(Held().empty());
    EXPECT_EQ(TouchControls::GetAxis("Joystick Move Y"), 0.0f);
    // The key's release after the reset is no stray edge, and a new press counts.
    Feed({Key(SDLK_w, false), Key(SDLK_w, true)});
    // Exactly 1 shows that the late release did nothing. Were it counted against the key, the new
    // press would merely cancel it and the axis would read 0.
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move Y"), 1.0f);
}

// A real controller through SDL: SDL's virtual joystick stands in for the device.
TEST_F(BindingsTest, VirtualControllerPlugsInAndOut) {
    // Without a controller subsystem there is no virtual device to test with, so the test is
    // skipped rather than failed.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    engine::OpenDevices();
    // Empties SDL's queue into the input code. It has to follow each change to the device, since
    // plugging in, input and removal all arrive as events.
    auto pump = [] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) engine::FeedInput(e);
    };
    // Returns a device index, which detaching needs again below. Events and Gamepads go by the
    // instance id instead, so that one is read from connected() after the pump.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(Gamepads::connected().size(), 1u);
    const int id = Gamepads::connected().front();
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(joystick, nullptr);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // The values set on a virtual joystick turn into events when SDL updates its joysticks, so
    // this comes before the pump.
    SDL_JoystickUpdate();
    pump();
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonDown("Reload"));
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move X"), 1.0f);

    SDL_JoystickDetachVirtual(index);
    pump();
    Frame();
    EXPECT_TRUE(Gamepads::connected().empty());
    EXPECT_TRUE(TouchControls::GetButtonUp("Reload"));
    EXPECT_EQ(TouchControls::GetAxis("Joystick Move X"), 0.0f);
    // Devices are closed while the subsystem still runs; quitting it first would leave their
    // handles to an SDL part already shut down.
    engine::CloseDevices();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// --- the shipped file as data ---

TEST_F(BindingsTest, NoKeyOrPadButtonDoesTwoThings) {
    std::map<std::string, std::set<std::string>> targets;
    // Mouse inputs and pad axes are passed over. A trigger may rightly do two things: the right
    // one drives both "Fire" and the "Xbox R Trigger" axis.
    for (const Binding& b : Bindings::table().bindings) {
        std::string source;
        // The "pad " prefix given to controller buttons keeps pad A and key A apart in the map.
        if (b.from == Binding::From::Key) source = KeyCodeName(b.key);
        else if (b.from == Binding::From::PadButton) source = std::string("pad ") + GamepadButtonName(b.padButton);
        else continue;
        // Targets are kept as a set, so binding one key twice to the same control counts once; two
        // different names are what fails.
        targets[source].insert(b.button.empty() ? b.axis : b.button);
    }
    for (const auto& [source, names] : targets) EXPECT_EQ(names.size(), 1u) << source << " is bound more than once";
}

// --- mistakes in a bindings file ---

struct ErrorCase {
    const char* what;
    const char* text;
    // Beginnings of the expected messages, in the order they are reported. A row may stop early,
    // as "in.json:2:" does, where the rest of the wording does not matter.
    std::vector<std::string> errors;
    std::size_t loaded;  // bindings that survive
};

const ErrorCase kErrorCases[] = {
    {"misspelt key", R"({"bindings": [
        {"key": "R", "button": "Reload"},
        {"key": "Spcae", "button": "Jump"},
        {"key": "C", "button": "Crouch"}]})",
     {"in.json:3: field \"key\" of binding 2: \"Spcae\" is not a key name"}, 2},
    {"syntax", "{\"bindings\": [\n  {\"key\": \"R\" \"button\": \"Reload\"}]}", {"in.json:2:"}, 0},
    {"not an object", "[1, 2]", {"in.json:1: expected an object"}, 0},
    {"bindings not a list", "{\n\"bindings\": {}}", {"in.json:2: field \"bindings\": expected a list"}, 0},
    {"unknown top-level field kept apart", "{\"bindigns\": [],\n \"bindings\": [{\"key\": \"R\", \"button\": \"Reload\"}]}",
     {"in.json:1: unknown field \"bindigns\""}, 1},
    {"dead zone out of range", "{\"stickDeadZone\": 1.5, \"bindings\": []}", {"in.json:1: field \"stickDeadZone\""}, 0},
    {"two sources", "{\"bindings\": [\n{\"key\": \"R\", \"pad\": \"X\", \"button\": \"Reload\"}]}",
     {"in.json:2: binding 1: needs exactly one of \"key\", \"mouse\" and \"pad\""}, 0},
    {"no target", "{\"bindings\": [\n{\"key\": \"R\"}]}", {"in.json:2: binding 1: needs exactly one of \"button\" and \"axis\""}, 0},
    {"unknown pad input", "{\"bindings\": [\n{\"pad\": \"Trigger\", \"axis\": \"T\"}]}",
     {"in.json:2: field \"pad\" of binding 1: \"Trigger\" is no controller button or axis"}, 0},
    {"unknown mouse input", "{\"bindings\": [\n{\"mouse\": \"Z\", \"axis\": \"T\"}]}", {"in.json:2: field \"mouse\" of binding 1"}, 0},
    {"empty target", "{\"bindings\": [\n{\"key\": \"R\", \"button\": \"\"}]}", {"in.json:2: field \"button\" of binding 1: expected a name"}, 0},
    {"value is no number", "{\"bindings\": [{\"key\": \"A\", \"axis\": \"X\",\n \"value\": \"left\"}]}",
     {"in.json:2: field \"value\" of binding 1: expected a number"}, 0},
    {"value on a stick", "{\"bindings\": [{\"pad\": \"LeftStickX\", \"axis\": \"X\",\n \"value\": 1}]}",
     {"in.json:2: field \"value\" of binding 1: only a key or controller button driving an axis"}, 0},
    {"scale on a key", "{\"bindings\": [{\"key\": \"A\", \"axis\": \"X\",\n \"scale\": 2}]}",
     {"in.json:2: field \"scale\" of binding 1"}, 0},
    {"threshold on a key", "{\"bindings\": [{\"key\": \"A\", \"button\": \"Fire\",\n \"threshold\": 0.2}]}",
     {"in.json:2: field \"threshold\" of binding 1"}, 0},
    {"threshold of 0", "{\"bindings\": [{\"pad\": \"LeftTrigger\", \"button\": \"Zoom\",\n \"threshold\": 0}]}",
     {"in.json:2: field \"threshold\" of binding 1: expected a number above 0"}, 0},
    {"mouse movement onto a button", "{\"bindings\": [\n{\"mouse\": \"X\", \"button\": \"Fire\"}]}",
     {"in.json:2: binding 1: mouse movement drives axes"}, 0},
    {"wheel notch onto an axis", "{\"bindings\": [\n{\"mouse\": \"WheelUp\", \"axis\": \"Zoom\"}]}",
     {"in.json:2: binding 1: the mouse wheel's WheelUp and WheelDown drive buttons"}, 0},
    {"misspelt field, every mistake of the entry told",
     "{\"bindings\": [{\"key\": \"Nope\", \"button\": \"Fire\",\n \"vaule\": 1}]}",
     {"in.json:1: field \"key\" of binding 1: \"Nope\" is not a key name", "in.json:2: field \"vaule\" of binding 1: unknown field"},
     0},
    {"entry that is no object", "{\"bindings\": [\n\"R\", {\"key\": \"R\", \"button\": \"Reload\"}]}",
     {"in.json:2: binding 1: expected an object"}, 1},
};

TEST(BindingsFile, MistakesNameFileLineAndFieldAndTheRestLoads) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        const BindingTable table = Bindings::Parse(c.text, "in.json", errors);
        // Fatal on purpose: the loop below indexes c.errors by the number of errors found, and
        // would run past its end if there were more.
        ASSERT_EQ(errors.size(), c.errors.size()) << (errors.empty() ? "" : errors.front());
        // rfind with position 0 can match at the very start alone, which makes it a starts-with
        // test.
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << errors[i] << "\n  expected it to start with " << c.errors[i];
        EXPECT_EQ(table.bindings.size(), c.loaded);
    }
}

TEST_F(BindingsTest, ABrokenFileInTheAssetsIsLoggedAndItsGoodBindingsWork) {
    TempDir dir;
    // An ofstream does not create directories, so the folder has to exist before the file is
    // written.
    std::filesystem::create_directories(dir.File("input"));
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before Load reads it. The second entry is wrong twice: "buton" is unknown, and it names
    // neither a button nor an axis.
    std::ofstream(dir.File("input/bindings.json")) << "{\n  \"bindings\": [\n    {\"key\": \"K\", \"button\": \"Reload\"},\n"
                                                      "    {\"key\": \"K\", \"buton\": \"Fire\"}\n  ]\n}\n";
    Assets::SetRoot(dir.path);
    Log::ClearRing();
    // False means that something was wrong, not that nothing was loaded: the K binding works
    // below.
    EXPECT_FALSE(Bindings::Load());
    EXPECT_EQ(Log::ErrorCount(), 2u);
    EXPECT_TRUE(Log::Contains("assets/input/bindings.json:4: field \"buton\" of binding 2: unknown field"));
    Feed({Key(SDLK_k, true)});
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonDown("Reload"));
    // SetUp bound R from the shipped file. That it does nothing now shows that Load replaces the
    // table and does not add to it.
    Feed({Key(SDLK_r, true)});
    Frame();
    EXPECT_FALSE(TouchControls::GetButtonDown("Reload")) << "R is not bound in this file";

    // No file: a warning, nothing bound, and the keys held let go.
    std::filesystem::remove(dir.File("input/bindings.json"));
    EXPECT_FALSE(Bindings::Load());
    EXPECT_TRUE(Log::Contains("assets/input/bindings.json: cannot read the file"));
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Reload"));
    Assets::SetRoot("");
}

// --- touch only: keyboard and mouse off, fingers as ever ---

SDL_Event Finger(SDL_EventType type, int finger, Vector2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    // 0..1 of the window from the top-left, as SDL reports fingers.
    e.tfinger.x = screen.x / float(Screen::width);
    // Screen positions here count from the bottom, SDL's from the top. On the 720 pixel high
    // screen y = 140 becomes 1 - 140/720, about 0.81.
    e.tfinger.y = 1.0f - screen.y / float(Screen::height);
    return e;
}

bool KeyboardOrMouse(const std::vector<SDL_Event>& events) {
    // One event of another kind rules the whole list out, so rows mixing a key with a stick are
    // left out as well: the stick still counts in touch-only mode and its axis would not read 0.
    for (const SDL_Event& e : events)
        if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP && e.type != SDL_MOUSEBUTTONDOWN &&
            e.type != SDL_MOUSEBUTTONUP && e.type != SDL_MOUSEMOTION && e.type != SDL_MOUSEWHEEL)
            return false;
    return true;
}

class TouchOnlyTest : public BindingsTest {
protected:
    void TearDown() override {
        // Switched off before the base cleans up, so a test that ends with it on does not leave
        // later ones deaf to keys and mouse.
        Input::SetTouchOnly(false);
        BindingsTest::TearDown();
    }
};

TEST_F(TouchOnlyTest, KeysAndMouseFeedNoControlNorRead) {
    Input::SetTouchOnly(true);
    // Counts the rows that passed the filter. Were none to pass, the loops would check nothing and
    // the test would still succeed; the expectation after them prevents that.
    int checked = 0;
    for (const ButtonCase& c : kButtonCases) {
        if (!KeyboardOrMouse(c.press)) continue;
        SCOPED_TRACE(c.what);
        // Resets the devices but must leave the touch-only switch on, which was set once before
        // the loops.
        Fresh();
        Feed(c.press);
        Frame();
        EXPECT_TRUE(Held().empty());
        EXPECT_FALSE(Input::anyKey());
        EXPECT_FALSE(Input::anyKeyDown());
        EXPECT_EQ(Input::touchCount(), 0) << "the left button is no finger either";
        ++checked;
    }
    for (const AxisCase& c : kAxisCases) {
        if (!KeyboardOrMouse(c.events)) continue;
        SCOPED_TRACE(c.what);
        Fresh();
        Feed(c.events);
        Frame();
        EXPECT_EQ(TouchControls::GetAxisRaw(c.axis), 0.0f);
        // The engine's own axes are asked too, since code may read Input directly and go round the
        // named controls.
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
        EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
        EXPECT_EQ(Input::GetAxisRaw("Mouse Y"), 0.0f);
        ++checked;
    }
    EXPECT_GT(checked, 0) << "the tables hold keyboard and mouse cases";
    // The tables have no wheel row, so the wheel is tried on its own.
    Feed({Wheel(2)});
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero);
    // The last row run was "mouse down 10 pixels", with no Fresh() after it, so its position of
    // 400, 310 would show here had it been taken.
    EXPECT_EQ(Input::mousePosition(), Vector3::zero) << "motion moved no pointer";
    // The switch off again: the same keys are the game's once more.
    Input::SetTouchOnly(false);
    Feed({Key(SDLK_SPACE, true)});
    Frame();
    EXPECT_EQ(Held(), std::set<std::string>{"Jump"});
}

TEST_F(TouchOnlyTest, WhatKeyboardAndMouseHeldIsLetGo) {
    Feed({Key(SDLK_SPACE, true), Mouse(SDL_BUTTON_LEFT, true)});
    Frame();
    ASSERT_EQ(Held(), (std::set<std::string>{"Fire", "Jump"}));
    // The left button also acts as a finger, so the switch has a touch to end as well as keys.
    ASSERT_EQ(Input::touchCount(), 1);
    Input::SetTouchOnly(true);
    // Their releases, which never come through now, cannot be what lets them go.
    Frame();
    EXPECT_TRUE(Held().empty());
    EXPECT_TRUE(TouchControls::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    // Everything ends in the ordinary way, with up edges and an Ended touch, so game code waiting
    // for a release still gets one. The ended touch stays listed for this frame and is gone in the
    // next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(TouchOnlyTest, TwoFingersPressOnScreenControlsWhileTheMouseCannot) {
    // The fixture turns this off so that tests can feed the pointer by hand. Here the events must
    // travel the whole way from SDL through Input to the buttons.
    EventSystem::readDeviceInput = true;
    Button* play = MakeControl(canvas, "Play", 100, 100, 200, 80);
    Button* fire = MakeControl(canvas, "Fire", 900, 100, 200, 200);
    const Vector2 playAt = RT(play)->ScreenRect().center();
    const Vector2 fireAt = RT(fire)->ScreenRect().center();
    Input::SetTouchOnly(true);

    SDL_Event press = Mouse(SDL_BUTTON_LEFT, true);
    press.button.x = int(playAt.x);
    // ScreenRect counts from the bottom and SDL's mouse from the top, so y is flipped: 140 becomes
    // 580. The click thus lands right on Play, and just the switch can keep it from pressing.
    press.button.y = int(float(Screen::height) - playAt.y);
    Feed({press});
    Frame();
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Normal) << "the mouse presses nothing";

    Feed({Finger(SDL_FINGERDOWN, 3, playAt), Finger(SDL_FINGERDOWN, 4, fireAt)});
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(fire->currentSelectionState(), SelectionState::Pressed);
    // Ten pixels keep the first finger well inside Play, which is 200 wide and was touched at its
    // centre, so moving must not cancel the press.
    Feed({Finger(SDL_FINGERMOTION, 3, playAt + Vector2(10, 0)), Finger(SDL_FINGERUP, 4, fireAt)});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Touches keep the order in which they began, and a lifted finger is still listed in the frame
    // that ends it, so index 1 is valid here.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Pressed) << "the first finger still down";
    // This rules out Pressed alone and leaves open which state the button takes on after the
    // release.
    EXPECT_NE(fire->currentSelectionState(), SelectionState::Pressed);
}

}  // namespace
