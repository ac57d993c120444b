/*
 * Joins the game's colliders and rigid bodies to a Bullet world and reports back what touched.
 * Components are queued when they join or change. A flush turns each queued one into a fixed
 * object, a kinematic object or a part of a body's compound shape. A step runs the agents, copies
 * changed transforms into Bullet, simulates, writes active bodies back to their transforms and
 * last of all calls the contact handlers, because those may change anything. Beside Bullet's trees
 * it keeps a grid of fixed colliders and a numbered history of their changes, so navigation can
 * look up obstacles and see what is out of date.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/NavMeshAgent.h"

namespace engine {

namespace {

constexpr int kColliderObject = PhysicsWorld::kColliderObject;
constexpr int kBodyObject = PhysicsWorld::kBodyObject;

// The static mask leaves out the static group, so two static colliders fail the group test and
// never form a pair. Moving objects accept every group.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMovingMask = btBroadphaseProxy::AllFilter;

// Bullet's tree broadphase puts every new proxy into its dynamic tree and tests it against
// everything it overlaps. Static colliders spawned on top of each other (copies of a template
// at one spot) then cost a test per pair on insertion and every step until Bullet moves them
// to its fixed tree. Static proxies never pair with each other, so they go straight into the
// fixed tree here, where only moving proxies are tested against them.
struct StaticAwareBroadphase final : btDbvtBroadphase {
    // Lets the base class create the proxy in the dynamic tree as usual, then moves a static one
    // to the fixed tree by hand. The leaf, the stage number and the stage list must all change
    // together, since Bullet uses the stage to decide which tree a proxy's leaf is in.
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override {
        const bool isStatic = group == kStaticGroup;
        const bool defer = m_deferedcollide;
        // With this flag set the base class skips the overlap test it would run on insertion. The
        // old value is restored right after the call, so moving proxies are still tested when they
        // are added.
        if (isStatic) m_deferedcollide = true;
        auto* proxy = static_cast<btDbvtProxy*>(
            btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
        m_deferedcollide = defer;
        if (!isStatic) return proxy;
        // Unlink from the current stage's list, move the leaf, link into the fixed list.
        btDbvtProxy*& stageList = m_stageRoots[proxy->stage];
        // links[0] is the previous proxy and links[1] the next. A proxy with no previous one is
        // the head of its stage list, so the head itself has to move on.
        if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
        else stageList = proxy->links[1];
        if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
        m_sets[DYNAMIC_SET].remove(proxy->leaf);
        proxy->leaf = m_sets[FIXED_SET].insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
        // STAGECOUNT is one past the ordinary stages and marks the fixed list. If it stayed at the
        // old stage, Bullet would later look for this leaf in the dynamic tree.
        proxy->stage = STAGECOUNT;
        proxy->links[0] = nullptr;
        proxy->links[1] = m_stageRoots[STAGECOUNT];
        if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
        m_stageRoots[STAGECOUNT] = proxy;
        return proxy;
    }
};

// Contacts are reported where a step moves a body or a trigger is touched (Contacts below): a
// pair of colliders that are both fixed or kinematic and both solid can report nothing, so
// Bullet need not work out where they touch. (Rays and sweeps do not use the pairs.)
struct ReportablePairs final : btOverlapFilterCallback {
    // Installing a filter callback replaces Bullet's own group and mask test, so that test is
    // repeated here first. Both directions must agree, each group being allowed by the other's
    // mask.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!a || !b) return true;
        const auto sensor = [](const btCollisionObject* o) {
            return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        };
        // A pair passes if either side is dynamic or either side is a trigger. A kinematic door
        // against a wall is dropped, while the same door against a trigger volume is kept.
        return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject() || sensor(a) || sensor(b);
    }
};

// Exact comparison without a tolerance: the smallest change of a transform counts as a move.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Gives the same key whichever way round the pair comes, by putting the smaller handle index in
// the upper half. Indices 7 and 3 give 3 << 32 | 7 in both orders.
uint64_t PairKey(const Collider* a, const Collider* b) {
    uint64_t x = a->handleId().index, y = b->handleId().index;
    if (x > y) std::swap(x, y);
    return x << 32 | y;
}

// Looks only at the collider's own object, not its parents. A solid collider beside an active body
// becomes part of that body, while one on a child object stays a separate kinematic object.
Rigidbody* SameObjectBody(const Collider* c) {
    Rigidbody* rb = c->gameObject->GetComponent<Rigidbody>();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

}  // namespace

// The world and its registration as the physics system are both made on the first call, so the
// order in which static objects are initialised does not matter.
PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed, like the world: components may leave it from static destructors.
    static PhysicsWorld* physics = [] {
        auto* p = new PhysicsWorld();
        World::Get().AddSystem(p, SystemSlot::Physics);
        return p;
    }();
    return *physics;
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<StaticAwareBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Bullet keeps only a pointer to the callback, so it has to outlive the world, hence static.
    static ReportablePairs reportable;
    world_->getPairCache()->setOverlapFilterCallback(&reportable);
    // Static objects are moved by hand (Sync); Bullet need not refresh their boxes each step.
    world_->setForceUpdateAllAabbs(false);
}

// ---------------------------------------------------------------------------------------------
// Joining and leaving

void PhysicsWorld::Queue(Collider* c) {
    // The flag keeps a collider in the list at most once however often it changes before the
    // flush. Whoever takes it out of the list must clear the flag, or it could never be queued
    // again.
    if (c->queued_) return;
    c->queued_ = true;
    queuedColliders_.emplace_back(c);
}

void PhysicsWorld::Queue(Rigidbody* rb) {
    if (rb->queued_) return;
    rb->queued_ = true;
    queuedBodies_.emplace_back(rb);
}

// Rebuilds everything queued. Colliders go first, because a solid one beside a body only passes
// the request on to that body, which is then handled in the same round.
void PhysicsWorld::FlushNow() {
    // Building a body re-queues the colliders below it, so go round until both lists are empty.
    while (!queuedColliders_.empty() || !queuedBodies_.empty()) {
        // The list is moved out before the loop, since Queue may append while it runs and would
        // otherwise invalidate the iteration. New entries wait for the next round.
        std::vector<Ref<Collider>> colliders = std::move(queuedColliders_);
        queuedColliders_.clear();
        for (Ref<Collider>& r : colliders) {
            Collider* c = r.get();
            if (!c) continue;
            c->queued_ = false;
            if (c->kind_ == Collider::Kind::BodyPart) continue;  // its body rebuilds it
            // The old object goes before the enabled check, so a collider that was disabled while
            // queued leaves the world and is not built again.
            RemoveStandalone(c);
            if (!c->isActiveAndEnabled()) continue;
            if (!c->isTrigger && c->canBeBodyPart()) {
                if (Rigidbody* rb = SameObjectBody(c)) {
                    Queue(rb);
                    continue;
                }
            }
            BuildStandalone(c);
        }
        std::vector<Ref<Rigidbody>> bodies = std::move(queuedBodies_);
        queuedBodies_.clear();
        for (Ref<Rigidbody>& r : bodies) {
            Rigidbody* rb = r.get();
            if (!rb) continue;
            rb->queued_ = false;
            RemoveBody(rb);
            if (rb->isActiveAndEnabled()) BuildBody(rb);
            // Whether a collider is built as moving or static depends on the body above it, so the
            // colliders below are looked at again whenever a body is built or goes away.
            QueueSubtreeColliders(rb->gameObject);
        }
    }
}

void PhysicsWorld::QueueSubtreeColliders(GameObject* go) {
    for (Collider* c : go->GetComponentsInChildren<Collider>())
        if (c->kind_ != Collider::Kind::BodyPart && c->isActiveAndEnabled()) Queue(c);
}

// Creates the collision object for a collider that is not part of a body's compound. When no shape
// can be made it returns early, leaving the collider without object or slot.
void PhysicsWorld::BuildStandalone(Collider* c) {
    Transform* t = c->transform;
    c->syncedScale_ = t->lossyScale();
    c->shape_ = c->CreateShape(c->syncedScale_, c->offset_);
    if (!c->shape_) return;
    // Once moving, a collider stays moving through rebuilds, because RemoveStandalone resets only
    // the static kind. This keeps something that moved once from going back and forth between the
    // two trees.
    const bool moving = c->kind_ == Collider::Kind::Moving || c->attachedRigidbody() ||
                        c->type().IsA(CharacterController::StaticType());
    c->kind_ = moving ? Collider::Kind::Moving : Collider::Kind::Static;
    c->carried_ = c->GetComponentInParent<NavMeshAgent>() != nullptr;
    auto* o = new btCollisionObject();
    o->setCollisionShape(c->shape_);
    o->setUserPointer(c);
    o->setUserIndex(kColliderObject);
    // These values are what Sync compares against. They are stored together with the world
    // transform so that the next Sync finds nothing to do unless the transform changes afterwards.
    c->syncedPosition_ = t->position();
    c->syncedRotation_ = t->rotation();
    c->syncedChanges_ = t->changeCount();
    c->synced_ = true;
    o->setWorldTransform(ShapeTransform(c));
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Bullet refreshes the boxes of active objects only, as the constructor turned the refresh of
    // all boxes off. Moving colliders are therefore kept awake, and static ones start asleep and
    // cost nothing.
    o->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c->object_ = o;
    world_->addCollisionObject(o, moving ? kMovingGroup : kStaticGroup, moving ? kMovingMask : kStaticMask);
    // The slot is the collider's index in the list, which lets RemoveStandalone take it out
    // without a search.
    c->slot_ = int(standalone_.size());
    standalone_.push_back(c);
    if (!moving) {
        // Must follow addCollisionObject, because the grid reads the box from the broadphase proxy
        // created there.
        AddColumns(o);
        StaticChanged(c);
    }
}

// Records that something fixed appeared or vanished, with the box it covers. The object must still
// exist and still stand at the place in question, so callers run this before deleting or moving
// it.
void PhysicsWorld::StaticChanged(const Collider* c) {
    ++staticVersion_;
    btVector3 lo, hi;
    c->object_->getCollisionShape()->getAabb(c->object_->getWorldTransform(), lo, hi);
    // Enough for the agents that plan between two frames; an agent further behind forgets all.
    constexpr std::size_t kKept = 256;
    if (staticChanges_.size() == kKept) staticChanges_.erase(staticChanges_.begin());
    staticChanges_.push_back({staticVersion_, {FromBt(lo), FromBt(hi)}, c->carried_ || c->isTrigger});
}

// Appends the boxes changed after the given version to the list, which is not cleared first. A
// false result means part of the history is gone and the caller cannot rely on single boxes any
// more.
bool PhysicsWorld::StaticChangesSince(unsigned version, std::vector<Box>& out, bool fixedOnly) const {
    if (version == staticVersion_) return true;
    // Every version after `version` must still be in the list.
    if (staticChanges_.empty() || staticChanges_.front().version > version + 1) return false;
    for (const StaticChange& change : staticChanges_)
        if (change.version > version && !(fixedOnly && change.passable)) out.push_back(change.box);
    return true;
}

// Takes a separate collider out of the world and frees what it owns. It can be called on one that
// was never built, as each part is checked first.
void PhysicsWorld::RemoveStandalone(Collider* c) {
    DropPendingBox(c);
    if (c->object_) {
        if (c->kind_ == Collider::Kind::Static) {
            // The box is recorded while the object still exists, and the grid entry goes before
            // the object is deleted, as StaticNear follows these pointers.
            StaticChanged(c);
            RemoveColumns(c->object_);
        }
        world_->removeCollisionObject(c->object_);
        delete c->object_;
        c->object_ = nullptr;
    }
    if (c->slot_ >= 0) {
        // The last entry fills the gap, so removal does not depend on the length of the list.
        // Removing slot 2 of 5 moves the collider in slot 4 to slot 2. When the collider is itself
        // the last one it is written over itself, which is why its slot is set to -1 only
        // afterwards.
        Collider* last = standalone_.back();
        standalone_[std::size_t(c->slot_)] = last;
        last->slot_ = c->slot_;
        standalone_.pop_back();
        c->slot_ = -1;
    }
    // The shape of a body part belongs to the body's compound and is freed by RemoveBody, so it
    // must not be deleted here.
    if (c->kind_ != Collider::Kind::BodyPart) {
        delete c->shape_;
        c->shape_ = nullptr;
        if (c->kind_ == Collider::Kind::Static) c->kind_ = Collider::Kind::Out;
    }
}

void PhysicsWorld::Promote(Collider* c) {
    // A static collider that moves is a moving one from now on: it leaves the fixed tree and
    // the agents' obstacles.
    RemoveColumns(c->object_);
    // Bullet fixes the group and mask when the proxy is created, so changing them means removing
    // and adding the object again. The collider keeps its slot, so Sync can call this while
    // walking the list.
    world_->removeCollisionObject(c->object_);
    c->kind_ = Collider::Kind::Moving;
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c->object_->setCollisionFlags(flags);
    c->object_->forceActivationState(DISABLE_DEACTIVATION);
    world_->addCollisionObject(c->object_, kMovingGroup, kMovingMask);
    // The object still has its old transform here, since Sync sets the new one only after this
    // call. The recorded box is thus the place being vacated.
    StaticChanged(c);
}

// Builds one Bullet body from the solid colliders on the same object, joined in a compound shape.
// Any earlier body must have been removed, which FlushNow does just before.
void PhysicsWorld::BuildBody(Rigidbody* rb) {
    Transform* t = rb->transform;
    rb->syncedPosition_ = t->position();
    rb->syncedRotation_ = t->rotation();
    rb->syncedScale_ = t->lossyScale();
    auto* compound = new btCompoundShape();
    for (Collider* c : rb->gameObject->GetComponents<Collider>()) {
        if (c->isTrigger || !c->canBeBodyPart() || !c->isActiveAndEnabled()) continue;
        RemoveStandalone(c);
        Vector3 offset;
        btCollisionShape* shape = c->CreateShape(rb->syncedScale_, offset);
        if (!shape) continue;
        c->shape_ = shape;
        c->offset_ = offset;
        c->kind_ = Collider::Kind::BodyPart;
        c->body_ = rb;
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), shape);
        // The order of the parts matches the order of the compound's children, because ColliderOf
        // uses Bullet's child index to look up the part. Both lists must grow together.
        rb->parts_.push_back(c);
    }
    btCollisionShape* shape = compound;
    if (rb->parts_.empty()) {
        // Nothing to touch with: the body still moves and falls.
        delete compound;
        shape = new btEmptyShape();
    }
    rb->shape_ = shape;
    btVector3 inertia(1, 1, 1);
    // Bullet treats zero mass as immovable, so a dynamic body gets at least 0.0001: a mass of 0
    // still falls, whereas a kinematic body is given exactly 0.
    const float mass = rb->isKinematic ? 0.0f : std::max(rb->mass, 1e-4f);
    // An empty shape cannot compute an inertia, so a body without parts keeps the plain (1, 1, 1).
    if (mass > 0 && !rb->parts_.empty()) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = ToBt(rb->syncedPosition_, rb->syncedRotation_);
    info.m_friction = 0.6f;
    auto* body = new btRigidBody(info);
    body->setUserPointer(rb);
    body->setUserIndex(kBodyObject);
    if (rb->isKinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
    }
    rb->body_ = body;
    // Resetting the record makes ApplySettings treat the body as new and apply everything. The
    // kinematic flag is filled in at once, or Sync would see a difference and ask for another
    // rebuild.
    rb->applied_ = {};
    rb->applied_.isKinematic = rb->isKinematic;
    // With a mask of 0 a body without parts pairs with nothing. The settings follow the insertion
    // because addRigidBody gives the body the world's gravity, which would overwrite gravity that
    // had been switched off.
    world_->addRigidBody(body, kMovingGroup, rb->parts_.empty() ? 0 : kMovingMask);
    ApplySettings(rb);
    bodies_.push_back(rb);
}

// Frees the body first, then the child shapes, then the compound, since a Bullet compound does not
// own its children. The former parts go back to the queue, to become separate colliders or parts
// of a new body.
void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (rb->body_) {
        world_->removeRigidBody(rb->body_);
        delete rb->body_;
        rb->body_ = nullptr;
        bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
    }
    if (auto* compound = dynamic_cast<btCompoundShape*>(rb->shape_))
        for (int i = 0; i < compound->getNumChildShapes(); ++i) delete compound->getChildShape(i);
    for (Collider* c : rb->parts_) {
        // A part that left earlier is null here. Its child shape was still freed by the loop
        // above, which goes through the compound and not the parts.
        if (!c) continue;
        c->shape_ = nullptr;
        c->body_ = nullptr;
        c->kind_ = Collider::Kind::Out;
        if (c->isActiveAndEnabled()) Queue(c);
    }
    rb->parts_.clear();
    delete rb->shape_;
    rb->shape_ = nullptr;
}

// Removes a collider at once, without waiting for a flush, so no list or Bullet object is left
// pointing to it.
void PhysicsWorld::Leave(Collider* c) {
    if (c->queued_) {
        // The queue holds a handle; clearing the flag lets a later enable queue it again.
        c->queued_ = false;
        auto& q = queuedColliders_;
        q.erase(std::remove_if(q.begin(), q.end(), [c](const Ref<Collider>& r) { return r.get() == c; }), q.end());
    }
    if (c->kind_ == Collider::Kind::BodyPart) {
        Rigidbody* rb = c->body_;
        // The entry is cleared and not erased, so the later parts keep the index that matches
        // their compound child.
        for (Collider*& part : rb->parts_)
            if (part == c) part = nullptr;  // its compound child is ignored until the rebuild
        c->shape_ = nullptr;  // a child of the body's compound, freed with it
        c->kind_ = Collider::Kind::Out;
        c->body_ = nullptr;
        Queue(rb);
    } else {
        RemoveStandalone(c);
        c->kind_ = Collider::Kind::Out;
    }
    // Comes last because it sends trigger exits, and those handlers run game code that must find
    // the collider already out of the world.
    DropPairs(c);
}

void PhysicsWorld::Leave(Rigidbody* rb) {
    if (rb->queued_) {
        rb->queued_ = false;
        auto& q = queuedBodies_;
        q.erase(std::remove_if(q.begin(), q.end(), [rb](const Ref<Rigidbody>& r) { return r.get() == rb; }), q.end());
    }
    RemoveBody(rb);
    // Colliders that followed this body need to be classed again, but not when the whole object is
    // about to go.
    if (rb->gameObject && !rb->gameObject->destroyPending()) QueueSubtreeColliders(rb->gameObject);
}

void PhysicsWorld::AddAgent(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
}

PhysicsWorld::~PhysicsWorld() = default;

namespace {

constexpr float kColumn = 4.0f;  // metres of ground a square of the static index covers
constexpr int kWideSquares = 1024;  // a box over more squares than this is looked at always

// Rounds down, not towards zero, so that squares are equally wide on both sides of the origin:
// -0.5 falls in square -1 and 0.5 in square 0.
int Square(btScalar v) { return int(std::floor(v / kColumn)); }
// The casts to 32 bits keep a negative index from spreading its sign over the other half. Square
// (-1, 2) becomes 0xFFFFFFFF00000002.
uint64_t SquareKey(int i, int j) { return uint64_t(uint32_t(i)) << 32 | uint32_t(j); }

}  // namespace

// Enters a static object in each ground square its box covers, in x and z only. Height is left to
// the overlap test in StaticNear.
void PhysicsWorld::AddColumns(const btCollisionObject* o) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    Span s{Square(proxy->m_aabbMin.x()), Square(proxy->m_aabbMin.z()), Square(proxy->m_aabbMax.x()),
           Square(proxy->m_aabbMax.z()), false};
    // 32 by 32 squares make 1024 and are still entered one by one, while 33 by 32 make 1056 and go
    // to the wide list. This bounds the number of entries a single large floor can create.
    s.wide = int64_t(s.i1 - s.i0 + 1) * int64_t(s.j1 - s.j0 + 1) > kWideSquares;
    if (s.wide) {
        wide_.push_back(o);
    } else {
        for (int i = s.i0; i <= s.i1; ++i)
            for (int j = s.j0; j <= s.j1; ++j) columns_[SquareKey(i, j)].push_back(o);
    }
    // The squares are remembered so that RemoveColumns visits exactly the ones filled here,
    // whatever has happened to the box in between.
    spans_[o] = s;
}

void PhysicsWorld::RemoveColumns(const btCollisionObject* o) {
    auto it = spans_.find(o);
    if (it == spans_.end()) return;
    const Span s = it->second;
    spans_.erase(it);
    auto drop = [o](std::vector<const btCollisionObject*>& list) { list.erase(std::find(list.begin(), list.end(), o)); };
    if (s.wide) {
        drop(wide_);
        return;
    }
    for (int i = s.i0; i <= s.i1; ++i)
        for (int j = s.j0; j <= s.j1; ++j) {
            auto square = columns_.find(SquareKey(i, j));
            drop(square->second);
            // Empty squares are dropped, so the map holds only ground that has something on it.
            if (square->second.empty()) columns_.erase(square);
        }
}

// Replaces the contents of the list with the static objects whose boxes overlap the query, each
// one once. Triggers are among them, as they are indexed like any other static collider.
void PhysicsWorld::StaticNear(const btVector3& lo, const btVector3& hi, std::vector<const btCollisionObject*>& out) const {
    out.clear();
    auto overlaps = [&](const btCollisionObject* o) {
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        return TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, lo, hi);
    };
    for (const btCollisionObject* o : wide_)
        if (overlaps(o)) out.push_back(o);
    const std::size_t wide = out.size();
    const int i0 = Square(lo.x()), j0 = Square(lo.z()), i1 = Square(hi.x()), j1 = Square(hi.z());
    // A query box wider than a few squares is not what this is for: every static collider.
    if (int64_t(i1 - i0 + 1) * int64_t(j1 - j0 + 1) > 16) {
        // A query from 0 to 20 metres each way covers squares 0 to 5, 36 in all, and so takes this
        // path. Going over the colliders meets each only once, and wide ones are passed over
        // because they were added above.
        for (const Collider* c : standalone_) {
            if (c->kind_ != Collider::Kind::Static || !c->object_) continue;
            const auto span = spans_.find(c->object_);
            if (span != spans_.end() && !span->second.wide && overlaps(c->object_)) out.push_back(c->object_);
        }
        return;
    }
    // A query within one square cannot meet an object twice, so the search for duplicates is
    // skipped. Otherwise it starts behind the wide objects, which are never in a square.
    const bool several = i0 != i1 || j0 != j1;
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) {
            auto square = columns_.find(SquareKey(i, j));
            if (square == columns_.end()) continue;
            for (const btCollisionObject* o : square->second) {
                if (!overlaps(o)) continue;
                // One over several squares is met once.
                if (several && std::find(out.begin() + std::ptrdiff_t(wide), out.end(), o) != out.end()) continue;
                out.push_back(o);
            }
        }
}

// Keeps one mesh for each agent shape, made on first request, and brings it up to date on every
// call. The meshes are held by pointer, so a returned reference stays valid when another shape is
// added.
NavMesh& PhysicsWorld::NavMeshFor(const NavAgentShape& shape) {
    auto it = std::find_if(navMeshes_.begin(), navMeshes_.end(), [&](const auto& m) { return m->shape() == shape; });
    if (it == navMeshes_.end()) it = navMeshes_.insert(navMeshes_.end(), std::make_unique<NavMesh>(shape));
    (*it)->Update(*this);
    return **it;
}

void PhysicsWorld::RemoveAgent(NavMeshAgent* a) { agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end()); }

// ---------------------------------------------------------------------------------------------
// Lookups

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        // With a single part the child index does not matter. The result can be null when that
        // part has left and the body is not rebuilt yet, so callers have to check.
        if (rb->parts_.size() == 1) return rb->parts_[0];
        if (childIndex >= 0 && std::size_t(childIndex) < rb->parts_.size()) return rb->parts_[std::size_t(childIndex)];
    }
    return nullptr;
}

// Decides whether a query may report an object. A body is judged by the layer and transform of its
// own object and not by those of its parts.
bool PhysicsWorld::Accepts(const btCollisionObject* o, const QueryFilter& f) {
    const Component* owner;
    if (o->getUserIndex() == kColliderObject) {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        // A static-only query leaves triggers out even when the filter asks for them.
        if (c->isTrigger && (!f.triggers || f.staticOnly)) return false;
        if (f.staticOnly && c->kind_ != Collider::Kind::Static) return false;
        owner = c;
    } else if (o->getUserIndex() == kBodyObject) {
        if (f.staticOnly) return false;
        owner = static_cast<const Rigidbody*>(o->getUserPointer());
    } else {
        return false;
    }
    // Masking with 31 keeps the shift within the width of an int. Layer 2 tests bit 4 of the mask
    // value.
    if (!(f.layerMask & (1 << (owner->gameObject->layer & 31)))) return false;
    return !f.exclude || !owner->transform->IsChildOf(f.exclude);
}

// Scale is absent because the offset was already computed for the synced scale, which is why a
// change of scale needs a rebuild. At position (10, 0, 0) without rotation, an offset of (0, 1, 0)
// puts the shape at (10, 1, 0).
btTransform PhysicsWorld::ShapeTransform(const Collider* c) {
    const Quaternion& q = c->transform->rotation();
    return ToBt(c->transform->position() + q * c->offset_, q);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::UpdateBoxes() {
    // Each entry is used without a check, so a collider must be taken off this list before its
    // object is deleted. RemoveStandalone does that first.
    for (Collider* c : pendingBoxes_) {
        c->boxPending_ = false;
        world_->updateSingleAabb(c->object_);
    }
    pendingBoxes_.clear();
}

void PhysicsWorld::DropPendingBox(Collider* c) {
    if (!c->boxPending_) return;
    c->boxPending_ = false;
    pendingBoxes_.erase(std::find(pendingBoxes_.begin(), pendingBoxes_.end(), c));
}

// Brings one collider to its transform at once, box included, without waiting for Sync. Any
// postponed box update is dropped as it is no longer needed.
void PhysicsWorld::Moved(Collider* c) {
    if (!c->object_) return;
    DropPendingBox(c);
    c->syncedPosition_ = c->transform->position();
    c->syncedRotation_ = c->transform->rotation();
    c->syncedChanges_ = c->transform->changeCount();
    c->object_->setWorldTransform(ShapeTransform(c));
    world_->updateSingleAabb(c->object_);
}

// Carries changes of transforms and settings into Bullet. Changes that need a new shape are only
// queued in the loops, as rebuilding there would alter the lists being walked. With dt at 0 the
// velocities of kinematic bodies are left alone.
void PhysicsWorld::Sync(float dt) {
    FlushJoins();
    for (std::size_t i = 0; i < standalone_.size(); ++i) {
        Collider* c = standalone_[i];
        Transform* t = c->transform;
        // The trigger state is read from the Bullet object's flags, so switching isTrigger is
        // noticed even when the transform stands still.
        const bool trigger = (c->object_->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        // Most colliders stand still: their transform has not changed since they were synced.
        if (trigger == c->isTrigger && c->synced_ && c->syncedChanges_ == t->changeCount()) continue;
        if (trigger != c->isTrigger || !Same(t->lossyScale(), c->syncedScale_)) {
            Queue(c);
            continue;
        }
        const Vector3& p = t->position();
        const Quaternion& q = t->rotation();
        if (Same(p, c->syncedPosition_) && Same(q, c->syncedRotation_)) {
            // The transform was touched but ended up where it was. Storing the new count lets the
            // quick test above succeed next time.
            c->syncedChanges_ = t->changeCount();
            continue;
        }
        if (c->kind_ == Collider::Kind::Static) Promote(c);
        // Its box follows at the next query that needs it, or in the step, which brings the box
        // of every moving collider up to date (they never sleep).
        c->syncedPosition_ = p;
        c->syncedRotation_ = q;
        c->syncedChanges_ = t->changeCount();
        c->object_->setWorldTransform(ShapeTransform(c));
        if (!c->boxPending_) {
            c->boxPending_ = true;
            pendingBoxes_.push_back(c);
        }
    }
    for (Rigidbody* rb : bodies_) {
        Transform* t = rb->transform;
        // The shape, the mass and the way Bullet treats a body all depend on these, so they cannot
        // be changed in place. A part that turned into a trigger must likewise leave the compound.
        bool rebuild = !Same(t->lossyScale(), rb->syncedScale_) || rb->isKinematic != rb->applied_.isKinematic;
        for (Collider* part : rb->parts_) rebuild = rebuild || (part && part->isTrigger);
        if (rebuild) {
            Queue(rb);
            continue;
        }
        ApplySettings(rb);
        btRigidBody* body = rb->body_;
        const Vector3& p = t->position();
        const Quaternion& q = t->rotation();
        if (Same(p, rb->syncedPosition_) && Same(q, rb->syncedRotation_)) {
            if (rb->isKinematic && dt > 0) body->setLinearVelocity(btVector3(0, 0, 0));
            continue;
        }
        if (rb->isKinematic && dt > 0) body->setLinearVelocity(ToBt((p - rb->syncedPosition_) / dt));
        body->setWorldTransform(ToBt(p, q));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        // A sleeping body that is moved must wake, or it would hang at its new place without
        // falling.
        body->activate(true);
        world_->updateSingleAabb(body);
        rb->syncedPosition_ = p;
        rb->syncedRotation_ = q;
    }
    FlushJoins();  // scale changes found above
}

// Passes on only the settings that differ from those applied last, so it is cheap to call for each
// body on every Sync.
void PhysicsWorld::ApplySettings(Rigidbody* rb) {
    Rigidbody::Applied& a = rb->applied_;
    btRigidBody* body = rb->body_;
    const bool first = a.mass < 0;  // a new body: everything is applied once
    if ((first || a.mass != rb->mass) && !rb->isKinematic) {
        a.mass = rb->mass;
        const float mass = std::max(rb->mass, 1e-4f);
        btVector3 inertia(1, 1, 1);
        if (!rb->parts_.empty()) rb->shape_->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
    }
    // Recorded for kinematic bodies too, though they skip the block above, because a negative
    // value here is what marks a body as new.
    a.mass = rb->mass;
    if (first || a.drag != rb->drag || a.angularDrag != rb->angularDrag) {
        a.drag = rb->drag;
        a.angularDrag = rb->angularDrag;
        // The engine's drag slows by exp(-drag t); Bullet's damping by (1 - d)^t.
        body->setDamping(1.0f - std::exp(-std::max(0.0f, rb->drag)), 1.0f - std::exp(-std::max(0.0f, rb->angularDrag)));
    }
    if (first || a.useGravity != rb->useGravity) {
        a.useGravity = rb->useGravity;
        int flags = body->getFlags();
        // The flag keeps the Bullet world from giving the body its gravity again, and the call
        // below changes the value the body holds now.
        flags = rb->useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY;
        body->setFlags(flags);
        body->setGravity(rb->useGravity ? world_->getGravity() : btVector3(0, 0, 0));
        body->activate(true);  // a body asleep in the air must notice gravity coming on
    }
    if (first || a.constraints != rb->constraints) {
        a.constraints = rb->constraints;
        const int k = rb->constraints;
        // A factor of 0 cancels motion along that world axis. FreezePositionY alone gives (1, 0,
        // 1).
        body->setLinearFactor(btVector3(k & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                        k & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                        k & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
        body->setAngularFactor(btVector3(k & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                         k & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                         k & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
        body->activate(true);
    }
}

// Copies simulated poses to the transforms and skips kinematic bodies, which are driven the other
// way, and sleeping ones. The synced values must equal what Sync will read next, or rounding would
// look like a move and wake the body each time.
void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        if (rb->isKinematic || !rb->body_->isActive()) continue;
        const btTransform& w = rb->body_->getWorldTransform();
        Transform* t = rb->transform;
        t->SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
        // Read back: under a parent the stored world values go through local ones.
        rb->syncedPosition_ = t->position();
        rb->syncedRotation_ = t->rotation();
    }
}

void PhysicsWorld::Step(float dt) {
    // Handles are copied because an agent's step may add, remove or destroy agents. Agents go
    // before Sync so that their movement is part of this same step.
    std::vector<Ref<NavMeshAgent>> agents(agents_.begin(), agents_.end());
    for (Ref<NavMeshAgent>& a : agents)
        if (NavMeshAgent* agent = a.get()) World::Guard(agent, "NavMeshAgent", [&] { agent->Step(dt); });
    Sync(dt);
    if (dt > 0) {
        // The step updates every moving collider's box itself.
        for (Collider* c : pendingBoxes_) c->boxPending_ = false;
        pendingBoxes_.clear();
        // Zero substeps makes Bullet advance once by exactly dt, without splitting or saving up
        // time. The caller is responsible for a steady step length.
        world_->stepSimulation(dt, 0, dt);
    } else {
        UpdateBoxes();
    }
    WriteBack();
    Contacts();
}

// Picks up what changed since the last step without simulating; boxes of moved colliders may stay
// postponed.
void PhysicsWorld::BeginFrame() { Sync(0.0f); }

void PhysicsWorld::FixedStep() { Step(Time::fixedDeltaTime); }

// ---------------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld::Contacts() {
    // The new number marks the pairs seen in this pass. Pairs still carrying an older number have
    // stopped touching.
    ++stepCount_;
    struct Event {
        Ref<Collider> a, b;
        bool trigger, enter;
        std::vector<RawContact> contacts;  // copied: manifolds go away once game code runs
    };
    std::vector<Event> events;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        int deepest = -1;
        // Bullet also keeps points that are close but not touching, with a positive distance.
        // Distances of 0.01, -0.02 and -0.005 select the second point, and a manifold with only
        // positive ones is no contact.
        for (int k = 0; k < points; ++k)
            if (m->getContactPoint(k).getDistance() <= 0.0f &&
                (deepest < 0 || m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()))
                deepest = k;
        if (deepest < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
        Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
        if (!a || !b || a == b) continue;
        const bool trigger = a->isTrigger || b->isTrigger;
        // Solid contacts are reported where the step moves a body.
        auto dynamic = [](const Collider* c) { return c->kind_ == Collider::Kind::BodyPart && !c->body_->isKinematic; };
        if (!trigger && !dynamic(a) && !dynamic(b)) continue;
        // Only a pair that was not known yet produces an enter event, even if several manifolds
        // join the same two colliders. Since the key comes from the handles and not the Bullet
        // objects, a collider rebuilt between steps and still touching does not enter twice.
        auto [it, fresh] = pairs_.try_emplace(PairKey(a, b));
        Pair& p = it->second;
        p.seen = stepCount_;
        if (!fresh) continue;
        p.a = a;
        p.b = b;
        p.trigger = trigger;
        Event e{a, b, trigger, true, {}};
        if (!trigger)
            for (int k = 0; k < points; ++k) {
                const btManifoldPoint& q = m->getContactPoint(k);
                e.contacts.push_back({FromBt(q.getPositionWorldOnA()), FromBt(q.getPositionWorldOnB()),
                                      FromBt(q.m_normalWorldOnB), float(q.getDistance())});
            }
        events.push_back(std::move(e));
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen == stepCount_) {
            ++it;
            continue;
        }
        // Only triggers report an exit; a solid pair is simply forgotten and reports again at its
        // next contact.
        if (it->second.trigger) events.push_back({it->second.a, it->second.b, true, false, {}});
        it = pairs_.erase(it);
    }
    // Game code runs from here on and may enable, disable or destroy anything.
    for (Event& e : events) {
        if (e.trigger) {
            // Both handles are tested again before the second call, because the first handler may
            // have destroyed either collider.
            if (e.a && e.b) SendTrigger(e.a.get(), e.b.get(), e.enter);
            if (e.a && e.b) SendTrigger(e.b.get(), e.a.get(), e.enter);
        } else {
            if (e.a && e.b) SendCollision(e.a.get(), e.b.get(), e.contacts, true);
            if (e.a && e.b) SendCollision(e.b.get(), e.a.get(), e.contacts, false);
        }
    }
}

// Forgets each pair that involves this collider or a handle that no longer resolves. The exits are
// collected first and sent after the loop, because handlers may change the pair table.
void PhysicsWorld::DropPairs(Collider* c) {
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.a.get() == c || p.b.get() == c || !p.a || !p.b) {
            if (p.trigger) exits.emplace_back(p.a, p.b);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [a, b] : exits) {
        if (a && b) SendTrigger(a.get(), b.get(), false);
        if (a && b) SendTrigger(b.get(), a.get(), false);
    }
}

namespace {

// MonoBehaviours on the collider's object and on its body's object, enabled or not, as long
// as the object is active.
std::vector<Ref<MonoBehaviour>> Receivers(Collider* self) {
    // Handles are gathered before anything is called, so a handler that adds or destroys
    // components does not disturb the iteration.
    std::vector<Ref<MonoBehaviour>> out;
    auto add = [&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (Component* comp : go->components())
            if (!comp->destroyPending() && comp->type().IsA(MonoBehaviour::StaticType()))
                out.emplace_back(static_cast<MonoBehaviour*>(comp));
    };
    add(self->gameObject);
    // The body's object is added only if it is a different one, or its behaviours would be told
    // twice.
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject != self->gameObject) add(rb->gameObject);
    return out;
}

}  // namespace

void PhysicsWorld::SendTrigger(Collider* self, Collider* other, bool enter) {
    Ref<Collider> otherRef(other);
    for (Ref<MonoBehaviour>& r : Receivers(self)) {
        MonoBehaviour* mb = r.get();
        // Checked before each call, as an earlier receiver may have destroyed this behaviour or
        // the other collider.
        if (!mb || !otherRef) continue;
        if (enter) World::Guard(mb, "OnTriggerEnter", [&] { mb->OnTriggerEnter(otherRef.get()); });
        else World::Guard(mb, "OnTriggerExit", [&] { mb->OnTriggerExit(otherRef.get()); });
    }
}

void PhysicsWorld::SendCollision(Collider* self, Collider* other, const std::vector<RawContact>& contacts,
                                 bool selfIsBody0) {
    Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    // For a collider on a child of a body, the transform is the body's while gameObject stays the
    // child.
    c.transform = c.rigidbody ? c.rigidbody->transform : other->transform;
    c.gameObject = other->gameObject;
    Rigidbody* mine = self->attachedRigidbody();
    const Vector3 vSelf = mine ? mine->velocity() : Vector3::zero;
    const Vector3 vOther = c.rigidbody ? c.rigidbody->velocity() : Vector3::zero;
    // The other's velocity as seen from this side: moving at 3 along x into something without a
    // body gives -3 along x.
    c.relativeVelocity = vOther - vSelf;
    for (const RawContact& raw : contacts) {
        ContactPoint cp;
        cp.point = selfIsBody0 ? raw.onA : raw.onB;
        // Bullet's normal points from B to A.
        cp.normal = selfIsBody0 ? raw.normalOnB : -raw.normalOnB;
        cp.separation = raw.distance;
        cp.thisCollider = self;
        cp.otherCollider = other;
        c.contacts.push_back(cp);
    }
    Ref<Collider> otherRef(other);
    for (Ref<MonoBehaviour>& r : Receivers(self)) {
        MonoBehaviour* mb = r.get();
        if (!mb || !otherRef) continue;
        World::Guard(mb, "OnCollisionEnter", [&] { mb->OnCollisionEnter(c); });
    }
}

}  // namespace engine
