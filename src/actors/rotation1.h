#pragma once
// Spins its object about the chosen local axes at `speed` degrees per second of game time
// (wheels, fans, a car's turning props).
#include "engine/core/Component.h"

class rotation1 : public engine::MonoBehaviour {
    LS_OBJECT(rotation1, engine::MonoBehaviour)
public:
    bool x = false;
    bool y = false;
    bool z = false;
    float speed = 5.0f;

    void Update() override;
};
