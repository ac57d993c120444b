/*
 * Enabling sends the agent to the goal and disabling stops it. The goal's position is read once
 * per enabling, so its later moves are not followed.
 */
#include "actors/Nav_Move.h"

#include "engine/physics/NavMeshAgent.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(Nav_Move)
void Nav_Move::Reflect(TypeBuilder<Nav_Move>& t) { t.LS_FIELD(goal); }

void Nav_Move::OnEnable() {
    // Looked up on the first enable only; a missing agent is remembered as well.
    if (!lookedUp_) {
        agent_ = GetComponent<NavMeshAgent>();
        lookedUp_ = true;
    }
    NavMeshAgent* agent = agent_.get();
    if (!agent || !goal) return;
    agent->isStopped = false;
    agent->SetDestination(goal->transform()->position());
}

void Nav_Move::OnDisable() {
    if (NavMeshAgent* agent = agent_.get()) agent->isStopped = true;
}
