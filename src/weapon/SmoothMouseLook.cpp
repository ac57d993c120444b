/*
 * Turns the view from look input and recoil, or holds it on a target while a lock stands.
 * FixedUpdate casts a ray along the view and sets or clears the static lock flag; Update reads
 * that flag and either aims at the target and returns, or accumulates yaw and pitch and smooths
 * towards them. The lock marker follows through UICheck, which remembers that it has to come down.
 */
#include "weapon/SmoothMouseLook.h"

#include <cmath>
#include <optional>

#include "core/GameManager.h"
#include "engine/input/TouchControls.h"
#include "engine/input/LookSettings.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "kits/character/CameraControl.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/InputControl.h"
#include "sniper/GameController.h"
#include "weapon/SliderZoom.h"

using namespace engine;

LS_REGISTER(SmoothMouseLook)
void SmoothMouseLook::Reflect(TypeBuilder<SmoothMouseLook>& t) {
    t.LS_FIELD(sensitivity)
        .LS_FIELD(sensitivityAmt)
        .LS_FIELD(minimumX)
        .LS_FIELD(maximumX)
        .LS_FIELD(minimumY)
        .LS_FIELD(maximumY)
        .LS_FIELD(smoothSpeed)
        .LS_FIELD(rotationX)
        .LS_FIELD(rotationY)
        .LS_FIELD(recoilX)
        .LS_FIELD(recoilY)
        .LS_FIELD(inputY)
        .LS_FIELD(horizontalDelta)
        .LS_FIELD(playerMovedTime)
        .LS_FIELD(dzAiming)
        .LS_FIELD(invertVerticalLook)
        .LS_FIELD(thirdPerson)
        .LS_FIELD(CamMoveUI)
        .LS_FIELD(targetLockText)
        .LS_FIELD(TargetClip)
        .LS_FIELD(EnemyDownClip)
        .LS_FIELD(DontShootText)
        .LS_FIELD(enemy)
        .LS_FIELD(GC)
        .LS_METHOD(LockReset);
}

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

template <class C>
void Show(const Ref<C>& c, bool on) {
    if (C* p = c.get()) p->gameObject->SetActive(on);
}

// The zoom slider's value, or nothing when there is no zoom slider component or slider.
std::optional<float> ZoomSliderValue() {
    const SliderZoom* zoom = SliderZoom::instance.get();
    if (!zoom || !zoom->sliderbar) return std::nullopt;
    return zoom->sliderbar->value();
}

}  // namespace

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    // 370 becomes 10 and -370 becomes -10 before the clamp, so with limits of -360 and 360 the yaw
    // wraps instead of stopping.
    return Mathf::Clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::Start() {
    GameObject* player = nullptr;
    if (Camera* main = Camera::main())
        if (const CameraControl* control = main->GetComponent<CameraControl>()) player = control->playerObj.get();
    // A rig without the kit's camera controller still has the kit's player.
    if (!player && FPSPlayer::instance) player = FPSPlayer::instance->gameObject;
    if (player) {
        input_ = player->GetComponent<InputControl>();
        fps_ = player->GetComponent<FPSPlayer>();
    }
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetFreezeRotation(true);

    const Transform* parent = transform->parent();
    const Vector3 e = parent ? parent->eulerAngles() : transform->eulerAngles();
    // The base rotation leaves out roll; the accumulated yaw and pitch are applied on top of it.
    originalRotation = Quaternion::Euler(e.x, e.y, 0.0f);
    sensitivityAmt = sensitivity;
}

void SmoothMouseLook::LookAtObject(const GameObject* target) {
    if (target) transform->LookAt(target->transform());
}

