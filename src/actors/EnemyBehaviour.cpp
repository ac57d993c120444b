/*
 * Works on top of the kit's AI. While WeaponBehavior::isShoot is set, Update overrides the agent's
 * speed and the animator's parameters each frame and sends the agent to the shooting point.
 * OnEnable prepares this by clearing the shared flags and looking up the AI and the agent on the
 * same object; sitting acts only while isSitting is set.
 */
#include "actors/EnemyBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/reflect/Register.h"
#include "kits/character/AI.h"
#include "kits/character/WeaponBehavior.h"

using namespace engine;

LS_REGISTER(EnemyBehaviour)
void EnemyBehaviour::Reflect(TypeBuilder<EnemyBehaviour>& t) {
    t.LS_FIELD(agent)
        .LS_FIELD(shooting_Point)
        .LS_FIELD(anim)
        .LS_FIELD(ai)
        .LS_FIELD(player)
        .LS_FIELD(BehaviourIndex)
        .LS_METHOD(sitting);
}

void EnemyBehaviour::OnEnable() {
    isReached = false;
    isSitting = false;
    BehaviourIndex = 7.0f;
    ai = GetComponent<AI>();
    if (anim) anim = anim->gameObject->GetComponent<Animator>();
    agent = GetComponent<NavMeshAgent>();
}

void EnemyBehaviour::Update() {
    if (!WeaponBehavior::isShoot) return;
    if (AI* kit = ai.get()) {
        // The AI's own agent gets the speed when it has one, else this object's; the destination
        // below goes to this object's agent.
        if (NavMeshAgent* kitAgent = kit->agent ? kit->agent.get() : agent.get()) kitAgent->speed = 6.0f;
        if (Animator* animator = kit->AnimatorComponent.get()) {
            animator->SetBool("Attack", false);
            animator->SetInteger("AnimState", 2);
        }
    }
    if (NavMeshAgent* own = agent.get(); own && shooting_Point) own->SetDestination(shooting_Point->transform()->position());
}

void EnemyBehaviour::sitting() {
    if (!isSitting) return;
    if (AI* kit = ai.get())
        if (Animator* animator = kit->AnimatorComponent.get()) {
            animator->SetBool("Attack", false);
            animator->SetInteger("AnimState", 0);
        }
}

Routine EnemyBehaviour::ShootingWait() { co_await NextFrame{}; }
