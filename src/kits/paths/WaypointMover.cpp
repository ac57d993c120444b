/*
 * Spends each frame's travel distance walking towards the current waypoint, with Advance choosing
 * the next one whenever one is reached or gone. The position is worked out locally and written
 * once at the end, together with a limited turn towards the last heading.
 */
#include "kits/paths/WaypointMover.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(WaypointMover)
void WaypointMover::Reflect(TypeBuilder<WaypointMover>& t) {
    TypeRegistry::AddEnum(typeid(WaypointLoop), {"Loop", "PingPong", "Once"});
    t.LS_FIELD(waypoints)
        .LS_FIELD(speed)
        .LS_FIELD(turnSpeed)
        .LS_FIELD(loopMode)
        .LS_FIELD(currentIndex)
        .LS_FIELD(isStopped)
        .LS_FIELD(finished)
        .LS_METHOD(Stop)
        .LS_METHOD(Resume);
}

// Needs at least one waypoint, since Loop divides by the count; Update returns early on an empty
// list.
void WaypointMover::Advance() {
    const int n = int(waypoints.size());
    switch (loopMode) {
        case WaypointLoop::Loop: currentIndex = (currentIndex + 1) % n; break;
        case WaypointLoop::Once:
            if (currentIndex + 1 >= n) finished = true;
            else ++currentIndex;
            break;
        case WaypointLoop::PingPong:
            // With one waypoint, both directions lead outside the list.
            if (n == 1) break;
            // Three waypoints are visited as 0, 1, 2, 1, 0.
            if (currentIndex + direction_ < 0 || currentIndex + direction_ >= n) direction_ = -direction_;
            currentIndex += direction_;
            break;
    }
}

void WaypointMover::Update() {
    const int n = int(waypoints.size());
    if (isStopped || finished || n == 0) return;
    if (currentIndex < 0 || currentIndex >= n) currentIndex = 0;
    // The whole step is used even when it passes waypoints, so a long frame loses no ground.
    float budget = speed * Time::deltaTime;
    Vector3 pos = transform->position();
    Vector3 heading;
    // Destroyed waypoints, or several at one spot, use up no budget, so the number of rounds is
    // limited to keep the loop from running forever.
    for (int guard = 0; guard < n + 1 && budget > 0.0f && !finished; ++guard) {
        const Ref<Transform>& wp = waypoints[std::size_t(currentIndex)];
        if (!wp) {  // a destroyed waypoint is passed over
            Advance();
            continue;
        }
        const Vector3 goal = wp->position();
        const Vector3 to = goal - pos;
        const float dist = to.magnitude();
        if (dist > budget) {
            heading = to / dist;
            pos += heading * budget;
            budget = 0.0f;
            break;
        }
        if (dist > 0.0f) heading = to / dist;
        pos = goal;
        // With 5 units to spend and a waypoint 2 away, 3 remain for the next.
        budget -= dist;
        Advance();
    }
    transform->SetPosition(pos);
    // The heading stays zero when nothing moved, and the rotation is then left alone.
    if (turnSpeed > 0.0f && heading.sqrMagnitude() > 0.0f)
        transform->SetRotation(Quaternion::RotateTowards(transform->rotation(), Quaternion::LookRotation(heading),
                                                         turnSpeed * Time::deltaTime));
}
