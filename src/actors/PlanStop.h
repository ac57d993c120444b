#pragma once
// The escaping helicopter's stops in mission 1. The stop flags are shared with the level
// manager, which sends the helicopter on once the second enemy is down.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PathFollower;

class PlanStop : public engine::MonoBehaviour {
    LS_OBJECT(PlanStop, engine::MonoBehaviour)
public:
    // Live for the whole game, like every prop's shared flag.
    static inline bool Stop1 = false;
    static inline bool Stop2 = false;

    engine::Ref<engine::GameObject> objconn;

    void OnTriggerEnter(engine::Collider* other) override;

private:
    // The path follower of the first helicopter held by `objconn`, or null.
    PathFollower* HeliFollower() const;
    // At the first stop the helicopter waits for the two snipers to go down.
    engine::Routine WaitAtFirstStop();
};
