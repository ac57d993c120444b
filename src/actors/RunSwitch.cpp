/*
 * Switches a runner's animation, agent and walker together, skipping whichever of them it lacks.
 */
#include "actors/RunSwitch.h"

#include "actors/Nav_Move.h"
#include "engine/anim/Animator.h"
#include "engine/physics/NavMeshAgent.h"

using namespace engine;

namespace RunSwitch {

void On(GameObject& runner, Animator* animator) {
    if (animator) animator->SetBool("Run", true);
    // The agent comes before the walker, which needs it to head for its goal.
    if (NavMeshAgent* agent = runner.GetComponent<NavMeshAgent>()) agent->SetEnabled(true);
    if (Nav_Move* walker = runner.GetComponent<Nav_Move>()) walker->SetEnabled(true);
}

void Off(GameObject& runner, Animator* animator) {
    if (animator) animator->SetBool("Run", false);
    // The reverse order lets the walker stop the agent while that is still enabled.
    if (Nav_Move* walker = runner.GetComponent<Nav_Move>()) walker->SetEnabled(false);
    if (NavMeshAgent* agent = runner.GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
}

}  // namespace RunSwitch
