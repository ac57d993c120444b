/*
 * Casts one ray a frame from this object and turns what it strikes into crosshair state. A hit
 * zone not tagged Friend takes the first branch, which raises the lock and shows the distance
 * label; anything else that is struck falls through to the red reset below it. The lock itself
 * lives in follow::followChk, shared with the bullet camera preset.
 */
#include "weapon/camRAy.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Register.h"
#include "kits/bulletcam/AS_BulletHiter.h"
#include "weapon/follow.h"

using namespace engine;

LS_REGISTER(camRAy)
void camRAy::Reflect(TypeBuilder<camRAy>& t) {
    t.LS_FIELD(simpleAim)
        .LS_FIELD(showDistance)
        .LS_FIELD(BodyDetectiontext);
}

void camRAy::Update() {
    RaycastHit hit;
    if (!Physics::Raycast(transform->position(), transform->forward(), hit, 2000.0f, ignoreWalkThru)) return;
    Animator* pulse = simpleAim ? simpleAim->GetComponent<Animator>() : nullptr;

    // One of our own men in the sights is never a green light: the lock cue must not carry
    // over from the enemy the scope has just left.
    if (hit.collider->gameObject->GetComponent<AS_BulletHiter>() && !hit.collider->CompareTag("Friend")) {
        // A hit zone with any other tag leaves the crosshair as the last frame set it and only
        // brings up the distance label.
        if (hit.collider->CompareTag("Body") || hit.collider->CompareTag("Head") || hit.collider->CompareTag("Enemy")) {
            if (simpleAim) simpleAim->color = Color(0.0f, 1.0f, 0.0f, 1.0f);
            if (pulse) pulse->SetEnabled(true);
            follow::followChk = true;
        }
        if (showDistance) showDistance->gameObject->SetActive(true);
        return;
    }
    if (simpleAim) {
        simpleAim->color = Color(1.0f, 0.0f, 0.0f, 1.0f);
        simpleAim->transform->SetLocalScale(Vector3::one);
    }
    if (pulse) pulse->SetEnabled(false);
    if (showDistance) showDistance->gameObject->SetActive(false);
    if (BodyDetectiontext) BodyDetectiontext->gameObject->SetActive(false);
}
