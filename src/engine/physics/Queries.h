#pragma once
// Queries shared inside engine/physics: the public ones, the character controller's sweeps and
// the agents' ground and obstacle probes all go through these.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The nearest ray hit that passes the filter.
struct NearestRay : btCollisionWorld::RayResultCallback {
    explicit NearestRay(const QueryFilter& f);
    QueryFilter filter;
    btVector3 m_rayFromWorld, m_rayToWorld;
    Collider* collider = nullptr;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
    RaycastHit Hit(Vector3 origin, float length) const;
};

struct SweepHit {
    Collider* collider = nullptr;
    float fraction = 1.0f;
    Vector3 normal;
    Vector3 point;
};

bool RayQuery(Vector3 from, Vector3 to, const QueryFilter& filter, RaycastHit& hit);
// The same hit's point and normal only: no looking up of the body or transform it belongs to.
bool SurfaceQuery(Vector3 from, Vector3 to, const QueryFilter& filter, Vector3& point, Vector3& normal);
// Whether the shape at `center` overlaps anything; `out` (optional) collects the colliders.
bool OverlapQuery(btCollisionShape& shape, Vector3 center, const QueryFilter& filter, std::vector<Collider*>* out);
bool CapsuleOverlap(Vector3 start, Vector3 end, float radius, const QueryFilter& filter);
// The first surface the shape meets moving from `from` to `to` (surfaces it leaves are passed).
bool SweepQuery(const btConvexShape& shape, Vector3 from, Vector3 to, const QueryFilter& filter, SweepHit& hit,
                Quaternion rotation = Quaternion::identity);

}  // namespace engine
