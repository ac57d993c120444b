#pragma once
// Collision shapes on game objects. A collider takes part in physics while it is enabled and
// its object is active; its size follows the transform's scale.
//
// Kinds of collider, as the physics world sees them:
// - static: no rigid body above it. It is cheap as long as it stays put; the first time its
//   transform moves it becomes a moving (kinematic) collider for good.
// - part of a body: a solid collider on the same object as a Rigidbody is one piece of that
//   body's shape.
// - following: triggers on a body's object, colliders on children of a body, and character
//   controllers are kinematic objects that follow their transforms.
// Trigger messages need a rigid body, a character controller or a moving collider on at least
// one side; two static colliders never report anything to each other.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Behaviour {
    LS_OBJECT(Collider, Behaviour)
public:
    ~Collider() override;

    bool isTrigger = false;

    // The rigid body this collider moves with: on its own object or a parent.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider; empty (zero size at the origin) while it is not
    // part of the physics world.
    Bounds bounds() const;
    // Nearest point of this collider along the ray, ignoring every other collider.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

    // The shape in the collider's own space, scaled; `offset` is its centre in the object's
    // space (already scaled). Null when there is nothing to collide with (say a mesh collider
    // without a mesh).
    virtual btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const = 0;
    // Static-only shapes (triangle meshes) never join a body's shape.
    virtual bool canBeBodyPart() const { return true; }

    // Call after changing the shape's fields (size, radius, ...) at run time.
    void ShapeChanged();

protected:
    friend class PhysicsWorld;
    friend class Rigidbody;
    enum class Kind { Out, Static, Moving, BodyPart };

    btCollisionShape* shape_ = nullptr;    // owned
    btCollisionObject* object_ = nullptr;  // owned, for every kind but BodyPart
    Rigidbody* body_ = nullptr;            // the body whose shape holds this one (BodyPart)
    Kind kind_ = Kind::Out;
    bool queued_ = false;
    bool boxPending_ = false;              // placed, its box in Bullet's tree not yet updated
    bool carried_ = false;                 // on an object that walks (a navigation agent's)
    int slot_ = -1;                        // index in the world's list of standalone colliders
    Vector3 offset_;                       // centre of the shape in object space, scaled
    Vector3 syncedPosition_;
    uint32_t syncedChanges_ = 0;  // the transform's change count when the values above were taken
    bool synced_ = false;
    Quaternion syncedRotation_;
    Vector3 syncedScale_;
};

class BoxCollider : public Collider {
    LS_OBJECT(BoxCollider, Collider)
public:
    Vector3 center;
    Vector3 size = Vector3::one;
    btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const override;
};

class SphereCollider : public Collider {
    LS_OBJECT(SphereCollider, Collider)
public:
    Vector3 center;
    float radius = 0.5f;
    btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const override;
};

class CapsuleCollider : public Collider {
    LS_OBJECT(CapsuleCollider, Collider)
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // the long axis: 0 x, 1 y, 2 z
    btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const override;
};

// A triangle mesh: a built-in mesh by name ("Plane", "Cube", ...), else the object's
// MeshFilter mesh. Static only: on a body's object it follows the body as a kinematic shape.
class MeshCollider : public Collider {
    LS_OBJECT(MeshCollider, Collider)
public:
    ~MeshCollider() override;
    std::string mesh;
    btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const override;
    bool canBeBodyPart() const override { return false; }

private:
    // The scaled triangles the shape points into, kept while the shape lives.
    struct Triangles;
    mutable std::unique_ptr<Triangles> triangles_;
};

}  // namespace engine
