/*
 * Two events lead to Running(): DamageManager::isDead seen in Update(), or the player entering the
 * trigger. isRunning is shared by all civilians, while running_ lets each one start only once.
 */
#include "actors/Civilian_run_AI.h"

#include "actors/RunSwitch.h"
#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Register.h"
#include "kits/rifle/DamageManager.h"
#include "weapon/Hit_Civilian.h"

using namespace engine;

LS_REGISTER(Civilian_run_AI)
void Civilian_run_AI::Reflect(TypeBuilder<Civilian_run_AI>& t) {
    t.LS_FIELD(_charactor).LS_METHOD(Running);
}

void Civilian_run_AI::Start() {
    isRunning = false;
    _charactor = GetComponent<Animator>();
    if (!_charactor) _charactor = GetComponentInChildren<Animator>();
}

void Civilian_run_AI::Update() {
    // This can hold for many frames; running_ makes the repeated calls do nothing.
    if (DamageManager::isDead && !isRunning) Running();
}

void Civilian_run_AI::Running() {
    // A shot civilian (switched off by its hit zone) stays down, even with a call pending.
    if (running_ || !enabled()) return;
    running_ = true;
    RunSwitch::On(*gameObject, _charactor.get());
    transform->SetPosition(transform->position() + transform->forward() * Time::deltaTime);
}

void Civilian_run_AI::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject->CompareTag("Player") || Hit_Civilian::CivilianDead) return;
    // The method is named by a string, so renaming Running() means changing it here too.
    Invoke("Running", 0.5f);
}
