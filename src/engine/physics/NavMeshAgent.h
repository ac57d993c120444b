#pragma once
// An agent that walks over the ground to a destination around static obstacles. Only static
// solid colliders block; bodies, controllers, triggers and anything that moves do not. Two
// planners answer: a navigation mesh built from the static colliders (shared by every agent
// of one body size; agents on it also keep out of each other's way), or a grid each agent
// probes around itself on demand (a ray down for the ground, an overlap test for obstacles)
// and searches with A*. Either way the agent follows the straightened path in the physics
// step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CellMap.h"

namespace engine {

class PhysicsWorld;
struct NavAgentShape;

class NavMeshAgent : public Behaviour {
    LS_OBJECT(NavMeshAgent, Behaviour)
public:
    enum class Planner { NavMesh, Grid };
    // For every agent of the world; set before agents plan (a scene's NavigationSettings does).
    static inline Planner planner = Planner::NavMesh;

    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;      // the object's origin above the ground
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;
    float stepHeight = 0.4f;      // ground rises the agent walks up without a path
    float maxSlope = 45.0f;       // degrees

    // Plans a path to the point; false when no walkable ground is near the agent.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    // Puts the agent there at once, dropping its path.
    bool Warp(Vector3 position);

    bool hasPath() const { return !corners_.empty(); }
    bool pathPending() const { return false; }
    // Along the path from the agent to the end; infinity without a destination.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    Vector3 nextPosition() const;
    // The path's corners from the agent's position on.
    std::vector<Vector3> pathCorners() const;
    // The end of the path (the destination, or the nearest reachable point).
    Vector3 pathEnd() const { return pathEnd_; }

    void OnEnable() override;
    void OnDisable() override;

    // One step of `dt` seconds (the physics step calls it).
    void Step(float dt);

private:
    struct Cell {
        bool walkable = false;
        float ground = 0.0f;
    };
    // Probed cells shared by the agents of one body and probe height: what one has probed the
    // others need not probe again.
    struct Probes;
    // Every agent's, never dropped, like the physics world whose static colliders they describe.
    static std::vector<std::unique_ptr<Probes>>& AllProbes();
    // The shared cells for this agent's body and probe height, brought up to the static world.
    void UseProbes(const PhysicsWorld& world);
    static uint64_t Key(int i, int j) { return uint64_t(uint32_t(i)) << 32 | uint32_t(j); }
    Cell Probe(int i, int j);
    void CellOf(Vector3 p, int& i, int& j) const;
    Vector3 CellCenter(int i, int j) const;
    bool Plan();
    bool PlanOnGrid();
    bool PlanOnMesh();
    NavAgentShape Shape() const;
    // Keeps a moving agent out of the bodies of the others; true when it runs into one that
    // arrived where this one is going.
    bool KeepApart(Vector3 from, Vector3& feet, Vector3 heading, float most);
    // Drops the probes a static change since they were made may have made wrong.
    static void ForgetChangedCells(const PhysicsWorld& world, Probes& probes);
    bool Straight(Vector3 a, Vector3 b);
    float GroundBelow(Vector3 p, bool& found) const;

    Vector3 destination_;
    bool hasDestination_ = false;
    Vector3 pathEnd_;
    std::vector<Vector3> corners_;  // still to reach, nearest first
    Vector3 velocity_;
    Probes* probes_ = nullptr;
    float cellSize_ = 0.5f;
    float probeHeight_ = 0.0f;       // the height the grid was probed around
    unsigned staticVersion_ = 0;     // the static world of the last plan
};

}  // namespace engine
