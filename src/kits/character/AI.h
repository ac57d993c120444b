#pragma once
// The character kit's non-player soldier, walking on a NavMeshAgent. It patrols its waypoint
// group (once, or round and round), spots the player by range, view angle and line of sight,
// chases and shoots with imperfect aim ("ApplyDamage" to what the shot hits, so enemy fire
// reaches the player through the player's own damage path), searches where the player was
// last seen, and follows the player instead when `followPlayer` is set (a friendly soldier,
// who never shoots the player).
//
// The animator gets bool "Attack" (shooting) and int "AnimState" (0 standing, 1 walking,
// 2 running), and the agent its speed, only when the behaviour changes, so other components
// may set them in between.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/scene/LayerMask.h"

namespace engine {
class Animator;
class NavMeshAgent;
}

// A patrol route: its listed points, or its children in order when none are listed.
class WaypointGroup : public engine::MonoBehaviour {
    LS_OBJECT(WaypointGroup, engine::MonoBehaviour)
public:
    std::vector<engine::Ref<engine::Transform>> wayPoints;
    std::vector<engine::Vector3> Points() const;
};

enum class AIState { Idle, Patrol, Chase, Search, Attack, Follow };

class AI : public engine::MonoBehaviour {
    LS_OBJECT(AI, engine::MonoBehaviour)
public:
    bool huntPlayer = false;     // always knows where the player is and goes for it
    bool patrolOnce = false;     // walks its route to the end and stays there
    bool followPlayer = false;   // follows the player and does not attack it
    engine::Ref<WaypointGroup> waypointGroup;
    engine::Ref<engine::NavMeshAgent> agent;              // own agent when unset
    engine::Ref<engine::Animator> AnimatorComponent;      // own (or a child's) animator when unset
    engine::Ref<engine::GameObject> playerObj;            // the kit's player when unset

    float walkSpeed = 2.0f;      // agent speed on patrol
    float runSpeed = 4.5f;       // chasing, searching, following
    float sightRange = 35.0f;
    float fieldOfView = 140.0f;  // degrees, until the player has been seen
    float eyeHeight = 0.7f;      // above the object's origin
    float shootRange = 25.0f;
    float damage = 8.0f;         // per shot that hits
    float fireRate = 1.2f;       // shots per second
    float inaccuracy = 3.0f;     // half-angle of the shot cone, degrees
    float loseSightTime = 6.0f;  // seconds of searching after losing sight
    float followDistance = 3.0f;
    float waypointReach = 0.6f;
    float turnSpeed = 360.0f;    // degrees per second while aiming
    engine::LayerMask sightMask = engine::Physics::DefaultRaycastLayers;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    AIState state() const { return state_; }
    int currentWaypoint() const { return waypoint_; }
    int shotsFired() const { return shotsFired_; }
    // Range, view angle (skipped once alerted) and a clear line to the player.
    bool CanSeePlayer() const;

private:
    engine::GameObject* Player();
    engine::Vector3 Eye() const;
    engine::Vector3 AimPoint(const engine::GameObject* player) const;
    bool PlayerAlive(const engine::GameObject* player) const;
    bool Alerted() const;
    void Enter(AIState next);
    void SetAnimation(bool attack, int animState);
    void GoTo(engine::Vector3 point);
    // Whether the route has points still to walk (a new route starts over).
    bool RouteLeft();
    void Patrol();
    void Attack(engine::GameObject* player);
    void Shoot(engine::GameObject* player);

    AIState state_ = AIState::Idle;
    bool started_ = false;
    int waypoint_ = 0;
    bool patrolDone_ = false;
    engine::Ref<WaypointGroup> route_;  // the route the waypoint index belongs to
    engine::Vector3 destination_;
    bool hasDestination_ = false;
    engine::Vector3 lastKnown_;
    float lastSeen_ = 0.0f;
    bool seenOnce_ = false;
    float nextShot_ = 0.0f;
    int shotsFired_ = 0;
    bool animAttack_ = false;
    int animState_ = -1;
};
