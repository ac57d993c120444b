/*
 * Turns hits into hit-point loss and, once a target is down, into a posed and pushed body.
 * ApplyDamage runs the one-time Killed before LeaveBody, so the hooks get the target while it is
 * still active and in its place. The kill count, the death flag and both hook lists are static and
 * so shared by all targets, while HP and `dead_` belong to one.
 */
#include "kits/rifle/DamageManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(DamageManager)
void DamageManager::Reflect(TypeBuilder<DamageManager>& t) {
    t.LS_FIELD(HP).LS_FIELD(deadbodyModel);
}

namespace {

// Poses the copy's parts like the original's, matching children by name all the way down.
void CopyPose(const Transform* from, Transform* to) {
    for (Transform* child : to->children()) {
        const Transform* source = nullptr;
        for (const Transform* c : from->children())
            if (c->gameObject->name == child->gameObject->name) {
                // With several children of one name, the first one found poses every copy of that
                // name.
                source = c;
                break;
            }
        // A part without a counterpart keeps the model's own pose, and so does everything below
        // it.
        if (!source) continue;
        child->SetLocalPosition(source->localPosition());
        child->SetLocalRotation(source->localRotation());
        CopyPose(source, child);
    }
}

}  // namespace

void DamageManager::Start() { isDead = false; }

void DamageManager::ApplyDamage(int damage, Vector3 velocity, float /*distance*/, int partCode) {
    // HP is not held at 0: from 100, two hits of 60 give 40, then -20.
    HP -= damage;
    if (HP > 0) return;
    if (!dead_) Killed(partCode);
    LeaveBody(partCode, velocity);
}

void DamageManager::RunHooks(const std::vector<DeathHook>& hooks, DamageManager& target, int partCode) {
    // A copy, so a hook may subscribe or unsubscribe others while they run.
    const std::vector<DeathHook> run = hooks;
    for (const DeathHook& hook : run)
        if (hook) hook(target, partCode);
}

void DamageManager::Killed(int partCode) {
    ++KilledAnimal;
    RunHooks(onKilled, *this, partCode);
    isDead = true;
    dead_ = true;
    RunHooks(onMarkedDead, *this, partCode);
}

void DamageManager::LeaveBody(int partCode, Vector3 velocity) {
    if (partCode < 0 || partCode >= int(deadbodyModel.size())) return;
    GameObject* model = deadbodyModel[partCode].get();
    if (!model) return;
    GameObject* body = Instantiate(model, transform->position(), transform->rotation());
    if (!body) return;
    // Needs the target's transform as it is at the hit; the root was already placed by
    // Instantiate, so only the children are posed.
    CopyPose(transform, body->transform());
    for (Rigidbody* rb : body->GetComponentsInChildren<Rigidbody>()) rb->AddForce(velocity, ForceMode::Impulse);
    deadBody_ = body;
    AudioListener::pause = false;
    gameObject->SetActive(false);
    Destroy(gameObject, 1.0f);
}
