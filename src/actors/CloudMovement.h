#pragma once
// Two clouds drifting along their own forward axes; one that passes the far edge of the sky
// at z = 815.13 comes back in at the other edge.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CloudMovement : public engine::MonoBehaviour {
    LS_OBJECT(CloudMovement, engine::MonoBehaviour)
public:
    static constexpr float kEdge = 815.13f;

    engine::Ref<engine::GameObject> cloud1;
    engine::Ref<engine::GameObject> cloud2;
    float speed = 0.0f;

    void Update() override;
};
