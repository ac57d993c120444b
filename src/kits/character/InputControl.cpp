/*
 * Samples the named touch controls into plain fields once per frame, for other components to poll.
 * Buttons are copied as held, pressed or released states, while the two sticks pass through a dead
 * zone and are added to the direction buttons or the mouse movement. The directional pad arrives
 * as two axes, so its first-frame presses are worked out here from remembered states. Readers that
 * update before this component see the previous frame's values.
 */
#include "kits/character/InputControl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Register.h"
#include "kits/character/FPSPlayer.h"

using namespace engine;

LS_REGISTER(InputControl)
void InputControl::Reflect(TypeBuilder<InputControl>& t) {
    t.LS_FIELD(deadzone)
        .LS_FIELD(leftHold)
        .LS_FIELD(rightHold)
        .LS_FIELD(forwardHold)
        .LS_FIELD(backHold)
        .LS_FIELD(moveXButton)
        .LS_FIELD(moveYButton)
        .LS_FIELD(moveX)
        .LS_FIELD(moveY)
        .LS_FIELD(lookX)
        .LS_FIELD(lookY)
        .LS_FIELD(fireHold)
        .LS_FIELD(firePress)
        .LS_FIELD(zoomHold)
        .LS_FIELD(zoomPress)
        .LS_FIELD(reloadPress)
        .LS_FIELD(fireModePress)
        .LS_FIELD(jumpHold)
        .LS_FIELD(jumpPress)
        .LS_FIELD(crouchHold)
        .LS_FIELD(proneHold)
        .LS_FIELD(sprintHold)
        .LS_FIELD(leanLeftHold)
        .LS_FIELD(leanRightHold)
        .LS_FIELD(useHold)
        .LS_FIELD(usePress)
        .LS_FIELD(usePressUp)
        .LS_FIELD(toggleCameraHold)
        .LS_FIELD(toggleCameraDown)
        .LS_FIELD(grenadeHold)
        .LS_FIELD(meleePress)
        .LS_FIELD(flashlightPress)
        .LS_FIELD(holsterPress)
        .LS_FIELD(dropPress)
        .LS_FIELD(bulletTimePress)
        .LS_FIELD(deadzonePress)
        .LS_FIELD(helpPress)
        .LS_FIELD(menuPress)
        .LS_FIELD(pausePress)
        .LS_FIELD(selectNextPress)
        .LS_FIELD(selectPrevPress)
        .LS_FIELD(selectGrenPress)
        .LS_FIELD(selectWeap1Press)
        .LS_FIELD(selectWeap2Press)
        .LS_FIELD(selectWeap3Press)
        .LS_FIELD(selectWeap4Press)
        .LS_FIELD(selectWeap5Press)
        .LS_FIELD(selectWeap6Press)
        .LS_FIELD(selectWeap7Press)
        .LS_FIELD(selectWeap8Press)
        .LS_FIELD(selectWeap9Press)
        .LS_FIELD(selectWeap0Press)
        .LS_FIELD(xboxDpadLeftHold)
        .LS_FIELD(xboxDpadRightHold)
        .LS_FIELD(xboxDpadUpHold)
        .LS_FIELD(xboxDpadDownHold)
        .LS_FIELD(xboxDpadLeftPress)
        .LS_FIELD(xboxDpadRightPress)
        .LS_FIELD(xboxDpadUpPress)
        .LS_FIELD(xboxDpadDownPress);
}

namespace {

// -1, 0 or +1 from a pair of opposite buttons; both together cancel.
float ButtonAxis(bool negative, bool positive) {
    // Opposite buttons held together match neither test and fall through to 0.
    if (positive && !negative) return 1.0f;
    if (negative && !positive) return -1.0f;
    return 0.0f;
}

// One axis of the directional pad: a push holds its side and reports the first frame.
void DpadAxis(float value, bool& negHold, bool& posHold, bool& negPress, bool& posPress, bool& negState,
              bool& posState) {
    // The press flag is set only when the state was still clear in the last frame: readings of 0,
    // 1, 1 give presses of false, true, false. Clearing the other side here means a direct flip
    // from one side to the other reports a new press at once.
    if (value > 0.0f) {
        posPress = !posState;
        posState = true;
        posHold = true;
        negHold = false;
        negState = false;
        negPress = false;
    } else if (value < 0.0f) {
        negPress = !negState;
        negState = true;
        negHold = true;
        posHold = false;
        posState = false;
        posPress = false;
    } else {
        // Back at rest, the remembered states are cleared too, which lets the next push count as a
        // first frame again.
        negHold = posHold = negPress = posPress = negState = posState = false;
    }
}

}  // namespace

