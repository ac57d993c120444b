// A shot with the crosshair on a target: the bullet camera, its slow-motion timeline, the
// coins of a head or body hit, the camera dropped when a wall comes in the way, and the end
// of the ride when the bullet is destroyed.
#include <cmath>
#include <map>

#include "WeaponFixture.h"
#include "core/PrefsKeys.h"
#include "core/TimeHold.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/CameraFilters.h"
#include "engine/render/LineRenderer.h"
#include "kits/camera/SmoothFollow.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GamePlayUIManager.h"
#include "weapon/Hit_Brain.h"
#include "weapon/bulletDetector.h"
#include "weapon/camRAy.h"

namespace weapontest {
namespace {

using namespace engine;

constexpr double kFrame = 0.005;  // real seconds; small, so moments in game time are sharp

class FollowedShotTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        rig = MakeRig(true);
        auto* ray = rig.scope->gameObject->AddComponent<camRAy>();
        ray->simpleAim = rig.aim;
        enemy = Make("Enemy", nullptr, {0.0f, 0.0f, 100.0f});
        target = enemy->AddComponent<DamageManager>();
        GameObject* head = Box("Head", {0.0f, 1.6f, 100.0f}, {0.4f, 0.4f, 0.4f}, "Head", enemy);
        head->AddComponent<Hit_Brain>();
        Settle();
        PastFireRate(*rig.gun);
    }
    // Aims (the crosshair turns green on the head) and fires; false if no bullet came out.
    bool LockedShot() {
        Frames(1, kFrame);
        if (!follow::followChk) return false;
        shotAt = Time::timeAsDouble;
        rig.gun->Shoot();
        return bool(rig.gun->bullet);
    }
    double SinceShot() const { return Time::timeAsDouble - shotAt; }
    // Frames until the bullet is gone and one more frame has passed.
    void UntilBulletGone(int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && rig.gun->bullet; ++i) Frames(1, kFrame);
        Frames(1, kFrame);
    }

    Rig rig;
    GameObject* enemy = nullptr;
    DamageManager* target = nullptr;
    double shotAt = 0.0;
};

struct StepRow {
    double gameTime;  // from the shot; negative: not a fixed moment
    float timeScale;
    float physicsStep;
};

