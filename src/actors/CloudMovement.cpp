/*
 * Moves both clouds first and tests the edge afterwards, so the wrap sees this frame's position;
 * an unset cloud is skipped in both passes.
 */
#include "actors/CloudMovement.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(CloudMovement)
void CloudMovement::Reflect(TypeBuilder<CloudMovement>& t) {
    t.LS_FIELD(cloud1)
        .LS_FIELD(cloud2)
        .LS_FIELD(speed);
}

void CloudMovement::Update() {
    const float step = speed * Time::deltaTime;
    for (GameObject* cloud : {cloud1.get(), cloud2.get()})
        if (cloud) cloud->transform()->Translate(Vector3::forward * step, Space::Self);
    for (GameObject* cloud : {cloud1.get(), cloud2.get()}) {
        if (!cloud) continue;
        const Vector3 p = cloud->transform()->position();
        // The overshoot is dropped: a cloud at z = 816 lands on -815.13, not on -814.26.
        if (p.z >= kEdge) cloud->transform()->SetPosition({p.x, p.y, -kEdge});
    }
}