// Works on the length of the push, so its direction is kept. With a dead zone of 0.2, a push of
// (0.6, 0) has (0.6 - 0.2) / 0.8 = 0.5 left and becomes (0.5, 0). Input longer than 1 comes out
// longer than 1 as well, so callers that need a limit have to clamp.
Vector2 InputControl::RadialDeadZone(Vector2 v, float deadzone) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The second test matters for a dead zone of 0, where a stick at rest would otherwise divide
    // by its zero length.
    if (length < deadzone || length <= 0.0f) return {0.0f, 0.0f};
    // A dead zone of 1 or more leaves no range to rescale and gives 0 instead of dividing by zero
    // or a negative number.
    const float scale = deadzone < 1.0f ? (length - deadzone) / (1.0f - deadzone) / length : 0.0f;
    return {v.x * scale, v.y * scale};
}

// The player is looked for on this same object; if there is none, Update reads no controls.
void InputControl::Start() { player_ = GetComponent<FPSPlayer>(); }

bool InputControl::SelectWeaponPress(int n) const {
    // PlayerWeapons uses n directly as an index into its weapon order, so 0 means the first entry
    // there, not a tenth one.
    switch (n) {
        case 0: return selectWeap0Press;
        case 1: return selectWeap1Press;
        case 2: return selectWeap2Press;
        case 3: return selectWeap3Press;
        case 4: return selectWeap4Press;
        case 5: return selectWeap5Press;
        case 6: return selectWeap6Press;
        case 7: return selectWeap7Press;
        case 8: return selectWeap8Press;
        case 9: return selectWeap9Press;
        default: return false;
    }
}

