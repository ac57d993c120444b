#pragma once
// One push at start for a body that should fly off (debris, a thrown crate).
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class ForceOnStart : public engine::MonoBehaviour {
    LS_OBJECT(ForceOnStart, engine::MonoBehaviour)
public:
    engine::Vector3 force;          // world axes
    engine::Vector3 relativeForce;  // the body's own axes

    void Start() override;
};
