#pragma once
// The Bullet world behind the physics components (internal to engine/physics).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class NavMeshAgent;
class NavMesh;
struct NavAgentShape;
class CharacterController;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// Which colliders a query looks at.
struct QueryFilter {
    int layerMask = Physics::AllLayers;
    bool triggers = true;
    bool staticOnly = false;            // static solid colliders only (the agents' view)
    const Transform* exclude = nullptr;  // this transform and everything under it
};

struct RawContact {
    Vector3 onA, onB, normalOnB;
    float distance;
};

class PhysicsWorld final : public EngineSystem {
public:
    // What a collision object's user pointer is (its user index says).
    static constexpr int kColliderObject = 1, kBodyObject = 2;

    // Installs itself into the frame loop on first use.
    static PhysicsWorld& Get();

    btDiscreteDynamicsWorld& bullet() { return *world_; }

    // Colliders and bodies join (or rebuild) lazily, at the next step or query.
    void Queue(Collider* c);
    void Queue(Rigidbody* rb);
    // Leaving is at once: the component may be about to be deleted.
    void Leave(Collider* c);
    void Leave(Rigidbody* rb);
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);

    // Before a query: colliders and bodies waiting to join join, moved colliders' boxes follow.
    void Flush() {
        FlushJoins();
        if (!pendingBoxes_.empty()) UpdateBoxes();
    }
    // Only the joining: enough for what looks at the static world alone.
    void FlushJoins() {
        if (!queuedColliders_.empty() || !queuedBodies_.empty()) FlushNow();
    }
    // Moves colliders and bodies whose transforms moved; dt > 0 gives kinematic bodies the
    // velocity of that move.
    void Sync(float dt);
    void Step(float dt);
    // The controller moved itself: put its collision object there now.
    void Moved(Collider* c);

    // Changes whenever a static collider joins, leaves or starts moving.
    unsigned staticVersion() const { return staticVersion_; }
    // A world box, corner to corner.
    struct Box {
        Vector3 min, max;
    };
    // The world boxes of the static colliders that joined, left or started moving since
    // `version`, into `out`; false when that is too long ago to tell (then anything may have
    // changed).
    // `fixedOnly` leaves out triggers and the colliders on objects that walk (under a navigation
    // agent): those stand still only until their agent moves.
    bool StaticChangesSince(unsigned version, std::vector<Box>& out, bool fixedOnly = false) const;
    // Calls `f` with the collision object of every static solid collider not on an object that
    // walks (the navigation mesh's world).
    template <class F>
    void ForEachFixedSolid(F&& f) const {
        for (const Collider* c : standalone_)
            if (c->kind_ == Collider::Kind::Static && !c->isTrigger && !c->carried_ && c->object_) f(*c->object_);
    }
    // The navigation mesh for agents of that shape, made on first use and brought up to the
    // static colliders on every call.
    NavMesh& NavMeshFor(const NavAgentShape& shape);
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }
    // The collision objects of the static colliders whose boxes overlap the box from `lo` to
    // `hi`, each once, into `out` (cleared first): what the agents' straight-down probes can
    // meet, without a walk through the whole tree of the world.
    void StaticNear(const btVector3& lo, const btVector3& hi, std::vector<const btCollisionObject*>& out) const;

    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    static bool Accepts(const btCollisionObject* o, const QueryFilter& f);
    static const btCollisionShape* ShapeOf(const Collider* c) { return c->shape_; }
    // World transform of a collider's shape from its transform now.
    static btTransform ShapeTransform(const Collider* c);

    void BeginFrame() override;
    void FixedStep() override;

    ~PhysicsWorld() override;

private:
    PhysicsWorld();
    void FlushNow();
    void UpdateBoxes();
    void DropPendingBox(Collider* c);
    void BuildStandalone(Collider* c);
    void RemoveStandalone(Collider* c);
    void BuildBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void QueueSubtreeColliders(GameObject* go);
    void Promote(Collider* c);
    void ApplySettings(Rigidbody* rb);
    void WriteBack();
    void Contacts();
    void SendTrigger(Collider* self, Collider* other, bool enter);
    void SendCollision(Collider* self, Collider* other, const std::vector<RawContact>& contacts, bool selfIsBody0);
    void DropPairs(Collider* c);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Ref<Collider>> queuedColliders_;
    std::vector<Ref<Rigidbody>> queuedBodies_;
    std::vector<Collider*> standalone_;  // every collider with its own collision object
    // Moving colliders put in place whose boxes in Bullet's tree are not there yet: brought up
    // by the next query that needs them, or by the step (which does it for every moving one).
    std::vector<Collider*> pendingBoxes_;
    std::vector<Rigidbody*> bodies_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<std::unique_ptr<NavMesh>> navMeshes_;
    unsigned staticVersion_ = 1;
    // The latest static changes, oldest first: the version each one made and where it was.
    struct StaticChange {
        unsigned version;
        Box box;
        bool passable;  // a trigger, or on an object that walks
    };
    std::vector<StaticChange> staticChanges_;
    void StaticChanged(const Collider* c);

    // Static colliders by the squares of ground their boxes cover; those that cover many are
    // kept apart and looked at by every query.
    struct Span {
        int i0, j0, i1, j1;
        bool wide;
    };
    std::unordered_map<uint64_t, std::vector<const btCollisionObject*>> columns_;
    std::vector<const btCollisionObject*> wide_;
    std::unordered_map<const btCollisionObject*, Span> spans_;
    void AddColumns(const btCollisionObject* o);
    void RemoveColumns(const btCollisionObject* o);

    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        uint64_t seen = 0;  // the step that last found it
    };
    std::unordered_map<uint64_t, Pair> pairs_;
    uint64_t stepCount_ = 0;
};

}  // namespace engine
