// The roaming soldier (decisions, turning, running, falling) and the soldier's reactions
// beside the kit AI.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/Enemy.h"
#include "actors/EnemyBehaviour.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/loop/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/platform/Random.h"
#include "kits/character/AI.h"
#include "kits/character/WeaponBehavior.h"

namespace actorstest {

using namespace engine;

// Soldiers are built with or without a capsule. Those without one serve the tests of decisions and
// free fall; those with one need Floor and Land before their movement can be measured.
class Roaming : public ActorsTest {
protected:
    // A soldier with its capsule and its Run and Idle clips, feet at `feet`.
    static Enemy* Soldier(Vector3 feet, bool capsule = true) {
        // Kept inactive until the capsule, clips and script are all on it, so that nothing is
        // enabled half built.
        GameObject* go = Object("Roamer", nullptr, false);
        // The object's origin sits one unit above the feet, which is why a soldier standing on the
        // floor is expected at a height of about 1.
        go->transform()->SetPosition(feet + Vector3{0.0f, 1.0f, 0.0f});
        if (capsule) go->AddComponent<CharacterController>()->radius = 0.4f;
        auto* clips = go->AddComponent<Animation>();
        // With automatic play off, a clip that is playing was started by the soldier's script.
        clips->playAutomatically = false;
        for (const char* name : {"Run", "Idle"}) {
            auto clip = std::make_shared<AnimationClip>();
            clip->length = 1.0f;
            clip->wrapMode = WrapMode::Loop;
            clips->AddClip(clip, name);
        }
        auto* enemy = go->AddComponent<Enemy>();
        go->SetActive(true);
        return enemy;
    }
    // The box is one unit thick and centred at -0.5, which puts its top at height 0.
    static void Floor() {
        GameObject* floor = Object("Floor");
        floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->size = {600.0f, 1.0f, 600.0f};
    }
    // Frames until the soldier stands on the floor.
    static void Land(Enemy* e) {
        // At most 200 frames, four seconds, so a soldier that never lands fails the test instead
        // of hanging it. The assertion leaves only this helper; the calling test goes on.
        for (int i = 0; i < 200 && !e->isGrounded; ++i) Frames(1);
        ASSERT_TRUE(e->isGrounded);
    }
};

// The fixed seed makes the draws repeatable, and 150 soldiers are enough for both states and both
// ends of the range to turn up. Points are whole numbers from -200 to 199 and counts run from 100
// to 499, so the upper limits of 200 and 500 are never drawn.
TEST_F(Roaming, DecidesOnItsFirstFrameWithinTheSquareAndCountsFramesToTheNext) {
    Random::InitState(3);
    std::vector<Enemy*> crowd;
    for (int i = 0; i < 150; ++i) crowd.push_back(Soldier({float(i), 50.0f, 0.0f}, false));
    Frames(1);
    std::set<int> states;
    float minX = 1e9f, maxX = -1e9f;
    for (Enemy* e : crowd) {
        const Vector3 t = e->targetPosition;
        // Casting to int and back changes nothing only if the coordinate is a whole number.
        EXPECT_EQ(t.x, float(int(t.x)));
        EXPECT_GE(t.x, -200.0f);
        EXPECT_LE(t.x, 199.0f);
        EXPECT_GE(t.z, -200.0f);
        EXPECT_LE(t.z, 199.0f);
        EXPECT_GE(e->timethink, 100);
        EXPECT_LE(e->timethink, 499);
        states.insert(e->state);
        minX = std::min(minX, t.x);
        maxX = std::max(maxX, t.x);
    }
    EXPECT_EQ(states, (std::set<int>{0, 1}));
    EXPECT_LT(minX, -150.0f);
    EXPECT_GT(maxX, 150.0f);

    // The next decision comes when the count has run down, not before.
    Enemy* e = crowd[0];
    // A count of 2 falls to 0 in two frames with the point untouched. The third frame finds 0 and
    // decides again, which shows as a fresh count of at least 100.
    e->timethink = 2;
    e->targetPosition = {7.0f, 0.0f, 9.0f};
    Frames(2);
    EXPECT_EQ(e->timethink, 0);
    EXPECT_EQ(e->targetPosition.x, 7.0f);
    EXPECT_EQ(e->targetPosition.z, 9.0f);
    Frames(1);
    EXPECT_GE(e->timethink, 100);
}

TEST_F(Roaming, PointsStayInsideTheRoamAreaWhenOneIsSet) {
    Random::InitState(5);
    GameObject* yard = Object("Yard");
    // The yard lies wholly outside the default square of -200 to 199, so a point drawn without
    // regard to the area cannot pass. Half the box size either side of 500 gives 490 to 510 in x
    // and 480 to 520 in z.
    yard->transform()->SetPosition({500.0f, 0.0f, 500.0f});
    auto* box = yard->AddComponent<BoxCollider>();
    box->size = {20.0f, 1.0f, 40.0f};
    box->isTrigger = true;
    std::vector<Enemy*> crowd;
    for (int i = 0; i < 100; ++i) {
        Enemy* e = Soldier({float(i), 50.0f, 0.0f}, false);
        // Set after the soldier is enabled but before its first frame, which is when the first
        // point is drawn.
        e->roamArea = yard;
        crowd.push_back(e);
    }
    Frames(1);
    for (Enemy* e : crowd) {
        EXPECT_GE(e->targetPosition.x, 490.0f);
        EXPECT_LE(e->targetPosition.x, 510.0f);
        EXPECT_GE(e->targetPosition.z, 480.0f);
        EXPECT_LE(e->targetPosition.z, 520.0f);
    }
}

TEST_F(Roaming, IdleTurnsWithoutMovingAndRunHeadsForThePoint) {
    Floor();
    Enemy* e = Soldier({0.0f, 0.0f, 0.0f});
    Land(e);
    auto* clips = e->GetComponent<Animation>();
    // Idle, with the point to the east while it faces north.
    e->transform->SetRotation(Quaternion::identity);
    e->state = 1;
    // Far more than the 90 frames run below, so no new decision replaces the state or the point.
    e->timethink = 10000;
    // The height of 123 is deliberately off: the soldier has to bring it to its own level, or it
    // would tilt towards a point far above.
    e->targetPosition = {50.0f, 123.0f, 0.0f};
    const Vector3 before = e->transform->position();
    Frames(40);
    const Vector3 idleAt = e->transform->position();
    EXPECT_NEAR(idleAt.x, before.x, 1e-3f);
    EXPECT_NEAR(idleAt.z, before.z, 1e-3f);
    // A dot product above 0.9 means facing within about 26 degrees of east, after 0.8 s of turning
    // from north.
    EXPECT_GT(Vector3::Dot(e->transform->forward(), Vector3::right), 0.9f) << "turned to the point while idle";
    EXPECT_FLOAT_EQ(e->targetPosition.y, idleAt.y) << "the point is kept level with the soldier";
    EXPECT_EQ(e->moveDirection.x, 0.0f);
    EXPECT_TRUE(clips->IsPlaying("Idle"));

    // Running: 3 units a second towards the point, never faster.
    e->state = 0;
    // Fifty frames at 3 units a second allow at most 3 units. The lower limit of 2 leaves room for
    // a slower start.
    Frames(50);  // one second
    const Vector3 ranTo = e->transform->position();
    EXPECT_GT(ranTo.x - idleAt.x, 2.0f);
    EXPECT_LE(ranTo.x - idleAt.x, 3.0f + 1e-3f);
    EXPECT_NEAR(ranTo.z, idleAt.z, 0.05f);
    EXPECT_TRUE(clips->IsPlaying("Run"));
}

TEST_F(Roaming, FallSpeedBuildsUpInTheAirAndIsKeptAfterLanding) {
    Floor();
    Enemy* e = Soldier({0.0f, 3.0f, 0.0f});
    e->state = 1;
    Frames(1);
    // The first frame makes a decision of its own and may have overwritten the state, so idle is
    // set again, now with a count that outlasts the test.
    e->state = 1;
    e->timethink = 10000;
    EXPECT_FALSE(e->isGrounded);
    EXPECT_LT(e->fallvelocity, 0.0f);
    Land(e);
    const float landed = e->fallvelocity;
    EXPECT_LT(landed, 0.0f);
    Frames(30);
    EXPECT_TRUE(e->isGrounded);
    // Compared exactly: on the ground the speed is neither added to nor cleared, so not even a
    // small drift is allowed over the 30 frames.
    EXPECT_EQ(e->fallvelocity, landed) << "pressed into the ground, not reset and not growing";
    EXPECT_NEAR(e->transform->position().y, 1.0f, 0.1f);

    // Without any collider it never counts as grounded: -90 units/s each second.
    Enemy* ghost = Soldier({20.0f, 0.0f, 0.0f}, false);
    Frames(1);
    // Read after a frame has already run, so only the change counts: ten frames are 0.2 s, and -90
    // times 0.2 is -18.
    const float v0 = ghost->fallvelocity;
    Frames(10);
    EXPECT_FALSE(ghost->GroundChecking());
    EXPECT_NEAR(ghost->fallvelocity - v0, -90.0f * 0.2f, 1e-3f);
}

// Each rig is a soldier with the kit's agent and AI beside the behaviour under test, and the
// animator on a child object.
class SoldierReactions : public ActorsTest {
protected:
    struct Rig {
        GameObject* go;
        EnemyBehaviour* behaviour;
        AI* ai;
        NavMeshAgent* agent;
        Animator* animator;
    };
    // The rig comes back inactive, so a test can still place it and set its shooting point before
    // enabling it.
    static Rig Make(const std::string& name) {
        Rig r{};
        r.go = Object(name, nullptr, false);
        r.agent = r.go->AddComponent<NavMeshAgent>();
        r.ai = r.go->AddComponent<AI>();
        r.ai->SetEnabled(false);  // its own behaviour is the kit's and not under test here
        GameObject* body = Object(name + " body", r.go);
        r.animator = body->AddComponent<Animator>();
        r.ai->AnimatorComponent = r.animator;
        r.ai->agent = r.agent;
        r.behaviour = r.go->AddComponent<EnemyBehaviour>();
        r.behaviour->anim = r.animator;
        return r;
    }
};

// The two flags are static, so enabling soldier B clears them for A as well. A soldier appearing
// in mid-mission therefore resets them for everyone.
TEST_F(SoldierReactions, AnyEnableFetchesTheKitPartsAndClearsTheSharedFlags) {
    Rig a = Make("A");
    a.go->SetActive(true);
    EXPECT_EQ(a.behaviour->ai.get(), a.ai);
    EXPECT_EQ(a.behaviour->agent.get(), a.agent);
    EXPECT_EQ(a.behaviour->anim.get(), a.animator);
    EXPECT_EQ(a.behaviour->BehaviourIndex, 7.0f);
    EnemyBehaviour::isSitting = EnemyBehaviour::isReached = true;
    Rig b = Make("B");
    b.go->SetActive(true);
    EXPECT_FALSE(EnemyBehaviour::isSitting);
    EXPECT_FALSE(EnemyBehaviour::isReached);
}

TEST_F(SoldierReactions, AfterThePlayerFiredTheSoldierRunsToItsShootingPoint) {
    GameObject* floor = Object("Floor");
    floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>()->size = {100.0f, 1.0f, 100.0f};
    Rig r = Make("Shooter");
    r.go->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    GameObject* spot = Object("Shooting point");
    spot->transform()->SetPosition({10.0f, 0.0f, 5.0f});
    r.behaviour->shooting_Point = spot;
    r.go->SetActive(true);
    // These values are set after enabling and differ from the ones the reaction writes, so both an
    // early reaction and a missing one would show.
    r.agent->speed = 2.0f;
    r.animator->SetBool("Attack", true);
    r.animator->SetInteger("AnimState", 1);

    Frames(1);  // not fired yet: nothing changes
    EXPECT_EQ(r.agent->speed, 2.0f);
    EXPECT_TRUE(r.animator->GetBool("Attack"));
    EXPECT_EQ(r.animator->GetInteger("AnimState"), 1);
    r.behaviour->sitting();  // not told to sit
    EXPECT_EQ(r.animator->GetInteger("AnimState"), 1);

    // The shot is a static flag of the weapon and not an event sent to this soldier. The next
    // frame picks it up, raises the speed from 2 to 6, ends the attack and sends the agent to the
    // shooting point.
    WeaponBehavior::isShoot = true;
    Frames(1);
    EXPECT_EQ(r.agent->speed, 6.0f);
    EXPECT_FALSE(r.animator->GetBool("Attack"));
    EXPECT_EQ(r.animator->GetInteger("AnimState"), 2);
    EXPECT_EQ(r.agent->destination(), Vector3(10.0f, 0.0f, 5.0f));

    // The reaction to the shot has just cleared Attack, so it is raised again. Otherwise the check
    // below would pass whether or not sitting() cleared it.
    EnemyBehaviour::isSitting = true;
    r.animator->SetBool("Attack", true);
    r.behaviour->sitting();
    EXPECT_FALSE(r.animator->GetBool("Attack"));
    EXPECT_EQ(r.animator->GetInteger("AnimState"), 0);
}

}  // namespace actorstest
