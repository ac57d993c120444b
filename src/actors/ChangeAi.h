#pragma once
// A calm animal that turns into its aggressive version (`AggrasiveModel`) once the player is
// closer than `max_followdistance`. It swaps itself once.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/NavMeshAgent.h"

class AnimalGraze;

class ChangeAi : public engine::MonoBehaviour {
    LS_OBJECT(ChangeAi, engine::MonoBehaviour)
public:
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<AnimalGraze> animalAI;  // the calm behaviour, looked up at start
    engine::Ref<engine::Transform> Target;  // the player's placement, looked up every frame
    float distance = 0.0f;
    engine::Ref<engine::GameObject> AggrasiveModel;
    float max_followdistance = 25.0f;

    void Start() override;
    void Update() override;
    void OnBecameInvisible() override;

    void InstiateAggrasiveAnimal();

private:
    void FindPlayer();

    bool swapped_ = false;
};
