#pragma once
// A chase camera: stays `distance` behind and `height` above its target, easing round to the
// target's heading and to its height, and looks at it.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class SmoothFollow : public engine::MonoBehaviour {
    LS_OBJECT(SmoothFollow, engine::MonoBehaviour)
public:
    engine::Ref<engine::Transform> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;    // per second; higher follows faster
    float rotationDamping = 3.0f;

    // After everything has moved this frame, so the camera sees where the target ended up.
    void LateUpdate() override;
};
