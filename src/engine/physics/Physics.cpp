#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Queries.h"

namespace engine {

namespace {

bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// The ray's end, or false for a ray that cannot hit anything.
bool RayEnds(Vector3 origin, Vector3 direction, float maxDistance, Vector3& unit, float& length) {
    const float m = direction.magnitude();
    if (!(m > 1e-12f) || !(maxDistance > 0.0f)) return false;
    unit = direction / m;
    length = std::min(maxDistance, Physics::kMaxRayLength);
    return true;
}

struct ContactCollector : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*>* out = nullptr;  // null: stop at the first contact
    bool any = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (any && !out) return false;
        return PhysicsWorld::Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports near misses, within its contact threshold.
        if (cp.getDistance() > 0) return 0;
        const bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObject* o = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = PhysicsWorld::ColliderOf(o, probeIsA ? indexB : indexA);
        if (!c) return 0;
        any = true;
        if (out && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

}  // namespace


// Bullet's ray test against round shapes stops within a small tolerance of the surface; for
// spheres and capsules the exact answer is cheap, so hits on them are recomputed.
static void RefineRoundHit(const Collider* c, const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btCollisionShape* shape = PhysicsWorld::ShapeOf(c);
    if (!shape) return;
    const int kind = shape->getShapeType();
    if (kind != SPHERE_SHAPE_PROXYTYPE && kind != CAPSULE_SHAPE_PROXYTYPE) return;
    const btTransform t = PhysicsWorld::ShapeTransform(c);
    const btVector3 ro = t.invXform(from);
    const btVector3 seg = t.getBasis().transpose() * (to - from);
    const btScalar length = seg.length();
    if (length <= 0) return;
    const btVector3 rd = seg / length;
    btVector3 a(0, 0, 0), b(0, 0, 0);
    btScalar r;
    if (kind == SPHERE_SHAPE_PROXYTYPE) {
        r = static_cast<const btSphereShape*>(shape)->getRadius();
    } else {
        const auto* cap = static_cast<const btCapsuleShape*>(shape);
        r = cap->getRadius();
        b[cap->getUpAxis()] = cap->getHalfHeight();
        a[cap->getUpAxis()] = -cap->getHalfHeight();
    }
    auto sphereHit = [&](const btVector3& centre) -> btScalar {
        const btVector3 oc = ro - centre;
        const btScalar q = rd.dot(oc), h = q * q - (oc.dot(oc) - r * r);
        return h < 0 ? btScalar(-1) : -q - btSqrt(h);
    };
    btScalar best = -1;
    const btVector3 ba = b - a, oa = ro - a;
    const btScalar baba = ba.dot(ba);
    if (baba > 1e-12) {
        const btScalar bard = ba.dot(rd), baoa = ba.dot(oa);
        const btScalar k2 = baba - bard * bard, k1 = baba * rd.dot(oa) - baoa * bard,
                       k0 = baba * oa.dot(oa) - baoa * baoa - r * r * baba;
        const btScalar h = k1 * k1 - k2 * k0;
        if (k2 > 1e-12 && h >= 0) {
            const btScalar s = (-k1 - btSqrt(h)) / k2, y = baoa + s * bard;
            if (y > 0 && y < baba) best = s;
        }
    }
    if (best < 0) {
        for (const btVector3& centre : {a, b}) {
            const btScalar s = sphereHit(centre);
            if (s >= 0 && (best < 0 || s < best)) best = s;
        }
    }
    if (best < 0 || best > length) return;
    const btVector3 p = ro + rd * best;
    btScalar along = baba > 1e-12 ? (p - a).dot(ba) / baba : 0;
    along = btClamped(along, btScalar(0), btScalar(1));
    const btVector3 n = (p - (a + ba * along)).normalized();
    fraction = best / length;
    normal = t.getBasis() * n;
}

// --- shared with the character controller and the agents ---

bool RayQuery(Vector3 from, Vector3 to, const QueryFilter& filter, RaycastHit& hit) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Flush();
    NearestRay cb(filter);
    const btVector3 a = ToBt(from), b = ToBt(to);
    cb.m_rayFromWorld = a;
    cb.m_rayToWorld = b;
    w.bullet().rayTest(a, b, cb);
    if (!cb.collider) return false;
    hit = cb.Hit(from, Vector3::Distance(from, to));
    return true;
}

bool OverlapQuery(btCollisionShape& shape, Vector3 center, const QueryFilter& filter, std::vector<Collider*>* out) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Flush();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    ContactCollector cb;
    cb.filter = filter;
    cb.probe = &probe;
    cb.out = out;
    w.bullet().contactTest(&probe, cb);
    return cb.any;
}

NearestRay::NearestRay(const QueryFilter& f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }

bool NearestRay::needsCollision(btBroadphaseProxy* proxy) const {
    return PhysicsWorld::Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
}

btScalar NearestRay::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    // Children of a body's shape report their index; a child whose collider left is skipped.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
    if (!c) return m_closestHitFraction;
    btScalar fraction = r.m_hitFraction;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RefineRoundHit(c, m_rayFromWorld, m_rayToWorld, fraction, normal);
    m_closestHitFraction = fraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    return fraction;
}

RaycastHit NearestRay::Hit(Vector3 origin, float length) const {
    RaycastHit hit;
    hit.collider = collider;
    hit.distance = float(m_closestHitFraction) * length;
    hit.point = FromBt(m_rayFromWorld.lerp(m_rayToWorld, m_closestHitFraction));
    hit.normal = FromBt(normal.normalized());
    hit.rigidbody = collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform : collider->transform;
    return hit;
}

