// The navigation agent: reaching a destination around obstacles, stopping, switching off.
#include "PhysicsFixture.h"

namespace phystest {

using namespace engine;

class Agents : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Floor(30.0f);
        walker_ = Object("Walker", {0, 0, 0});
        agent_ = walker_->AddComponent<NavMeshAgent>();
        agent_->speed = 4.0f;
        agent_->acceleration = 20.0f;
        agent_->radius = 0.4f;
    }
    // Runs until the agent stops or `seconds` pass; returns whether it got within `near` of the
    // destination, checking on the way that it never stands inside `keepOut`.
    bool Reach(Vector3 target, float seconds, float near, const BoxCollider* keepOut = nullptr) {
        const int frames = int(seconds / 0.02f);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const Vector3 p = walker_->transform()->position();
            if (keepOut) {
                const Bounds b = keepOut->bounds();
                const bool inside = p.x > b.min().x && p.x < b.max().x && p.z > b.min().z && p.z < b.max().z;
                EXPECT_FALSE(inside) << "at " << p.x << ", " << p.z << " after " << i << " frames";
                if (inside) return false;
            }
            if (Vector3::Distance(p, target) <= near && agent_->velocity().sqrMagnitude() == 0.0f) return true;
        }
        return false;
    }
    GameObject* walker_ = nullptr;
    NavMeshAgent* agent_ = nullptr;
};

TEST_F(Agents, WalksStraightOverOpenGround) {
    ASSERT_TRUE(agent_->SetDestination({6, 0, 0}));
    EXPECT_EQ(agent_->pathCorners().size(), 2u);
    EXPECT_TRUE(Reach({6, 0, 0}, 4.0f, 0.05f));
    EXPECT_NEAR(agent_->remainingDistance(), 0.0f, 0.05f);
    // It turned to face where it went.
    EXPECT_GT(walker_->transform()->forward().x, 0.95f);
}

TEST_F(Agents, ReachesADestinationAroundAWall) {
    // A wall across the straight line, open at both ends far from it.
    BoxCollider* wall = Box("Wall", {4, 1, 0}, {1, 2, 12});
    ASSERT_TRUE(agent_->SetDestination({8, 0, 0}));
    EXPECT_GE(agent_->pathCorners().size(), 3u);
    const float around = agent_->remainingDistance();
    EXPECT_GT(around, 12.0f);
    EXPECT_TRUE(Reach({8, 0, 0}, 15.0f, 0.05f, wall));
}

// The static world changing under a planned path: a wall put across it is walked round, and
// the way straight through opens again once the wall is gone (a change far off leaves the
// agent's grid as it was, so only what the wall touched is probed again).
TEST_F(Agents, AWallThatComesOrGoesAfterThePlanChangesThePath) {
    Box("Far Crate", {-12, 0.5f, -12}, {1, 1, 1});
    ASSERT_TRUE(agent_->SetDestination({8, 0, 0}));
    EXPECT_EQ(agent_->pathCorners().size(), 2u);
    Frames(2);
    BoxCollider* wall = Box("Wall", {4, 1, 0}, {1, 2, 12});
    Frames(2);
    EXPECT_GE(agent_->pathCorners().size(), 3u) << "planned round the new wall";
    EXPECT_TRUE(Reach({8, 0, 0}, 15.0f, 0.05f, wall));

    walker_->transform()->SetPosition({0, 0, 0});
    ASSERT_TRUE(agent_->SetDestination({8, 0, 0}));
    EXPECT_GE(agent_->pathCorners().size(), 3u);
    Object::Destroy(wall->gameObject);
    Frames(2);
    EXPECT_EQ(agent_->pathCorners().size(), 2u) << "straight through where the wall stood";
}

TEST_F(Agents, StoppingDistanceStoppedAndDisabled) {
    agent_->stoppingDistance = 2.0f;
    ASSERT_TRUE(agent_->SetDestination({10, 0, 0}));
    Frames(300);
    EXPECT_NEAR(walker_->transform()->position().x, 8.0f, 0.1f);

    agent_->stoppingDistance = 0.0f;
    agent_->SetDestination({10, 0, 5});
    agent_->isStopped = true;
    Frames(50);
    EXPECT_NEAR(walker_->transform()->position().x, 8.0f, 0.1f);
    agent_->isStopped = false;
    Frames(10);
    const Vector3 moved = walker_->transform()->position();
    EXPECT_GT(moved.z, 0.2f);
    agent_->SetEnabled(false);
    Frames(50);
    EXPECT_EQ(walker_->transform()->position(), moved);
    agent_->SetEnabled(true);
    EXPECT_TRUE(Reach({10, 0, 5}, 5.0f, 0.05f));
}

TEST_F(Agents, AnUnreachableDestinationEndsAtTheNearestPoint) {
    // The destination is walled in on all sides.
    BoxCollider* walls[] = {Box("N", {10, 1, 3}, {7, 2, 1}), Box("S", {10, 1, -3}, {7, 2, 1}),
                            Box("E", {13, 1, 0}, {1, 2, 7}), Box("W", {7, 1, 0}, {1, 2, 7})};
    ASSERT_TRUE(agent_->SetDestination({10, 0, 0}));
    Frames(400);
    const Vector3 p = walker_->transform()->position();
    EXPECT_EQ(agent_->velocity(), Vector3::zero);
    // Outside the enclosure, as close as its walls let it come (a wall and the agent's radius).
    EXPECT_FALSE(std::fabs(p.x - 10.0f) < 3.5f && std::fabs(p.z) < 3.5f) << p.x << ", " << p.z;
    EXPECT_LT(Vector3::Distance(p, {10, 0, 0}), 4.5f);
    for (BoxCollider* w : walls) EXPECT_FALSE(w->bounds().min().x < p.x && p.x < w->bounds().max().x &&
                                              w->bounds().min().z < p.z && p.z < w->bounds().max().z);
}

TEST_F(Agents, FollowsTheGroundUpAndDown) {
    // A gentle ramp up onto a platform.
    GameObject* ramp = Object("Ramp");
    auto* box = ramp->AddComponent<BoxCollider>();
    box->size = {6, 0.2f, 4};
    ramp->transform()->SetRotation(Quaternion::Euler(0, 0, 10));
    ramp->transform()->SetPosition({5, 0.4f, 0});
    Box("Platform", {10, 0.4f, 0}, {4, 0.8f, 4});  // top at 0.8
    ASSERT_TRUE(agent_->SetDestination({10, 0.8f, 0}));
    EXPECT_TRUE(Reach({10, 0.8f, 0}, 10.0f, 0.1f));
    EXPECT_NEAR(walker_->transform()->position().y, 0.8f, 0.05f);
}

}  // namespace phystest
