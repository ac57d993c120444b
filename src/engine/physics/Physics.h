#pragma once
// Scene queries and the physics step, on Bullet.
//
// Ray casts hit trigger colliders by default, as the engine the game was written for does
// (`Physics::queriesHitTriggers`); pass QueryTriggerInteraction::Ignore to leave them out.
// Only colliders of active objects that are enabled take part. Rays longer than
// `Physics::kMaxRayLength` (an "unlimited" ray) are cut there.
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;  // unit length

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    // The rigid body's transform when the collider belongs to one, else the collider's.
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // pointing from the other collider towards this one
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: the other side of a solid contact.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxRayLength = 100000.0f;

    // Whether queries hit triggers when they do not say (QueryTriggerInteraction::UseGlobal).
    static inline bool queriesHitTriggers = true;

    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    // Nearest hit along the ray within maxDistance.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray within maxDistance, one hit each, in no guaranteed order.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A ray from start to end.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A sphere swept along the ray: the first collider it touches.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping a sphere (blast radii, proximity checks).
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A capsule between the centres of its two end spheres.
    static bool CheckCapsule(Vector3 start, Vector3 end, float radius, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Moves every collider to its transform now (the physics step does this by itself).
    static void SyncTransforms();
    // Runs one physics step of `seconds` as the frame loop does (tools and benchmarks).
    static void Simulate(float seconds);
};

}  // namespace engine
