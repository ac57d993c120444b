/*
 * Steers a capsule by hand, one step per frame. Update first spends the think counter or calls
 * Decide, then probes the ground, turns towards the point, and picks the clip and heading for the
 * current state. Only then is the vertical speed written into the heading and the controller
 * moved, so gravity added at the end of a frame acts on the next one.
 */
#include "actors/Enemy.h"

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/reflect/Register.h"
#include "engine/render/Mesh.h"

using namespace engine;

LS_REGISTER(Enemy)
void Enemy::Reflect(TypeBuilder<Enemy>& t) {
    t.LS_FIELD(GravityMult)
        .LS_FIELD(Slip)
        .LS_FIELD(Speed)
        .LS_FIELD(Myself)
        .LS_FIELD(footstepSound)
        .LS_FIELD(RunPose)
        .LS_FIELD(IdlePose)
        .LS_FIELD(DistanceToGround)
        .LS_FIELD(fallvelocity)
        .LS_FIELD(moveDirection)
        .LS_FIELD(targetPosition)
        .LS_FIELD(timethink)
        .LS_FIELD(state)
        .LS_FIELD(characterController)
        .LS_FIELD(isGrounded)
        .LS_FIELD(roamArea);
}

void Enemy::Start() {
    if (!Myself) Myself = gameObject;
    characterController = GetComponent<CharacterController>();
    if (!characterController) Log::Error("Enemy '" + gameObject->name + "' has no CharacterController in the inspector !");
    if (Animation* clips = Myself->GetComponent<Animation>()) clips->PlayQueued(IdlePose);
    else Log::Error("Enemy '" + gameObject->name + "' has no Animation on Myself in the inspector !");
}

// Integer ranges leave out their upper end: state becomes 0 or 1, and without an area the
// coordinates are whole numbers from -200 to 199. The y of 0 is a placeholder that Update
// overwrites.
void Enemy::Decide() {
    Collider* area = roamArea ? roamArea->GetComponent<Collider>() : nullptr;
    if (area) {
        const Bounds box = area->bounds();
        targetPosition = {Random::Range(box.min().x, box.max().x), 0.0f, Random::Range(box.min().z, box.max().z)};
    } else {
        targetPosition = {float(Random::Range(-200, 200)), 0.0f, float(Random::Range(-200, 200))};
    }
    timethink = Random::Range(100, 500);
    state = Random::Range(0, 2);
}

// The controller's own answer is taken first; otherwise a ray goes down from the collider's
// centre, 0.2 long with the default DistanceToGround, and a hit on any other object counts.
bool Enemy::GroundChecking() {
    Collider* own = GetComponent<Collider>();
    if (!own) return false;
    if (CharacterController* cc = characterController.get(); cc && cc->isGrounded()) return true;
    // The probe starts inside the own capsule, which must not count as ground.
    const std::vector<RaycastHit> hits =
        Physics::RaycastAll(own->bounds().center, Vector3::down, DistanceToGround + 0.1f);
    for (const RaycastHit& hit : hits)
        if (hit.collider && hit.collider->gameObject != gameObject) return true;
    return false;
}

void Enemy::Update() {
    // A count of 1 drops to 0 in this frame and Decide runs in the next; starting from 0, the
    // first Update decides.
    if (timethink > 0) --timethink;
    else Decide();

    isGrounded = GroundChecking();
    const Vector3 position = transform->position();
    // Levelling the point with the character keeps the direction horizontal, so the body does not
    // tilt up or down towards it.
    targetPosition.y = position.y;

    const Vector3 toTarget = (targetPosition - position).normalized();
    // Exactly on the point the direction is zero and gives LookRotation nothing to face, so the
    // rotation is kept.
    if (toTarget != Vector3::zero)
        transform->SetRotation(
            Quaternion::Lerp(transform->rotation(), Quaternion::LookRotation(toTarget), 5.0f * Time::deltaTime));

    Animation* clips = Myself ? Myself->GetComponent<Animation>() : nullptr;
    if (state == 0) {
        if (clips) clips->CrossFade(RunPose, 0.3f);
        // With the default Slip of 10, a 0.02 s frame moves the heading 20% of the way; from 0.1 s
        // on the clamp makes it the full way.
        moveDirection = Vector3::Lerp(moveDirection, toTarget, Mathf::Clamp01(Time::deltaTime * Slip));
    } else if (state == 1) {
        if (clips) clips->CrossFade(IdlePose, 0.3f);
        moveDirection = Vector3::zero;
    }
    // Must follow both branches, which blend or clear y; the move below also scales this value by
    // Speed.
    moveDirection.y = fallvelocity;

    if (CharacterController* cc = characterController.get()) cc->Move(moveDirection * Speed * Time::deltaTime);
    // With GravityMult 1, a 0.02 s frame in the air adds -1.8.
    if (!isGrounded) fallvelocity += GravityMult * -90.0f * Time::deltaTime;
}