void SmoothMouseLook::Update() {
    const GameController* gc = GC.get();
    const bool startLock = gc && gc->lockTarget;
    if (startLock && !startLockDone_) {
        LookAtObject(enemy.get());
        if (SliderZoom* zoom = SliderZoom::instance.get()) {
            if (zoom->sliderbar) zoom->sliderbar->SetValue(10.0f);
            // Marked done only once a SliderZoom exists, so the step repeats until then.
            // Afterwards the slider is no longer forced to 10.
            startLockDone_ = true;
        }
    }

    if (EnemyLocked || startLock) {
        LookAtObject(enemy.get());
        if (GameObject* locked = lockedEnemy.get()) {
            // Aimed at after enemy, so a locked body wins when both are set.
            LookAtObject(locked);
            if (!UICheck) {
                Show(targetLockText, true);
                Show(CamMoveUI, false);
                UICheck = true;
            }
        }
        // Returns even when there is no target left to aim at; the view then stands still until
        // the lock is cleared.
        return;
    }
    if (UICheck) {
        Show(CamMoveUI, true);
        Show(targetLockText, false);
        UICheck = false;
    }

    // A paused game does not turn the view.
    if (!(Time::timeScale > 0.0f) || !(Time::smoothDeltaTime > 0.0f)) return;
    Cursor::lockState = CursorLockMode::Locked;
    Cursor::visible = false;

    const InputControl* in = input_.get();
    const float lookX = in ? in->lookX : 0.0f;
    const float lookY = in ? in->lookY : 0.0f;
    // Scaling by the time scale makes the view turn more slowly in slow motion.
    const Vector2 look = LookSettings::Look({lookX, lookY}, sensitivityAmt * Time::timeScale);
    const float turnX = look.x;
    const float turnY = look.y;
    const float oldYaw = rotationX;
    if (!dzAiming) {
        rotationX += turnX;
        rotationY += invertVerticalLook ? -turnY : turnY;
    }

    // Recoil that would carry the view past its limit is folded in at once.
    if (recoilY > maximumY - turnY) {
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (recoilX > maximumX - turnX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }

    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // The limits shift by the recoil so that the sum stays in range: with recoilY 5 and maximumY
    // 85, rotationY stops at 80.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;

    xQuaternion = Quaternion::AngleAxis(rotationX + recoilX, Vector3::up);
    yQuaternion = Quaternion::AngleAxis(rotationY + recoilY, -Vector3::right);
    // Measured the short way round, so a wrap from 359 to 1 counts as 2 degrees and not as -358.
    horizontalDelta = Mathf::DeltaAngle(oldYaw, rotationX);

    // The angles, inputY and horizontalDelta are already up to date here; only the camera's own
    // rotation is skipped.
    if (thirdPerson) return;
    const Quaternion target = originalRotation * xQuaternion * yQuaternion;
    Quaternion turned = target;
    // At normal speed and 60 frames a second each frame covers smoothSpeed, 0.35, of the remaining
    // turn. Dividing by the time scale cancels the shortened delta, so smoothing keeps its
    // real-time pace in slow motion; the check for a zero scale above must stay ahead of it.
    if (Time::time > playerMovedTime + 0.1f)
        turned = Quaternion::Slerp(transform->rotation(), target,
                                   smoothSpeed * Time::smoothDeltaTime * 60.0f / Time::timeScale);
    // Rebuilt from pitch and yaw alone, which removes roll picked up while blending or from
    // LookAt.
    const Vector3 e = turned.eulerAngles();
    transform->SetRotation(Quaternion::Euler(e.x, e.y, 0.0f));
}

void SmoothMouseLook::FixedUpdate() {
    const int level = GameManager::Instance()->CurrentLevel;
    // On these levels the ray is not cast, so no lock is taken or released here and no hostage
    // warning appears.
    if (level == 4 || level == 5) return;

    RaycastHit hit;
    if (!Physics::Raycast(transform->position(), transform->forward(), hit)) return;
    const FPSPlayer* player = fps_.get();
    if (!player || !player->zoomed || !hit.collider) return;
    GameObject* object = hit.collider->gameObject;

    // A body already locked falls through to the next branch, where zooming out releases it. A
    // slider at 20 takes the lock and anything above 20 lets it go, but only while the ray hits
    // something.
    if (object->CompareTag("Flesh") && !EnemyLocked) {
        const std::optional<float> slider = ZoomSliderValue();
        if (!slider) return;
        if (*slider <= 20.0f) {
            if (TargetClip) TargetClip->Play();
            lockedEnemy = object;
            EnemyLocked = true;
        }
    } else if (EnemyLocked) {
        const std::optional<float> slider = ZoomSliderValue();
        if (!slider) return;
        if (*slider > 20.0f) {
            if (TargetClip) TargetClip->Stop();
            lockedEnemy = object;
            EnemyLocked = false;
        }
    }

    if (object->CompareTag("Hostage")) Show(DontShootText, true);
}

void SmoothMouseLook::LockReset() {
    if (EnemyDownClip) EnemyDownClip->Play();
    StartCoroutine(LockResetSequence());
}

Routine SmoothMouseLook::LockResetSequence() {
    co_await WaitForSeconds{3.0f};
    EnemyLocked = false;
    // Makes the next free Update take the marker down and bring the look control back, even if the
    // flag was not set before.
    UICheck = true;
}
