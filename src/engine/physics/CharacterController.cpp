#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Queries.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(CharacterController)
void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    t.LS_FIELD(center)
        .LS_FIELD(radius)
        .LS_FIELD(height)
        .LS_FIELD(slopeLimit)
        .LS_FIELD(stepOffset)
        .LS_FIELD(skinWidth)
        .LS_FIELD(minMoveDistance);
}

namespace {

// Distance kept from every surface, so the next sweep never starts inside one.
constexpr float kGap = 0.005f;

// The normal's height of the surface just past a contact point, seen from straight above
// (0 when there is none).
float SurfaceBelow(Vector3 contact, Vector3 capsuleCenter, const QueryFilter& filter) {
    Vector3 away = contact - capsuleCenter;
    away.y = 0.0f;
    const Vector3 at = contact + (away.sqrMagnitude() > 1e-10f ? away.normalized() * 0.02f : Vector3::zero);
    RaycastHit hit;
    if (!RayQuery(at + Vector3::up * 0.05f, at + Vector3::down * 0.1f, filter, hit)) return 0.0f;
    return hit.normal.y;
}

}  // namespace

CharacterController::Capsule CharacterController::ScaledCapsule() const {
    const Vector3 s = transform->lossyScale();
    const float r = std::max(std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z)), 1e-3f);
    const float h = std::fabs(height * s.y);
    return {r, std::max(h * 0.5f - r, 0.0f)};
}

btCollisionShape* CharacterController::CreateShape(const Vector3& scale, Vector3& offset) const {
    offset = Vector3::Scale(center, scale);
    const Capsule c = ScaledCapsule();
    return new btCapsuleShape(c.radius, 2.0f * c.halfSegment);
}

int CharacterController::MoveOnce(Vector3 motion, bool allowStep, Vector3& centerOut) const {
    const Capsule cap = ScaledCapsule();
    btCapsuleShape shape(cap.radius, 2.0f * cap.halfSegment);
    QueryFilter filter;
    filter.triggers = false;
    filter.exclude = transform;
    const Vector3 start = transform->position() + Vector3::Scale(center, transform->lossyScale());
    Vector3 pos = start;
    int flags = 0;

    // Moves as far as the way is free; true when something was in the way.
    auto sweep = [&](Vector3 delta, SweepHit& hit) {
        const float length = delta.magnitude();
        if (length < 1e-6f) return false;
        if (!SweepQuery(shape, pos, pos + delta, filter, hit)) {
            pos += delta;
            return false;
        }


        pos += delta * (std::max(0.0f, hit.fraction * length - kGap) / length);
        return true;
    };

    const float walkable = std::cos(Mathf::Clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const Vector3 sideways{motion.x, 0.0f, motion.z};
    const bool walking = sideways.sqrMagnitude() > 1e-12f;

    // 1. Up: the step height when walking, and any upward motion.
    float stepped = 0.0f;
    const float rise = std::max(0.0f, motion.y);
    const float step = allowStep && walking ? std::max(0.0f, std::min(stepOffset, cap.halfSegment * 2.0f + cap.radius)) : 0.0f;
    if (rise + step > 0.0f) {
        SweepHit hit;
        const float y0 = pos.y;
        if (sweep(Vector3::up * (rise + step), hit) && rise > 0.0f) flags |= CollisionFlags::Above;
        stepped = std::min(step, pos.y - y0);
    }

    // 2. Sideways, sliding along what is in the way. Walkable slopes lift the motion along
    //    them; steeper ones stop it like walls, and so does anything touched above the step
    //    height (the rounded bottom meets a high edge with a tilted normal).
    const float feet = start.y - cap.halfSegment - cap.radius;
    Vector3 remaining = sideways;
    for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-12f; ++i) {
        SweepHit hit;
        const Vector3 from = pos;
        if (!sweep(remaining, hit)) break;
        remaining -= pos - from;
        Vector3 n = hit.normal;
        if (n.y < walkable || hit.point.y > feet + stepOffset + 0.01f) {
            flags |= CollisionFlags::Sides;
            n.y = 0.0f;
            if (n.sqrMagnitude() < 1e-8f) break;
            n = n.normalized();
        }
        remaining -= n * Vector3::Dot(remaining, n);
    }

    // 3. Down: back over the step, and any downward motion.
    const float drop = stepped + std::max(0.0f, -motion.y);
    if (drop > 0.0f) {
        SweepHit hit;
        if (sweep(Vector3::down * drop, hit)) {
            if (hit.normal.y > 1e-3f) flags |= CollisionFlags::Below;
            // Stepping up must land on something no higher than the step height, and not on a
            // slope too steep to walk. (Landing on the edge of a step gives a tilted contact
            // normal: there the surface itself decides.)
            const bool rose = stepped > 0.0f && pos.y > start.y + 1e-4f;
            if (rose && (hit.point.y > feet + stepOffset + 0.01f ||
                         (hit.normal.y < walkable && SurfaceBelow(hit.point, pos, filter) < walkable)))
                return MoveOnce(motion, false, centerOut);
        }
    }
    centerOut = pos;
    return flags;
}

int CharacterController::Move(Vector3 motion) {
    if (!isActiveAndEnabled()) return 0;
    if (motion.magnitude() < minMoveDistance) {
        velocity_ = Vector3::zero;
        return 0;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Flush();
    const Vector3 before = transform->position();
    Vector3 centerAfter;
    flags_ = MoveOnce(motion, true, centerAfter);
    grounded_ = (flags_ & CollisionFlags::Below) != 0;
    transform->SetPosition(centerAfter - Vector3::Scale(center, transform->lossyScale()));
    world.Moved(this);
    const float dt = Time::deltaTime;
    velocity_ = dt > 0.0f ? (transform->position() - before) / dt : Vector3::zero;
    return flags_;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    const float dt = Time::deltaTime;
    fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + Physics::gravity().y * dt;
    Move(Vector3{speed.x, fallSpeed_, speed.z} * dt);
    return grounded_;
}

}  // namespace engine
