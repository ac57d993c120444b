#pragma once
// Reads the named touch controls once per frame and publishes them as plain fields that the
// character kit's player, weapons and camera read. Put it before FPSPlayer on the player
// object so the player moves on this frame's input.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

class FPSPlayer;

class InputControl : public engine::MonoBehaviour {
    LS_OBJECT(InputControl, engine::MonoBehaviour)
public:
    // Direction buttons.
    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0.0f, moveYButton = 0.0f;  // -1, 0 or +1
    // Movement (buttons plus stick, -1..1) and this frame's look deltas.
    float moveX = 0.0f, moveY = 0.0f;
    float lookX = 0.0f, lookY = 0.0f;

    bool fireHold = false, firePress = false;
    bool zoomHold = false, zoomPress = false;  // zoomHold latches: only others clear it
    bool reloadPress = false, fireModePress = false;
    bool jumpHold = false, jumpPress = false;
    bool crouchHold = false, proneHold = false, sprintHold = false;
    bool leanLeftHold = false, leanRightHold = false;
    bool useHold = false, usePress = false, usePressUp = false;
    bool toggleCameraHold = false, toggleCameraDown = false;
    bool grenadeHold = false, meleePress = false, flashlightPress = false;
    bool holsterPress = false, dropPress = false, bulletTimePress = false;
    bool deadzonePress = false, helpPress = false, menuPress = false, pausePress = false;
    bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
    bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false;
    bool selectWeap4Press = false, selectWeap5Press = false, selectWeap6Press = false;
    bool selectWeap7Press = false, selectWeap8Press = false, selectWeap9Press = false;
    bool selectWeap0Press = false;

    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false, xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false, xboxDpadDownPress = false;

    float deadzone = 0.2f;  // radial dead zone of both sticks

    // Run in every frame the zoom control is held. The game clears its aim lock here.
    static inline std::vector<std::function<void(InputControl&)>> onZoomHeld;

    void Start() override;
    void Update() override;

    // The press flag of "Select Weapon n" (n = 0..9); false for other n.
    bool SelectWeaponPress(int n) const;
    // The radial dead zone: nothing inside it, and the rest rescaled so a full push reads 1.
    static engine::Vector2 RadialDeadZone(engine::Vector2 v, float deadzone);

private:
    void ReadDpad();

    engine::Ref<FPSPlayer> player_;
    engine::Vector2 moveStick_, lookStick_;
    // First-frame detection of the directional pad's pushes.
    bool dpadLeftState_ = false, dpadRightState_ = false, dpadUpState_ = false, dpadDownState_ = false;
};
