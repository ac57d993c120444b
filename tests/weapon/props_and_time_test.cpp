// Slow motion on its own, the drone brought down by the character kit's weapon, the small
// prop helpers, and the failure panel's report.
#include "WeaponFixture.h"
#include "actors/DisablePointer.h"
#include "actors/DroneDamage.h"
#include "sniper/LevelManger.h"
#include "actors/EdgeClimbTriggerActivate.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "kits/character/WeaponBehavior.h"
#include "kits/paths/WaypointMover.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"
#include "weapon/SmoothMouseLook.h"

namespace weapontest {
namespace {

using namespace engine;

// One request for slow motion and the time scale expected a single frame later. The scale climbs
// by the frame's real seconds divided by length and stops at a half: 0.004 with length 400 and a
// frame of 0.1 s gives 0.004 + 0.1 / 400 = 0.00425.
struct SlowCase {
    float value;
    float length;
    double frame;        // real seconds of the frame after the request
    float scaleAfter;    // at the end of that frame
};

class SlowMotionTest : public WeaponTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowMotionTest, ARequestSetsScaleAndStepAndTheScaleCreepsBackUpToAHalf) {
    const SlowCase& c = GetParam();
    auto* time = Make("TimeManager")->AddComponent<SlowMoTimeManager>();
    Frames(1);
    time->DoSlowotion(c.value, c.length);
    // Read before any frame runs, so the request itself has to set both the scale and the physics
    // step.
    EXPECT_FLOAT_EQ(Time::timeScale, c.value);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, c.value * 0.02f);
    Frames(1, c.frame);
    EXPECT_NEAR(Time::timeScale, c.scaleAfter, 1e-6f);
    // By now the scale may have crept on, but the step is still worked out from the requested
    // value, not from the current scale.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, c.value * 0.02f) << "the step keeps the request's value";
}

// The first case already stands at the half where the climb ends, so it must not move. The last
// uses a longer frame to show that the climb depends on real time: 0.3 + 0.2 / 400 = 0.3005.
INSTANTIATE_TEST_SUITE_P(Requests, SlowMotionTest,
                         ::testing::Values(SlowCase{0.5f, 300.0f, 0.1, 0.5f},
                                           SlowCase{0.004f, 400.0f, 0.1, 0.00425f},
                                           // normal time ends the slow motion: nothing creeps
                                           SlowCase{1.0f, 1.0f, 0.1, 1.0f},
                                           SlowCase{0.3f, 400.0f, 0.2, 0.3005f}));

TEST_F(WeaponTest, TheDetectorPassesRequestsToItsTimeManagerAndSetsTheLock) {
    Rig rig = MakeRig(true);
    Settle();
    ASSERT_EQ(bulletDetector::instance.get(), rig.detector);
    rig.detector->slowMotionNow(0.004f, 400.0f);
    // The expected step is 0.004 * 0.02, which shows that the request reached the time manager
    // unchanged.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.00008f);
    rig.detector->TimeReset();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    // The reset replaces the length as well; otherwise the 400 of the request above would still be
    // in place.
    EXPECT_FLOAT_EQ(rig.time->slowDownLength, 0.1f);
    rig.detector->folowChkSecond = true;
    rig.detector->chkFunction();
    EXPECT_TRUE(follow::followChk);
    EXPECT_EQ(AS_ActionPreset::ScenePreset(), rig.preset) << "the detector's preset is the scene's";
}

TEST_F(WeaponTest, NormalPlayStaysAtFullSpeedWithTheTimeManagerRunning) {
    MakeRig(true);
    Settle();
    // Checked after each of several frames, because a scale that drifts slowly would pass a single
    // check.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    }
}

// A drone hanging in the line of a straight shot, in a scene set up so that each effect of its
// fall shows as a change from a known starting value.
class DroneTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        GameObject* controller = Make("GameController");
        controller->tag = "GameController";
        controller->AddComponent<RecordingController>();
        drone = Box("Drone", {0.0f, 5.0f, 20.0f}, {1.0f, 0.3f, 1.0f});
        damage = drone->AddComponent<DroneDamage>();
        damage->Explosion = Make("Explosion", drone);
        damage->Explosion->SetActive(false);
        body = drone->AddComponent<Rigidbody>();
        // Gravity starts off so that a test can see the hit switch it on; the body is not
        // kinematic, so gravity can then pull it down.
        body->useGravity = false;
        body->isKinematic = false;
        route = drone->AddComponent<WaypointMover>();
        // Two objectives leave one after a kill, and the lock starts on so that its release can be
        // seen.
        GameManager::Instance()->Objectives = 2;
        SmoothMouseLook::EnemyLocked = true;
        Frames(1);
    }
    // Fires along the z axis at the drone's height and damages whatever the ray meets first, which
    // is not the drone if something stands between. A failed ASSERT leaves only this helper; the
    // calling test carries on.
    void ShootDrone() {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::forward, hit, 100.0f));
        WeaponBehavior::DamageHit(hit, Vector3::forward, 25.0f, 0.0f);
    }
    GameObject* drone = nullptr;
    DroneDamage* damage = nullptr;
    Rigidbody* body = nullptr;
    WaypointMover* route = nullptr;
};

TEST_F(DroneTest, AShotDroneFallsAndCountsAsAKillTwoSecondsLater) {
    ShootDrone();
    EXPECT_TRUE(damage->Explosion->activeSelf());
    EXPECT_TRUE(route->isStopped);
    EXPECT_TRUE(body->useGravity);

    // The drone is destroyed during the test, so its life is followed through a Ref, which turns
    // false, and not through the raw pointer.
    Ref<GameObject> alive(drone);
    GameSeconds(1.9f);
    EXPECT_TRUE(Journal::lines.empty()) << "not at once";
    EXPECT_EQ(LevelManger::EnemyLength, 0);
    EXPECT_TRUE(alive);
    EXPECT_TRUE(SmoothMouseLook::EnemyLocked);
    GameSeconds(0.2f);
    EXPECT_EQ(LevelManger::EnemyLength, 1);
    EXPECT_EQ(Journal::lines, (std::vector<std::string>{"OnLevelCheck 0"}));
    EXPECT_EQ(GameManager::Instance()->Objectives, 1);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(SmoothMouseLook::EnemyLocked);
}

