/*
 * Alternates between two states held in walking_: waiting out a random graze time, and walking to
 * goal_. Graze() enters the first, and Update() leaves it when wait_ runs out.
 */
#include "actors/AnimalGraze.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Random.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(AnimalGraze)
void AnimalGraze::Reflect(TypeBuilder<AnimalGraze>& t) {
    t.LS_FIELD(walkSpeed)
        .LS_FIELD(turnSpeed)
        .LS_FIELD(wanderRadius)
        .LS_FIELD(grazeMin)
        .LS_FIELD(grazeMax);
}

void AnimalGraze::Start() {
    home_ = transform->position();
    Graze();
}

void AnimalGraze::Graze() {
    walking_ = false;
    // A grazeMax below grazeMin counts as grazeMin, so the range is never reversed.
    wait_ = Random::Range(grazeMin, std::max(grazeMin, grazeMax));
}

void AnimalGraze::Update() {
    const float dt = Time::deltaTime;
    if (!walking_) {
        wait_ -= dt;
        if (wait_ > 0.0f || wanderRadius <= 0.0f) return;
        const Vector2 offset = Random::insideUnitCircle() * wanderRadius;
        // The goal is measured from home_, not from the current spot, so repeated walks don't add
        // up to a drift.
        goal_ = {home_.x + offset.x, home_.y, home_.z + offset.y};
        walking_ = true;
    }
    Vector3 here = transform->position();
    Vector3 to{goal_.x - here.x, 0.0f, goal_.z - here.z};
    const float left = to.magnitude();
    // Close enough counts as arrived, as the remaining direction would soon be too short to divide
    // by.
    if (left < 0.05f) {
        Graze();
        return;
    }
    const Quaternion facing = Quaternion::LookRotation(to / left);
    transform->SetRotation(Quaternion::RotateTowards(transform->rotation(), facing, turnSpeed * dt));
    // It walks along where it faces, so it swings round in an arc rather than sliding.
    Vector3 step = transform->forward() * std::min(walkSpeed * dt, left);
    step.y = 0.0f;
    transform->SetPosition(here + step);
}
