#pragma once
// A calm animal of the Forest levels: it grazes where it stands for a while, then ambles to
// another spot near where it started, turning as it goes, and grazes again. With a
// `wanderRadius` of 0 it grazes on the spot.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class AnimalGraze : public engine::MonoBehaviour {
    LS_OBJECT(AnimalGraze, engine::MonoBehaviour)
public:
    float walkSpeed = 0.8f;     // units per second
    float turnSpeed = 90.0f;    // degrees per second
    float wanderRadius = 4.0f;  // how far from its first spot it strays
    float grazeMin = 4.0f;      // seconds it grazes before it moves on
    float grazeMax = 8.0f;

    void Start() override;
    void Update() override;

    bool walking() const { return walking_; }
    engine::Vector3 home() const { return home_; }

private:
    void Graze();

    engine::Vector3 home_;
    engine::Vector3 goal_;
    float wait_ = 0.0f;
    bool walking_ = false;
};
