#pragma once
// The goal of mission 9's bomb drones: a drone that gets here loses the mission.
#include "engine/core/Component.h"

class LevelTrigger : public engine::MonoBehaviour {
    LS_OBJECT(LevelTrigger, engine::MonoBehaviour)
public:
    void OnTriggerEnter(engine::Collider* other) override;
};
