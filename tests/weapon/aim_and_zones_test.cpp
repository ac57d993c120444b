// The aim ray and its lock, the bullet's long look-ahead, and what the hit zones do.
#include "WeaponFixture.h"
#include "actors/Civilian_run_AI.h"
#include "actors/Nav_Move.h"
#include "engine/anim/Animator.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/platform/Log.h"
#include "kits/paths/WaypointMover.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GamePlayUIManager.h"
#include "weapon/Hit_Brain.h"
#include "weapon/Hit_Civilian.h"
#include "weapon/Hit_Heart.h"
#include "weapon/camRAy.h"

namespace weapontest {
namespace {

using namespace engine;

// Differs from both green and red, so a crosshair that nobody touched can be told from one that
// was set.
const Color kStart{0.2f, 0.4f, 0.9f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

struct AimCase {
    // Becomes the suffix of the test's name, so gtest needs it to be unique and free of spaces and
    // punctuation.
    const char* name;
    const char* tag;      // of the object in the aim
    bool zone;            // it carries a hit zone
    bool behindIgnored;   // a see-through wall (layer 2) stands in front of it
    bool nothing;         // empty sky
    Color colour;         // crosshair after the frame
    // Expected value of follow::followChk after the frame.
    bool locked;
    bool distanceShown;
};

class AimRayTest : public WeaponTest, public ::testing::WithParamInterface<AimCase> {};

// One frame is run against a single object straight ahead of the camera. The widgets mostly start
// in the state opposite to the expected one, so that a pass shows the ray really changed them.
TEST_P(AimRayTest, TheCrosshairFollowsWhatTheScopeRestsOn) {
    const AimCase& c = GetParam();
    auto* cam = Make("Scope", nullptr, {0.0f, 1.0f, 0.0f});
    auto* ray = cam->AddComponent<camRAy>();
    ray->simpleAim = UiImage("Aim");
    ray->simpleAim->color = kStart;
    // An enlarged crosshair, as if caught in the middle of its pulse; the red state has to put it
    // back to a scale of one.
    ray->simpleAim->transform->SetLocalScale({1.3f, 1.3f, 1.0f});
    auto* pulse = ray->simpleAim->gameObject->AddComponent<Animator>();
    // Off for zones, where a lock must switch it on, and on for the plain wall, where red must
    // switch it off.
    pulse->SetEnabled(!c.zone);
    ray->showDistance = UiText("Distance");
    // Hidden at first when there is a zone, so ZoneWithOtherTag proves that a zone shows the
    // distance even without a lock. For the wall it starts visible and has to be hidden.
    ray->showDistance->gameObject->SetActive(!c.zone);
    ray->BodyDetectiontext = UiText("BodyText");
    if (!c.nothing) {
        GameObject* thing = Box("Thing", {0.0f, 1.0f, 50.0f}, {1.0f, 1.0f, 1.0f}, c.tag);
        if (c.zone) thing->AddComponent<Hit_Brain>();
    }
    // Stands at z = 20, between the camera at 0 and the target at 50. A ray that stopped here
    // would find an object without a zone and never reach the head behind it.
    if (c.behindIgnored) Box("Glass", {0.0f, 1.0f, 20.0f}, {3.0f, 3.0f, 0.1f})->layer = 2;
    Frames(1);

    EXPECT_EQ(ray->simpleAim->color, c.colour);
    EXPECT_EQ(follow::followChk, c.locked);
    EXPECT_EQ(ray->showDistance->gameObject->activeSelf(), c.distanceShown);
    // Checked for locks only; in the cases that leave the crosshair alone the animator just keeps
    // its starting state.
    if (c.locked) {
        EXPECT_TRUE(pulse->enabled());
    }
    if (c.colour == kRed) {
        EXPECT_FALSE(pulse->enabled());
        EXPECT_EQ(ray->simpleAim->transform->localScale(), Vector3::one);
        EXPECT_FALSE(ray->BodyDetectiontext->gameObject->activeSelf());
    }
}

// Tag and zone are both needed for a lock: Wall has the Body tag but no zone and turns red,
// ZoneWithOtherTag has a zone but no matching tag and keeps its starting colour. A friend's zone
// counts as red, not as neutral.
INSTANTIATE_TEST_SUITE_P(
    Targets, AimRayTest,
    ::testing::Values(AimCase{"Head", "Head", true, false, false, kGreen, true, true},
                      AimCase{"Body", "Body", true, false, false, kGreen, true, true},
                      AimCase{"Enemy", "Enemy", true, false, false, kGreen, true, true},
                      AimCase{"ZoneWithOtherTag", "Untagged", true, false, false, kStart, false, true},
                      AimCase{"Wall", "Body", false, false, false, kRed, false, false},
                      // Green a moment ago on an enemy, now a friend's zone: red, never green.
                      AimCase{"FriendZone", "Friend", true, false, false, kRed, false, false},
                      AimCase{"HeadBehindSeeThroughWall", "Head", true, true, false, kGreen, true, true},
                      AimCase{"EmptySky", "Untagged", false, false, true, kStart, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The bullet's long look-ahead, on a bullet standing still so each step sees the same scene.
class LookAheadTest : public WeaponTest {
protected:
    // followChk is switched on by hand, since these tests watch whether the rays drop it again.
    bulletRayHit* Detector() {
        auto* b = Make("Bullet")->AddComponent<bulletRayHit>();
        follow::followChk = true;
        return b;
    }
};

// The same bullet is watched first with nothing ahead and then with a wall, so the change in
// followChk can only come from the wall.
TEST_F(LookAheadTest, TheLongRayDropsTheCameraOnAWallButNotOnEmptySky) {
    bulletRayHit* b = Detector();
    Frames(3);
    EXPECT_TRUE(follow::followChk) << "nothing ahead changes nothing";
    EXPECT_FALSE(b->firstDetecte);

    Box("Wall", {0.0f, 0.0f, 1500.0f}, {10.0f, 10.0f, 1.0f});
    Frames(1);
    EXPECT_FALSE(follow::followChk);
    EXPECT_FALSE(Gun::camDetachChk) << "the first ray lets the camera stay on the rifle's side";
    EXPECT_FALSE(b->firstDetecte);
}

// Two distances tell the two rays apart: the head at 500 is seen by the long one only, the crate
// at 25 comes within reach of the running one.
TEST_F(LookAheadTest, AZoneFarAheadIsFoundAndTheRunningRayWaitsForIt) {
    Box("Head", {0.0f, 0.0f, 500.0f}, {1.0f, 1.0f, 1.0f}, "Head")->AddComponent<Hit_Brain>();
    bulletRayHit* b = Detector();
    Frames(1);
    EXPECT_TRUE(b->firstDetecte);
    EXPECT_FALSE(b->runningDetect) << "500 units is beyond the running ray";
    EXPECT_TRUE(follow::followChk);
    // The crate stands in front of the head and has no zone. Unlike the far wall in the previous
    // test, which cleared followChk alone, an obstacle this near also sets camDetachChk.
    Box("Crate", {0.0f, 0.0f, 25.0f}, {1.0f, 1.0f, 1.0f});
    Frames(1);
    EXPECT_FALSE(follow::followChk);
    EXPECT_TRUE(Gun::camDetachChk);
}

// A bullet fired into a zone a few units ahead.
AS_Bullet* FireAt(float z, int damage) {
    // Kept inactive while it is filled in, so damage, speed and position are all set before the
    // bullet goes live.
    auto* go = new GameObject("Bullet");
    go->SetActive(false);
    auto* b = go->AddComponent<AS_Bullet>();
    b->Damage = damage;
    b->Speed = 50.0f;
    // Always x = 0 and y = 1, so a target must stand on that line. The 5 units to cover at speed
    // 50 take about 0.1 s, well within the half second the tests wait.
    go->transform()->SetPosition({0.0f, 1.0f, z - 5.0f});
    go->SetActive(true);
    return b;
}

template <class Zone>
class VitalZoneTest : public WeaponTest {};
using VitalZones = ::testing::Types<Hit_Brain, Hit_Heart>;
TYPED_TEST_SUITE(VitalZoneTest, VitalZones);

// The base class depends on the type parameter, so the fixture's helpers must be written with
// WeaponTest:: in front; the bare names would not be found.
TYPED_TEST(VitalZoneTest, TriplesTheBulletsDamageForTheRootsDamageManager) {
    GameObject* enemy = WeaponTest::Make("Enemy", nullptr, {0.0f, 0.0f, 30.0f});
    auto* health = enemy->AddComponent<DamageManager>();
    // Chosen so that one hit is survived and two are not: 35 tripled is 105, which leaves 95, and
    // the next 105 exceeds that.
    health->HP = 200;
    WeaponTest::Box("Organ", {0.0f, 1.0f, 30.0f}, {0.5f, 0.5f, 0.5f}, "Body", enemy)->AddComponent<TypeParam>();
    WeaponTest::Frames(1);
    FireAt(30.0f, 35);
    WeaponTest::GameSeconds(0.5f);
    EXPECT_EQ(health->HP, 200 - 105);
    EXPECT_FALSE(health->dead());
    FireAt(30.0f, 35);
    WeaponTest::GameSeconds(0.5f);
    EXPECT_TRUE(health->dead());
}

TYPED_TEST(VitalZoneTest, WithoutADamageManagerTheHitOnlyPlaysItsEffects) {
    GameObject* organ = WeaponTest::Box("Organ", {0.0f, 1.0f, 30.0f}, {0.5f, 0.5f, 0.5f}, "Body");
    auto* zone = organ->AddComponent<TypeParam>();
    WeaponTest::Frames(1);
    EXPECT_FALSE(zone->damageManage);
    // The Ref turns false once the bullet is destroyed, whereas the raw pointer from FireAt would
    // be left dangling.
    Ref<AS_Bullet> bullet(FireAt(30.0f, 35));
    WeaponTest::GameSeconds(0.5f);
    EXPECT_FALSE(bullet) << "the bullet struck and went";
    // A zone without a damage manager is a valid setup and must not be reported as an error.
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

class CivilianTest : public WeaponTest {
protected:
    // The parts that a hit has to stop sit on the root, while the collider and its zone sit on a
    // child, so the zone has to reach upwards to find them.
    GameObject* Civilian(const std::string& name, float x) {
        GameObject* root = Make(name, nullptr, {x, 0.0f, 30.0f});
        root->AddComponent<NavMeshAgent>();
        root->AddComponent<Nav_Move>();
        root->AddComponent<Civilian_run_AI>();
        // Starts out running, so that the later check for Run being false shows a real change.
        root->AddComponent<Animator>()->SetBool("Run", true);
        root->AddComponent<WaypointMover>();
        Box(name + "Body", {x, 1.0f, 30.0f}, {0.6f, 1.0f, 0.4f}, "Untagged", root)->AddComponent<Hit_Civilian>();
        return root;
    }
    // The base set-up must come first, since it prepares the world these objects are made in. The
    // closing frame lets every Start run before a bullet is fired.
    void SetUp() override {
        WeaponTest::SetUp();
        ui = Make("UI")->AddComponent<GamePlayUIManager>();
        ui->failedPanel = Make("FailedPanel");
        ui->failedPanel->SetActive(false);
        ui->failedText = UiText("FailedText");
        shot = Civilian("Walker", 0.0f);
        other = Civilian("Passerby", 5.0f);
        Frames(1);
    }
    GamePlayUIManager* ui = nullptr;
    GameObject* shot = nullptr;
    GameObject* other = nullptr;
};

TEST_F(CivilianTest, AShotCivilianStopsEveryoneAndFailsTheMissionLater) {
    FireAt(30.0f, 35);
    // Stops at the frame of the hit, so the checks below see its immediate effects. The limit of
    // 100 frames makes a missed shot fail at the assertion instead of looping forever.
    for (int i = 0; i < 100 && !Hit_Civilian::CivilianDead; ++i) Frames(1);
    ASSERT_TRUE(Hit_Civilian::CivilianDead);
    EXPECT_FALSE(shot->GetComponent<NavMeshAgent>()->enabled());
    EXPECT_FALSE(shot->GetComponent<Nav_Move>()->enabled());
    EXPECT_FALSE(shot->GetComponent<Civilian_run_AI>()->enabled());
    EXPECT_TRUE(shot->GetComponent<Animator>()->GetBool("Died"));
    EXPECT_FALSE(shot->GetComponent<Animator>()->GetBool("Run"));
    EXPECT_TRUE(shot->GetComponent<WaypointMover>()->isStopped);
    // The shot civilian is stopped at once, but the others are given one more frame to react to
    // the death.
    Frames(1);
    EXPECT_FALSE(other->GetComponent<NavMeshAgent>()->enabled()) << "every civilian stops walking";
    EXPECT_TRUE(other->GetComponent<Nav_Move>()->enabled()) << "only the agent of the others";
    EXPECT_FALSE(ui->failedPanel->activeSelf());
}

// Both limits are real seconds counted from the hit; they enclose the moment at which 2.8 game
// seconds have passed at the given time scale.
struct FailCase {
    float timeScale;
    double earlyRealSeconds;  // not failed yet
    double lateRealSeconds;   // failed by then
};

class CivilianFailTest : public CivilianTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(CivilianFailTest, TheMissionFailsTwoPointEightGameSecondsAfterTheShot) {
    const FailCase& c = GetParam();
    FireAt(30.0f, 35);
    for (int i = 0; i < 100 && !Hit_Civilian::CivilianDead; ++i) Frames(1);
    ASSERT_TRUE(Hit_Civilian::CivilianDead);
    // Changed only after the hit, so the bullet's flight is the same in each case and only the
    // delay is stretched.
    Time::timeScale = c.timeScale;
    // Measured on the unscaled clock, because the scale differs between cases and the failure
    // itself almost stops game time.
    const double start = Time::unscaledTimeAsDouble;
    while (Time::unscaledTimeAsDouble - start < c.earlyRealSeconds) Frames(1);
    EXPECT_FALSE(ui->failedPanel->activeSelf());
    while (Time::unscaledTimeAsDouble - start < c.lateRealSeconds) Frames(1);
    EXPECT_TRUE(ui->failedPanel->activeSelf());
    EXPECT_EQ(ui->failedText->text, "You Killed the Civilian\u2026!");
    EXPECT_TRUE(ui->failedText->gameObject->activeSelf());
    // The failure replaces the case's own time scale with one close to zero.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    EXPECT_TRUE(AudioListener::pause);
}

// At scale 1 the 2.8 game seconds take 2.8 real ones, between 2.7 and 2.9; at 0.5 they take 5.6,
// between 5.5 and 5.7. The margin of 0.1 s is five frames of 0.02 s.
INSTANTIATE_TEST_SUITE_P(Pace, CivilianFailTest,
                         ::testing::Values(FailCase{1.0f, 2.7, 2.9}, FailCase{0.5f, 5.5, 5.7}));

}  // namespace
}  // namespace weapontest
