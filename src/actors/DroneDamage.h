#pragma once
// A bomb drone the player can shoot down: on a hit it explodes, stops on its route and falls;
// two seconds later it counts as a kill and an objective, and is removed.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class DroneDamage : public engine::MonoBehaviour {
    LS_OBJECT(DroneDamage, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> Explosion;  // shown when hit

    // Each call starts its own count-down.
    void DamageDrone();

private:
    engine::Routine Downed();
};
