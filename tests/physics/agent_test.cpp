// The navigation agent: reaching a destination around obstacles, stopping, switching off, on
// either planner (the navigation mesh and the probed grid).
#include "PhysicsFixture.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"

namespace phystest {

using namespace engine;

class Agents : public PhysicsTest, public ::testing::WithParamInterface<NavMeshAgent::Planner> {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        NavMeshAgent::planner = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Planners, Agents,
                         ::testing::Values(NavMeshAgent::Planner::NavMesh, NavMeshAgent::Planner::Grid),
                         [](const auto& info) { return info.param == NavMeshAgent::Planner::Grid ? "Grid" : "NavMesh"; });

TEST_P(Agents, WalksStraightOverOpenGround) {
    ASSERT_TRUE(agent_->SetDestination({6, 0, 0}));
    EXPECT_EQ(agent_->pathCorners().size(), 2u);
    EXPECT_TRUE(Reach({6, 0, 0}, 4.0f, 0.05f));
    EXPECT_NEAR(agent_->remainingDistance(), 0.0f, 0.05f);
    // It turned to face where it went.
    EXPECT_GT(walker_->transform()->forward().x, 0.95f);
}

TEST_P(Agents, ReachesADestinationAroundAWall) {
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
TEST_P(Agents, AWallThatComesOrGoesAfterThePlanChangesThePath) {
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

TEST_P(Agents, StoppingDistanceStoppedAndDisabled) {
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

TEST_P(Agents, AnUnreachableDestinationEndsAtTheNearestPoint) {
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

TEST_P(Agents, FollowsTheGroundUpAndDown) {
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

// What the agent climbs: a ledge up to its step height and a slope up to its limit lead onto a
// platform; anything higher or steeper leaves it on the ground beside it.
TEST_P(Agents, StepAndSlopeLimits) {
    struct Case {
        const char* name;
        float ledge;  // platform top with no ramp; 0: a platform 1 m up with a ramp of `slope`
        float slope;  // degrees
        bool climbs;
    };
    const Case cases[] = {
        {"low ledge", 0.25f, 0, true},
        {"high ledge", 1.2f, 0, false},
        {"gentle ramp", 0, 20, true},
        {"steep ramp", 0, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float top = c.ledge > 0 ? c.ledge : 1.0f;
        BoxCollider* platform = Box("Platform", {11, top * 0.5f, 0}, {4, top, 4});
        GameObject* ramp = nullptr;
        if (c.ledge == 0) {
            // A 0.2 m thick board whose top edge meets the platform's top at x = 9.1.
            const float a = c.slope * Mathf::Deg2Rad, length = 1.0f / std::sin(a) + 0.4f;
            ramp = Object("Ramp");
            ramp->AddComponent<BoxCollider>()->size = {length, 0.2f, 3};
            ramp->transform()->SetRotation(Quaternion::Euler(0, 0, c.slope));
            const Vector3 along{std::cos(a), std::sin(a), 0}, up{-std::sin(a), std::cos(a), 0};
            ramp->transform()->SetPosition(Vector3{9.1f, 1.0f, 0} - along * (length * 0.5f) - up * 0.1f);
        }
        agent_->Warp({0, 0, 0});
        agent_->SetDestination({11, top, 0});
        Frames(500);
        const Vector3 p = walker_->transform()->position();
        EXPECT_EQ(agent_->velocity(), Vector3::zero);
        if (c.climbs) {
            EXPECT_NEAR(p.y, top, 0.1f);
            EXPECT_LT(Vector3::Distance(p, {11, top, 0}), 0.3f) << p.x << ", " << p.y << ", " << p.z;
        } else {
            EXPECT_LT(p.y, 0.2f) << "climbed to " << p.y;
            EXPECT_FALSE(p.x > 9.0f && p.x < 13.0f && std::fabs(p.z) < 2.0f) << p.x << ", " << p.z;
        }
        Object::Destroy(platform->gameObject);
        if (ramp) Object::Destroy(ramp);
        Frames(1);
    }
}

// Ground at two heights: a deck 4 m up over part of the floor, with room to walk under it.
// Walking stays on the level it starts on; a point on the other level ends below or above it.
TEST_P(Agents, GroundAtDifferentHeights) {
    Box("Deck", {6, 3.85f, 0}, {8, 0.3f, 6});  // top at 4, x 2..10
    struct Case {
        const char* name;
        Vector3 from, to;
        Vector3 ends;
    };
    const Case cases[] = {
        {"under the deck", {-6, 0, 0}, {6, 0, 1}, {6, 0, 1}},
        {"along the deck", {3, 4, 0}, {9, 4, -2}, {9, 4, -2}},
        {"onto the deck from below", {-6, 0, 0}, {6, 4, 0}, {6, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        agent_->Warp(c.from);
        ASSERT_TRUE(agent_->SetDestination(c.to));
        Frames(400);
        const Vector3 p = walker_->transform()->position();
        EXPECT_EQ(agent_->velocity(), Vector3::zero);
        EXPECT_NEAR(p.y, c.ends.y, 0.1f);
        EXPECT_LT(Vector3::Distance(Vector3{p.x, 0, p.z}, Vector3{c.ends.x, 0, c.ends.z}), 0.3f) << p.x << ", " << p.z;
    }
}

// Agents on the grid share what they probed with those of the same body: a gap one body fits
// through and a wider one does not, a wall that came after the first plan, and ground at
// another height are each seen by the agent that plans later as if it had probed alone.
TEST_F(PhysicsTest, GridAgentsShareProbesOnlyWithTheirOwnBody) {
    NavMeshAgent::planner = NavMeshAgent::Planner::Grid;
    Floor(30.0f);
    // A wall across x = 4 with a gap of 1.2 m at z = 0.
    Box("Wall North", {4, 1, 6.6f}, {1, 2, 12});
    Box("Wall South", {4, 1, -6.6f}, {1, 2, 12});
    auto walker = [](const char* name, Vector3 at, float radius) {
        auto* a = Object(name, at)->AddComponent<NavMeshAgent>();
        a->radius = radius;
        return a;
    };
    auto through = [](NavMeshAgent* a) {
        for (const Vector3& c : a->pathCorners())
            if (std::fabs(c.x - 4.0f) < 1.0f && std::fabs(c.z) < 0.6f) return true;
        return a->pathCorners().size() == 2;
    };
    NavMeshAgent* slim = walker("Slim", {0, 0, 0}, 0.3f);
    ASSERT_TRUE(slim->SetDestination({8, 0, 0}));
    EXPECT_TRUE(through(slim)) << "the gap fits a body of 0.6 m, not one of 1.2 m";
    NavMeshAgent* wide = walker("Wide", {0, 0, 0.2f}, 0.6f);
    ASSERT_TRUE(wide->SetDestination({8, 0, 0.2f}));
    EXPECT_FALSE(through(wide)) << "a body of 1.2 m goes round, whatever the slim one probed";
    EXPECT_GT(wide->remainingDistance(), 12.0f);

    // The gap closed after the slim one planned: another slim one goes round.
    Box("Plug", {4, 1, 0}, {1, 2, 1});
    NavMeshAgent* late = walker("Late", {0, 0, -0.2f}, 0.3f);
    ASSERT_TRUE(late->SetDestination({8, 0, -0.2f}));
    EXPECT_FALSE(through(late));
    EXPECT_GT(late->remainingDistance(), 12.0f);

    // On a deck 3 m up the same body probes its own ground.
    Box("Deck", {-10, 2.5f, -10}, {8, 1, 8});
    Box("Deck Post", {-10, 4, -10}, {1, 2, 1});
    NavMeshAgent* high = walker("High", {-12, 3, -10}, 0.3f);
    ASSERT_TRUE(high->SetDestination({-8, 3, -10}));
    EXPECT_GE(high->pathCorners().size(), 3u) << "round the post on the deck";
    for (const Vector3& c : high->pathCorners()) EXPECT_NEAR(c.y, 3.0f, 0.01f);
}

// Agents on the mesh keep out of each other's bodies.
class Crowd : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Floor(30.0f);
    }
    NavMeshAgent* Walker(Vector3 at) {
        auto* a = Object("Walker " + std::to_string(walkers_.size()), at)->AddComponent<NavMeshAgent>();
        a->speed = 3.0f;
        a->acceleration = 20.0f;
        a->radius = 0.4f;
        walkers_.push_back(a);
        return a;
    }
    // Frames until every walker stands still; the closest two ever came, centre to centre.
    float Run(int frames) {
        float closest = 1e9f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            bool moving = false;
            for (std::size_t a = 0; a < walkers_.size(); ++a) {
                moving = moving || walkers_[a]->velocity().sqrMagnitude() > 0.0f;
                for (std::size_t b = a + 1; b < walkers_.size(); ++b) {
                    const Vector3 d = walkers_[a]->transform->position() - walkers_[b]->transform->position();
                    closest = std::min(closest, Vector3{d.x, 0, d.z}.magnitude());
                }
            }
            if (!moving && i > 0) return closest;
        }
        ADD_FAILURE() << "still walking after " << frames << " frames";
        return closest;
    }
    std::vector<NavMeshAgent*> walkers_;
};

TEST_F(Crowd, TwoWalkingAtEachOtherPassAndArrive) {
    NavMeshAgent* a = Walker({0, 0, 0});
    NavMeshAgent* b = Walker({8, 0, 0});
    a->SetDestination({8, 0, 0});
    b->SetDestination({0, 0, 0});
    EXPECT_GT(Run(600), 0.6f);
    EXPECT_LT(Vector3::Distance(a->transform->position(), {8, 0, 0}), 0.3f);
    EXPECT_LT(Vector3::Distance(b->transform->position(), {0, 0, 0}), 0.3f);
}

TEST_F(Crowd, OneWalksRoundAnotherStandingInTheWay) {
    NavMeshAgent* a = Walker({0, 0, 0});
    NavMeshAgent* standing = Walker({4, 0, 0});
    a->SetDestination({8, 0, 0});
    EXPECT_GT(Run(600), 0.7f);
    EXPECT_LT(Vector3::Distance(a->transform->position(), {8, 0, 0}), 0.3f);
    EXPECT_EQ(standing->transform->position(), Vector3(4, 0, 0)) << "one standing is not shoved";
}

TEST_F(Crowd, ManySentToOnePointStopAroundIt) {
    for (int i = 0; i < 5; ++i) Walker({-6.0f + 3.0f * float(i), 0, -8})->SetDestination({0, 0, 4});
    Run(1500);
    for (std::size_t a = 0; a < walkers_.size(); ++a) {
        const Vector3 p = walkers_[a]->transform->position();
        EXPECT_LT(Vector3::Distance(p, {0, 0, 4}), 3.0f) << a;
        for (std::size_t b = a + 1; b < walkers_.size(); ++b) {
            const Vector3 d = p - walkers_[b]->transform->position();
            EXPECT_GT((Vector3{d.x, 0, d.z}.magnitude()), 0.7f) << a << " and " << b;
        }
    }
}

// Tiles are built when a query first comes near them, once; a static change builds again only
// the built tiles it reaches.
TEST_F(PhysicsTest, NavMeshBuildsTilesOnceWhereNeededAndAgainWhereChanged) {
    Floor(60.0f);
    // A body no other test uses, so the mesh is new here.
    const NavAgentShape shape{0.45f, 1.7f, 0.3f, 40.0f};
    NavMesh& mesh = PhysicsWorld::Get().NavMeshFor(shape);
    EXPECT_EQ(mesh.tilesBuilt(), 0) << "nothing built before a query";

    std::vector<Vector3> corners;
    bool reached = false;
    ASSERT_TRUE(mesh.FindPath({0, 0, 0}, {10, 0, 0}, corners, reached));
    EXPECT_TRUE(reached);
    EXPECT_EQ(corners.size(), 1u);
    const int first = mesh.tilesBuilt();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 100) << "the tiles round the path, not the 120 m floor's";
    EXPECT_EQ(mesh.tileCount(), first);
    EXPECT_EQ(&PhysicsWorld::Get().NavMeshFor(shape), &mesh);
    ASSERT_TRUE(mesh.FindPath({10, 0, 0}, {0, 0, 0}, corners, reached));
    EXPECT_EQ(mesh.tilesBuilt(), first) << "nothing changed, nothing built";

    // The tiles the wall reaches go at once and come back with the next query.
    Box("Wall", {5, 1, 0}, {1, 2, 10});
    PhysicsWorld::Get().NavMeshFor(shape);
    EXPECT_LT(mesh.tileCount(), first);
    ASSERT_TRUE(mesh.FindPath({0, 0, 0}, {10, 0, 0}, corners, reached));
    EXPECT_GT(mesh.tilesBuilt(), first);
    EXPECT_LE(mesh.tilesBuilt() - first, 6) << "a wall 10 m long reaches a few tiles, not all built";
    EXPECT_EQ(mesh.tileCount(), first);
    EXPECT_TRUE(reached);
    EXPECT_GE(corners.size(), 3u) << "round the wall";
    float length = Vector3::Distance({0, 0, 0}, corners[0]);
    for (std::size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
    EXPECT_GT(length, 14.0f);

    // A person's hit box stands still until the person walks: it blocks nothing and builds
    // nothing.
    const int before = mesh.tilesBuilt();
    GameObject* person = Object("Person", {2, 0, 0});
    person->AddComponent<NavMeshAgent>();
    BoxCollider* torso = Box("Torso", {2, 1, 0}, {3, 2, 3});
    torso->transform->SetParent(person->transform(), true);
    PhysicsWorld::Get().NavMeshFor(shape);
    EXPECT_EQ(mesh.tilesBuilt(), before);
    Vector3 onMesh;
    ASSERT_TRUE(mesh.Nearest({2, 0, 0}, 0.1f, 1.0f, onMesh));
    EXPECT_NEAR(onMesh.x, 2.0f, 0.01f);
}

}  // namespace phystest
