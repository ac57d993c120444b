#pragma once
// A capsule moved by code: Move sweeps it through the world, sliding along walls, climbing
// steps up to stepOffset and slopes up to slopeLimit. It is not pushed by anything and does
// not fall by itself; the caller adds gravity to the motion. It counts as a moving collider
// for triggers, and ray casts hit it.
#include "engine/physics/Collider.h"

namespace engine {

// Bits of what Move returns (0: touched nothing).
struct CollisionFlags {
    static constexpr int Sides = 1, Above = 2, Below = 4;
};

class CharacterController : public Collider {
    LS_OBJECT(CharacterController, Collider)
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;    // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;     // kept for scene files; the sweep keeps its own small gap
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world units), returns what it touched on the way.
    int Move(Vector3 motion);
    // Moves at `speed` (units per second) horizontally with gravity; true when grounded.
    bool SimpleMove(Vector3 speed);

    // The last Move ended on the ground.
    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }
    // Velocity of the last Move.
    Vector3 velocity() const { return velocity_; }

    btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const override;
    bool canBeBodyPart() const override { return false; }

private:
    struct Capsule {
        float radius, halfSegment;
    };
    Capsule ScaledCapsule() const;
    int MoveOnce(Vector3 motion, bool allowStep, Vector3& centerOut) const;

    bool grounded_ = false;
    int flags_ = 0;
    Vector3 velocity_;
    float fallSpeed_ = 0.0f;  // SimpleMove's own gravity
};

}  // namespace engine
