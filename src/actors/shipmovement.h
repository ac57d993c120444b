#pragma once
// A boat rocking to and fro: its world x goes between 0 and 4 and back with game time.
#include "engine/core/Component.h"

class shipmovement : public engine::MonoBehaviour {
    LS_OBJECT(shipmovement, engine::MonoBehaviour)
public:
    float speed = 10.0f;

    void Update() override;
};