void InputControl::ReadDpad() {
    // The negative side goes first in each pair of arguments: left before right here, down before
    // up below. Swapping a pair would mirror that axis.
    DpadAxis(TouchControls::GetAxis("Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress,
             xboxDpadRightPress, dpadLeftState_, dpadRightState_);
    DpadAxis(TouchControls::GetAxis("Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress,
             xboxDpadUpPress, dpadDownState_, dpadUpState_);
}

void InputControl::Update() {
    using TC = TouchControls;
    // A player that is gone or restarting stops shooting and reads nothing more.
    const FPSPlayer* player = player_.get();
    // Only fireHold is cleared. The other fields keep the values of the last frame that was read,
    // so readers have to check the player's state themselves, as FPSPlayer::Update does.
    if (!player || player->restarting) {
        fireHold = false;
        return;
    }

    leftHold = TC::GetButton("Left");
    rightHold = TC::GetButton("Right");
    forwardHold = TC::GetButton("Forward");
    backHold = TC::GetButton("Back");
    moveXButton = ButtonAxis(leftHold, rightHold);
    moveYButton = ButtonAxis(backHold, forwardHold);

    moveStick_ = RadialDeadZone({TC::GetAxis("Joystick Move X"), TC::GetAxis("Joystick Move Y")}, deadzone);

    // The look stick is curved (small pushes turn slowly) and scaled to the frame time, so a
    // held push turns at the same rate whatever the frame rate.
    const float frame = Time::smoothDeltaTime * 60.0f;
    // The two constants cancel out, leaving a * |a|, which squares the push but keeps its sign. At
    // 60 frames per second, where frame is 1, a half push of 0.5 gives 0.25 and -0.5 gives -0.25.
    auto curve = [frame](float a) { return a * 0.125f * (std::fabs(a) * 8.0f) * frame; };
    lookStick_ = RadialDeadZone({curve(TC::GetAxis("Joystick Look X")), curve(TC::GetAxis("Joystick Look Y"))},
                                deadzone);

    // Button and stick pushed the same way can add up to 2, hence the clamp. It works per axis, so
    // a diagonal can still be (1, 1); FPSPlayer::Update shortens that.
    moveX = Mathf::Clamp(moveXButton + moveStick_.x, -1.0f, 1.0f);
    moveY = Mathf::Clamp(moveYButton + moveStick_.y, -1.0f, 1.0f);
    // Not clamped, because these are amounts of turning for this frame and not positions of a
    // stick.
    lookX = TC::GetAxisRaw("Mouse X") + lookStick_.x;
    lookY = TC::GetAxisRaw("Mouse Y") + lookStick_.y;

    // The trigger is an axis, so it counts as held once it passes 0.1.
    fireHold = TC::GetAxisRaw("Xbox R Trigger") > 0.1f || TC::GetButton("Fire");
    firePress = TC::GetButtonDown("Fire");

    if (TC::GetButton("Zoom")) {
        // Set before the hooks run, so a hook that clears it has the last word for this frame.
        // Releasing the button does not reset it.
        zoomHold = true;
        for (auto hooks = onZoomHeld; auto& hook : hooks) hook(*this);
    }
    zoomPress = TC::GetButtonDown("Zoom");

    ReadDpad();

    // The press fields from here on are overwritten by each full read, so a press lasts one frame
    // and is lost to a reader that skips that frame.
    reloadPress = TC::GetButtonDown("Reload");
    fireModePress = TC::GetButtonDown("Fire Mode");
    jumpHold = TC::GetButton("Jump");
    jumpPress = TC::GetButtonDown("Jump");
    crouchHold = TC::GetButton("Crouch");
    proneHold = TC::GetButton("Prone");
    sprintHold = TC::GetButton("Sprint");
    leanLeftHold = TC::GetButton("Lean Left");
    leanRightHold = TC::GetButton("Lean Right");
    useHold = TC::GetButton("Use");
    usePress = TC::GetButtonDown("Use");
    usePressUp = TC::GetButtonUp("Use");
    toggleCameraHold = TC::GetButton("Toggle Camera");
    toggleCameraDown = TC::GetButtonDown("Toggle Camera");
    grenadeHold = TC::GetButton("Throw Grenade");
    meleePress = TC::GetButtonDown("Melee Attack");
    flashlightPress = TC::GetButtonDown("Toggle Flashlight");
    holsterPress = TC::GetButtonDown("Holster Weapon");
    dropPress = TC::GetButtonDown("Drop Weapon");
    bulletTimePress = TC::GetButtonDown("Bullet Time");
    deadzonePress = TC::GetButtonDown("Toggle Deadzone Aiming");
    helpPress = TC::GetButtonDown("Help");
    menuPress = TC::GetButtonDown("Main Menu");
    pausePress = TC::GetButtonDown("Pause");
    selectNextPress = TC::GetButtonDown("Select Next Weapon");
    selectPrevPress = TC::GetButtonDown("Select Previous Weapon");
    selectGrenPress = TC::GetButtonDown("Select Next Grenade");
    selectWeap1Press = TC::GetButtonDown("Select Weapon 1");
    selectWeap2Press = TC::GetButtonDown("Select Weapon 2");
    selectWeap3Press = TC::GetButtonDown("Select Weapon 3");
    selectWeap4Press = TC::GetButtonDown("Select Weapon 4");
    selectWeap5Press = TC::GetButtonDown("Select Weapon 5");
    selectWeap6Press = TC::GetButtonDown("Select Weapon 6");
    selectWeap7Press = TC::GetButtonDown("Select Weapon 7");
    selectWeap8Press = TC::GetButtonDown("Select Weapon 8");
    selectWeap9Press = TC::GetButtonDown("Select Weapon 9");
    selectWeap0Press = TC::GetButtonDown("Select Weapon 0");
}
