#pragma once
// A shot animal: its death clip plays at the chosen speed and the body goes 5 s later.
#include "engine/core/Component.h"

class DestroyObject : public engine::MonoBehaviour {
    LS_OBJECT(DestroyObject, engine::MonoBehaviour)
public:
    static constexpr float kLifetime = 5.0f;

    float animationSpeed = 0.0f;

    void Start() override;
};
