/*
 * Adds speed times frame time to distanceTravelled on each Update, then asks the path for both
 * position and direction at that distance, so the two agree.
 */
#include "kits/paths/PathFollower.h"

#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(PathFollower)
void PathFollower::Reflect(TypeBuilder<PathFollower>& t) {
    TypeRegistry::AddEnum(typeid(EndOfPathInstruction), {"Loop", "Reverse", "Stop"});
    t.LS_FIELD(pathCreator)
        .LS_FIELD(speed)
        .LS_FIELD(endOfPathInstruction)
        .LS_FIELD(followRotation)
        .LS_FIELD(distanceTravelled);
}

void PathFollower::Update() {
    if (!pathCreator) return;
    // The first path keeps a distance set beforehand, because followed_ is not assigned yet.
    if (followed_.assigned() && pathCreator.get() != followed_.get()) distanceTravelled = 0.0f;
    followed_ = pathCreator;
    distanceTravelled += speed * Time::deltaTime;
    transform->SetPosition(pathCreator->GetPointAtDistance(distanceTravelled, endOfPathInstruction));
    if (followRotation) {
        const Vector3 dir = pathCreator->GetDirectionAtDistance(distanceTravelled, endOfPathInstruction);
        // A direction of almost no length cannot be looked along, so the rotation stays.
        if (dir.sqrMagnitude() > 1e-12f) transform->SetRotation(Quaternion::LookRotation(dir));
    }
}
