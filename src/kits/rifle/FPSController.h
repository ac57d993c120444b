#pragma once
// The rifle kit's first-person player: a CharacterController body that turns left and right,
// a camera below it that turns up and down, and the rifle model under that camera.
//
// Look, every frame: "Mouse X"/"Mouse Y" (raw, per-frame deltas) plus the look stick
// ("Joystick Look X/Y", eased: value x |value| x 60 x frame time), times `sensitivity`, the
// player's look settings (LookSettings) and the per-axis multipliers the rifle writes
// (`sensitivityXMult`, `sensitivityYMult`). Yaw turns
// the body, pitch (up positive) turns the camera and is held between `minimumY` and
// `maximumY`. On top of the look the camera carries:
//   - `stunY`: a recoil kick upwards, in degrees, that decays back to 0 (`stunRecovery`);
//   - scope sway while `Noise` is on: slow smooth noise of up to `noiseAmount` degrees;
//   - `localCameraRotationOffset`: an extra turn (Euler degrees) that eases back to zero.
// Nothing turns while the game is paused (time scale 0).
//
// The controller that started last also answers the driver's `aim`: LookAt turns the body and
// the look (not the kick, sway or offset) so the camera faces the target.
//
// Motor, every physics step: walking from "Joystick Move X/Y" plus the "Left"/"Right"/
// "Forward"/"Back" buttons at up to `speed`, with gravity. It publishes `velocity` (what the
// body really moved), `direction` (the local walking direction, length up to 1) and
// `rotationDif` (the look's turn since the previous step, as Euler deltas: x pitch with down
// positive, y yaw to the right positive).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"

class FPSController : public engine::MonoBehaviour {
    LS_OBJECT(FPSController, engine::MonoBehaviour)
public:
    // --- look ---
    engine::Ref<engine::Transform> FPSCamera;  // turns with the pitch; the first camera below if unset
    float sensitivity = 2.0f;                  // degrees per unit of look input
    float sensitivityXMult = 1.0f;
    float sensitivityYMult = 1.0f;
    float minimumY = -80.0f;                   // pitch limits, degrees, up positive
    float maximumY = 80.0f;
    bool Noise = false;
    float noiseAmount = 0.25f;                 // sway amplitude, degrees
    float noiseSpeed = 0.3f;                   // how fast the sway wanders
    float stunY = 0.0f;                        // pending upward kick, degrees
    float stunRecovery = 6.0f;                 // share of the kick taken back per second
    engine::Vector3 localCameraRotationOffset;
    float offsetRecovery = 4.0f;               // share of the offset taken back per second
    engine::Ref<engine::GameObject> gunRoot;   // the rifle model HideGun shows and hides

    // --- motor ---
    float speed = 3.0f;          // walking speed, units per second
    float acceleration = 20.0f;  // units per second per second
    float gravity = 20.0f;
    float maxFallSpeed = 50.0f;
    engine::Vector3 velocity;
    engine::Vector3 rotationDif;
    engine::Vector3 direction;

    // Shows or hides every renderer under `gunRoot`.
    void HideGun(bool visible);
    // Turns the view onto a world point: the body's yaw and the look's pitch (held in its
    // limits). False when there is no camera to turn or the point is where the camera is.
    bool LookAt(engine::Vector3 point);

    // Look angles in degrees: yaw of the body, pitch of the look (up positive, without kick,
    // sway or offset).
    float yaw() const;
    float pitch() const { return pitch_; }
    // Extra camera turn this frame from the sway (x yaw, y pitch), degrees.
    engine::Vector2 sway() const { return sway_; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Look();
    void PoseCamera();
    void TurnCamera();  // the camera's turn from the look, kick, sway and offset as they are
    engine::Vector3 MoveInput() const;

    engine::Ref<engine::CharacterController> controller_;
    float pitch_ = 0.0f;
    float lastYaw_ = 0.0f;
    float lastPitch_ = 0.0f;
    engine::Vector3 walk_;        // horizontal velocity the motor aims at
    float verticalSpeed_ = 0.0f;
    float noiseWeight_ = 0.0f;    // sway fades in and out rather than jumping
    engine::Vector2 sway_;

    static inline engine::Ref<FPSController> aimed_;  // the one the driver's `aim` turns
};
