#include "kits/camera/SmoothFollow.h"

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(SmoothFollow)
void SmoothFollow::Reflect(TypeBuilder<SmoothFollow>& t) {
    t.base<MonoBehaviour>()
        .field<&SmoothFollow::target>("target")
        .field<&SmoothFollow::distance>("distance")
        .field<&SmoothFollow::height>("height")
        .field<&SmoothFollow::heightDamping>("heightDamping")
        .field<&SmoothFollow::rotationDamping>("rotationDamping");
}

void SmoothFollow::LateUpdate() {
    if (!target) return;
    const float dt = Time::deltaTime;
    const Vector3 goal = target->position();
    const float wantedAngle = target->eulerAngles().y;
    const float wantedHeight = goal.y + height;
    const float angle = Mathf::LerpAngle(transform->eulerAngles().y, wantedAngle, rotationDamping * dt);
    const float h = Mathf::Lerp(transform->position().y, wantedHeight, heightDamping * dt);
    Vector3 pos = goal - Quaternion::Euler(0.0f, angle, 0.0f) * Vector3::forward * distance;
    pos.y = h;
    transform->SetPosition(pos);
    transform->LookAt(goal);
}