TEST_F(FollowedShotTest, TheTimeScaleTimelineOfAFollowedShot) {
    ASSERT_TRUE(LockedShot());
    GameObject* shot = rig.gun->bullet.get();
    auto* flight = shot->GetComponent<AS_Bullet>();

    struct Seen {
        double at;
        float scale;
        float step;
        float distanceLeft;
    };
    std::vector<Seen> steps{{SinceShot(), Time::timeScale, Time::fixedDeltaTime, 0.0f}};
    std::map<std::string, double> moments;
    auto mark = [&](const std::string& what, bool now) {
        if (now && !moments.count(what)) moments[what] = SinceShot();
    };
    Ref<GameObject> bulletRef(shot);
    for (int i = 0; i < 20000 && bulletRef; ++i) {
        Frames(1, kFrame);
        if (Time::fixedDeltaTime != steps.back().step)
            steps.push_back({SinceShot(), Time::timeScale, Time::fixedDeltaTime,
                             bulletRef ? 99.8f - bulletRef->transform()->position().z : -1.0f});
        if (!bulletRef) break;
        mark("attached", rig.followCam->transform->parent() == shot->transform());
        mark("flight", flight->enabled());
        mark("first child animates", shot->transform()->GetChild(0)->gameObject->GetComponent<Animator>()->enabled());
        mark("second child animates", shot->transform()->GetChild(1)->gameObject->GetComponent<Animator>()->enabled());
        mark("children hidden", !shot->transform()->GetChild(0)->gameObject->activeSelf());
        mark("rifle restored", !rig.firstGun->activeSelf() && rig.hidePart->activeSelf());
    }
    ASSERT_FALSE(bulletRef) << "the bullet reached the head";
    // The normal step comes back with the bullet's end, the full speed by the next frame.
    Frames(1, kFrame);
    if (Time::fixedDeltaTime != steps.back().step) steps.push_back({SinceShot(), Time::timeScale, Time::fixedDeltaTime, 0.0f});
    steps.back().scale = Time::timeScale;

    const StepRow expected[] = {
        {0.0, 0.5f, 0.01f},       {0.0456, 0.004f, 0.00008f}, {0.0636, 0.3f, 0.006f},
        {-1.0, 0.015f, 0.0003f},  {-1.0, 1.0f, 0.02f},
    };
    ASSERT_EQ(steps.size(), std::size(expected));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_FLOAT_EQ(steps[i].step, expected[i].physicsStep) << "row " << i;
        EXPECT_NEAR(steps[i].scale, expected[i].timeScale, 1e-4f) << "row " << i;
        // Each wait ends in the first frame past it; at 0.5 a frame is 0.0025 s of game time.
        if (expected[i].gameTime >= 0.0) {
            EXPECT_GE(steps[i].at, expected[i].gameTime - 1e-6) << "row " << i;
            EXPECT_LE(steps[i].at, expected[i].gameTime + 0.006) << "row " << i;
        }
    }
    EXPECT_GT(steps[3].distanceLeft, 0.0f) << "the final slow-down comes before the impact";
    EXPECT_LE(steps[3].distanceLeft, 10.0f) << "within the 10-unit look-ahead";

    const std::pair<const char*, double> sequence[] = {
        {"attached", 0.0455},          {"flight", 0.0456},          {"first child animates", 0.0476},
        {"second child animates", 0.0556}, {"children hidden", 0.0636}, {"rifle restored", 0.0676},
    };
    for (auto [what, at] : sequence) {
        ASSERT_TRUE(moments.count(what)) << what;
        EXPECT_GE(moments[what], at - 1e-6) << what;
        EXPECT_LE(moments[what], at + 0.006) << what;
    }

    // Back in the scope with the normal pace of play.
    EXPECT_TRUE(target->dead());
    EXPECT_TRUE(rig.scope->enabled());
    EXPECT_TRUE(rig.gunCam->enabled());
    EXPECT_FALSE(rig.followCam->enabled());
    EXPECT_TRUE(rig.ears->enabled());
    EXPECT_EQ(rig.followCam->transform->parent(), rig.scope->transform);
    EXPECT_NEAR(rig.followCam->transform->localPosition().x, -0.545f, 1e-5f);
    EXPECT_NEAR(rig.followCam->transform->localPosition().z, -0.982f, 1e-5f);
    EXPECT_FALSE(rig.followCam->GetComponent<SmoothFollow>()->enabled());
    EXPECT_TRUE(rig.aim->gameObject->activeSelf());
    EXPECT_TRUE(rig.crossHair->gameObject->activeSelf()) << "the hairlines are back with the crosshair";
    EXPECT_FALSE(bulletRayHit::Bullet_hitted);
}

// Its resting place is a metre behind the eye; a wall there must not fill the first frame.
TEST_F(FollowedShotTest, TheBulletCameraStartsWithinThePlayersRoom) {
    Box("Wall Behind", {0.0f, 1.6f, -0.5f}, {4.0f, 4.0f, 0.1f});
    Frames(1, kFrame);
    ASSERT_TRUE(LockedShot());
    const Vector3 eye = rig.scope->transform->position();
    const Vector3 cam = rig.followCam->transform->position();
    EXPECT_LE(Vector3::Distance(cam, eye), 0.3f + 1e-4f);
    EXPECT_GT(cam.z, -0.45f) << "on the player's side of the wall";
    EXPECT_TRUE(rig.followCam->enabled());
    // Over the shooter's shoulder as at rest: to the left and behind.
    const Vector3 local = rig.followCam->transform->localPosition();
    EXPECT_LT(local.x, 0.0f);
    EXPECT_LT(local.z, 0.0f);
    // It still glides towards its end point beside the bullet (and boards the bullet at 0.0455).
    const Vector3 end = rig.gun->followCamEndPosition->transform()->position();
    const float away = Vector3::Distance(cam, end);
    GameSeconds(0.04f, kFrame);
    ASSERT_NE(rig.followCam->transform->parent(), rig.gun->bullet->transform());
    EXPECT_LT(Vector3::Distance(rig.followCam->transform->position(), end), away * 0.5f);
}

