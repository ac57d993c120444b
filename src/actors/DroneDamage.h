#pragma once
// A bomb drone the player can shoot down: on a hit it explodes, stops on its route and falls;
// two seconds later it counts as a kill and an objective, and is removed.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class DroneDamage : public engine::MonoBehaviour {
    LS_OBJECT(DroneDamage, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> Explosion;  // shown when hit

    // Run when a downed drone counts as a kill, before the objective is reported: the
    // mission's kill counter listens here.
    static inline std::vector<std::function<void(DroneDamage&)>> onKillCounted;

    // Each call starts its own count-down.
    void DamageDrone();

private:
    engine::Routine Downed();
};
