// The kit's soldiers: patrolling a route (round and round, or once), spotting the player by
// range, view and line of sight, shooting it through its damage path with imperfect aim,
// hunting, following, and leaving the agent speed and animator parameters to others between
// changes of behaviour.
#include "CharacterFixture.h"

namespace chartest {

using namespace engine;

// The floor is made after the base SetUp, whose reset would otherwise come after it. A test that
// calls World::Reset itself has to make the floor again.
class Soldiers : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Floor();
    }
    // Runs until `done` holds or `seconds` pass; true when it held.
    static bool RunUntil(float seconds, const std::function<bool()>& done) {
        // One second is 50 frames of 0.02. The condition is tested after each frame and not before
        // the first, so at least one frame runs before this can return true.
        for (int i = 0; i < int(seconds / 0.02f); ++i) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
    // Height is dropped because a soldier's origin is 1 above the ground while route points lie at
    // y 0. The vectors are copies, so the caller's stay as they were.
    static float Flat(Vector3 a, Vector3 b) {
        a.y = b.y = 0.0f;
        return Vector3::Distance(a, b);
    }
};

TEST_F(Soldiers, PatrolTheirRouteRoundOrOnce) {
    const std::vector<Vector3> square = {{0, 0, 0}, {6, 0, 0}, {6, 0, 6}, {0, 0, 6}};
    for (bool once : {false, true}) {
        SCOPED_TRACE(once ? "once" : "round");
        World::Reset();
        Floor();
        // Turned 90 degrees to face +x, towards the second point. It stands on point 0 already, so
        // the first heading is 1.
        SoldierRig s = MakeSoldier("Soldier", {0, 0, 0}, 90.0f);
        s.ai->patrolOnce = once;
        s.ai->waypointGroup = Route(square);
        Frames(2);
        EXPECT_EQ(s.ai->state(), AIState::Patrol);
        EXPECT_EQ(s.animator->GetInteger("AnimState"), 1);
        EXPECT_FALSE(s.animator->GetBool("Attack"));
        EXPECT_FLOAT_EQ(s.agent->speed, s.ai->walkSpeed);

        // The points in order, each one reached before the next is taken.
        std::vector<int> heading{s.ai->currentWaypoint()};
        // 800 frames are 16 s. To log five headings the round case has to walk all four sides of
        // 6, 24 units, in that time.
        for (int i = 0; i < 800; ++i) {
            Frames(1);
            if (s.ai->currentWaypoint() != heading.back()) {
                // heading.back() is still the old target here, so this checks that the soldier was
                // close to the point it has just given up.
                const Vector3 reached = square[std::size_t(heading.back())];
                EXPECT_LE(Flat(s.go->transform()->position(), reached), s.ai->waypointReach + 0.1f);
                heading.push_back(s.ai->currentWaypoint());
            }
        }
        if (once) {
            // Index 0 never comes up: the last heading stays 3 and the soldier stands idle there.
            EXPECT_EQ(heading, (std::vector<int>{1, 2, 3}));
            EXPECT_EQ(s.ai->state(), AIState::Idle);
            EXPECT_EQ(s.animator->GetInteger("AnimState"), 0);
            EXPECT_LE(Flat(s.go->transform()->position(), square[3]), s.ai->waypointReach + 0.1f);
        } else {
            // Stops the test here on a short list, since the next line reads five elements from
            // it.
            ASSERT_GE(heading.size(), 5u);
            EXPECT_EQ(std::vector<int>(heading.begin(), heading.begin() + 5), (std::vector<int>{1, 2, 3, 0, 1}));
            EXPECT_EQ(s.ai->state(), AIState::Patrol);
        }
    }
}