TEST_F(FollowedShotTest, TheBulletCameraTakesOverFromTheScopeAtTheShot) {
    ASSERT_TRUE(LockedShot());
    EXPECT_FALSE(rig.scope->enabled());
    EXPECT_FALSE(rig.gunCam->enabled());
    EXPECT_TRUE(rig.followCam->enabled());
    EXPECT_FALSE(rig.ears->enabled());
    EXPECT_TRUE(rig.firstGun->activeSelf());
    EXPECT_FALSE(rig.hidePart->activeSelf());
    EXPECT_FALSE(rig.aim->gameObject->activeSelf());
    EXPECT_FALSE(rig.crossHair->gameObject->activeSelf());
    EXPECT_FALSE(rig.gun->bullet->GetComponent<AS_Bullet>()->enabled()) << "the flight waits for the camera";

    GameSeconds(0.07f, kFrame);
    GameObject* shot = rig.gun->bullet.get();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(rig.followCam->GetComponent<SmoothFollow>()->enabled());
    EXPECT_TRUE(rig.followCam->GetComponent<FocusBlur>()->enabled());
    EXPECT_TRUE(shot->GetComponent<AudioSource>()->enabled());
    EXPECT_TRUE(shot->GetComponent<TrailRenderer>()->enabled());
}

TEST_F(FollowedShotTest, AHeadOrBodyHitPaysTheCoinsOnceForEachFollowedShot) {
    // A wall behind the head, as a street or a hillside stands behind most targets, and a
    // target that moves (a kinematic body: the physics keeps it apart from the still world):
    // the hit the bullet is about to make is the head's, whatever lies further along the line.
    Box("Wall Behind The Head", {0.0f, 1.6f, 104.0f}, {8.0f, 8.0f, 0.4f});
    enemy->AddComponent<Rigidbody>()->isKinematic = true;
    Settle();
    auto* ui = Make("UI")->AddComponent<GamePlayUIManager>();
    ui->hitText = Make("HitText");
    ui->ScoreText = Make("ScoreText");
    ui->hitText->SetActive(false);
    ui->ScoreText->SetActive(false);
    PlayerPrefs::SetInt(PrefsKeys::Coins, 150);
    Frames(1, kFrame);

    ASSERT_TRUE(LockedShot());
    bool shown = false;
    for (int i = 0; i < 20000 && rig.gun->bullet; ++i) {
        Frames(1, kFrame);
        shown = shown || ui->hitText->activeSelf();
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Coins), 2150) << "the impact check ran over many steps";
    GameSeconds(2.6f);
    EXPECT_FALSE(ui->hitText->activeSelf());
    EXPECT_FALSE(ui->ScoreText->activeSelf());

    // The next followed shot pays again: the ride's end cleared the mark. This one strikes a body.
    GameObject* second = Make("Second", nullptr, {0.0f, 0.0f, 60.0f});
    second->AddComponent<DamageManager>();
    Box("Chest", {0.0f, 1.6f, 60.0f}, {0.6f, 0.6f, 0.4f}, "Body", second)->AddComponent<Hit_Brain>();
    rig.gun->gunState = 0;
    rig.gun->AmmoIn = 1;
    PastFireRate(*rig.gun);
    rig.aim->color = Color::white;
    ASSERT_TRUE(LockedShot());
    UntilBulletGone();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Coins), 4150);
}

TEST_F(FollowedShotTest, AWallInFrontOfTheRunningRayLeavesTheCameraStanding) {
    ASSERT_TRUE(LockedShot());
    GameSeconds(0.07f, kFrame);
    GameObject* shot = rig.gun->bullet.get();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(rig.followCam->transform->parent(), shot->transform());
    // Let the long ray find the head first, then a wall swings into the bullet's way.
    for (int i = 0; i < 100 && !shot->GetComponent<bulletRayHit>()->firstDetecte; ++i) Frames(1, kFrame);
    ASSERT_TRUE(shot->GetComponent<bulletRayHit>()->firstDetecte);
    const float z = shot->transform()->position().z;
    Box("Door", {0.0f, 1.6f, z + 20.0f}, {4.0f, 4.0f, 0.2f});

    for (int i = 0; i < 2000 && follow::followChk; ++i) Frames(1, kFrame);
    ASSERT_FALSE(follow::followChk);
    ASSERT_TRUE(rig.gun->bullet) << "the bullet flies on without the camera";
    EXPECT_EQ(rig.followCam->transform->parent(), nullptr);
    EXPECT_FALSE(Gun::camDetachChk) << "the request was carried out";
    EXPECT_LT(rig.followCam->transform->position().z, z + 20.0f - 10.0f) << "left well before the wall";
    const Vector3 left = rig.followCam->transform->position();
    Frames(3, kFrame);
    EXPECT_LT(Vector3::Distance(rig.followCam->transform->position(), left), 1e-4f) << "it no longer rides";
    EXPECT_TRUE(rig.scope->enabled());
    EXPECT_FALSE(rig.followCam->enabled());
}

