#pragma once
// A zone on the ship; something tagged "Radar" entering it clears the shared ship condition.
// While the condition holds, a lost mission shows the ship's game-over reason.
#include "engine/core/Component.h"

class ShipTrigger : public engine::MonoBehaviour {
    LS_OBJECT(ShipTrigger, engine::MonoBehaviour)
public:
    static inline bool levelCheck = false;

    void OnTriggerEnter(engine::Collider* other) override;
};
