#include "kits/bulletcam/AS_ActionCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(AS_ActionCamera)
void AS_ActionCamera::Reflect(TypeBuilder<AS_ActionCamera>& t) {
    t.LS_FIELD(Offset)
        .LS_FIELD(FollowDamping)
        .LS_FIELD(OrbitDistance)
        .LS_FIELD(OrbitHeight)
        .LS_FIELD(OrbitSpeed)
        .LS_FIELD(ViewCamera)
        .LS_METHOD(Activate)
        .LS_METHOD(Deactivate);
}

Camera* AS_ActionCamera::View() {
    if (!ViewCamera) ViewCamera = GetComponent<Camera>();
    return ViewCamera.get();
}

void AS_ActionCamera::OnEnable() {
    if (Camera* view = View()) view->SetEnabled(true);
}

void AS_ActionCamera::OnDisable() {
    mode_ = Mode::Idle;
    target_.reset();
    lookAtPoint_ = false;
    if (Camera* view = View()) view->SetEnabled(false);
}

// The offset turns with the target but ignores its scale: bullets are tiny models.
Vector3 AS_ActionCamera::WantedOffset() const { return target_->rotation() * Offset; }

void AS_ActionCamera::Follow(Transform* target) {
    if (!target) return;
    const bool wasOff = !enabled() || mode_ == Mode::Idle;
    if (target_.get() != target) lookAtPoint_ = false;
    Activate();
    target_ = target;
    mode_ = Mode::Following;
    if (wasOff) {
        relative_ = WantedOffset();
        transform->SetPosition(target->position() + relative_);
        transform->LookAt(target->position());
    } else {
        relative_ = transform->position() - target->position();
    }
}

void AS_ActionCamera::LookAtPoint(Vector3 point) {
    point_ = point;
    lookAtPoint_ = true;
}

void AS_ActionCamera::Orbit(Vector3 point, float seconds) {
    Activate();
    mode_ = Mode::Orbiting;
    point_ = point;
    orbitLeft_ = seconds;
    // Start the circle from where the camera is, so the view does not jump.
    const Vector3 away = transform->position() - point;
    angle_ = (away.x == 0.0f && away.z == 0.0f) ? 0.0f : Mathf::Atan2(-away.x, -away.z) * Mathf::Rad2Deg;
}

void AS_ActionCamera::LateUpdate() {
    if (mode_ == Mode::Following) {
        if (!target_) {
            Deactivate();  // the bullet went without an impact to show
            return;
        }
        // The camera rides with the target and only eases its place round it: easing the
        // position itself would leave it far behind something as fast as a bullet.
        const float blend = 1.0f - std::exp(-FollowDamping * Time::deltaTime);
        relative_ = Vector3::Lerp(relative_, WantedOffset(), blend);
        transform->SetPosition(target_->position() + relative_);
        transform->LookAt(lookAtPoint_ ? point_ : target_->position());
    } else if (mode_ == Mode::Orbiting) {
        angle_ += OrbitSpeed * Time::unscaledDeltaTime;
        const Vector3 arm = Quaternion::Euler(0.0f, angle_, 0.0f) * Vector3(0.0f, 0.0f, -OrbitDistance);
        transform->SetPosition(point_ + arm + Vector3(0.0f, OrbitHeight, 0.0f));
        transform->LookAt(point_);
        orbitLeft_ -= Time::unscaledDeltaTime;
        if (orbitLeft_ <= 0.0f) Deactivate();
    }
}
