/*
 * Turns the object about each ticked axis in turn, by an angle scaled with frame time.
 */
#include "actors/rotation1.h"

#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(rotation1)
void rotation1::Reflect(TypeBuilder<rotation1>& t) {
    t.LS_FIELD(x)
        .LS_FIELD(y)
        .LS_FIELD(z)
        .LS_FIELD(speed);
}

void rotation1::Update() {
    // At 90 degrees per second, a 0.02 s frame turns 1.8 degrees.
    const float angle = speed * Time::deltaTime;
    if (x) transform->Rotate(Vector3::right, angle, Space::Self);
    if (y) transform->Rotate(Vector3::up, angle, Space::Self);
    if (z) transform->Rotate(Vector3::forward, angle, Space::Self);
}
