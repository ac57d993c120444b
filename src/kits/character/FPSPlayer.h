#pragma once
// The character kit's first-person player on a CharacterController: walks, sprints, crouches,
// jumps and leans from the InputControl fields on the same object, and takes damage through
// "ApplyDamage". The camera (CameraControl) follows its eye.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class CharacterController;
}
class InputControl;

class FPSPlayer : public engine::MonoBehaviour {
    LS_OBJECT(FPSPlayer, engine::MonoBehaviour)
public:
    // The player of the running scene (the latest one to wake up).
    static inline engine::Ref<FPSPlayer> instance;

    bool zoomed = false;
    float hitPoints = 100.0f;         // 100 is full health
    float maximumHitPoints = 100.0f;
    bool restarting = false;          // out of play: input is no longer read

    float walkSpeed = 4.0f;           // units per second
    float sprintSpeed = 7.0f;         // forward only
    float crouchSpeed = 2.0f;
    float jumpSpeed = 5.5f;           // upward speed at take-off
    float gravity = 20.0f;            // fall acceleration
    float crouchHeight = 1.2f;        // capsule height while crouched
    float crouchRate = 5.0f;          // capsule height change per second
    float eyeBelowTop = 0.15f;        // the eye under the top of the capsule
    float leanDistance = 0.35f;       // sideways eye offset at full lean
    float leanAngle = 12.0f;          // camera roll at full lean, degrees
    float leanSpeed = 4.0f;           // full leans per second

    // Run after every hit that was applied (not for hits on a player already at 0).
    static inline std::vector<std::function<void(FPSPlayer&)>> onDamaged;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Lowers the hit points (never below 0); a player already below 1 only clamps to 0.
    void ApplyDamage(float damage);
    // Out of play: stops moving and shooting, the view drops to the ground. Once only.
    void Die();

    bool dead() const { return dead_; }
    bool grounded() const { return grounded_; }
    bool crouched() const;
    bool sprinting() const { return sprinting_; }
    // -1 full left .. +1 full right.
    float leanAmount() const { return lean_; }
    engine::Vector3 velocity() const { return velocity_; }
    // Where the camera sits, lean included.
    engine::Vector3 EyePosition() const;

private:
    void UpdateCrouch(bool wantLow, float dt);
    bool RoomToStand() const;

    engine::Ref<engine::CharacterController> controller_;
    engine::Ref<InputControl> input_;
    float standHeight_ = 2.0f;
    float standCenterY_ = 0.0f;
    float verticalSpeed_ = 0.0f;
    float lean_ = 0.0f;
    bool grounded_ = false;
    bool sprinting_ = false;
    bool dead_ = false;
    engine::Vector3 velocity_;
};
