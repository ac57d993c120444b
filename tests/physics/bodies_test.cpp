// Rigid bodies: gravity and its switch, forces and torque, constraints, transforms, step length.
#include "PhysicsFixture.h"

namespace phystest {

using namespace engine;

class Bodies : public PhysicsTest {
protected:
    static Rigidbody* Crate(Vector3 at, bool gravity = true) {
        GameObject* go = Object("Crate", at);
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = gravity;
        return rb;
    }
};

TEST_F(Bodies, GravitySwitchedOnARestingBody) {
    Floor();
    Rigidbody* rb = Crate({0, 5, 0}, false);
    // Without gravity it hangs where it is, long enough for the physics to put it to sleep.
    Frames(300);
    EXPECT_NEAR(rb->transform->position().y, 5.0f, 1e-4f);
    EXPECT_TRUE(rb->IsSleeping());
    rb->useGravity = true;
    Frames(100);
    EXPECT_NEAR(rb->transform->position().y, 0.5f, 0.03f);
    // And off again on the floor: it stays there (no bounce, no drift).
    rb->useGravity = false;
    Frames(50);
    EXPECT_NEAR(rb->transform->position().y, 0.5f, 0.03f);
}

TEST_F(Bodies, FallFollowsTheStepLength) {
    // The game shortens the step down to 0.0003 s in slow motion; a fall must not depend on it.
    for (float step : {0.02f, 0.005f, 0.0003f}) {
        SCOPED_TRACE(step);
        World::Reset();
        Time::fixedDeltaTime = step;
        Rigidbody* rb = Crate({0, 100, 0});
        const int steps = int(std::lround(0.06f / step));
        for (int i = 0; i < steps; ++i) Physics::Simulate(step);
        EXPECT_NEAR(rb->velocity().y, -9.81f * 0.06f, 0.02f);
        EXPECT_NEAR(rb->transform->position().y, 100.0f - 0.5f * 9.81f * 0.06f * 0.06f, 0.01f);
    }
    // Through the frame loop with a short step: many steps per frame, same result.
    World::Reset();
    Time::fixedDeltaTime = 0.001f;
    Rigidbody* rb = Crate({0, 100, 0});
    Frames(5);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.1f, 0.03f);
}

TEST_F(Bodies, ForceModes) {
    struct Case {
        ForceMode mode;
        float mass;
        float push;
        float speed;  // after one step of 0.02 s
    };
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f, 4.0f, 2.0f},
        {ForceMode::VelocityChange, 2.0f, 4.0f, 4.0f},
        {ForceMode::Force, 2.0f, 100.0f, 1.0f},
        {ForceMode::Acceleration, 2.0f, 100.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        World::Reset();
        Rigidbody* rb = Crate({0, 0, 0}, false);
        rb->mass = c.mass;
        Frames(1);
        rb->AddForce({c.push, 0, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(rb->velocity().x, c.speed, 1e-3f);
        // A force lasts one step only; the velocity stays.
        Frames(1);
        EXPECT_NEAR(rb->velocity().x, c.speed, 1e-3f);
    }
}

TEST_F(Bodies, RelativeForceAndTorqueFollowTheBody) {
    Rigidbody* rb = Crate({0, 0, 0}, false);
    rb->transform->SetRotation(Quaternion::Euler(0, 90, 0));
    rb->AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
    Frames(1);
    const Vector3 v = rb->velocity();
    EXPECT_NEAR(v.x, 3.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    EXPECT_GT(rb->transform->position().x, 0.05f);

    rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    Frames(1);
    EXPECT_NEAR(rb->angularVelocity().y, 2.0f, 0.01f);  // less a step of angular drag
    const float before = rb->transform->eulerAngles().y;
    Frames(5);
    EXPECT_GT(std::fabs(rb->transform->eulerAngles().y - before), 1.0f);
}

TEST_F(Bodies, FrozenRotationAndPosition) {
    Rigidbody* rb = Crate({0, 0, 0}, false);
    rb->SetFreezeRotation(true);
    rb->constraints |= RigidbodyConstraints::FreezePositionY;
    Frames(1);
    rb->AddTorque({5, 5, 5}, ForceMode::Impulse);
    rb->AddForce({1, 1, 0}, ForceMode::VelocityChange);
    Frames(10);
    EXPECT_EQ(rb->transform->rotation(), Quaternion::identity);
    EXPECT_NEAR(rb->transform->position().y, 0.0f, 1e-4f);
    EXPECT_GT(rb->transform->position().x, 0.1f);
    // Unfreezing lets it turn.
    rb->constraints = 0;
    Frames(1);
    rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Frames(5);
    EXPECT_NE(rb->transform->rotation(), Quaternion::identity);
}

TEST_F(Bodies, TransformsAndBodiesStayInStep) {
    Floor();
    Rigidbody* rb = Crate({0, 3, 0});
    Frames(10);
    EXPECT_LT(rb->transform->position().y, 3.0f);
    EXPECT_EQ(rb->position(), rb->transform->position());
    // Moving the transform puts the body there (and keeps it falling from there).
    rb->transform->SetPosition({10, 8, 0});
    Frames(1);
    EXPECT_NEAR(rb->transform->position().x, 10.0f, 1e-3f);
    EXPECT_GT(rb->transform->position().y, 7.5f);
    EXPECT_LT(rb->transform->position().y, 8.0f);
    // A kinematic body ignores gravity and goes where its transform is put.
    rb->isKinematic = true;
    Frames(5);
    const float y = rb->transform->position().y;
    Frames(5);
    EXPECT_EQ(rb->transform->position().y, y);
    rb->MovePosition({0, 2, 0});
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    // Back to dynamic: it falls to the floor.
    rb->isKinematic = false;
    Frames(100);
    EXPECT_NEAR(rb->transform->position().y, 0.5f, 0.03f);
}

TEST_F(Bodies, DragSlowsAndABodyUnderAParentWritesBackInWorldSpace) {
    Rigidbody* rb = Crate({0, 0, 0}, false);
    rb->drag = 2.0f;
    Frames(1);
    rb->SetVelocity({10, 0, 0});
    Frames(50);  // one second
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::exp(-2.0f), 0.2f);

    GameObject* parent = Object("Parent", {5, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Rigidbody* child = Crate({0, 10, 0});
    child->transform->SetParent(parent->transform());
    Frames(10);
    EXPECT_NEAR(child->transform->position().x, 0.0f, 1e-3f);
    EXPECT_LT(child->transform->position().y, 10.0f);
}

}  // namespace phystest
