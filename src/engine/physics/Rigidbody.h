#pragma once
// A body moved by the physics step: gravity, forces, torque, contacts. Its shape is made of
// the solid colliders on its own object (none: it still falls, touching nothing). The step
// writes its position and rotation back to the transform; moving the transform in code moves
// the body there (a teleport for a dynamic body, a push for a kinematic one).
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

class btRigidBody;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit flags of Rigidbody::constraints.
struct RigidbodyConstraints {
    static constexpr int FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8, FreezePosition = 14;
    static constexpr int FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64, FreezeRotation = 112;
    static constexpr int FreezeAll = 126;
};

class Rigidbody : public Component {
    LS_OBJECT(Rigidbody, Component)
public:
    ~Rigidbody() override;

    // Read at every physics step, so the game may set them at any time.
    float mass = 1.0f;
    float drag = 0.0f;          // slows the velocity by about this fraction per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = 0;  // RigidbodyConstraints bits

    bool freezeRotation() const { return (constraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation; }
    void SetFreezeRotation(bool on);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 w);
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Moves the body (and its transform) at once.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    struct Applied {
        float mass = -1.0f, drag = -1.0f, angularDrag = -1.0f;
        bool useGravity = false, isKinematic = false;
        int constraints = -1;
    };
    btRigidBody* body_ = nullptr;         // owned
    btCollisionShape* shape_ = nullptr;   // owned: the compound of the parts
    std::vector<Collider*> parts_;        // child index of the compound -> collider
    Applied applied_;
    bool queued_ = false;
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    Vector3 syncedScale_;
};

}  // namespace engine
