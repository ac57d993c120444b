/*
 * Runs down the current strike, then turns towards the player and either closes in or bites.
 * Movement and bites need GameStarted and an object tagged Player.
 */
#include "actors/AnimalCharge.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Register.h"
#include "sniper/GlobalScripts.h"

using namespace engine;

LS_REGISTER(AnimalCharge)
void AnimalCharge::Reflect(TypeBuilder<AnimalCharge>& t) {
    t.LS_FIELD(runSpeed)
        .LS_FIELD(turnSpeed)
        .LS_FIELD(attackRange)
        .LS_FIELD(attackInterval)
        .LS_FIELD(strikeTime)
        .LS_FIELD(bite);
}

void AnimalCharge::Update() {
    const float dt = Time::deltaTime;
    // This comes before the early returns, so an open bite still times out after GameStarted turns
    // false or the player is gone.
    if (striking_ > 0.0f) {
        striking_ -= dt;
        if (striking_ <= 0.0f && bite) bite->SetActive(false);
    }
    // Before the objective is read, behind the pause panel and once the level is decided it
    // stands still.
    if (!GlobalScripts::GameStarted) return;
    GameObject* player = GameObject::FindWithTag("Player");
    if (!player) return;
    const Vector3 here = transform->position();
    const Vector3 there = player->transform()->position();
    Vector3 to{there.x - here.x, 0.0f, there.z - here.z};
    const float distance = to.magnitude();
    if (distance > 0.001f) {
        const Quaternion facing = Quaternion::LookRotation(to / distance);
        transform->SetRotation(Quaternion::RotateTowards(transform->rotation(), facing, turnSpeed * dt));
    }
    sinceStrike_ += dt;
    if (distance > attackRange) {
        // The step is capped at the gap left: at distance 2.1 with a range of 2, it moves at most
        // 0.1.
        transform->SetPosition(here + to / distance * std::min(runSpeed * dt, distance - attackRange));
        return;
    }
    // sinceStrike_ also grows during the approach, so the first strike can come on arrival. A bite
    // still on blocks the next one.
    if (sinceStrike_ < attackInterval || striking_ > 0.0f || !bite) return;
    sinceStrike_ = 0.0f;
    striking_ = strikeTime;
    ++strikes_;
    bite->SetActive(true);
}
