// The character controller: ground, walls, slopes and steps.
#include "PhysicsFixture.h"

namespace phystest {

using namespace engine;

class Controller : public PhysicsTest {
protected:
    // A 2 high, 0.5 wide character standing on the floor at the origin (feet at y = 0).
    void SetUp() override {
        PhysicsTest::SetUp();
        Floor();
        player_ = Object("Player", {0, 1.0f, 0});
        cc_ = player_->AddComponent<CharacterController>();
    }
    float Feet() const { return player_->transform()->position().y - 1.0f; }
    // Walks `steps` frames of `step` along `dir` with a constant downward pull, as game code does.
    void Walk(Vector3 dir, int steps, float step = 0.05f) {
        for (int i = 0; i < steps; ++i) {
            cc_->Move(dir * step + Vector3{0, -0.1f, 0});
            Frames(1);
        }
    }
    GameObject* player_ = nullptr;
    CharacterController* cc_ = nullptr;
};

TEST_F(Controller, GroundedOnlyWhenAMoveEndsOnTheGround) {
    EXPECT_FALSE(cc_->isGrounded());
    int flags = cc_->Move({0, -0.2f, 0});
    EXPECT_TRUE(flags & CollisionFlags::Below);
    EXPECT_TRUE(cc_->isGrounded());
    EXPECT_NEAR(Feet(), 0.0f, 0.02f);
    // Up into the air: not grounded; falling back a little at a time: grounded on landing.
    cc_->Move({0, 1.0f, 0});
    EXPECT_FALSE(cc_->isGrounded());
    EXPECT_NEAR(Feet(), 1.0f, 0.02f);
    int moves = 0;
    while (!cc_->isGrounded() && moves < 100) {
        cc_->Move({0, -0.15f, 0});
        ++moves;
    }
    EXPECT_TRUE(cc_->isGrounded());
    EXPECT_NEAR(Feet(), 0.0f, 0.02f);
    EXPECT_GE(moves, 7);
    // Walking on flat ground keeps the height and the ground.
    Walk({1, 0, 0}, 40);
    EXPECT_TRUE(cc_->isGrounded());
    EXPECT_NEAR(Feet(), 0.0f, 0.02f);
    EXPECT_NEAR(player_->transform()->position().x, 2.0f, 0.02f);
    // Ray casts see the controller.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, cc_);
}

TEST_F(Controller, WallsStopAndSlide) {
    Box("Wall", {2, 1, 0}, {1, 2, 20});  // its near face at x = 1.5
    Walk({1, 0, 0}, 60);
    const float x = player_->transform()->position().x;
    EXPECT_LT(x, 1.0f + 0.02f);
    EXPECT_GT(x, 0.9f);
    EXPECT_TRUE(cc_->collisionFlags() & CollisionFlags::Sides);
    // At an angle, the part along the wall goes on.
    Walk(Vector3{1, 0, 1}.normalized(), 40);
    EXPECT_LT(player_->transform()->position().x, 1.02f);
    EXPECT_GT(player_->transform()->position().z, 1.2f);
    EXPECT_TRUE(cc_->isGrounded());
}

TEST_F(Controller, SlopesUpToTheLimit) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{20.0f, true}, Case{35.0f, true}, Case{60.0f, false}, Case{75.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        // A ramp rising along +x from x = 1, turned about z.
        GameObject* ramp = Object("Ramp");
        auto* box = ramp->AddComponent<BoxCollider>();
        box->size = {20, 1, 20};
        const float a = c.degrees * Mathf::Deg2Rad;
        ramp->transform()->SetRotation(Quaternion::Euler(0, 0, c.degrees));
        // Put the ramp's top surface through (1, 0, 0).
        const Vector3 up = ramp->transform()->up(), along = ramp->transform()->right();
        ramp->transform()->SetPosition(Vector3{1, 0, 0} + along * 10.0f - up * 0.5f);
        player_->transform()->SetPosition({0, 1.0f, 0});
        Frames(1);
        cc_->Move({0, -0.1f, 0});
        Walk({1, 0, 0}, 60);  // 3 units
        const Vector3 p = player_->transform()->position();
        if (c.climbs) {
            EXPECT_GT(p.x, 2.5f);
            // On the slope: the feet follow its surface.
            EXPECT_GT(Feet(), (p.x - 1.0f - 0.6f) * std::tan(a) - 0.1f);
            EXPECT_TRUE(cc_->isGrounded());
        } else {
            EXPECT_LT(Feet(), 0.5f);
            EXPECT_LT(p.x, 1.5f);
        }
        Object::DestroyImmediate(ramp);
    }
}

TEST_F(Controller, StepsUpToTheStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case& c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.height);
        BoxCollider* step = Box("Step", {3, c.height / 2, 0}, {2, c.height, 4});  // from x = 2 to 4
        player_->transform()->SetPosition({0, 1.0f, 0});
        Frames(1);
        Walk({1, 0, 0}, 60);
        const float x = player_->transform()->position().x;
        if (c.climbs) {
            EXPECT_GT(x, 2.9f);
            EXPECT_NEAR(Feet(), c.height, 0.03f);
        } else {
            EXPECT_LT(x, 1.6f);
            EXPECT_NEAR(Feet(), 0.0f, 0.03f);
        }
        Object::DestroyImmediate(step->gameObject);
    }
}

TEST_F(Controller, CeilingsStopJumps) {
    Box("Ceiling", {0, 3.5f, 0}, {4, 1, 4});  // underside at y = 3
    const int flags = cc_->Move({0, 3, 0});
    EXPECT_TRUE(flags & CollisionFlags::Above);
    EXPECT_NEAR(player_->transform()->position().y + 1.0f, 3.0f, 0.02f);
    EXPECT_FALSE(cc_->isGrounded());
}

}  // namespace phystest
