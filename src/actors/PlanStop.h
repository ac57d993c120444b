#pragma once
// The escaping helicopter's stops in mission 1. The stop flags are shared with the level
// manager, which sends the helicopter on once the second enemy is down.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PlanStop : public engine::MonoBehaviour {
    LS_OBJECT(PlanStop, engine::MonoBehaviour)
public:
    // Live for the whole game, like every prop's shared flag.
    static inline bool Stop1 = false;
    static inline bool Stop2 = false;

    engine::Ref<engine::GameObject> objconn;
};
