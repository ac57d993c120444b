#pragma once
// A road block: anything untagged driving into it (the car) makes the car stop, its walker
// and its spinning wheels switched off.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class triggerenter : public engine::MonoBehaviour {
    LS_OBJECT(triggerenter, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> car;

    void OnTriggerEnter(engine::Collider* other) override;
};
