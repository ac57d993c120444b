/*
 * Eases the camera's heading and height towards the target's, then places it behind on the eased
 * heading and looks at the target. The camera's own transform is the only state carried between
 * frames.
 */
#include "kits/camera/SmoothFollow.h"

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(SmoothFollow)
void SmoothFollow::Reflect(TypeBuilder<SmoothFollow>& t) {
    t.LS_FIELD(target)
        .LS_FIELD(distance)
        .LS_FIELD(height)
        .LS_FIELD(heightDamping)
        .LS_FIELD(rotationDamping);
}

void SmoothFollow::LateUpdate() {
    if (!target) return;
    const float dt = Time::deltaTime;
    const Vector3 goal = target->position();
    const float wantedAngle = target->eulerAngles().y;
    const float wantedHeight = goal.y + height;
    // At damping 3 and a 0.02 s frame, 0.06 of the remaining angle is covered.
    const float angle = Mathf::LerpAngle(transform->eulerAngles().y, wantedAngle, rotationDamping * dt);
    const float h = Mathf::Lerp(transform->position().y, wantedHeight, heightDamping * dt);
    Vector3 pos = goal - Quaternion::Euler(0.0f, angle, 0.0f) * Vector3::forward * distance;
    pos.y = h;
    transform->SetPosition(pos);
    transform->LookAt(goal);
}
