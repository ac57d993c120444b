/*
 * Moves a capsule controller from the input fields once per frame and keeps the state that comes
 * out of it: crouch height, sprint, lean, vertical speed and ground contact. Update settles the
 * capsule's height first, because crouching decides speed, sprint and jump, then makes a single
 * Move whose flags give the ground state for the next frame. Damage reaches this through dead_ and
 * restarting, which cut off the input while gravity keeps working.
 */
#include "kits/character/FPSPlayer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "kits/character/InputControl.h"

using namespace engine;

LS_REGISTER(FPSPlayer)
void FPSPlayer::Reflect(TypeBuilder<FPSPlayer>& t) {
    t.LS_FIELD(zoomed)
        .LS_FIELD(hitPoints)
        .LS_FIELD(maximumHitPoints)
        .LS_FIELD(restarting)
        .LS_FIELD(walkSpeed)
        .LS_FIELD(sprintSpeed)
        .LS_FIELD(crouchSpeed)
        .LS_FIELD(jumpSpeed)
        .LS_FIELD(gravity)
        .LS_FIELD(crouchHeight)
        .LS_FIELD(crouchRate)
        .LS_FIELD(eyeBelowTop)
        .LS_FIELD(leanDistance)
        .LS_FIELD(leanAngle)
        .LS_FIELD(leanSpeed)
        .LS_METHOD(ApplyDamage)
        .LS_METHOD(Die);
}

namespace {
// A small downward push while on the ground keeps the controller in contact down slopes.
constexpr float kGroundStick = 2.0f;
}

void FPSPlayer::Awake() { instance = this; }

void FPSPlayer::OnDestroy() {
    // A player that woke later may already have replaced this one and must stay registered.
    if (instance.get() == this) instance.reset();
}

void FPSPlayer::Start() {
    controller_ = GetComponent<CharacterController>();
    input_ = GetComponent<InputControl>();
    if (!controller_) Log::Error("FPSPlayer on '" + name() + "' needs a CharacterController; it will not move");
    else {
        // Taken as the standing shape that all crouching is measured from, so the capsule has to
        // be at full height when Start runs.
        standHeight_ = controller_->height;
        standCenterY_ = controller_->center.y;
    }
}

bool FPSPlayer::crouched() const {
    const CharacterController* cc = controller_.get();
    // Judged by the capsule, not the button: while rising, the player counts as crouched until
    // within 0.01 of full height.
    return cc && cc->height < standHeight_ - 0.01f;
}

// Measured from the capsule's current top, so the eye sinks with a crouch. Height 2 centred on the
// origin, at scale 1, puts it 0.85 above the origin; once dead it is 0.3 above the feet, at -0.7.
Vector3 FPSPlayer::EyePosition() const {
    const Vector3 position = transform->position();
    const CharacterController* cc = controller_.get();
    if (!cc) return position;
    const float scale = transform->lossyScale().y;
    const float feet = (cc->center.y - cc->height * 0.5f) * scale;
    if (dead_) return position + Vector3::up * (feet + 0.3f);
    const float top = (cc->center.y + cc->height * 0.5f) * scale;
    return position + Vector3::up * (top - eyeBelowTop) + transform->right() * (lean_ * leanDistance);
}

// Needs a controller; Update has checked for one before this is reached.
bool FPSPlayer::RoomToStand() const {
    const CharacterController* cc = controller_.get();
    const float scale = transform->lossyScale().y;
    const Vector3 top = transform->position() + Vector3::up * ((cc->center.y + cc->height * 0.5f) * scale - 0.05f);
    // The ray starts 0.05 inside the top, so the same 0.05 is added to end at standing height.
    const float rise = (standHeight_ - cc->height) * scale + 0.05f;
    for (const RaycastHit& h :
         Physics::RaycastAll(top, Vector3::up, rise, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
        if (!h.collider->transform->IsChildOf(transform)) return false;
    return true;
}

void FPSPlayer::UpdateCrouch(bool wantLow, float dt) {
    CharacterController* cc = controller_.get();
    const float low = Mathf::Min(crouchHeight, standHeight_);
    // Letting go under a low ceiling keeps the low target until there is room. The ray is cast
    // only for a crouched player who wants to rise.
    const float target = (wantLow || (crouched() && !RoomToStand())) ? low : standHeight_;
    if (cc->height == target) return;
    // The centre drops by half the lost height: from 2 to 1.2 it moves down 0.4, and the bottom
    // stays 1 below the standing centre.
    cc->height = Mathf::MoveTowards(cc->height, target, crouchRate * dt);
    // Keep the feet where they are: the capsule shrinks from the top.
    cc->center.y = standCenterY_ - (standHeight_ - cc->height) * 0.5f;
    cc->ShapeChanged();
}

void FPSPlayer::Update() {
    CharacterController* cc = controller_.get();
    const float dt = Time::deltaTime;
    // A frame without time would also divide by zero in the velocity below.
    if (!cc || dt <= 0.0f) return;
    const InputControl* in = input_.get();
    const bool playing = in && !dead_ && !restarting;

    float moveX = playing ? in->moveX : 0.0f;
    float moveY = playing ? in->moveY : 0.0f;
    const float length = std::sqrt(moveX * moveX + moveY * moveY);
    // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71). Shorter pushes stay as
    // they are and walk slower.
    if (length > 1.0f) {
        moveX /= length;
        moveY /= length;
    }

    UpdateCrouch(playing && in->crouchHold, dt);
    const bool low = crouched();
    sprinting_ = playing && in->sprintHold && moveY > 0.0f && !low;
    const float speed = low ? crouchSpeed : (sprinting_ ? sprintSpeed : walkSpeed);

    const float leanTarget = playing ? (in->leanRightHold ? 1.0f : 0.0f) - (in->leanLeftHold ? 1.0f : 0.0f) : 0.0f;
    lean_ = Mathf::MoveTowards(lean_, sprinting_ ? 0.0f : leanTarget, leanSpeed * dt);

    Vector3 forward = transform->forward();
    forward.y = 0.0f;
    forward = forward.normalized();
    const Vector3 right = Vector3::Cross(Vector3::up, forward);
    const Vector3 horizontal = (right * moveX + forward * moveY) * speed;

    // grounded_ comes from the last Move. Resetting the speed here keeps a fall from building up
    // while standing.
    if (grounded_) {
        verticalSpeed_ = -kGroundStick;
        if (playing && in->jumpPress && !low) verticalSpeed_ = jumpSpeed;
    } else {
        verticalSpeed_ -= gravity * dt;
    }
    const Vector3 before = transform->position();
    const int flags = cc->Move((horizontal + Vector3::up * verticalSpeed_) * dt);
    grounded_ = (flags & CollisionFlags::Below) != 0;
    // Without this the player would hang at the ceiling until gravity had used up the jump speed.
    if ((flags & CollisionFlags::Above) && verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
    // Taken from the distance really covered, so a blocked player reads as slow.
    velocity_ = (transform->position() - before) / dt;
}

void FPSPlayer::ApplyDamage(float damage) {
    if (hitPoints < 1.0f) {
        hitPoints = 0.0f;
        return;
    }
    if (dead_) return;
    hitPoints = Mathf::Max(hitPoints - damage, 0.0f);
    // Runs before Die, so on the fatal hit a hook finds 0 hit points but dead() not yet set by
    // this call.
    for (auto hooks = onDamaged; auto& hook : hooks) hook(*this);
    if (hitPoints <= 0.0f) Die();
}

void FPSPlayer::Die() {
    if (dead_) return;
    dead_ = true;
    restarting = true;
    lean_ = 0.0f;
    velocity_ = Vector3::zero;
}
