#pragma once
// Moves its object from waypoint to waypoint at a speed. Disable it to pause; Stop() halts it
// for good (until Resume), leaving the object to whatever moves it next (gravity, say).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

enum class WaypointLoop { Loop, PingPong, Once };

class WaypointMover : public engine::MonoBehaviour {
    LS_OBJECT(WaypointMover, engine::MonoBehaviour)
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float speed = 5.0f;        // units per second of game time
    float turnSpeed = 360.0f;  // degrees per second towards the way ahead; 0 keeps the heading
    WaypointLoop loopMode = WaypointLoop::Loop;
    int currentIndex = 0;      // the waypoint it heads for
    bool isStopped = false;
    bool finished = false;     // Once: the last waypoint was reached

    void Update() override;
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }

private:
    void Advance();
    int direction_ = 1;
};
