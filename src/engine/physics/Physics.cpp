/*
 * Answers ray, sweep and overlap queries by running Bullet with callbacks that filter colliders
 * and keep the nearest, all or any of them. The Physics functions check their input, build a
 * QueryFilter and hand it to shared helpers, which bring the world up to date before testing. Rays
 * against boxes, spheres and capsules are solved here while Bullet asks its filter question, so
 * needsCollision may record a hit and then tell Bullet to skip that shape. Vertical queries of the
 * static world take a shorter way through the world's index of static colliders. Both ray
 * callbacks need their ray ends set before the cast starts.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Queries.h"

namespace engine {

namespace {

// UseGlobal is resolved at the time of the call, so a change to queriesHitTriggers affects the
// next query.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// The ray's end, or false for a ray that cannot hit anything.
bool RayEnds(Vector3 origin, Vector3 direction, float maxDistance, Vector3& unit, float& length) {
    // The direction may have any length. Both tests are written as a negated "greater than" so
    // that NaN fails them too, and a direction too short to normalize is refused before the
    // division.
    const float m = direction.magnitude();
    if (!(m > 1e-12f) || !(maxDistance > 0.0f)) return false;
    unit = direction / m;
    // An infinite distance has to become finite here: callers compute origin + unit * length, and
    // an axis where unit is 0 would otherwise give 0 times infinity, which is NaN.
    length = std::min(maxDistance, Physics::kMaxRayLength);
    return true;
}

// Serves two kinds of question: with a list it gathers each touching collider once, without one it
// only sets any. OverlapQuery and CapsuleOverlap both fill in filter and probe before testing.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*>* out = nullptr;  // null: stop at the first contact
    bool any = false;

    // In yes-or-no mode the first contact settles the answer, so every later candidate is refused
    // here before Bullet does its costly narrow test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (any && !out) return false;
        return PhysicsWorld::Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports near misses, within its contact threshold.
        if (cp.getDistance() > 0) return 0;
        // The probe may arrive as either side of the pair, so the other object and its part index
        // must be taken from the same, opposite side.
        const bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObject* o = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = PhysicsWorld::ColliderOf(o, probeIsA ? indexB : indexA);
        if (!c) return 0;
        any = true;
        // One pair can report several contact points, and a body several parts, so the list is
        // searched before a collider is added.
        if (out && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

}  // namespace


namespace {

// Exact ray tests for the primitive shapes. Bullet's general ray test against convex shapes
// stops within a tolerance of the surface (centimetres on long rays) and costs more; these
// answer exactly. `fraction` is along from..to; false when the ray misses or starts inside.
bool RayBox(const btBoxShape& box, const btVector3& ro, const btVector3& rd, btScalar& fraction, btVector3& normal) {
    // Slab test: each axis gives the span of the ray lying between two opposite faces, and the ray
    // hits if the three spans overlap within 0..1. With half size 1, ro.x = -3 and rd.x = 4, the x
    // span is 0.5 to 1, so the fraction is 0.5 and the normal is -x.
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, and otherwise the axis sets no limit. This also avoids dividing by almost zero.
        if (btFabs(rd[k]) < btScalar(1e-12)) {
            if (ro[k] < -half[k] || ro[k] > half[k]) return false;
            continue;
        }
        btScalar t0 = (-half[k] - ro[k]) / rd[k], t1 = (half[k] - ro[k]) / rd[k];
        // The ray enters by the low face, whose normal is negative, unless it runs towards lower
        // values; then the two crossings swap and the high face is the entry.
        btScalar s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        // The latest entry over the axes is where the ray really gets into the box, so its axis
        // gives the normal.
        if (t0 > enter) {
            enter = t0;
            axis = k;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    // No entry lay beyond fraction 0, so no face was crossed on the way in. A start exactly on a
    // face counts as inside as well.
    if (axis < 0) return false;  // starts inside
    fraction = enter;
    normal.setZero();
    normal[axis] = sign;
    return true;
}

// Solves a ray against all points within r of the segment a..b: first the cylinder's side, then
// the spheres at both ends. A sphere is the case a == b, which skips the cylinder.
bool RayRound(btScalar r, const btVector3& a, const btVector3& b, const btVector3& ro, const btVector3& seg,
              btScalar& fraction, btVector3& normal) {
    const btScalar length = seg.length();
    if (length <= 0) return false;
    const btVector3 rd = seg / length;
    btScalar best = -1;
    const btVector3 ba = b - a, oa = ro - a;
    const btScalar baba = ba.dot(ba);
    // With a == b there is no axis, and the terms below would all be zero.
    if (baba > 1e-12) {
        const btScalar bard = ba.dot(rd), baoa = ba.dot(oa);
        // Half-coefficient quadratic k2*t*t + 2*k1*t + k0 = 0 for the endless cylinder. For a =
        // (0,-1,0), b = (0,1,0), r = 0.5 and a ray from (-3,0,0) along +x: k2 = 4, k1 = -12, k0 =
        // 35, h = 4, so t = (12 - 2) / 4 = 2.5, which is x = -0.5.
        const btScalar k2 = baba - bard * bard, k1 = baba * rd.dot(oa) - baoa * bard,
                       k0 = baba * oa.dot(oa) - baoa * baoa - r * r * baba;
        const btScalar h = k1 * k1 - k2 * k0;
        if (k2 > 1e-12 && h >= 0) {
            // The smaller root is the near side. y is the hit's place along the axis scaled by the
            // axis length, so 0..baba spans the segment; in the example y = 2 of 4. Hits past
            // either end belong to the end spheres. k2 near zero means a ray along the axis, which
            // cannot cross the side.
            const btScalar t = (-k1 - btSqrt(h)) / k2, y = baoa + t * bard;
            if (y > 0 && y < baba) best = t;
        }
    }
    if (best < 0) {
        for (const btVector3& centre : {a, b}) {
            const btVector3 oc = ro - centre;
            // The same kind of quadratic with a unit direction, so its leading factor is 1. A
            // negative h means the line passes the sphere by.
            const btScalar q = rd.dot(oc), h = q * q - (oc.dot(oc) - r * r);
            if (h < 0) continue;
            const btScalar t = -q - btSqrt(h);
            // Both ends are tried, and the nearer hit in front of the start wins.
            if (t >= 0 && (best < 0 || t < best)) best = t;
        }
    }
    // t was measured in distance, as rd is a unit vector, so it is checked against the ray's
    // length and divided by it below.
    if (best < 0 || best > length) return false;
    const btVector3 p = ro + rd * best;
    // Finds the point of the segment nearest to the hit. The clamp makes hits on the rounded ends
    // take their normal from the end's centre; for a sphere it is the centre itself.
    const btScalar along = baba > 1e-12 ? btClamped((p - a).dot(ba) / baba, btScalar(0), btScalar(1)) : btScalar(0);
    normal = (p - (a + ba * along)).normalized();
    fraction = best / length;
    return true;
}

// `handled` tells whether the shape is one of the primitives answered here.
bool ExactRay(const btCollisionShape* shape, const btTransform& t, const btVector3& from, const btVector3& to,
              btScalar& fraction, btVector3& normal, bool& handled) {
    // Callers must read handled apart from the result: false with handled set is a definite miss,
    // false without it means that Bullet has to answer.
    handled = false;
    const int kind = shape->getShapeType();
    if (kind != BOX_SHAPE_PROXYTYPE && kind != SPHERE_SHAPE_PROXYTYPE && kind != CAPSULE_SHAPE_PROXYTYPE) return false;
    handled = true;
    // The ray is moved into the shape's own space, where the box is axis-aligned and the capsule
    // lies along one axis. Rotation and translation keep lengths, so the fraction found there
    // holds in the world unchanged.
    const btVector3 ro = t.invXform(from);
    // A difference of two points takes only the rotation, and the transpose of a rotation is its
    // inverse.
    const btVector3 seg = t.getBasis().transpose() * (to - from);
    btVector3 n;
    bool hit;
    if (kind == BOX_SHAPE_PROXYTYPE) {
        hit = RayBox(*static_cast<const btBoxShape*>(shape), ro, seg, fraction, n);
    } else if (kind == SPHERE_SHAPE_PROXYTYPE) {
        const btVector3 o(0, 0, 0);
        hit = RayRound(static_cast<const btSphereShape*>(shape)->getRadius(), o, o, ro, seg, fraction, n);
    } else {
        const auto* cap = static_cast<const btCapsuleShape*>(shape);
        btVector3 a(0, 0, 0), b(0, 0, 0);
        // Bullet's half height reaches to the centre of the rounded end, not to its tip, which is
        // just what RayRound takes as a segment end.
        b[cap->getUpAxis()] = cap->getHalfHeight();
        a[cap->getUpAxis()] = -cap->getHalfHeight();
        hit = RayRound(cap->getRadius(), a, b, ro, seg, fraction, n);
    }
    if (hit) normal = t.getBasis() * n;
    return hit;
}

// Parts of a body go through Bullet's compound ray test; their primitive hits are redone exactly.
void RefinePart(const Collider* c, const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
    // When the shape is no primitive, or the exact test finds no hit, Bullet's fraction and normal
    // stay as they were passed in.
    const btCollisionShape* shape = PhysicsWorld::ShapeOf(c);
    btScalar f;
    btVector3 n;
    bool handled;
    if (shape && ExactRay(shape, PhysicsWorld::ShapeTransform(c), from, to, f, n, handled)) {
        fraction = f;
        normal = n;
    }
}
}  // namespace

// --- shared with the character controller and the agents ---

namespace {

// A query of the static world alone along a line straight up or down (the agents' ground
// probes) meets only the static colliders over that spot: those the world's index of them
// gives, each tested as Bullet's own walk through its tree would.
bool StaticColumn(Vector3 from, Vector3 to, const QueryFilter& filter) {
    // Exact equality is meant: the shorter way suits only lines with no sideways part at all. Up
    // and down both qualify.
    return filter.staticOnly && from.x == to.x && from.z == to.z;
}

// One buffer is kept between queries to spare an allocation for each probe. CastNearest and
// CapsuleOverlap share it, so its contents last only until the next such query.
std::vector<const btCollisionObject*>& Near() {
    static std::vector<const btCollisionObject*> near;
    return near;
}

}  // namespace

namespace {

// The nearest hit along the ray into `cb`, made with the query's filter.
void CastNearest(Vector3 from, Vector3 to, NearestRay& cb) {
    PhysicsWorld& w = PhysicsWorld::Get();
    const btVector3 a = ToBt(from), b = ToBt(to);
    // Set before any test, because NearestRay::needsCollision reads these ends to solve primitives
    // itself.
    cb.m_rayFromWorld = a;
    cb.m_rayToWorld = b;
    if (!StaticColumn(from, to, cb.filter)) {
        w.Flush();
        w.bullet().rayTest(a, b, cb);
        return;
    }
    // Moving colliders' boxes do not matter to this one.
    w.FlushJoins();
    std::vector<const btCollisionObject*>& near = Near();
    // The ray may point up or down, so both corners are sorted by component before the index is
    // asked.
    btVector3 lo = a, hi = a;
    lo.setMin(b);
    hi.setMax(b);
    w.StaticNear(lo, hi, near);
    // Bullet's tree lets a ray reach a collider by this test of its box (one that only grazes
    // the box's far side is left out): the same here, set up as Bullet sets it up.
    btVector3 dir = b - a;
    dir.normalize();
    btVector3 inverse;
    unsigned signs[3];
    for (int k = 0; k < 3; ++k) {
        // An axis the ray does not move along gets a huge inverse instead of a division by zero.
        // The sign picks the face entered first: straight down gives signs 0, 1, 0, so on y the
        // top of the box comes first.
        inverse[k] = dir[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[k];
        signs[k] = inverse[k] < btScalar(0);
    }
    // The ray's length, as dir is a unit vector; the box must be reached between distance 0 and
    // this.
    const btScalar most = dir.dot(b - a);
    btTransform ta, tb;
    ta.setIdentity();
    ta.setOrigin(a);
    tb.setIdentity();
    tb.setOrigin(b);
    for (const btCollisionObject* o : near) {
        auto* proxy = const_cast<btBroadphaseProxy*>(o->getBroadphaseHandle());
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        btScalar enter = 1;
        if (!btRayAabb2(a, inverse, signs, bounds, enter, 0, most)) continue;
        // Nothing can be nearer than a hit at the very start.
        if (cb.m_closestHitFraction == btScalar(0)) break;
        // This call already solves and records primitive colliders, returning false for them, so
        // only the other shapes go on to Bullet's own test.
        if (cb.needsCollision(proxy))
            btCollisionWorld::rayTestSingle(ta, tb, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                            o->getWorldTransform(), cb);
    }
}

}  // namespace

// On a miss hit is left as the caller passed it.
bool RayQuery(Vector3 from, Vector3 to, const QueryFilter& filter, RaycastHit& hit) {
    NearestRay cb(filter);
    CastNearest(from, to, cb);
    if (!cb.collider) return false;
    hit = cb.Hit(from, Vector3::Distance(from, to));
    return true;
}

// Like RayQuery but gives only the surface, without looking up the body and transform. The point
// is interpolated between the ray's ends by the hit fraction.
bool SurfaceQuery(Vector3 from, Vector3 to, const QueryFilter& filter, Vector3& point, Vector3& normal) {
    NearestRay cb(filter);
    CastNearest(from, to, cb);
    if (!cb.collider) return false;
    point = FromBt(cb.m_rayFromWorld.lerp(cb.m_rayToWorld, cb.m_closestHitFraction));
    normal = FromBt(cb.normal.normalized());
    return true;
}

// Without out the search stops at the first contact. With it, colliders are added to whatever the
// list already holds. The shape is placed unrotated at center.
bool OverlapQuery(btCollisionShape& shape, Vector3 center, const QueryFilter& filter, std::vector<Collider*>* out) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Flush();
    // The probe lives only for this call and is not added to the world, so it cannot be found by
    // its own query.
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

// The flag selects Bullet's GJK convex cast for the convex shapes that ExactRay leaves to it.
NearestRay::NearestRay(const QueryFilter& f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }

// More than a filter: for a primitive collider it solves the ray and stores the hit, lowering the
// closest fraction for the tests that follow. The cast below is needed because Bullet declares
// this call const.
bool NearestRay::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!PhysicsWorld::Accepts(o, filter)) return false;
    if (o->getUserIndex() != PhysicsWorld::kColliderObject) return true;  // bodies: Bullet's compound test
    // Primitive colliders are answered here, and Bullet is told to skip them.
    btScalar f;
    btVector3 n;
    bool handled;
    if (ExactRay(o->getCollisionShape(), o->getWorldTransform(), m_rayFromWorld, m_rayToWorld, f, n, handled) &&
        f < m_closestHitFraction) {
        auto* self = const_cast<NearestRay*>(this);
        self->m_closestHitFraction = f;
        self->m_collisionObject = o;
        self->collider = static_cast<Collider*>(o->getUserPointer());
        self->normal = n;
    }
    // A primitive that was missed, or lies behind a nearer hit, is still handled, so Bullet must
    // not test it again with its looser method.
    return !handled;
}

// Receives the hits that Bullet found itself. The returned fraction is the new limit of the
// search, so returning the old one leaves it unchanged.
btScalar NearestRay::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    // Children of a body's shape report their index; a child whose collider left is skipped.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
    if (!c) return m_closestHitFraction;
    btScalar fraction = r.m_hitFraction;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (r.m_collisionObject->getUserIndex() == PhysicsWorld::kBodyObject) RefinePart(c, m_rayFromWorld, m_rayToWorld, fraction, normal);
    // Compared after refining, since the exact fraction can differ from Bullet's: against a
    // closest 0.500, a reported 0.499 that refines to 0.501 is no longer nearer.
    if (fraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = fraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    return fraction;
}

// Call it only after a hit, as collider is dereferenced. The length must be that of the cast ray:
// fraction 0.25 of a 20 unit ray gives distance 5.
RaycastHit NearestRay::Hit(Vector3 origin, float length) const {
    RaycastHit hit;
    hit.collider = collider;
    hit.distance = float(m_closestHitFraction) * length;
    hit.point = FromBt(m_rayFromWorld.lerp(m_rayToWorld, m_closestHitFraction));
    hit.normal = FromBt(normal.normalized());
    hit.rigidbody = collider->attachedRigidbody();
    // A collider that belongs to a body reports the body's transform, not its own.
    hit.transform = hit.rigidbody ? hit.rigidbody->transform : collider->transform;
    return hit;
}

namespace {

// Every collider along the ray, each with its nearest point.
struct AllRays : btCollisionWorld::RayResultCallback {
    AllRays() { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    QueryFilter filter;
    // The same ray as passed to rayTest, kept here for ExactRay and RefinePart; RaycastAll sets
    // both before casting.
    btVector3 from, to;
    struct Found {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    // In the order the hits were met, not by distance.
    std::vector<Found> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!PhysicsWorld::Accepts(o, filter)) return false;
        if (o->getUserIndex() != PhysicsWorld::kColliderObject) return true;
        btScalar f;
        btVector3 n;
        bool handled;
        if (ExactRay(o->getCollisionShape(), o->getWorldTransform(), from, to, f, n, handled))
            const_cast<AllRays*>(this)->found.push_back({static_cast<Collider*>(o->getUserPointer()), float(f), n});
        // Exact hits were stored above without touching the closest fraction, so they do not
        // shorten the search for colliders farther on.
        return !handled;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btScalar fraction = r.m_hitFraction;
        if (r.m_collisionObject->getUserIndex() == PhysicsWorld::kBodyObject) RefinePart(c, from, to, fraction, n);
        // A mesh reports every triangle the ray crosses; keep the nearest one per collider.
        for (Found& f : found)
            if (f.collider == c) {
                // For example, triangles of one mesh at 0.7 and then 0.4 leave a single entry at
                // 0.4.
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

// Objects that are not rigid bodies fail the upcast and are passed over, as are static and
// kinematic bodies, which gravity does not move.
void Physics::SetGravity(Vector3 g) {
    btDiscreteDynamicsWorld& w = PhysicsWorld::Get().bullet();
    // Bullet hands the new gravity only to bodies that are awake.
    for (int i = 0; i < w.getNumCollisionObjects(); ++i)
        if (btRigidBody* b = btRigidBody::upcast(w.getCollisionObjectArray()[i]); b && !b->isStaticOrKinematicObject())
            b->activate(true);
    // Has to come after the loop, because this is the call that hands the vector to the bodies
    // just woken.
    w.setGravity(ToBt(g));
}

// The direction is normalized here, so hit.distance is in world units whatever length was passed.
// False leaves hit untouched.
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

// Returns one hit per collider, unsorted; a caller that needs the nearest first must sort by
// distance. A ray that RayEnds refuses gives an empty list.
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
    // The unnormalized difference serves as direction and the gap as the distance limit. Equal
    // points give a zero direction and so return false.
    return Raycast(start, end - start, hit, Vector3::Distance(start, end), layerMask, triggers);
}

// The distance is how far the centre travels before touching, while the point is on the surface: a
// sphere of radius 0.5 sent straight at a wall 10 units away reports about 9.5.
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

// A radius that is zero, negative or NaN gives an empty list.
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
    // The null list asks for a plain yes or no, which ends at the first contact.
    return OverlapQuery(sphere, center, f, nullptr);
}

// The radius is checked in CapsuleOverlap, which the agents can call with filters of their own.
bool Physics::CheckCapsule(Vector3 start, Vector3 end, float radius, int layerMask, QueryTriggerInteraction triggers) {
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = HitsTriggers(triggers);
    return CapsuleOverlap(start, end, radius, f);
}

// The two points are the centres of the rounded ends, in either order. Equal points make it a
// sphere.
bool CapsuleOverlap(Vector3 start, Vector3 end, float radius, const QueryFilter& filter) {
    if (!(radius > 0.0f)) return false;
    const Vector3 axis = end - start;
    const float length = axis.magnitude();
    PhysicsWorld& w = PhysicsWorld::Get();
    if (StaticColumn(start, end, filter)) w.FlushJoins();
    else w.Flush();
    // Bullet's height leaves out the rounded ends: points 1 apart with radius 0.5 make a capsule 2
    // tall.
    btCapsuleShape capsule(radius, length);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    // Bullet's capsule lies along y: turn y onto the axis.
    const Quaternion q = length > 1e-6f ? Quaternion::FromToRotation(Vector3::up, axis / length) : Quaternion::identity;
    // Bullet centres the capsule on its origin, hence the midpoint.
    probe.setWorldTransform(ToBt((start + end) * 0.5f, q));
    ContactCollector cb;
    cb.filter = filter;
    cb.probe = &probe;
    if (StaticColumn(start, end, filter)) {
        // Whether anything touches does not depend on the order the candidates are tried in.
        btVector3 lo, hi;
        capsule.getAabb(probe.getWorldTransform(), lo, hi);
        std::vector<const btCollisionObject*>& near = Near();
        w.StaticNear(lo, hi, near);
        for (const btCollisionObject* o : near) {
            // With no list set, this refuses everything after the first contact, so the remaining
            // candidates cost next to nothing.
            if (!cb.needsCollision(const_cast<btBroadphaseProxy*>(o->getBroadphaseHandle()))) continue;
            w.bullet().contactPairTest(&probe, const_cast<btCollisionObject*>(o), cb);
        }
        return cb.any;
    }
    w.bullet().contactTest(&probe, cb);
    return cb.any;
}

namespace {

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    // The whole displacement; only its direction matters, to tell surfaces faced from surfaces
    // left behind.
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
        // Parts without a collider are ignored and leave the search limit as it was, so something
        // behind them can still be found.
        if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        out->collider = c;
        out->fraction = float(r.m_hitFraction);
        out->normal = FromBt(n.normalized());
        // Despite its name, Bullet gives this point in world space for a sweep.
        out->point = FromBt(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
};

}  // namespace

// Moves the shape from one point to the other without turning it, as both ends get the same
// rotation. The fraction in hit is a share of that path.
bool SweepQuery(const btConvexShape& shape, Vector3 from, Vector3 to, const QueryFilter& filter, SweepHit& hit,
                Quaternion rotation) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Flush();
    SweepCallback cb;
    cb.filter = filter;
    cb.motion = ToBt(to - from);
    cb.out = &hit;
    // The result is read from this field, so a SweepHit used before must not keep its old
    // collider.
    hit.collider = nullptr;
    w.bullet().convexSweepTest(&shape, ToBt(from, rotation), ToBt(to, rotation), cb, 0.0f);
    return hit.collider != nullptr;
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(0.0f); }

void Physics::Simulate(float seconds) { PhysicsWorld::Get().Step(seconds); }

}  // namespace engine
