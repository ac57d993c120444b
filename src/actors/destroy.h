#pragma once
// Cleans up a short-lived object (an effect, a shell) 10 s of game time after it starts.
#include "engine/core/Component.h"

class destroy : public engine::MonoBehaviour {
    LS_OBJECT(destroy, engine::MonoBehaviour)
public:
    static constexpr float kLifetime = 10.0f;

    void Start() override;
};
