#pragma once
// The walking switch of a runner or a car: while enabled its navigation agent heads for
// `goal`; switched off, the agent stops where it is.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class NavMeshAgent;
}

class Nav_Move : public engine::MonoBehaviour {
    LS_OBJECT(Nav_Move, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> goal;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::NavMeshAgent> agent_;
    bool lookedUp_ = false;  // the agent is looked up on the first activation only
};
