#pragma once
// Two reactions beside the character kit's AI on a soldier: once the player's weapon has
// fired, run to `shooting_Point`; and sit down when told. Nothing in the game raises the
// has-fired flag or `isSitting` yet, so both wait as hooks.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
class AI;

class EnemyBehaviour : public engine::MonoBehaviour {
    LS_OBJECT(EnemyBehaviour, engine::MonoBehaviour)
public:
    // Shared by every soldier; any soldier's enable clears both.
    static inline bool isReached = false;
    static inline bool isSitting = false;

    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::GameObject> shooting_Point;
    engine::Ref<engine::Animator> anim;
    engine::Ref<AI> ai;
    engine::Ref<engine::GameObject> player;  // not used
    float BehaviourIndex = 0.0f;

    void OnEnable() override;
    void Update() override;

    void sitting();
    engine::Routine ShootingWait();
};