TEST_F(Soldiers, SpeedAndAnimatorParametersAreLeftToOthersUntilTheBehaviourChanges) {
    SoldierRig s = MakeSoldier("Soldier", {0, 0, 0}, 0.0f);
    s.ai->waypointGroup = Route({{0, 0, 0}, {0, 0, 10}});
    Frames(2);
    // What the game's soldier add-on writes while the soldier patrols.
    s.agent->speed = 6.0f;
    s.animator->SetBool("Attack", false);
    // Patrol itself sets 1, so a 2 that is still there later shows the AI hasn't written the
    // parameter again.
    s.animator->SetInteger("AnimState", 2);
    const Vector3 from = s.go->transform()->position();
    // 50 frames are 1 s, so a speed of 6 should cover about 6 units. The route is 10 long, so the
    // soldier doesn't turn back within that time.
    Frames(50);
    EXPECT_FLOAT_EQ(s.agent->speed, 6.0f);
    EXPECT_EQ(s.animator->GetInteger("AnimState"), 2);
    EXPECT_NEAR(s.go->transform()->position().z - from.z, 6.0f, 0.5f) << "it walks at the speed it was given";
    // A player in view changes the behaviour, and with it the parameters.
    MakePlayer({0, 0, 18});
    // The soldier is near z 6 by now, which leaves the player at 18 about 12 ahead of it.
    ASSERT_TRUE(RunUntil(1.0f, [&] { return s.ai->state() == AIState::Attack; }));
    EXPECT_TRUE(s.animator->GetBool("Attack"));
    EXPECT_EQ(s.animator->GetInteger("AnimState"), 0);
}

