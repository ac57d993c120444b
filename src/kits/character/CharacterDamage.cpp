/*
 * Counts hit points down and, once they reach zero, turns the character into a falling body. Die
 * switches off what drives the character and records a standing and a lying pose; Update then
 * blends from one to the other and schedules the removal. dead_ lets this happen once, and fallen_
 * carries the progress between frames.
 */
#include "kits/character/CharacterDamage.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/reflect/Register.h"
#include "kits/character/AI.h"

using namespace engine;

LS_REGISTER(CharacterDamage)
void CharacterDamage::Reflect(TypeBuilder<CharacterDamage>& t) {
    t.LS_FIELD(hitPoints)
        .LS_FIELD(fallTime)
        .LS_FIELD(lieHeight)
        .LS_FIELD(corpseTime)
        .LS_METHOD(ApplyDamage);
}

void CharacterDamage::ApplyDamage(float damage) {
    if (dead_) return;
    hitPoints -= damage;
    if (hitPoints <= 0.0f) Die();
}

// World height of the origin above the feet, from the first component found. A controller of
// height 2 centred on the origin gives 1 at scale 1; with its centre at y = 1 it gives 0.
float CharacterDamage::FeetBelowOrigin() const {
    if (const NavMeshAgent* a = GetComponent<NavMeshAgent>()) return a->baseOffset;
    const float scale = transform->lossyScale().y;
    if (const CharacterController* cc = GetComponent<CharacterController>())
        return (cc->height * 0.5f - cc->center.y) * scale;
    if (const CapsuleCollider* cap = GetComponent<CapsuleCollider>())
        return (cap->height * 0.5f - cap->center.y) * scale;
    return 0.0f;
}

void CharacterDamage::Die() {
    dead_ = true;
    gameObject->tag = "Dead";
    for (Transform* part : gameObject->GetComponentsInChildren<Transform>(true)) {
        GameObject* go = part->gameObject;
        if (go->CompareTag("Head") || go->CompareTag("Body") || go->CompareTag("Enemy")) go->tag = "Dead";
    }
    if (AI* ai = GetComponent<AI>()) ai->SetEnabled(false);
    if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    for (Animator* anim : gameObject->GetComponentsInChildren<Animator>()) anim->SetEnabled(false);

    // Falls backwards about its feet, to lie on the ground.
    standPosition_ = transform->position();
    standRotation_ = transform->rotation();
    const Vector3 feet = standPosition_ + Vector3::down * FeetBelowOrigin();
    liePosition_ = feet + Vector3::up * lieHeight;
    // The axis is in world space, so the tilt multiplies from the left.
    lieRotation_ = Quaternion::AngleAxis(-90.0f, transform->right()) * standRotation_;
    fallen_ = 0.0f;

    // Iterates over a copy, so a hook may change the list while it runs.
    for (auto hooks = onDeath; auto& hook : hooks) hook(*this);
}

void CharacterDamage::Update() {
    if (!dead_ || fallen_ >= 1.0f) return;
    // A fallTime of 0 or less ends the fall at once and avoids the division. With 0.6, a 0.03 s
    // frame adds 0.05.
    fallen_ = fallTime > 0.0f ? Mathf::Clamp01(fallen_ + Time::deltaTime / fallTime) : 1.0f;
    // Reached once per body: the test at the top ends later updates.
    if (fallen_ >= 1.0f && corpseTime > 0.0f) Destroy(gameObject, corpseTime);
    // Slow at first, then faster, as a body topples.
    const float t = fallen_ * fallen_;
    transform->SetPositionAndRotation(Vector3::Lerp(standPosition_, liePosition_, t),
                                      Quaternion::Slerp(standRotation_, lieRotation_, t));
}
