// InputControl: every named control lands in its field, the sticks' radial dead zone, the
// look curve, the trigger, the latched zoom, the directional pad and a restarting player.
#include <cmath>

#include "CharacterFixture.h"

namespace chartest {

using namespace engine;

namespace {

// How a field follows its button: Held is true for as long as the button is down, Pressed on the
// first frame down, Released on the first frame after letting go.
enum class Read { Held, Pressed, Released };

// Ties a control's name to a field through a pointer to member, so one loop can read any of the
// fields. A control has a row for each field it drives; "Use" has three.
struct ButtonCase {
    const char* control;
    bool InputControl::*field;
    Read read;
};

// The table serves twice: each row is tested in its own right, and its field must also stay false
// while another control is down. A field that isn't listed gets neither check. Zoom has just its
// press here, because its hold latches and wouldn't follow the Held pattern.
const ButtonCase kButtons[] = {
    {"Left", &InputControl::leftHold, Read::Held},
    {"Right", &InputControl::rightHold, Read::Held},
    {"Forward", &InputControl::forwardHold, Read::Held},
    {"Back", &InputControl::backHold, Read::Held},
    {"Fire", &InputControl::fireHold, Read::Held},
    {"Fire", &InputControl::firePress, Read::Pressed},
    {"Zoom", &InputControl::zoomPress, Read::Pressed},
    {"Reload", &InputControl::reloadPress, Read::Pressed},
    {"Fire Mode", &InputControl::fireModePress, Read::Pressed},
    {"Jump", &InputControl::jumpHold, Read::Held},
    {"Jump", &InputControl::jumpPress, Read::Pressed},
    {"Crouch", &InputControl::crouchHold, Read::Held},
    {"Prone", &InputControl::proneHold, Read::Held},
    {"Sprint", &InputControl::sprintHold, Read::Held},
    {"Lean Left", &InputControl::leanLeftHold, Read::Held},
    {"Lean Right", &InputControl::leanRightHold, Read::Held},
    {"Use", &InputControl::useHold, Read::Held},
    {"Use", &InputControl::usePress, Read::Pressed},
    {"Use", &InputControl::usePressUp, Read::Released},
    {"Toggle Camera", &InputControl::toggleCameraHold, Read::Held},
    {"Toggle Camera", &InputControl::toggleCameraDown, Read::Pressed},
    {"Throw Grenade", &InputControl::grenadeHold, Read::Held},
    {"Melee Attack", &InputControl::meleePress, Read::Pressed},
    {"Toggle Flashlight", &InputControl::flashlightPress, Read::Pressed},
    {"Holster Weapon", &InputControl::holsterPress, Read::Pressed},
    {"Drop Weapon", &InputControl::dropPress, Read::Pressed},
    {"Bullet Time", &InputControl::bulletTimePress, Read::Pressed},
    {"Toggle Deadzone Aiming", &InputControl::deadzonePress, Read::Pressed},
    {"Help", &InputControl::helpPress, Read::Pressed},
    {"Main Menu", &InputControl::menuPress, Read::Pressed},
    {"Pause", &InputControl::pausePress, Read::Pressed},
    {"Select Next Weapon", &InputControl::selectNextPress, Read::Pressed},
    {"Select Previous Weapon", &InputControl::selectPrevPress, Read::Pressed},
    {"Select Next Grenade", &InputControl::selectGrenPress, Read::Pressed},
    {"Select Weapon 1", &InputControl::selectWeap1Press, Read::Pressed},
    {"Select Weapon 2", &InputControl::selectWeap2Press, Read::Pressed},
    {"Select Weapon 3", &InputControl::selectWeap3Press, Read::Pressed},
    {"Select Weapon 4", &InputControl::selectWeap4Press, Read::Pressed},
    {"Select Weapon 5", &InputControl::selectWeap5Press, Read::Pressed},
    {"Select Weapon 6", &InputControl::selectWeap6Press, Read::Pressed},
    {"Select Weapon 7", &InputControl::selectWeap7Press, Read::Pressed},
    {"Select Weapon 8", &InputControl::selectWeap8Press, Read::Pressed},
    {"Select Weapon 9", &InputControl::selectWeap9Press, Read::Pressed},
    {"Select Weapon 0", &InputControl::selectWeap0Press, Read::Pressed},
};

const char* ReadName(Read r) { return r == Read::Held ? "held" : r == Read::Pressed ? "pressed" : "released"; }

}  // namespace

class InputMapping : public CharacterTest {
protected:
    // Touch controls are reset apart from the world, so a button or stick left on by the last case
    // doesn't carry over. One frame at rest then runs before the test pushes anything, so the
    // first push is seen as a change from rest. An InputControl from an earlier call belongs to
    // the world that was reset and must not be used any more. No floor is made, since these tests
    // read input fields and not movement.
    InputControl* Fresh() {
        World::Reset();
        TouchControls::Reset();
        InputControl* in = MakePlayer().input;
        Frames(1, 1.0 / 60.0);
        return in;
    }
};

TEST_F(InputMapping, EachNamedButtonSetsItsOwnFieldOnly) {
    for (const ButtonCase& c : kButtons) {
        SCOPED_TRACE(std::string(c.control) + " " + ReadName(c.read));
        // A new player for each row, so a field that latches in one row can't upset the next.
        InputControl* in = Fresh();
        // Frames: pressed, still held, let go, at rest.
        bool seen[4];
        TouchControls::SetButton(c.control, true);
        Frames(1);
        seen[0] = in->*c.field;
        // No other control's field moved.
        for (const ButtonCase& other : kButtons)
            if (std::string(other.control) != c.control) {
                // Rows for the same control are skipped, since "Fire" rightly turns on both
                // fireHold and firePress. The std::string makes the comparison one of text and not
                // of addresses.
                EXPECT_FALSE(in->*other.field) << other.control;
            }
        Frames(1);
        seen[1] = in->*c.field;
        TouchControls::SetButton(c.control, false);
        Frames(1);
        seen[2] = in->*c.field;
        Frames(1);
        seen[3] = in->*c.field;
        // For "Use" the four frames should read true, true, false, false in useHold, true on the
        // first alone in usePress, and true on the third alone in usePressUp.
        const bool held[4] = {true, true, false, false};
        const bool pressed[4] = {true, false, false, false};
        const bool released[4] = {false, false, true, false};
        const bool* want = c.read == Read::Held ? held : c.read == Read::Pressed ? pressed : released;
        for (int f = 0; f < 4; ++f) EXPECT_EQ(seen[f], want[f]) << "frame " << f;
    }
}

TEST_F(InputMapping, DirectionButtonsAndTheMovementStick) {
    // The button fields hold the buttons' share by itself; moveX and moveY hold buttons and stick
    // together.
    struct Case {
        const char* name;
        std::vector<const char*> buttons;
        float stickX, stickY;
        float buttonX, buttonY;  // moveXButton, moveYButton
        float moveX, moveY;
    };
    // The dead zone is 0.2 of the stick's length, and the rest is stretched to 0..1: 0.6 gives
    // (0.6 - 0.2) / 0.8 = 0.5. The push of 0.15 on both axes has length 0.2121, just outside, and
    // rescales to 0.01517, or 0.01072 on each axis, though either axis alone would count as rest.
    // Buttons are added after that: 1 + 0.5 is clamped to 1, and -1 + 0.5 leaves -0.5.
    const Case cases[] = {
        {"at rest", {}, 0.0f, 0.0f, 0, 0, 0.0f, 0.0f},
        {"stick inside the dead zone", {}, 0.1f, -0.15f, 0, 0, 0.0f, 0.0f},
        {"full push", {}, 1.0f, 0.0f, 0, 0, 1.0f, 0.0f},
        {"0.6 rescales to 0.5", {}, 0.6f, 0.0f, 0, 0, 0.5f, 0.0f},
        {"dead zone is radial", {}, 0.6f, 0.8f, 0, 0, 0.6f, 0.8f},
        {"small diagonal just outside", {}, 0.15f, 0.15f, 0, 0, 0.0107233f, 0.0107233f},
        {"left alone", {"Left"}, 0.0f, 0.0f, -1, 0, -1.0f, 0.0f},
        {"left and right cancel", {"Left", "Right"}, 0.0f, 0.0f, 0, 0, 0.0f, 0.0f},
        {"forward and back cancel", {"Forward", "Back"}, 0.0f, 0.0f, 0, 0, 0.0f, 0.0f},
        {"button plus stick clamps", {"Forward"}, 0.0f, 0.6f, 0, 1, 0.0f, 1.0f},
        {"button against stick", {"Back", "Right"}, 0.0f, 0.6f, 1, -1, 1.0f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputControl* in = Fresh();
        for (const char* b : c.buttons) TouchControls::SetButton(b, true);
        TouchControls::SetAxis("Joystick Move X", c.stickX);
        TouchControls::SetAxis("Joystick Move Y", c.stickY);
        // Buttons and sticks are all set before this one frame, so they are read together.
        Frames(1);
        EXPECT_EQ(in->moveXButton, c.buttonX);
        EXPECT_EQ(in->moveYButton, c.buttonY);
        // Rescaling leaves rounding errors, so these get a tolerance, while the button values are
        // whole numbers and are compared exactly.
        EXPECT_NEAR(in->moveX, c.moveX, 1e-5f);
        EXPECT_NEAR(in->moveY, c.moveY, 1e-5f);
    }
}

TEST_F(InputMapping, LookStickIsCurvedThenDeadZonedAndMouseAdds) {
    struct Case {
        // `look` is the sum of the treated stick and the mouse, and unlike movement it isn't
        // clamped: a mouse of 3 stays 3, and a stick of 1 with a mouse of -2 gives -1.
        float stick, mouse, look;
    };
    // At 60 frames a second the curve is a * |a|; then the same dead zone as movement.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f},
        {-1.0f, 0.0f, -1.0f},
        {0.4f, 0.0f, 0.0f},             // 0.16 after the curve: inside the dead zone
        {0.5f, 0.0f, 0.0625f},          // 0.25 -> (0.25 - 0.2) / 0.8
        {0.0f, 3.0f, 3.0f},             // the mouse is raw and never dead-zoned
        {0.0f, 0.05f, 0.05f},
        {1.0f, -2.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stick " + std::to_string(c.stick) + " mouse " + std::to_string(c.mouse));
        InputControl* in = Fresh();
        TouchControls::SetAxis("Joystick Look X", c.stick);
        TouchControls::SetAxis("Mouse X", c.mouse);
        // The opposite sign on the other axis shows up any mix of the two. The stick's Y is left
        // at rest, so lookY should be the mouse value alone.
        TouchControls::SetAxis("Mouse Y", -c.mouse);
        // The curve depends on the frame time, so the expected values hold for frames of 1/60 s
        // and not for the fixture's usual 0.02.
        Frames(1, 1.0 / 60.0);
        EXPECT_NEAR(in->lookX, c.look, 1e-4f);
        EXPECT_NEAR(in->lookY, -c.mouse, 1e-4f);
    }
    // The dead zone is radial on the look stick too: a diagonal of two small pushes counts.
    InputControl* diag = Fresh();
    TouchControls::SetAxis("Joystick Look X", 0.5f);
    TouchControls::SetAxis("Joystick Look Y", -0.5f);
    Frames(1, 1.0 / 60.0);
    // Each 0.5 curves to 0.25, which makes a length of 0.3536 and rescales to 0.1919, or about
    // 0.1357 on each axis. A dead zone applied to each axis by itself would give 0.0625.
    const float length = std::sqrt(2.0f) * 0.25f, scaled = (length - 0.2f) / 0.8f;
    EXPECT_NEAR(diag->lookX, 0.25f / length * scaled, 1e-4f);
    EXPECT_NEAR(diag->lookY, -0.25f / length * scaled, 1e-4f);
    // At 30 frames a second a held push turns twice as far per frame.
    InputControl* in = Fresh();
    TouchControls::SetAxis("Joystick Look X", 0.6f);
    // 0.6 curves to 0.36, doubles to 0.72 at this frame time and rescales to 0.65. The push is
    // held for a full second, and the value after the last frame is the one checked.
    for (int i = 0; i < 30; ++i) Frames(1, 1.0 / 30.0);
    EXPECT_NEAR(in->lookX, (0.72f - 0.2f) / 0.8f, 1e-3f);
}

TEST_F(InputMapping, TriggerFiresZoomLatchesAndTheHookRunsWhileHeld) {
    InputControl* in = Fresh();
    // 0.05 is too light to fire and 0.2 is enough, so the threshold lies between the two.
    TouchControls::SetAxis("Xbox R Trigger", 0.05f);
    Frames(1);
    EXPECT_FALSE(in->fireHold);
    TouchControls::SetAxis("Xbox R Trigger", 0.2f);
    Frames(1);
    EXPECT_TRUE(in->fireHold);
    EXPECT_FALSE(in->firePress) << "the trigger holds fire but is not the Fire button";
    TouchControls::SetAxis("Xbox R Trigger", 0.0f);
    Frames(1);
    EXPECT_FALSE(in->fireHold);

    int zoomFrames = 0;
    // The list is static and this lambda refers to locals of the test; the fixture's TearDown
    // empties it.
    InputControl::onZoomHeld.push_back([&](InputControl& who) {
        EXPECT_EQ(&who, in);
        ++zoomFrames;
    });
    TouchControls::SetButton("Zoom", true);
    // Three frames down and three up must give a count of 3: the hook follows the button, not
    // zoomHold, which is still true through the last three.
    Frames(3);
    TouchControls::SetButton("Zoom", false);
    Frames(3);
    EXPECT_EQ(zoomFrames, 3);
    EXPECT_TRUE(in->zoomHold) << "zoom stays held until something else clears it";
    in->zoomHold = false;
    // With the button up, one more frame must not latch the zoom again.
    Frames(1);
    EXPECT_FALSE(in->zoomHold);
}

TEST_F(InputMapping, DirectionalPadHoldsAndReportsTheFirstFrameOfEachPush) {
    // One player serves all the steps, because a press depends on where the pad was the frame
    // before. The order of the steps therefore matters.
    InputControl* in = Fresh();
    struct Step {
        float x, y;
        bool leftHold, rightHold, leftPress, rightPress, upHold, downHold, upPress, downPress;
    };
    // The third step swings from right straight to left and up without passing through rest, and
    // both new directions still report a press. The last step pushes right again after a rest,
    // which counts as a new press.
    const Step steps[] = {
        {1, 0, false, true, false, true, false, false, false, false},
        {1, 0, false, true, false, false, false, false, false, false},
        {-1, 1, true, false, true, false, true, false, true, false},
        {-1, 1, true, false, false, false, true, false, false, false},
        {0, -1, false, false, false, false, false, true, false, true},
        {0, 0, false, false, false, false, false, false, false, false},
        {1, 0, false, true, false, true, false, false, false, false},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        TouchControls::SetAxis("Xbox Dpad X", s.x);
        TouchControls::SetAxis("Xbox Dpad Y", s.y);
        // One frame for each step, so a press that lasted longer would show in the repeated steps.
        Frames(1);
        EXPECT_EQ(in->xboxDpadLeftHold, s.leftHold);
        EXPECT_EQ(in->xboxDpadRightHold, s.rightHold);
        EXPECT_EQ(in->xboxDpadLeftPress, s.leftPress);
        EXPECT_EQ(in->xboxDpadRightPress, s.rightPress);
        EXPECT_EQ(in->xboxDpadUpHold, s.upHold);
        EXPECT_EQ(in->xboxDpadDownHold, s.downHold);
        EXPECT_EQ(in->xboxDpadUpPress, s.upPress);
        EXPECT_EQ(in->xboxDpadDownPress, s.downPress);
    }
}

TEST_F(InputMapping, ARestartingOrMissingPlayerOnlyStopsFiring) {
    // Made directly and not through Fresh, because the test also needs the player component to set
    // `restarting`.
    PlayerRig p = MakePlayer();
    Frames(1);
    TouchControls::SetButton("Fire", true);
    TouchControls::SetAxis("Joystick Move X", 1.0f);
    Frames(1);
    // The test has to start out firing and moving; otherwise the checks below would pass on fields
    // that had never been set.
    ASSERT_TRUE(p.input->fireHold);
    ASSERT_EQ(p.input->moveX, 1.0f);
    p.fps->restarting = true;
    // The stick is reversed and Jump goes down while the player restarts. moveX keeping its old 1
    // and jumpHold staying false show that neither was read, while fireHold is cleared although
    // Fire is still down.
    TouchControls::SetAxis("Joystick Move X", -1.0f);
    TouchControls::SetButton("Jump", true);
    Frames(1);
    EXPECT_FALSE(p.input->fireHold);
    EXPECT_EQ(p.input->moveX, 1.0f) << "nothing else is read";
    EXPECT_FALSE(p.input->jumpHold);

    // An InputControl on an object without the kit's player reads nothing either.
    auto* lone = Object("Lone")->AddComponent<InputControl>();
    // Fire, Jump and the stick are all still on here, so fields at rest mean that this object
    // ignored them.
    Frames(2);
    EXPECT_FALSE(lone->fireHold);
    EXPECT_FALSE(lone->jumpHold);
    EXPECT_EQ(lone->moveX, 0.0f);
}

}  // namespace chartest