TEST_F(Soldiers, SpotThePlayerOnlyInRangeInViewAndInTheOpen) {
    struct Case {
        const char* name;
        Vector3 player;
        bool wall;
        AIState state;  // after a second
    };
    // The player off to the side is about 12.2 away, nearer than the 15 that gets attacked, but
    // some 81 degrees off the soldier's facing, so the view alone rules it out. The distances
    // straight ahead bracket the default ranges: shooting ends between 15 and 30, sight between 30
    // and 38. Changing those defaults means choosing these positions again.
    const Case cases[] = {
        {"in view and in range", {0, 0, 15}, false, AIState::Attack},
        {"behind a wall", {0, 0, 15}, true, AIState::Idle},
        {"behind its back", {0, 0, -10}, false, AIState::Idle},
        {"off to the side past its view", {12, 0, 2}, false, AIState::Idle},
        {"beyond sight", {0, 0, 38}, false, AIState::Idle},
        {"seen but out of shooting range", {0, 0, 30}, false, AIState::Chase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        Floor();
        SoldierRig s = MakeSoldier("Soldier", {0, 0, 0}, 0.0f);
        PlayerRig p = MakePlayer(c.player);
        // Stands from y 0 to 3 between the two, higher than either 2 high body.
        if (c.wall) Box("Wall", {0, 1.5f, 8}, {10, 3, 0.5f});
        Frames(50);
        EXPECT_EQ(s.ai->state(), c.state);
        // The state is read once, at the end; the shot count and hit points also rule out an
        // attack that began and ended earlier.
        if (c.state == AIState::Idle) {
            EXPECT_EQ(s.ai->shotsFired(), 0);
            EXPECT_FLOAT_EQ(p.fps->hitPoints, 100.0f);
        }
        if (c.state == AIState::Chase) {
            EXPECT_EQ(s.animator->GetInteger("AnimState"), 2);
            EXPECT_FLOAT_EQ(s.agent->speed, s.ai->runSpeed);
            // It closes in and starts shooting once in range.
            EXPECT_TRUE(RunUntil(5.0f, [&] { return s.ai->state() == AIState::Attack; }));
            // RunUntil stops on the frame the state changes, so this is the distance at which
            // shooting begins, with 0.5 of slack.
            EXPECT_LE(Vector3::Distance(s.go->transform()->position(), p.go->transform()->position()),
                      s.ai->shootRange + 0.5f);
        }
    }
}

TEST_F(Soldiers, APatrollingSoldierSpotsThePlayerAndShootsItThroughItsDamagePath) {
    SoldierRig s = MakeSoldier("Soldier", {0, 0, 0}, 0.0f);
    s.ai->waypointGroup = Route({{0, 0, 0}, {0, 0, 4}});
    PlayerRig p = MakePlayer({0, 0, 16});
    // The route ends at z 4, short of the wall at 9, so patrolling never takes the soldier round
    // it.
    GameObject* wall = Box("Wall", {0, 1.5f, 9}, {10, 3, 0.5f})->gameObject;
    int reports = 0;
    FPSPlayer::onDamaged.push_back([&](FPSPlayer&) { ++reports; });

    Frames(200);
    EXPECT_EQ(s.ai->state(), AIState::Patrol);
    EXPECT_EQ(s.ai->shotsFired(), 0);

    // Nothing else changes, so the attack that follows comes from the cleared line of sight.
    wall->SetActive(false);
    // Waits for a hit and not just for the Attack state, because shots can miss.
    ASSERT_TRUE(RunUntil(6.0f, [&] { return reports > 0; }));
    EXPECT_EQ(s.ai->state(), AIState::Attack);
    EXPECT_TRUE(s.animator->GetBool("Attack"));
    EXPECT_TRUE(s.agent->isStopped);
    // Multiplied by the number of reports, so it ties each report to exactly one shot's damage.
    EXPECT_FLOAT_EQ(p.fps->hitPoints, 100.0f - s.ai->damage * float(reports));

    // It keeps shooting until the player is dead, then goes back to its route.
    ASSERT_TRUE(RunUntil(120.0f, [&] { return p.fps->dead(); }));
    const int shots = s.ai->shotsFired();
    // Two more seconds in which the count must not move.
    Frames(100);
    EXPECT_EQ(s.ai->shotsFired(), shots);
    EXPECT_EQ(s.ai->state(), AIState::Patrol);
    EXPECT_FLOAT_EQ(p.fps->hitPoints, 0.0f);
}

TEST_F(Soldiers, AimIsImperfectAtLongRange) {
    SoldierRig s = MakeSoldier("Soldier", {0, 0, 0}, 0.0f);
    s.ai->fireRate = 5.0f;
    // At 5 shots a second, 10 s give about 50 shots. With 1 damage each the player's 100 hit
    // points outlast them all; a dead player would end the shooting early.
    s.ai->damage = 1.0f;
    MakePlayer({0, 0, 22});
    int hits = 0;
    FPSPlayer::onDamaged.push_back([&](FPSPlayer&) { ++hits; });
    Frames(500);
    const int shots = s.ai->shotsFired();
    ASSERT_GE(shots, 40);
    // The division is on integers: for 45 shots it gives 4, so 5 to 40 hits pass.
    EXPECT_GT(hits, shots / 10) << "most shots are near the mark";
    EXPECT_LT(hits, shots - shots / 10) << "but not all of them hit";
}

TEST_F(Soldiers, AHunterFindsThePlayerOutOfSight) {
    SoldierRig s = MakeSoldier("Soldier", {0, 0, 0}, 0.0f);
    MakePlayer({0, 0, 20});
    Box("Wall", {0, 1.5f, 10}, {8, 3, 0.5f});
    Frames(50);
    // Shows that the wall does hide the player, so the chase below is down to huntPlayer alone.
    ASSERT_EQ(s.ai->state(), AIState::Idle);
    s.ai->huntPlayer = true;
    Frames(2);
    EXPECT_EQ(s.ai->state(), AIState::Chase);
    EXPECT_EQ(s.animator->GetInteger("AnimState"), 2);
    // Round the wall until it sees the player and opens fire.
    EXPECT_TRUE(RunUntil(15.0f, [&] { return s.ai->state() == AIState::Attack; }));
    EXPECT_GT(s.go->transform()->position().z, 0.0f);
}

TEST_F(Soldiers, AFollowerKeepsNearThePlayerAndNeverShootsIt) {
    SoldierRig s = MakeSoldier("Friend", {0, 0, 0}, 0.0f);
    s.ai->followPlayer = true;
    PlayerRig p = MakePlayer({0, 0, 12});
    Frames(300);
    EXPECT_EQ(s.ai->state(), AIState::Follow);
    const float gap = Flat(s.go->transform()->position(), p.go->transform()->position());
    EXPECT_NEAR(gap, s.ai->followDistance, 0.5f);
    EXPECT_EQ(s.animator->GetInteger("AnimState"), 0) << "standing once there";

    // The y of 1 is the origin's height for feet on the floor. The jump of 10 sideways opens the
    // gap again, and the follower has to run to close it.
    p.go->transform()->SetPosition({10, 1, 12});
    ASSERT_TRUE(RunUntil(1.0f, [&] { return s.animator->GetInteger("AnimState") == 2; }));
    Frames(300);
    EXPECT_NEAR(Flat(s.go->transform()->position(), p.go->transform()->position()), s.ai->followDistance, 0.5f);
    EXPECT_EQ(s.ai->shotsFired(), 0);
    EXPECT_FLOAT_EQ(p.fps->hitPoints, 100.0f);
}

}  // namespace chartest