namespace {

// Every collider along the ray, each with its nearest point.
struct AllRays : btCollisionWorld::RayResultCallback {
    AllRays() { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    QueryFilter filter;
    btVector3 from, to;
    struct Found {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Found> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btScalar fraction = r.m_hitFraction;
        RefineRoundHit(c, from, to, fraction, n);
        // A mesh reports every triangle the ray crosses; keep the nearest one per collider.
        for (Found& f : found)
            if (f.collider == c) {
                if (fraction < f.fraction) f = {c, float(fraction), n};
                return m_closestHitFraction;
            }
        found.push_back({c, float(fraction), n});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // 1: keep going to the end
    }
};

}  // namespace

// --- the public queries ---

Vector3 Physics::gravity() { return FromBt(PhysicsWorld::Get().bullet().getGravity()); }

void Physics::SetGravity(Vector3 g) {
    btDiscreteDynamicsWorld& w = PhysicsWorld::Get().bullet();
    // Bullet hands the new gravity only to bodies that are awake.
    for (int i = 0; i < w.getNumCollisionObjects(); ++i)
        if (btRigidBody* b = btRigidBody::upcast(w.getCollisionObjectArray()[i]); b && !b->isStaticOrKinematicObject())
            b->activate(true);
    w.setGravity(ToBt(g));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length;
    if (!RayEnds(origin, direction, maxDistance, unit, length)) return false;
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = HitsTriggers(triggers);
    return RayQuery(origin, origin + unit * length, f, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Vector3 unit;
    float length;
    if (!RayEnds(origin, direction, maxDistance, unit, length)) return hits;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Flush();
    AllRays cb;
    cb.filter.layerMask = layerMask;
    cb.filter.triggers = HitsTriggers(triggers);
    const Vector3 end = origin + unit * length;
    cb.from = ToBt(origin);
    cb.to = ToBt(end);
    w.bullet().rayTest(cb.from, cb.to, cb);
    hits.reserve(cb.found.size());
    for (const AllRays::Found& f : cb.found) {
        RaycastHit h;
        h.collider = f.collider;
        h.distance = f.fraction * length;
        h.point = origin + unit * h.distance;
        h.normal = FromBt(f.normal.normalized());
        h.rigidbody = f.collider->attachedRigidbody();
        h.transform = h.rigidbody ? h.rigidbody->transform : f.collider->transform;
        hits.push_back(h);
    }
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(start, end - start, hit, Vector3::Distance(start, end), layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length;
    if (!RayEnds(origin, direction, maxDistance, unit, length) || !(radius > 0.0f)) return false;
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = HitsTriggers(triggers);
    btSphereShape sphere(radius);
    SweepHit s;
    if (!SweepQuery(sphere, origin, origin + unit * length, f, s)) return false;
    hit.collider = s.collider;
    hit.distance = s.fraction * length;
    hit.point = s.point;
    hit.normal = s.normal;
    hit.rigidbody = s.collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform : s.collider->transform;
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!(radius > 0.0f)) return out;
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = HitsTriggers(triggers);
    btSphereShape sphere(radius);
    OverlapQuery(sphere, center, f, &out);
    return out;
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    if (!(radius > 0.0f)) return false;
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = HitsTriggers(triggers);
    btSphereShape sphere(radius);
    return OverlapQuery(sphere, center, f, nullptr);
}

bool Physics::CheckCapsule(Vector3 start, Vector3 end, float radius, int layerMask, QueryTriggerInteraction triggers) {
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = HitsTriggers(triggers);
    return CapsuleOverlap(start, end, radius, f);
}

bool CapsuleOverlap(Vector3 start, Vector3 end, float radius, const QueryFilter& filter) {
    if (!(radius > 0.0f)) return false;
    const Vector3 axis = end - start;
    const float length = axis.magnitude();
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Flush();
    btCapsuleShape capsule(radius, length);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    // Bullet's capsule lies along y: turn y onto the axis.
    const Quaternion q = length > 1e-6f ? Quaternion::FromToRotation(Vector3::up, axis / length) : Quaternion::identity;
    probe.setWorldTransform(ToBt((start + end) * 0.5f, q));
    ContactCollector cb;
    cb.filter = filter;
    cb.probe = &probe;
    w.bullet().contactTest(&probe, cb);
    return cb.any;
}

namespace {

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    btVector3 motion;
    SweepHit* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the shape moves away from (or along) do not stop it.
        if (n.dot(motion) >= 0) return m_closestHitFraction;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, child);
        if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        out->collider = c;
        out->fraction = float(r.m_hitFraction);
        out->normal = FromBt(n.normalized());
        out->point = FromBt(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
};

}  // namespace

bool SweepQuery(const btConvexShape& shape, Vector3 from, Vector3 to, const QueryFilter& filter, SweepHit& hit,
                Quaternion rotation) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Flush();
    SweepCallback cb;
    cb.filter = filter;
    cb.motion = ToBt(to - from);
    cb.out = &hit;
    hit.collider = nullptr;
    w.bullet().convexSweepTest(&shape, ToBt(from, rotation), ToBt(to, rotation), cb, 0.0f);
    return hit.collider != nullptr;
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(0.0f); }

void Physics::Simulate(float seconds) { PhysicsWorld::Get().Step(seconds); }

}  // namespace engine
