// The character kit player's look (SmoothMouseLook): turning from the look input with its
// limits, pause, recoil and smoothing, and the aim lock: the zoom lock on a "Flesh" body by the
// zoom slider's value, the lock display, the hostage warning, the level-start lock, LockReset
// and the zoom control that frees the lock.
#include <cmath>

#include "WeaponFixture.h"
#include "core/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/CharacterController.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/InputControl.h"
#include "sniper/GameController.h"
#include "weapon/SliderZoom.h"
#include "weapon/SmoothMouseLook.h"

namespace weapontest {
namespace {

using namespace engine;

class LookTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        GameManager::Instance()->CurrentLevel = 2;  // a level with the zoom lock
        player = Make("Player");
        player->AddComponent<CharacterController>();
        input = player->AddComponent<InputControl>();
        fps = player->AddComponent<FPSPlayer>();
        camera = Make("Camera", player, {0.0f, 1.6f, 0.0f});
        look = camera->AddComponent<SmoothMouseLook>();
    }

    // A zoom slider (field of view in degrees, 5..60) on a SliderZoom that is the instance; it
    // takes part from the next frame.
    Slider* ZoomSlider(float value) {
        auto* zoom = Make("Zoom")->AddComponent<SliderZoom>();
        auto* slider = UiImage("ZoomBar")->gameObject->AddComponent<Slider>();
        slider->minValue = 5.0f;
        slider->maxValue = 60.0f;
        zoom->sliderbar = slider;
        slider->SetValue(value);
        return slider;
    }

    float Yaw() const { return camera->transform()->eulerAngles().y; }

    GameObject* player = nullptr;
    InputControl* input = nullptr;
    FPSPlayer* fps = nullptr;
    GameObject* camera = nullptr;
    SmoothMouseLook* look = nullptr;
};

