/*
 * Keeps a yaw and a pitch in degrees and turns them into the camera's rotation, the heading of the
 * player's body and a camera position at the player's eye. LateUpdate takes the angles from look
 * input or from the transform's own rotation, LookAt takes them from a point in the world, and
 * both finish in Pose, which does the writing to the transforms. The file-wide aimed_ ties the
 * driver's aim handler to the view that registered last, so Start and OnDestroy have to stay a
 * matching pair.
 */
#include "kits/character/CameraControl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/driver/Actions.h"
#include "engine/input/LookSettings.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/InputControl.h"

using namespace engine;

namespace {
Ref<CameraControl> aimed_;  // the view the driver's `aim` turns
}  // namespace

LS_REGISTER(CameraControl)
void CameraControl::Reflect(TypeBuilder<CameraControl>& t) {
    t.LS_FIELD(playerObj)
        .LS_FIELD(lookFromInput)
        .LS_FIELD(sensitivity)
        .LS_FIELD(zoomSensitivity)
        .LS_FIELD(minimumPitch)
        .LS_FIELD(maximumPitch)
        .LS_FIELD(zoomFieldOfView)
        .LS_FIELD(yaw)
        .LS_FIELD(pitch);
}

void CameraControl::Start() {
    if (!playerObj && FPSPlayer::instance) playerObj = FPSPlayer::instance->gameObject;
    // Begins at the body's present heading; without this the first Pose would snap the body round
    // to the stored yaw.
    if (playerObj) yaw = playerObj->transform()->eulerAngles().y;
    if (!lookFromInput) return;
    aimed_ = this;
    driver::SetAimHandler([](GameObject* target) -> std::string {
        CameraControl* self = aimed_.get();
        if (!self) return "no view to turn: the commando's camera is gone";
        if (!self->LookAt(target->transform()->position()))
            return target->path() + " cannot be looked at from the commando's camera";
        return {};
    });
}

void CameraControl::OnDestroy() {
    // If another camera has taken the handler over since, its registration must outlive this one.
    if (aimed_.get() != this) return;
    aimed_ = {};
    driver::SetAimHandler({});
}

bool CameraControl::LookAt(Vector3 point) {
    const Vector3 to = point - transform->position();
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    if (flat < 1e-5f && std::fabs(to.y) < 1e-5f) return false;
    // A point straight above or below has no heading, so yaw stays. An offset of (1, 0, 1) gives
    // 45 degrees; (-1, 0, 0) gives -90, which wraps to 270.
    if (flat >= 1e-5f) yaw = Mathf::Repeat(std::atan2(to.x, to.z) * Mathf::Rad2Deg, 360.0f);
    pitch = Mathf::Clamp(std::atan2(to.y, flat) * Mathf::Rad2Deg, minimumPitch, maximumPitch);
    Pose();
    return true;
}

void CameraControl::LateUpdate() {
    GameObject* player = playerObj.get();
    if (!player) return;
    const FPSPlayer* fps = player->GetComponent<FPSPlayer>();
    const InputControl* in = player->GetComponent<InputControl>();
    const bool zoomed = fps && fps->zoomed;
    const bool alive = fps && !fps->dead() && !fps->restarting;

    if (lookFromInput) {
        // A paused game does not turn the view.
        if (in && alive && Time::timeScale > 0.0f) {
            const Vector2 turn = LookSettings::Look({in->lookX, in->lookY}, sensitivity, zoomed ? ZoomLook() : 1.0f);
            yaw = Mathf::Repeat(yaw + turn.x, 360.0f);
            pitch = Mathf::Clamp(pitch + turn.y, minimumPitch, maximumPitch);
        }
    } else {
        // Read before Pose turns the body, so the body follows the heading another component gave
        // the camera.
        yaw = transform->eulerAngles().y;
    }

    Pose();
}

// The scope's one level, seen at the zoomed view's field of view; without one known the kit's
// own zoom sensitivity.
float CameraControl::ZoomLook() const {
    if (zoomFieldOfView <= 0.0f) return zoomSensitivity * LookSettings::ZoomScale(1, 0.0f, 0.0f);
    return LookSettings::ZoomScale(1, zoomFieldOfView, normalFieldOfView_);
}

void CameraControl::Pose() {
    GameObject* player = playerObj.get();
    if (!player) return;
    const FPSPlayer* fps = player->GetComponent<FPSPlayer>();
    const bool zoomed = fps && fps->zoomed;
    // Turning the body first: the camera may be one of its children.
    const Quaternion look = lookFromInput ? Quaternion::Euler(-pitch, yaw, 0.0f) : transform->rotation();
    // The look rotation was taken in world space beforehand, so the turn a child camera picks up
    // here is overwritten below.
    player->transform()->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    // The lean rolls the view only when the view is ours; otherwise it is put back as it was.
    const float roll = fps && lookFromInput ? -fps->leanAmount() * fps->leanAngle : 0.0f;
    transform->SetRotation(look * Quaternion::Euler(0.0f, 0.0f, roll));
    transform->SetPosition(fps ? fps->EyePosition() : player->transform()->position());

    // LateUpdate calls ZoomLook before Pose, so the zoom scale works with the value stored by the
    // previous Pose.
    normalFieldOfView_ = LookSettings::fieldOfView;
    if (Camera* cam = GetComponent<Camera>(); cam && zoomFieldOfView > 0.0f)
        cam->fieldOfView = zoomed ? zoomFieldOfView : normalFieldOfView_;
}
