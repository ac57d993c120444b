/*
 * Drives a first-person body and camera from the touch controls. Update adds the look input to the
 * body's yaw and to `pitch_`, then builds the camera's local rotation from that pitch plus kick,
 * sway and offset. FixedUpdate walks the body and publishes its motion and the turn since the step
 * before. The pitch is kept in `pitch_` and not read back from the camera each frame, so the kick,
 * sway and offset never leak into the look.
 */
#include "kits/rifle/FPSController.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/driver/Actions.h"
#include "engine/input/LookSettings.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;

LS_REGISTER(FPSController)
void FPSController::Reflect(TypeBuilder<FPSController>& t) {
    t.LS_FIELD(FPSCamera)
        .LS_FIELD(sensitivity)
        .LS_FIELD(sensitivityXMult)
        .LS_FIELD(sensitivityYMult)
        .LS_FIELD(minimumY)
        .LS_FIELD(maximumY)
        .LS_FIELD(Noise)
        .LS_FIELD(noiseAmount)
        .LS_FIELD(noiseSpeed)
        .LS_FIELD(stunY)
        .LS_FIELD(stunRecovery)
        .LS_FIELD(localCameraRotationOffset)
        .LS_FIELD(offsetRecovery)
        .LS_FIELD(gunRoot)
        .LS_FIELD(speed)
        .LS_FIELD(acceleration)
        .LS_FIELD(gravity)
        .LS_FIELD(maxFallSpeed)
        .LS_FIELD(velocity)
        .LS_FIELD(rotationDif)
        .LS_FIELD(direction)
        .LS_METHOD(HideGun);
}

namespace {

// A gradient in -1..1 for lattice point i (integer hash, wraps on purpose).
float Gradient(int64_t i, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(i) * 374761393u + seed * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits run from 0 to 65535, and 65535 / 32767.5 - 1 gives exactly 1.
    return float(h & 0xffffu) / 32767.5f - 1.0f;
}

// One-dimensional gradient noise: smooth, wanders without repeating, stays within -1..1.
float SmoothNoise(float x, uint32_t seed) {
    const float cell = std::floor(x);
    const float f = x - cell;
    const int64_t i = static_cast<int64_t>(cell);
    // Each ramp is 0 at its own lattice point, so the noise passes through 0 at every whole x.
    const float a = Gradient(i, seed) * f;
    const float b = Gradient(i + 1, seed) * (f - 1.0f);
    const float u = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // The blend alone peaks at 0.5, hence the doubling: with gradients 1 and -1 and f = 0.5, a and
    // b are both 0.5 and the result is 1.
    return (a + (b - a) * u) * 2.0f;
}

float Held(std::string_view button) { return TouchControls::GetButton(button) ? 1.0f : 0.0f; }

// Stick look is a rate: small pushes aim finely, a full push turns fast.
float StickLook(float a) { return a * std::fabs(a) * 60.0f * Time::deltaTime; }

}  // namespace

float FPSController::yaw() const { return transform->eulerAngles().y; }

void FPSController::Start() {
    controller_ = GetComponent<CharacterController>();
    if (!FPSCamera) {
        if (Camera* cam = GetComponentInChildren<Camera>(true)) FPSCamera = cam->transform;
    }
    // Takes over the tilt the camera was placed with. Euler x is positive downwards and may come
    // as 0..360, so 350 becomes -10 and then a pitch of 10 degrees up.
    if (FPSCamera) pitch_ = Mathf::Clamp(-Mathf::DeltaAngle(0.0f, FPSCamera->localEulerAngles().x), minimumY, maximumY);
    // Without these two the first physics step would report the whole starting angle as a turn.
    lastYaw_ = yaw();
    lastPitch_ = pitch_;

    aimed_ = this;
    // The handler captures nothing and looks up `aimed_` on each call, so it follows whichever
    // controller started last.
    driver::SetAimHandler([](GameObject* target) -> std::string {
        FPSController* self = aimed_.get();
        if (!self) return "no view to turn: the rifle player is gone";
        if (!self->LookAt(target->transform()->position()))
            return target->path() + " cannot be looked at from the rifle player's camera";
        return {};
    });
}

void FPSController::OnDestroy() {
    // An older controller that goes away after a newer one has started must not take down the
    // newer one's handler.
    if (aimed_.get() != this) return;
    aimed_ = {};
    driver::SetAimHandler({});
}

bool FPSController::LookAt(Vector3 point) {
    if (!FPSCamera) return false;
    const Vector3 to = point - FPSCamera->position();
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    if (flat < 1e-5f && std::fabs(to.y) < 1e-5f) return false;
    // Straight above or below there is no heading to compute, so the body keeps its yaw and only
    // the pitch changes.
    if (flat >= 1e-5f) transform->SetRotation(Quaternion::Euler(0.0f, std::atan2(to.x, to.z) * Mathf::Rad2Deg, 0.0f));
    // A point 3 units away and 3 units up gives 45 degrees.
    pitch_ = Mathf::Clamp(std::atan2(to.y, flat) * Mathf::Rad2Deg, minimumY, maximumY);
    TurnCamera();
    return true;
}

