// Path follower and waypoint mover: where they take their object, and switching them off.
#include "KitsFixture.h"
#include "kits/paths/PathFollower.h"
#include "kits/paths/WaypointMover.h"

using namespace engine;

namespace kitstest {
namespace {

class PathsTest : public KitsTest {
protected:
    // Points are relative to the path's object, so the position given here shifts the whole path
    // in the world.
    PathCreator* MakePath(std::vector<Vector3> points, Vector3 at = {}) {
        GameObject* go = Make("Path", at);
        auto* p = go->AddComponent<PathCreator>();
        p->points = std::move(points);
        return p;
    }
    PathFollower* MakeFollower(PathCreator* path, float speed) {
        auto* f = Make("Heli")->AddComponent<PathFollower>();
        f->pathCreator = path;
        f->speed = speed;
        return f;
    }
};

struct EndCase {
    EndOfPathInstruction end;
    float x;      // after 15 units along a 10-unit line
    float faceX;  // the way it faces
};

class EndsOfPath : public PathsTest, public ::testing::WithParamInterface<EndCase> {};

// At 5 units a second the follower is at 5 after one second and has covered 15 after three. On the
// 10-unit line Loop wraps to 15 - 10 = 5, Reverse comes back to 20 - 15 = 5 facing the other way,
// and Stop holds at 10 still facing forward. The height of 1 comes from the path's object.
TEST_P(EndsOfPath, DecideWhereTheFollowerGoesPastTheEnd) {
    PathFollower* f = MakeFollower(MakePath({{0, 0, 0}, {10, 0, 0}}, {0, 1, 0}), 5.0f);
    f->endOfPathInstruction = GetParam().end;
    Step(4, 0.25);
    EXPECT_EQ(f->transform->position(), Vector3(5, 1, 0));
    Step(8, 0.25);
    EXPECT_EQ(f->transform->position(), Vector3(GetParam().x, 1, 0));
    EXPECT_NEAR(f->transform->forward().x, GetParam().faceX, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Ends, EndsOfPath,
                         ::testing::Values(EndCase{EndOfPathInstruction::Loop, 5.0f, 1.0f},
                                           EndCase{EndOfPathInstruction::Reverse, 5.0f, -1.0f},
                                           EndCase{EndOfPathInstruction::Stop, 10.0f, 1.0f}));

TEST_F(PathsTest, SwitchedOffTheFollowerHoldsThenGoesOnAndANewPathStartsAtItsBeginning) {
    PathFollower* f = MakeFollower(MakePath({{0, 0, 0}, {0, 0, 20}}), 4.0f);
    Step(4, 0.25);
    EXPECT_EQ(f->transform->position(), Vector3(0, 0, 4));
    f->SetEnabled(false);
    // Time spent disabled adds no distance: two seconds pass here, yet the follower resumes from 4
    // and reaches 8, not 16.
    Step(8, 0.25);
    EXPECT_EQ(f->transform->position(), Vector3(0, 0, 4));
    f->SetEnabled(true);
    Step(4, 0.25);
    EXPECT_EQ(f->transform->position(), Vector3(0, 0, 8));

    // The crash course: faster, on another path.
    f->speed = 10.0f;
    // Swapping the path restarts the distance at zero. One second at 10 units a second gives y =
    // -10; carrying over the 8 units already travelled would give -18.
    f->pathCreator = MakePath({{0, 0, 0}, {0, -30, 0}}, {5, 0, 0});
    Step(4, 0.25);
    EXPECT_EQ(f->transform->position(), Vector3(5, -10, 0));
}

TEST_F(PathsTest, ACurvedClosedPathRunsThroughEveryPointAndMovesWithItsObject) {
    PathCreator* p = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, {100, 0, 0});
    p->curved = true;
    p->closed = true;
    const float len = p->length();
    EXPECT_GT(len, 4 * 10.0f * 0.9f);  // about the square's perimeter
    EXPECT_LT(len, 4 * 10.0f * 1.3f);
    // The curve is sampled at 2001 evenly spaced distances. Its length is under 52, so samples lie
    // less than 0.026 apart and the 0.05 tolerance is wide enough for a curve that really passes
    // through the corner.
    for (const Vector3& corner : p->points) {
        float nearest = 1e9f;
        for (int i = 0; i <= 2000; ++i)
            nearest = std::min(nearest, Vector3::Distance(p->GetPointAtDistance(len * float(i) / 2000), corner + Vector3(100, 0, 0)));
        EXPECT_LT(nearest, 0.05f);
    }
    // Closed: past the end it comes round to the start, whatever the instruction.
    EXPECT_EQ(p->GetPointAtDistance(len + 0.0f, EndOfPathInstruction::Stop), Vector3(100, 0, 0));
    // Moving the object after the path has been measured must still move the points it returns.
    p->transform->SetPosition({0, 0, 0});
    EXPECT_EQ(p->GetPointAtDistance(0), Vector3(0, 0, 0));
}

// The mover starts at the origin and each leg is 10 units long, so at speed 10 it takes one second
// per leg.
class WaypointsTest : public KitsTest {
protected:
    WaypointMover* mover = nullptr;
    std::vector<GameObject*> points;
    void SetUp() override {
        KitsTest::SetUp();
        mover = Make("Drone")->AddComponent<WaypointMover>();
        for (Vector3 p : {Vector3(10, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)}) {
            points.push_back(Make("Waypoint", p));
            mover->waypoints.push_back(points.back()->transform());
        }
        mover->speed = 10.0f;
    }
    Vector3 at() const { return mover->transform->position(); }
};

struct LoopCase {
    WaypointLoop mode;
    Vector3 after;  // 3.5 s: the three legs of 10 units, then 5 more
    bool finished;
};

class WaypointLoops : public WaypointsTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(WaypointLoops, WhereTheMoverIsAfterTheLastWaypoint) {
    mover->loopMode = GetParam().mode;
    // This makes 35 units, 30 of them to the third waypoint. With the last 5, Loop heads
    // diagonally for the first waypoint rather than the origin, PingPong turns back towards the
    // second, and Once stays put and reports that it has finished.
    Step(14, 0.25);
    EXPECT_EQ(at(), GetParam().after);
    EXPECT_EQ(mover->finished, GetParam().finished);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WaypointLoops,
    ::testing::Values(LoopCase{WaypointLoop::Loop, Vector3(0, 0, 10) + Vector3(1, 0, -1).normalized() * 5.0f, false},
                      LoopCase{WaypointLoop::PingPong, Vector3(5, 0, 10), false},
                      LoopCase{WaypointLoop::Once, Vector3(0, 0, 10), true}));

TEST_F(WaypointsTest, ALongFrameLosesNoGroundAtAWaypoint) {
    // Leaves the mover at 7.5. What remains of the next frame after the corner, about 0.83 units,
    // must be spent on the second leg.
    Step(3, 0.25);
    Step(1, 1.0 / 3);  // the longest frame: 3.33 units, 2.5 of them to the first waypoint
    EXPECT_EQ(at(), Vector3(10, 0, 10.0f / 3.0f - 2.5f));
}

TEST_F(WaypointsTest, DisableAndStopHoldIt) {
    Step(2, 0.25);
    mover->SetEnabled(false);
    Step(4, 0.25);
    EXPECT_EQ(at(), Vector3(5, 0, 0));
    mover->SetEnabled(true);
    // Stop is separate from the enabled flag: the component is enabled again here and still must
    // not move.
    mover->Stop();
    Step(4, 0.25);
    EXPECT_EQ(at(), Vector3(5, 0, 0));
    // Stopped, it leaves the object alone: something else may move it now.
    mover->transform->SetPosition({5, -3, 0});
    Step(2, 0.25);
    EXPECT_EQ(at(), Vector3(5, -3, 0));
    // Resume is reached by name, as a scene message would do it.
    mover->gameObject->SendMessage("Resume");
    Step(1, 0.25);
    EXPECT_NE(at(), Vector3(5, -3, 0));
}

TEST_F(WaypointsTest, ADestroyedWaypointIsPassedOver) {
    // The emptied entry stays in the mover's list and has to be skipped. The direct way from the
    // first waypoint to the third is about 14.1 units, so after 10 of them the mover is still
    // under way and facing along the diagonal.
    Object::DestroyImmediate(points[1]);
    Step(8, 0.25);  // 20 units: to the first, then straight on to the third
    EXPECT_EQ(at(), Vector3(10, 0, 0) + (Vector3(0, 0, 10) - Vector3(10, 0, 0)).normalized() * 10.0f);
    EXPECT_NEAR(mover->transform->forward().x, -std::sqrt(0.5f), 1e-3f);
}

}  // namespace
}  // namespace kitstest
