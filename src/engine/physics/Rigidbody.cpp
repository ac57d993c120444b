/*
 * Turns calls on a rigid body component into calls on the Bullet body that PhysicsWorld builds for
 * it. OnEnable only queues the component, so the methods that need the body first call Live, which
 * flushes the queue, and then test body_, since an inactive component may still have none. Without
 * a body, velocities read as zero, the pose comes from the transform, and forces are dropped.
 * Forces and velocities go to Bullet and wake the body, while MovePosition and MoveRotation write
 * the transform instead.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(Rigidbody)
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.LS_FIELD(mass)
        .LS_FIELD(drag)
        .LS_FIELD(angularDrag)
        .LS_FIELD(useGravity)
        .LS_FIELD(isKinematic)
        .LS_FIELD(constraints);
}

namespace {

const bool kForceModes = [] {
    TypeRegistry::AddEnum(typeid(ForceMode), {"Force", "Acceleration", "Impulse", "VelocityChange"});
    return true;
}();

// Builds the body if it is still waiting to join the world (it joins lazily).
void Live(const Rigidbody* rb, const btRigidBody* body) {
    (void)kForceModes;
    // The flush sets the component's own body_, not this by-value copy of the pointer, so callers
    // must read body_ again afterwards and still expect null.
    if (!body && rb->isActiveAndEnabled()) PhysicsWorld::Get().Flush();
}

}  // namespace

Rigidbody::~Rigidbody() {
    // A component still waiting in the queue has no body yet, but the world must forget it too.
    if (body_ || queued_) PhysicsWorld::Get().Leave(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Queue(this);
}

void Rigidbody::OnDisable() { PhysicsWorld::Get().Leave(this); }

void Rigidbody::SetFreezeRotation(bool on) {
    // Only the three rotation bits (16, 32 and 64, together 112) change: clearing them from 126
    // leaves 14, so position freezes survive.
    if (on) constraints |= RigidbodyConstraints::FreezeRotation;
    else constraints &= ~RigidbodyConstraints::FreezeRotation;
}

Vector3 Rigidbody::velocity() const {
    Live(this, body_);
    return body_ ? FromBt(body_->getLinearVelocity()) : Vector3::zero;
}

void Rigidbody::SetVelocity(Vector3 v) {
    Live(this, body_);
    if (!body_) return;
    body_->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    Live(this, body_);
    return body_ ? FromBt(body_->getAngularVelocity()) : Vector3::zero;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    Live(this, body_);
    if (!body_) return;
    body_->setAngularVelocity(ToBt(w));
    body_->activate(true);
}

Vector3 Rigidbody::position() const {
    Live(this, body_);
    return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform->position();
}

Quaternion Rigidbody::rotation() const {
    Live(this, body_);
    return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform->rotation();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    Live(this, body_);
    if (!body_ || isKinematic) return;
    // Bullet divides by mass, so the modes that ignore mass multiply by it first: an acceleration
    // of 3 on a mass of 2 becomes a force of 6. The floor keeps a zero or negative mass from
    // cancelling or reversing the push.
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: body_->applyCentralForce(ToBt(force * m)); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(ToBt(force * m)); break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(transform->rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    Live(this, body_);
    if (!body_ || isKinematic) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        // Angular acceleration and change of angular speed, whatever the body's inertia.
        case ForceMode::Acceleration:
            // Writing the velocity directly bypasses the inertia tensor, and the angular factor
            // scales each axis, so an axis with factor 0 gains no spin. With a fixed step of 0.02,
            // a torque of 10 adds 0.2 radians per second per call.
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor() * Time::fixedDeltaTime);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(transform->rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    Live(this, body_);
    if (!body_ || isKinematic) return;
    // Bullet wants the offset from the centre of mass, not a world point; a zero offset gives a
    // push without spin.
    const btVector3 rel = ToBt(position) - body_->getCenterOfMassPosition();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        body_->applyForce(ToBt(mode == ForceMode::Force ? force : force * std::max(mass, 1e-4f)), rel);
    } else {
        body_->applyImpulse(ToBt(mode == ForceMode::Impulse ? force : force * std::max(mass, 1e-4f)), rel);
    }
    body_->activate(true);
}

// The body follows when the world's Sync sees the moved transform; for a kinematic body, a dt
// above 0 also turns the move into velocity.
void Rigidbody::MovePosition(Vector3 p) { transform->SetPosition(p); }

void Rigidbody::MoveRotation(Quaternion q) { transform->SetRotation(q); }

bool Rigidbody::IsSleeping() const {
    Live(this, body_);
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    Live(this, body_);
    if (!body_ || isKinematic) return;
    // Clearing both speeds first keeps a later WakeUp from resuming the old motion.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    Live(this, body_);
    if (body_) body_->activate(true);
}

}  // namespace engine
