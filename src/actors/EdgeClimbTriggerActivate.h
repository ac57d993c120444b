#pragma once
// Arms a second trigger volume once anything has entered this one.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

class EdgeClimbTriggerActivate : public engine::MonoBehaviour {
    LS_OBJECT(EdgeClimbTriggerActivate, engine::MonoBehaviour)
public:
    engine::Ref<engine::BoxCollider> triggerToActivate;

    void OnTriggerEnter(engine::Collider* other) override;
};