// Once the ride is over the rifle puts the shot's slow motion back to normal time, and only
// that: a pause or the result panel's freeze set afterwards must hold while no bullet flies.
TEST_F(FollowedShotTest, AfterTheRideOnlyTheShotsSlowMotionIsUndone) {
    ASSERT_TRUE(LockedShot());
    UntilBulletGone();
    ASSERT_FLOAT_EQ(Time::timeScale, 1.0f);
    // The physics steps at its normal length again at once: the impact's 0.0003 s at full
    // speed would be dozens of steps a frame.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    for (float held : {0.0001f, 0.001f, 0.0f}) {
        Time::timeScale = held;
        Frames(5, kFrame);
        EXPECT_FLOAT_EQ(Time::timeScale, held) << "a scale set outside the time manager";
        Time::timeScale = 1.0f;
    }
    // A slow motion of the time manager with no bullet to follow ends the next frame.
    bulletDetector::instance->slowMotionNow(0.3f, 400.0f);
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

// A pause in the middle of the ride: nothing moves behind it, however long it stays up, and
// the ride goes on in its own slow motion afterwards.
TEST_F(FollowedShotTest, APauseDuringTheRideHoldsAndTheRideGoesOnAfterIt) {
    auto* pause = Make("PauseOwner");
    ASSERT_TRUE(LockedShot());
    GameSeconds(0.05f, kFrame);  // past the flight's start: 0.004 and creeping up
    GameObject* shot = rig.gun->bullet.get();
    ASSERT_NE(shot, nullptr);
    Ref<GameObject> bulletRef(shot);
    ASSERT_LT(Time::timeScale, 0.01f);
    const float ridePace = Time::timeScale;
    const Vector3 at = shot->transform()->position();

    TimeHold::Hold(*pause, TimeHoldReason::Pause, 0.0001f);
    for (int i = 0; i < 2000; ++i) Frames(1, kFrame);  // 10 s of real time
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    EXPECT_FLOAT_EQ(TimeHold::Pace(), ridePace) << "the recovery waits for the pause";
    ASSERT_TRUE(bulletRef);
    EXPECT_LT(Vector3::Distance(shot->transform()->position(), at), 1.0f) << "the bullet hangs in the air";
    EXPECT_TRUE(rig.followCam->enabled());
    EXPECT_FALSE(rig.scope->enabled());
    EXPECT_TRUE(rig.gun->Busy());

    TimeHold::Release(*pause, TimeHoldReason::Pause);
    EXPECT_FLOAT_EQ(Time::timeScale, ridePace) << "the ride's slow motion, not full speed";
    UntilBulletGone();
    EXPECT_TRUE(target->dead());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(rig.scope->enabled());
    EXPECT_FALSE(rig.followCam->enabled());
    EXPECT_FALSE(rig.gun->Busy());
}

// The end of the ride behind a pause: the pause goes on holding, normal time comes after it.
TEST_F(FollowedShotTest, TheRideEndingBehindAPauseLeavesThePauseStanding) {
    auto* pause = Make("PauseOwner");
    ASSERT_TRUE(LockedShot());
    GameSeconds(0.07f, kFrame);
    TimeHold::Hold(*pause, TimeHoldReason::Pause, 0.0001f);
    Object::Destroy(rig.gun->bullet.get());
    Frames(5, kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    EXPECT_TRUE(rig.scope->enabled());
    TimeHold::Release(*pause, TimeHoldReason::Pause);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    Frames(2, kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_FALSE(rig.gun->Busy());
}

TEST_F(FollowedShotTest, DestroyingTheBulletEndsTheRideAndKeepsTheCamera) {
    ASSERT_TRUE(LockedShot());
    GameSeconds(0.07f, kFrame);
    rig.gun->tempChk = true;
    Frames(2, kFrame);
    GameObject* shot = rig.gun->bullet.get();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(rig.followCam->transform->parent(), shot->transform());
    bulletRayHit::Bullet_hitted = true;
    Ref<Camera> cam(rig.followCam);

    Object::Destroy(shot);
    Frames(1, kFrame);
    ASSERT_TRUE(cam) << "the camera was taken off before the bullet went";
    EXPECT_EQ(cam->transform->parent(), rig.scope->transform);
    EXPECT_NEAR(cam->transform->localEulerAngles().y, 27.055f, 1e-3f);
    EXPECT_FALSE(follow::followChk);
    EXPECT_FALSE(rig.gun->tempChk);
    EXPECT_FALSE(bulletRayHit::Bullet_hitted);
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_TRUE(rig.scope->enabled());
}

}  // namespace
}  // namespace weapontest