TEST(ClampAngle, TakesTheSignedRemainderThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {100.0f, -85.0f, 85.0f, 85.0f},   {-100.0f, -85.0f, 85.0f, -85.0f}, {370.0f, -360.0f, 360.0f, 10.0f},
        {-370.0f, -360.0f, 360.0f, -10.0f}, {370.0f, 0.0f, 5.0f, 5.0f},     {725.0f, -360.0f, 360.0f, 5.0f},
        {40.0f, -85.0f, 85.0f, 40.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(LookTest, StartsWithTheDefaultsAndTheBaseSensitivity) {
    SmoothMouseLook fresh;
    EXPECT_FLOAT_EQ(fresh.sensitivity, 4.0f);
    EXPECT_FLOAT_EQ(fresh.minimumX, -360.0f);
    EXPECT_FLOAT_EQ(fresh.maximumX, 360.0f);
    EXPECT_FLOAT_EQ(fresh.minimumY, -85.0f);
    EXPECT_FLOAT_EQ(fresh.maximumY, 85.0f);
    EXPECT_FLOAT_EQ(fresh.smoothSpeed, 0.35f);
    look->sensitivity = 2.5f;
    look->sensitivityAmt = 9.0f;
    Settle();
    EXPECT_FLOAT_EQ(look->sensitivityAmt, 2.5f);
}

// Angles pushed past the limits by the accumulated look are brought back in one frame.
TEST_F(LookTest, PitchIsClampedAndYawTakesItsRemainder) {
    Settle();
    look->rotationY = 100.0f;
    look->rotationX = 370.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(look->rotationY, 85.0f);
    EXPECT_FLOAT_EQ(look->inputY, 85.0f);
    EXPECT_FLOAT_EQ(look->rotationX, 10.0f);
}

struct TurnCase {
    const char* name;
    float mouseX, mouseY;
    bool invert, dzAiming;
    float yaw, pitch;  // rotationX, rotationY after one frame
};

TEST_F(LookTest, LookInputTurnsByTheSensitivityUnlessDeadZoneAiming) {
    const TurnCase cases[] = {
        {"right and up", 1.0f, 0.5f, false, false, 4.0f, 2.0f},
        {"inverted pitch", 1.0f, 0.5f, true, false, 4.0f, -2.0f},
        {"dead-zone aiming", 1.0f, 0.5f, false, true, 0.0f, 0.0f},
        {"left", -2.0f, 0.0f, false, false, -8.0f, 0.0f},
    };
    Settle();
    for (const TurnCase& c : cases) {
        look->rotationX = look->rotationY = 0.0f;
        look->invertVerticalLook = c.invert;
        look->dzAiming = c.dzAiming;
        TouchControls::SetAxis("Mouse X", c.mouseX);
        TouchControls::SetAxis("Mouse Y", c.mouseY);
        Frames(1);
        EXPECT_FLOAT_EQ(look->rotationX, c.yaw) << c.name;
        EXPECT_FLOAT_EQ(look->rotationY, c.pitch) << c.name;
        EXPECT_FLOAT_EQ(look->horizontalDelta, c.yaw) << c.name;
    }
}

TEST_F(LookTest, APausedGameDoesNotTurnTheCamera) {
    Settle();
    TouchControls::SetAxis("Mouse X", 3.0f);
    Time::timeScale = 0.0f;
    const Quaternion before = camera->transform()->rotation();
    Frames(5);
    EXPECT_FLOAT_EQ(look->rotationX, 0.0f);
    EXPECT_TRUE(camera->transform()->rotation() == before);
    Time::timeScale = 1.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(look->rotationX, 12.0f);
}

// The camera eases towards the aim; a forced move of the player snaps it there for 0.1 s.
TEST_F(LookTest, TheCameraEasesTowardsTheAimUnlessThePlayerWasJustMoved) {
    Frames(6);  // past the first 0.1 s, which counts as just moved from time 0
    look->rotationX = 30.0f;
    Frames(1);
    const float eased = Yaw();
    EXPECT_GT(eased, 1.0f);
    EXPECT_LT(eased, 29.0f);
    Frames(60);
    EXPECT_NEAR(Yaw(), 30.0f, 0.05f);

    look->rotationX = 60.0f;
    look->playerMovedTime = Time::time;
    Frames(1);
    EXPECT_NEAR(Yaw(), 60.0f, 0.01f);
    EXPECT_NEAR(camera->transform()->eulerAngles().z, 0.0f, 0.01f) << "no roll";
}

// Recoil is kept apart from the pitch and the pitch limits move by it, so pitch plus recoil never
// passes the limit; a kick larger than the limit itself is folded into the pitch.
TEST_F(LookTest, RecoilShiftsThePitchLimitsAndAKickPastTheLimitIsFoldedIn) {
    Settle();
    look->rotationY = 80.0f;
    look->recoilY = 10.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(look->recoilY, 10.0f);
    EXPECT_FLOAT_EQ(look->rotationY, 75.0f);
    EXPECT_FLOAT_EQ(look->inputY, 85.0f);

    look->rotationY = 80.0f;
    look->recoilY = 90.0f;  // 90 > 85 - 0
    Frames(1);
    EXPECT_FLOAT_EQ(look->recoilY, 0.0f);
    EXPECT_FLOAT_EQ(look->rotationY, 85.0f);
    EXPECT_FLOAT_EQ(look->inputY, 85.0f);
}

TEST_F(LookTest, ThirdPersonLeavesTheCameraRotationAlone) {
    look->thirdPerson = true;
    Settle();
    look->rotationX = 45.0f;
    Frames(3);
    EXPECT_NEAR(Yaw(), 0.0f, 0.01f);
    EXPECT_TRUE(look->xQuaternion == Quaternion::AngleAxis(45.0f, Vector3::up));
}

struct LockStep {
    const char* name;
    float slider;
    bool zoomed;
    const char* tag;
    bool locked;  // after the next physics step
};

// The zoom lock, one physics step after each change, on a body 20 ahead of the camera.
TEST_F(LookTest, TheZoomLockFollowsTheSliderOnFlesh) {
    GameObject* body = Box("Body", {0.0f, 1.6f, 20.0f}, {1.0f, 2.0f, 1.0f}, "Flesh");
    Slider* slider = ZoomSlider(60.0f);
    auto clip = AudioClip::Create("lock", 2.0f);
    auto* target = Make("TargetSound")->AddComponent<AudioSource>();
    target->clip = clip;
    look->TargetClip = target;
    Settle();

    const LockStep steps[] = {
        {"not zoomed", 20.0f, false, "Flesh", false},
        {"slider 25", 25.0f, true, "Flesh", false},
        {"slider 20", 20.0f, true, "Flesh", true},
        {"slider 15 stays", 15.0f, true, "Flesh", true},
        {"slider 21 over any object", 21.0f, true, "Untagged", false},
        {"not flesh at 10", 10.0f, true, "Untagged", false},
        {"flesh again at 10", 10.0f, true, "Flesh", true},
    };
    for (const LockStep& s : steps) {
        fps->zoomed = s.zoomed;
        slider->SetValue(s.slider);
        body->tag = s.tag;
        Frames(1);
        EXPECT_EQ(SmoothMouseLook::EnemyLocked, s.locked) << s.name;
        if (s.locked) {
            EXPECT_EQ(SmoothMouseLook::lockedEnemy.get(), body) << s.name;
            EXPECT_TRUE(target->isPlaying()) << s.name;
        }
    }
    // Unlocking stops the lock sound.
    slider->SetValue(40.0f);
    Frames(1);
    EXPECT_FALSE(SmoothMouseLook::EnemyLocked);
    EXPECT_FALSE(target->isPlaying());
}

TEST_F(LookTest, NoZoomLockInLevelsFourAndFiveOrWithoutAZoomSlider) {
    Box("Body", {0.0f, 1.6f, 20.0f}, {1.0f, 2.0f, 1.0f}, "Flesh");
    fps->zoomed = true;
    Settle();
    Frames(2);
    EXPECT_FALSE(SmoothMouseLook::EnemyLocked) << "no zoom slider: the step ends quietly";

    GameManager::Instance()->CurrentLevel = 4;
    ZoomSlider(10.0f);
    for (int level : {4, 5}) {
        GameManager::Instance()->CurrentLevel = level;
        Frames(2);
        EXPECT_FALSE(SmoothMouseLook::EnemyLocked) << level;
    }
    GameManager::Instance()->CurrentLevel = 3;
    Frames(1);
    EXPECT_TRUE(SmoothMouseLook::EnemyLocked);
}

TEST_F(LookTest, AHostageInTheAimShowsTheWarning) {
    GameObject* hostage = Box("Hostage", {0.0f, 1.6f, 20.0f}, {1.0f, 2.0f, 1.0f}, "Hostage");
    Text* warning = UiText("DontShoot");
    warning->gameObject->SetActive(false);
    look->DontShootText = warning;
    ZoomSlider(40.0f);
    Frames(2);
    EXPECT_FALSE(warning->gameObject->activeSelf()) << "only while zoomed";
    fps->zoomed = true;
    Frames(1);
    EXPECT_TRUE(warning->gameObject->activeSelf());
    EXPECT_FALSE(SmoothMouseLook::EnemyLocked);
    (void)hostage;
}

// While locked the camera looks at the body, the look control goes and the marker shows; on
// the first free frame they swap back.
TEST_F(LookTest, TheLockDisplayComesAndGoesWithTheLock) {
    GameObject* body = Box("Body", {20.0f, 1.6f, 20.0f}, {1.0f, 2.0f, 1.0f}, "Flesh");
    GameObject* pad = UiImage("LookPad")->gameObject;
    Image* marker = UiImage("LockMarker");
    marker->gameObject->SetActive(false);
    look->CamMoveUI = pad;
    look->targetLockText = marker;
    Settle();

    SmoothMouseLook::lockedEnemy = body;
    SmoothMouseLook::EnemyLocked = true;
    TouchControls::SetAxis("Mouse X", 5.0f);
    Frames(1);
    EXPECT_NEAR(Yaw(), 45.0f, 0.1f) << "turned onto the body at once";
    EXPECT_FLOAT_EQ(look->rotationX, 0.0f) << "look input is not read while locked";
    EXPECT_TRUE(marker->gameObject->activeSelf());
    EXPECT_FALSE(pad->activeSelf());
    EXPECT_TRUE(SmoothMouseLook::UICheck);

    SmoothMouseLook::EnemyLocked = false;
    Frames(1);
    EXPECT_FALSE(marker->gameObject->activeSelf());
    EXPECT_TRUE(pad->activeSelf());
    EXPECT_FALSE(SmoothMouseLook::UICheck);
    EXPECT_FLOAT_EQ(look->rotationX, 20.0f);
}

// The zoom control of the character kit frees the lock in every frame it is held.
TEST_F(LookTest, HoldingZoomFreesTheLock) {
    Settle();
    SmoothMouseLook::EnemyLocked = true;
    Frames(2);
    EXPECT_TRUE(SmoothMouseLook::EnemyLocked);
    TouchControls::SetButton("Zoom", true);
    Frames(1);
    EXPECT_FALSE(SmoothMouseLook::EnemyLocked);
    EXPECT_TRUE(input->zoomHold);
}

TEST_F(LookTest, LockResetFreesTheLookThreeSecondsLater) {
    auto* down = Make("EnemyDown")->AddComponent<AudioSource>();
    down->clip = AudioClip::Create("down", 1.0f);
    look->EnemyDownClip = down;
    Settle();
    SmoothMouseLook::EnemyLocked = true;
    look->LockReset();
    EXPECT_TRUE(down->isPlaying());
    GameSeconds(2.9f);
    EXPECT_TRUE(SmoothMouseLook::EnemyLocked);
    GameSeconds(0.2f);
    EXPECT_FALSE(SmoothMouseLook::EnemyLocked);
}

// The level's start lock looks at its enemy and brings the zoom slider to 10, once.
TEST_F(LookTest, TheLevelStartLockLooksAtTheEnemyAndZoomsTo10) {
    GameObject* holder = Make("GameController");
    holder->SetActive(false);  // only its lock flag is read here
    auto* gc = holder->AddComponent<GameController>();
    gc->lockTarget = true;
    GameObject* enemy = Box("Enemy", {-20.0f, 1.6f, 20.0f}, {1.0f, 2.0f, 1.0f});
    look->GC = gc;
    look->enemy = enemy;
    Slider* slider = ZoomSlider(60.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_NEAR(Yaw(), 315.0f, 0.1f);

    slider->SetValue(30.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 30.0f) << "the slider is set once";
    gc->lockTarget = false;
    Frames(1);
    EXPECT_FLOAT_EQ(look->rotationX, 0.0f);
}

}  // namespace
}  // namespace weapontest
