/*
 * Looks the player up and measures the distance each frame; inside the limit it spawns the
 * aggressive model in its own place and destroys itself. swapped_ guards that step for both
 * Update() and outside callers.
 */
#include "actors/ChangeAi.h"

#include "actors/AnimalGraze.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(ChangeAi)
void ChangeAi::Reflect(TypeBuilder<ChangeAi>& t) {
    t.LS_FIELD(navAgent)
        .LS_FIELD(animalAI)
        .LS_FIELD(Target)
        .LS_FIELD(distance)
        .LS_FIELD(AggrasiveModel)
        .LS_FIELD(max_followdistance)
        .LS_METHOD(InstiateAggrasiveAnimal);
}

void ChangeAi::FindPlayer() {
    GameObject* player = GameObject::FindWithTag("Player");
    // With no player Target is cleared, and Update() then waits for one to appear.
    Target = player ? player->transform() : nullptr;
}

void ChangeAi::Start() {
    navAgent = GetComponent<NavMeshAgent>();
    animalAI = GetComponent<AnimalGraze>();
    FindPlayer();
}

void ChangeAi::Update() {
    FindPlayer();
    const Transform* player = Target.get();
    if (!player || swapped_) return;
    distance = Vector3::Distance(player->position(), transform->position());
    // At exactly max_followdistance it stays calm: with 25, a distance of 24.9 swaps. Height
    // counts too.
    if (distance >= max_followdistance) return;
    if (NavMeshAgent* agent = navAgent.get(); agent && !agent->enabled()) agent->SetEnabled(true);
    InstiateAggrasiveAnimal();
}

void ChangeAi::InstiateAggrasiveAnimal() {
    if (swapped_) return;
    // Set before the work, so a further call on this object cannot spawn a second animal.
    swapped_ = true;
    Log::Info("Its Working Change");
    if (AggrasiveModel) Instantiate(AggrasiveModel.get(), transform->position(), transform->rotation());
    else Log::Error("ChangeAi on '" + gameObject->name + "' has no AggrasiveModel in the inspector !");
    Destroy(gameObject);
}

void ChangeAi::OnBecameInvisible() { Log::Info("visible"); }