void FPSController::Update() {
    // The raw mouse deltas are not scaled by frame time, so without this check they would still
    // turn the view during a pause.
    if (Time::timeScale > 0.0f) Look();
    PoseCamera();
}

void FPSController::Look() {
    const float x = TouchControls::GetAxisRaw("Mouse X") + StickLook(TouchControls::GetAxis("Joystick Look X"));
    const float y = TouchControls::GetAxisRaw("Mouse Y") + StickLook(TouchControls::GetAxis("Joystick Look Y"));
    const Vector2 degrees = LookSettings::Look({x, y}, sensitivity);
    const float turn = degrees.x * sensitivityXMult;
    // Multiplied from the left, the turn is about the world's up axis, not the body's own.
    if (turn != 0.0f) transform->SetRotation(Quaternion::AngleAxis(turn, Vector3::up) * transform->rotation());
    pitch_ = Mathf::Clamp(pitch_ + degrees.y * sensitivityYMult, minimumY, maximumY);
}

void FPSController::PoseCamera() {
    const float dt = Time::deltaTime;
    // At 4 per second a full fade takes a quarter of a second.
    noiseWeight_ = Mathf::MoveTowards(noiseWeight_, Noise ? 1.0f : 0.0f, dt * 4.0f);
    if (noiseWeight_ > 0.0f) {
        const float t = Time::time * noiseSpeed;
        // Different seeds and a shifted time keep the two axes from swaying in step.
        sway_ = Vector2{SmoothNoise(t, 1u), SmoothNoise(t + 17.31f, 2u)} * (noiseAmount * noiseWeight_);
    } else {
        sway_ = Vector2::zero;
    }
    TurnCamera();
    // The kick and the offset are shown at full strength first, then ease back.
    stunY -= stunY * Mathf::Clamp01(stunRecovery * dt);
    // Taking off a share only approaches 0 (at 6 per second and a 0.02 s frame, 3 degrees become
    // 2.64), so a tiny rest is cut to 0. The clamp on the share keeps a long frame from swinging
    // the kick past 0.
    if (std::fabs(stunY) < 1e-4f) stunY = 0.0f;
    localCameraRotationOffset = localCameraRotationOffset * (1.0f - Mathf::Clamp01(offsetRecovery * dt));
    if (localCameraRotationOffset.sqrMagnitude() < 1e-8f) localCameraRotationOffset = Vector3::zero;
}

void FPSController::TurnCamera() {
    if (!FPSCamera) return;
    // Pitch, kick and sway count up as positive while Euler x counts down as positive, hence the
    // minus.
    const Quaternion look = Quaternion::Euler(-(pitch_ + stunY + sway_.y), sway_.x, 0.0f);
    FPSCamera->SetLocalRotation(look * Quaternion::Euler(localCameraRotationOffset));
}

Vector3 FPSController::MoveInput() const {
    const float x = Mathf::Clamp(TouchControls::GetAxis("Joystick Move X") + Held("Right") - Held("Left"), -1.0f, 1.0f);
    const float z = Mathf::Clamp(TouchControls::GetAxis("Joystick Move Y") + Held("Forward") - Held("Back"), -1.0f, 1.0f);
    // Two full axes would have length 1.41 and make diagonal walking faster; a half push keeps its
    // length.
    return Vector3::ClampMagnitude({x, 0.0f, z}, 1.0f);
}

void FPSController::FixedUpdate() {
    const float dt = Time::fixedDeltaTime;
    direction = MoveInput();
    if (CharacterController* cc = controller_.get()) {
        const Vector3 target = transform->TransformDirection(direction) * speed;
        // Limits the change per step: at 20 units per second squared and a 0.02 s step, 0.4 units
        // per second.
        walk_ = Vector3::MoveTowards(walk_, target, acceleration * dt);
        verticalSpeed_ = Mathf::Max(verticalSpeed_ - gravity * dt, -maxFallSpeed);
        // The move comes before the ground check below, which needs the contact of this step.
        cc->Move((walk_ + Vector3::up * verticalSpeed_) * dt);
        // On the ground the fall starts over, keeping only a small pull to follow slopes down.
        if (cc->isGrounded() && verticalSpeed_ < 0.0f) verticalSpeed_ = -gravity * dt;
        velocity = cc->velocity();
    } else {
        velocity = Vector3::zero;
    }
    const float nowYaw = yaw();
    // DeltaAngle takes the short way round: from 350 to 10 degrees is +20, not -340.
    rotationDif = {-(pitch_ - lastPitch_), Mathf::DeltaAngle(lastYaw_, nowYaw), 0.0f};
    lastYaw_ = nowYaw;
    lastPitch_ = pitch_;
}

// True shows the rifle and false hides it. Only the renderers are switched, so the objects under
// the root stay active.
void FPSController::HideGun(bool visible) {
    GameObject* root = gunRoot.get();
    if (!root) return;
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) r->SetEnabled(visible);
}
