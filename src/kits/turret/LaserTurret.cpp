/*
 * Casts a ray each frame while firing, draws the line to the nearest foreign hit or to full range,
 * and paces the damage messages. `target_` carries the contact from frame to frame: on the same
 * collider the `nextDamage_` clock runs on, while a miss or a stop in firing clears it, so the
 * next contact is damaged at once.
 */
#include "kits/turret/LaserTurret.h"

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(LaserTurret)
void LaserTurret::Reflect(TypeBuilder<LaserTurret>& t) {
    t.LS_FIELD(damage)
        .LS_FIELD(rate)
        .LS_FIELD(range)
        .LS_FIELD(firing)
        .LS_FIELD(layerMask)
        .LS_FIELD(muzzle)
        .LS_FIELD(beam);
}

void LaserTurret::Start() {
    if (!beam) beam = GetComponent<LineRenderer>();
}

void LaserTurret::Update() {
    LineRenderer* line = beam.get();
    if (!firing) {
        target_.reset();
        if (line) line->SetPositionCount(0);
        return;
    }
    const Transform* from = muzzle ? muzzle.get() : transform;
    const Vector3 origin = from->position();
    const Vector3 forward = from->forward();
    // The nearest hit that is not part of the turret itself.
    const RaycastHit* hit = nullptr;
    const std::vector<RaycastHit> hits =
        Physics::RaycastAll(origin, forward, range, layerMask, QueryTriggerInteraction::Ignore);
    // The turret's own colliders may lie in the ray, so all hits are compared, in no assumed
    // order. `hit` points into `hits`, which must stay unchanged below.
    for (const RaycastHit& h : hits)
        if (!h.collider->transform->IsChildOf(transform) && (!hit || h.distance < hit->distance)) hit = &h;
    const bool struck = hit != nullptr;
    beamEnd_ = struck ? hit->point : origin + forward * range;
    if (line) {
        line->SetPositionCount(2);
        // A line drawn in local space needs its points converted from world space.
        const bool world = line->useWorldSpace;
        line->SetPosition(0, world ? origin : line->transform->InverseTransformPoint(origin));
        line->SetPosition(1, world ? beamEnd_ : line->transform->InverseTransformPoint(beamEnd_));
    }
    if (!struck) {
        target_.reset();
        return;
    }
    // Contact is judged by collider, so moving to another collider of the same object counts as
    // new.
    if (target_.get() != hit->collider) {
        target_ = hit->collider;
        nextDamage_ = Time::time;
    }
    if (Time::time < nextDamage_) return;
    // A rate of 2 gives 0.5 s; the check avoids dividing by 0.
    nextDamage_ = Time::time + (rate > 0.0f ? 1.0f / rate : 0.0f);
    hit->transform->gameObject->SendMessage("Damage", damage, SendMessageOptions::DontRequireReceiver);
}