TEST_F(DroneTest, OtherObjectsHitByTheKitsWeaponAreLeftAlone) {
    // At z = 10 the crate stands between the shooter at 0 and the drone at 20, so it takes the
    // hit.
    Box("Crate", {0.0f, 5.0f, 10.0f}, {1.0f, 1.0f, 1.0f});
    Frames(1);
    ShootDrone();
    // Longer than the two seconds a drone kill takes, so a kill started by mistake would have
    // shown up by now.
    GameSeconds(2.5f);
    EXPECT_FALSE(damage->Explosion->activeSelf());
    EXPECT_TRUE(Journal::lines.empty());
}

TEST_F(WeaponTest, ThePointerPanelHidesWhileTheObjectIsShown) {
    GameObject* panel = Make("Pointers");
    GameObject* scope = Make("ScopeOverlay");
    // Switched off before the component is added, so the panel is still showing when the test
    // begins.
    scope->SetActive(false);
    scope->AddComponent<DisablePointer>()->pointerPanel = panel;
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    scope->SetActive(true);
    // No frame runs between the switch and the check: the panel has to change within SetActive
    // itself.
    EXPECT_FALSE(panel->activeSelf());
    scope->SetActive(false);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(WeaponTest, EnteringTheEdgeTriggerArmsTheClimbTrigger) {
    GameObject* ledge = Box("Ledge", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    // A collider added to the ledge and disabled at first; it is the one the edge trigger must
    // enable.
    auto* climb = ledge->AddComponent<BoxCollider>();
    climb->isTrigger = true;
    climb->SetEnabled(false);
    GameObject* edge = Box("Edge", {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 2.0f});
    edge->GetComponent<BoxCollider>()->isTrigger = true;
    edge->AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = climb;
    GameObject* walker = Box("Walker", {0.0f, 0.0f, 10.0f}, {0.5f, 0.5f, 0.5f});
    auto* body = walker->AddComponent<Rigidbody>();
    // A kinematic body does not fall, so the walker stays where the test puts it.
    body->isKinematic = true;
    Frames(2);
    EXPECT_FALSE(climb->enabled());
    // This is the centre of the edge box, five units away from the ledge, so entering the edge
    // alone has to arm the climb trigger.
    walker->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    Frames(3);
    EXPECT_TRUE(climb->enabled());
}

// The two event names take their numbers from different places: customEvent ends in
// GlobalScripts::CurrLevelIndex and mobileEvent in GameManager's CurrentLevel.
struct FailReport {
    int mode;
    const char* customEvent;
    const char* mobileEvent;
};

class FailedPanelTest : public WeaponTest, public ::testing::WithParamInterface<FailReport> {};

TEST_P(FailedPanelTest, FailingFreezesTheMissionAndReportsTheLevel) {
    const FailReport& c = GetParam();
    PlayerPrefs::SetInt(PrefsKeys::Mode, c.mode);
    // The level numbers differ on purpose, 4 here and 7 below, so a report that mixes up the two
    // sources fails.
    GlobalScripts::CurrLevelIndex = 4;
    GlobalScripts::totalEnemy = 3;
    GameManager::Instance()->CurrentLevel = 7;
    auto* ui = Make("UI")->AddComponent<GamePlayUIManager>();
    ui->failedPanel = Make("Failed");
    ui->failedPanel->SetActive(false);
    ui->failedText = UiText("Reason");
    // Leftover text that failing must clear while it shows the label.
    ui->failedText->text = "old reason";
    ui->failedText->gameObject->SetActive(false);
    ui->beforekillTotalEnemies = 5;
    Frames(1);

    ui->Level_Failed();
    // Almost stopped but not zero, so game time still creeps forward.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    EXPECT_TRUE(ui->failedPanel->activeSelf());
    EXPECT_TRUE(ui->failedText->gameObject->activeSelf());
    EXPECT_EQ(ui->failedText->text, "");
    // The enemies counted before the kills less those in totalEnemy: 5 - 3 = 2.
    EXPECT_EQ(ui->beforekillTotalEnemies, 2);
    EXPECT_TRUE(AudioListener::pause);
    const auto& events = services::AnalyticsJournal::Events();
    // An ASSERT, because the lines below index both events.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, c.customEvent);
    EXPECT_EQ(events[0].params, (std::vector<std::pair<std::string, std::string>>{{"Level4", "4"}}));
    EXPECT_EQ(events[1].event, c.mobileEvent);
    const std::string name = c.mode == 0 ? "Failed_City_Level" : "Failed_Forest_Level";
    EXPECT_EQ(events[1].params, (std::vector<std::pair<std::string, std::string>>{{name, "Level4"}}));
}

INSTANTIATE_TEST_SUITE_P(Modes, FailedPanelTest,
                         ::testing::Values(FailReport{0, "Failed_City_Level4", "Failed_City_Level_7"},
                                           FailReport{1, "Failed_Forest_Level4", "Failed_Forest_Level_7"}),
                         [](const ::testing::TestParamInfo<FailReport>& info) {
                             // The suffix becomes part of the test's name, so it must be unique
                             // for each case and hold only letters, digits or underscores.
                             return std::string(info.param.mode == 0 ? "City" : "Forest");
                         });

}  // namespace
}  // namespace weapontest
