#pragma once
// What a hit on this object shows and how long the effect stays; read by whoever spawns it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class HitEffect : public engine::MonoBehaviour {
    LS_OBJECT(HitEffect, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> Effect;
    float DestroyAfter = 5.0f;  // seconds; never below 0

    // Scene files are where these values are edited: a negative time from one is taken as 0.
    void Awake() override;
};
