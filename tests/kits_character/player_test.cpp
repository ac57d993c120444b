// The kit's player on its controller (walking speeds, jumping, crouching under a ceiling,
// leaning), its camera, and its damage path with the hook the game hangs its reports on.
#include <cmath>

#include "CharacterFixture.h"
#include "core/GameSettings.h"
#include "engine/render/Camera.h"
#include "engine/driver/Actions.h"

namespace chartest {

using namespace engine;

class Player : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Floor();
        p = MakePlayer();
        Frames(10);  // settle onto the floor
    }
    void TearDown() override {
        GameSettings::ResetAll();  // the look settings are the program's, not the test's
        CharacterTest::TearDown();
    }
    Vector3 At() const { return p.go->transform()->position(); }
    PlayerRig p;
};

TEST_F(Player, StandsOnTheGroundAndWalksAtTheSpeedOfItsGait) {
    ASSERT_TRUE(p.fps->grounded());
    EXPECT_NEAR(p.Feet(), 0.0f, 0.03f);
    struct Case {
        const char* name;
        std::vector<const char*> buttons;
        float stickY;
        float speed;  // along +z
    };
    const Case cases[] = {
        {"walk", {}, 1.0f, 4.0f},
        {"walk back", {}, -1.0f, -4.0f},
        {"sprint", {"Sprint"}, 1.0f, 7.0f},
        {"no sprinting backwards", {"Sprint"}, -1.0f, -4.0f},
        {"crouch", {"Crouch"}, 1.0f, 2.0f},
        {"crouching beats sprinting", {"Crouch", "Sprint"}, 1.0f, 2.0f},
        {"half a push", {}, 0.6f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.go->transform()->SetPosition({0.0f, 1.0f, 0.0f});
        for (const char* b : c.buttons) TouchControls::SetButton(b, true);
        TouchControls::SetAxis("Joystick Move Y", c.stickY);
        Frames(10);
        const Vector3 from = At();
        Frames(25);
        EXPECT_NEAR((At().z - from.z) / 0.5f, c.speed, 0.1f);
        EXPECT_NEAR(At().x, 0.0f, 1e-3f);
        EXPECT_TRUE(p.fps->grounded());
        TouchControls::Reset();
        Frames(20);  // stand up again
    }
}

TEST_F(Player, WalksWhereItFacesAfterTurning) {
    // 22.5 units of mouse at 4 degrees each: a quarter turn to the right.
    TouchControls::SetAxis("Mouse X", 22.5f);
    Frames(1);
    TouchControls::SetAxis("Mouse X", 0.0f);
    Frames(1);
    EXPECT_NEAR(p.look->yaw, 90.0f, 1e-3f);
    TouchControls::SetAxis("Joystick Move Y", 1.0f);
    const Vector3 from = At();
    Frames(25);
    EXPECT_NEAR(At().x - from.x, 2.0f, 0.1f);
    EXPECT_NEAR(At().z - from.z, 0.0f, 0.01f);
}

TEST_F(Player, JumpsOnlyFromTheGroundAndNotWhileCrouched) {
    Tap("Jump");
    EXPECT_FALSE(p.fps->grounded());
    float peak = 0.0f;
    int airborne = 0;
    while (!p.fps->grounded() && airborne < 200) {
        peak = std::max(peak, p.Feet());
        Frames(1);
        ++airborne;
    }
    // Take-off at 5.5 against 20 of gravity: up about 0.76, back after about 0.55 s.
    EXPECT_NEAR(peak, 5.5f * 5.5f / 40.0f, 0.08f);
    EXPECT_NEAR(airborne * 0.02f, 0.55f, 0.06f);
    EXPECT_NEAR(p.Feet(), 0.0f, 0.03f);

    // A second press in mid-air does nothing.
    Tap("Jump", 5);
    const float rising = p.Feet();
    Tap("Jump");
    Frames(15);
    EXPECT_LT(p.Feet(), rising + 0.76f);
    while (!p.fps->grounded()) Frames(1);

    TouchControls::SetButton("Crouch", true);
    Frames(10);
    Tap("Jump", 5);
    EXPECT_TRUE(p.fps->grounded());
    EXPECT_NEAR(p.Feet(), 0.0f, 0.03f);
}

TEST_F(Player, CrouchesFromTheTopAndStaysDownUnderACeiling) {
    const float standingEye = p.fps->EyePosition().y;
    TouchControls::SetButton("Crouch", true);
    Frames(20);
    EXPECT_TRUE(p.fps->crouched());
    EXPECT_NEAR(p.cc->height, 1.2f, 1e-4f);
    EXPECT_NEAR(At().y + p.cc->center.y - p.cc->height * 0.5f, 0.0f, 0.03f) << "feet stay on the floor";
    EXPECT_NEAR(standingEye - p.fps->EyePosition().y, 0.8f, 0.03f);

    // Under a ceiling 1.6 high (lower than the standing head) it cannot stand up.
    Box("Ceiling", {0.0f, 1.85f, 3.0f}, {4.0f, 0.5f, 4.0f});
    TouchControls::SetAxis("Joystick Move Y", 1.0f);
    Frames(40);  // 1.6 forward: under the ceiling
    TouchControls::SetAxis("Joystick Move Y", 0.0f);
    TouchControls::SetButton("Crouch", false);
    Frames(20);
    EXPECT_TRUE(p.fps->crouched());
    EXPECT_NEAR(p.cc->height, 1.2f, 1e-4f);
    // Out from under it, it stands.
    TouchControls::SetAxis("Joystick Move Y", -1.0f);
    Frames(40);
    TouchControls::SetAxis("Joystick Move Y", 0.0f);
    Frames(20);
    EXPECT_FALSE(p.fps->crouched());
    EXPECT_NEAR(p.cc->height, 2.0f, 1e-4f);
    EXPECT_NEAR(p.fps->EyePosition().y, standingEye, 0.03f);
}

TEST_F(Player, CameraSitsAtTheEyeLeansAndPitchIsLimited) {
    Frames(1);
    const Vector3 eye = p.fps->EyePosition();
    EXPECT_NEAR(eye.y, 2.0f - p.fps->eyeBelowTop, 0.03f);
    EXPECT_LT(Vector3::Distance(p.camera->transform()->position(), eye), 1e-4f);

    TouchControls::SetButton("Lean Right", true);
    Frames(20);
    EXPECT_FLOAT_EQ(p.fps->leanAmount(), 1.0f);
    EXPECT_NEAR(p.camera->transform()->position().x, p.fps->leanDistance, 1e-3f);
    EXPECT_NEAR(p.camera->transform()->eulerAngles().z, 360.0f - p.fps->leanAngle, 0.01f);
    TouchControls::SetButton("Lean Left", true);
    Frames(20);
    EXPECT_FLOAT_EQ(p.fps->leanAmount(), 0.0f) << "both leans cancel";
    TouchControls::SetButton("Lean Right", false);
    Frames(20);
    EXPECT_FLOAT_EQ(p.fps->leanAmount(), -1.0f);
    TouchControls::SetButton("Lean Left", false);
    Frames(20);

    // Looking up: at most 85 degrees, whatever the input.
    TouchControls::SetAxis("Mouse Y", 30.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(p.look->pitch, 85.0f);
    EXPECT_GT(p.camera->transform()->forward().y, 0.99f);
    // With the game paused the view does not turn.
    TouchControls::SetAxis("Mouse Y", -10.0f);
    Time::timeScale = 0.0f;
    Frames(3);
    EXPECT_FLOAT_EQ(p.look->pitch, 85.0f);
    Time::timeScale = 1.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(p.look->pitch, 45.0f);
}

// The player's look settings reach the commando's camera at the next frame: the unzoomed field
// of view, the look sensitivity, and in the scope a turn scaled by the zoomed view's field of
// view (so a drag moves the aim the same distance on screen) times the scope's sensitivity.
TEST_F(Player, LookSettingsTurnTheCommandosViewAtOnce) {
    Camera* cam = p.camera->AddComponent<Camera>();
    cam->fieldOfView = 65.0f;
    p.look->sensitivity = 4.0f;
    p.look->zoomFieldOfView = 38.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f) << "the player's field of view, not the scene's";
    GameSettings::Set(GameSettings::Id::FieldOfView, 80.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 80.0f);

    const auto turn = [&](float mouseX) {
        const float before = p.look->yaw;
        TouchControls::SetAxis("Mouse X", mouseX);
        Frames(1);
        TouchControls::SetAxis("Mouse X", 0.0f);
        return Mathf::DeltaAngle(before, p.look->yaw);
    };
    const auto half = [](float fov) { return std::tan(fov * 0.5f * Mathf::Deg2Rad); };
    struct Case {
        const char* what;
        float lookSensitivity, scope1;
        bool zoomed;
        float zoomFov;  // 0: the kit's own zoom sensitivity
        float degrees;  // for a mouse travel of 1
    };
    const Case cases[] = {
        {"unzoomed", 1, 1, false, 38, 4},
        {"unzoomed, faster", 1.5f, 1, false, 38, 6},
        {"unzoomed, the scope's value does not count", 1, 2, false, 38, 4},
        {"zoomed", 1, 1, true, 38, 4 * half(38) / half(80)},
        {"zoomed, scope doubled", 1, 2, true, 38, 8 * half(38) / half(80)},
        {"zoomed, both", 0.5f, 2, true, 38, 4 * half(38) / half(80)},
        {"zoomed, no zoomed view known", 1, 2, true, 0, 4 * 0.35f * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSettings::Set(GameSettings::Id::LookSensitivity, c.lookSensitivity);
        GameSettings::Set(GameSettings::Scope(1), c.scope1);
        p.look->zoomFieldOfView = c.zoomFov;
        p.fps->zoomed = c.zoomed;
        EXPECT_NEAR(turn(1.0f), c.degrees, 1e-3f);
    }
}

// What the driver's `aim` uses: the view turns onto a point and stays there, with the body.
TEST_F(Player, LookAtTurnsTheViewAndTheBodyOntoAPointAndKeepsThem) {
    struct Case {
        Vector3 offset;  // from the eye
        float yaw, pitch;
    };
    const Case cases[] = {
        {{10, 0, 10}, 45.0f, 0.0f},
        {{-5, -5, 0}, 270.0f, -45.0f},
        {{0, 4, -4}, 180.0f, 45.0f},
        {{0.0f, 50.0f, 0.01f}, 0.0f, 85.0f},  // straight up: no further than the pitch limit
    };
    for (const Case& c : cases) {
        const Vector3 eye = p.camera->transform()->position();
        ASSERT_TRUE(p.look->LookAt(eye + c.offset));
        Frames(3);
        EXPECT_NEAR(p.look->yaw, c.yaw, 0.05f);
        EXPECT_NEAR(p.look->pitch, c.pitch, 0.05f);
        EXPECT_NEAR(p.go->transform()->eulerAngles().y, c.yaw, 0.05f);
        if (c.pitch < 85.0f) {
            EXPECT_GT(Vector3::Dot(p.camera->transform()->forward(), c.offset.normalized()), 0.9999f);
        }
    }
    EXPECT_FALSE(p.look->LookAt(p.camera->transform()->position()));
}

TEST_F(Player, ApplyDamageLowersClampsAndRunsTheHookAfterEachAppliedHit) {
    struct Case {
        const char* name;
        float start, damage;
        float after;
        int hooks;
        bool dead;
    };
    const Case cases[] = {
        {"a hit", 100.0f, 30.0f, 70.0f, 1, false},
        {"never below zero", 20.0f, 50.0f, 0.0f, 1, true},
        {"exactly to zero", 10.0f, 10.0f, 0.0f, 1, true},
        {"already below one: only clamps", 0.5f, 10.0f, 0.0f, 0, false},
        {"a hit of nothing still reports", 40.0f, 0.0f, 40.0f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        FPSPlayer::onDamaged.clear();
        PlayerRig fresh = MakePlayer();
        Frames(1);
        std::vector<float> seen;  // the hit points each hook call saw
        FPSPlayer::onDamaged.push_back([&](FPSPlayer& who) { seen.push_back(who.hitPoints); });
        fresh.fps->hitPoints = c.start;
        fresh.go->SendMessage("ApplyDamage", c.damage);
        EXPECT_FLOAT_EQ(fresh.fps->hitPoints, c.after);
        ASSERT_EQ(int(seen.size()), c.hooks);
        if (c.hooks) {
            EXPECT_FLOAT_EQ(seen[0], c.after) << "the hook sees the hit already applied";
        }
        EXPECT_EQ(fresh.fps->dead(), c.dead);
        EXPECT_EQ(fresh.fps->restarting, c.dead);
    }
}

TEST_F(Player, AHookCanSendDieBeforeZeroAndTheDeadPlayerStops) {
    // The game's rule in its missions: below 5 the player dies.
    int reports = 0;
    FPSPlayer::onDamaged.push_back([&](FPSPlayer& who) {
        ++reports;
        if (who.hitPoints < 5.0f) who.gameObject->SendMessage("Die");
    });
    p.go->SendMessage("ApplyDamage", 60);  // an int damage works as well
    EXPECT_FLOAT_EQ(p.fps->hitPoints, 40.0f);
    EXPECT_FALSE(p.fps->dead());
    p.go->SendMessage("ApplyDamage", 36.0f);
    EXPECT_FLOAT_EQ(p.fps->hitPoints, 4.0f);
    EXPECT_TRUE(p.fps->dead());
    EXPECT_TRUE(p.fps->restarting);
    EXPECT_EQ(reports, 2);
    // Dead: no more hits counted, no more moving, the view drops to the floor.
    p.go->SendMessage("ApplyDamage", 2.0f);
    EXPECT_FLOAT_EQ(p.fps->hitPoints, 4.0f);
    EXPECT_EQ(reports, 2);
    const Vector3 at = At();
    TouchControls::SetAxis("Joystick Move Y", 1.0f);
    Frames(20);
    EXPECT_LT(Vector3::Distance(At(), at), 1e-3f);
    EXPECT_LT(p.camera->transform()->position().y, 0.5f);
}

}  // namespace chartest

namespace chartest {

// The driver's `aim` turns the commando's look (yaw and pitch, as the look pad would) onto
// the target, and the view stays there in the frames after: the camera's own LateUpdate
// would otherwise undo a plain turn of the camera at once.
TEST_F(Player, AimTurnsTheCommandosLookOntoTheTargetAndItHolds) {
    Floor();
    PlayerRig p = MakePlayer();
    Frames(2);
    const struct {
        Vector3 offset;  // from the eye
        float yaw, pitch;
    } cases[] = {
        {{10.0f, 0.0f, 10.0f}, 45.0f, 0.0f},
        {{0.0f, 10.0f, -10.0f}, 180.0f, 45.0f},
        {{-30.0f, 30.0f * std::sqrt(3.0f), 0.0f}, 270.0f, 60.0f},
        {{0.0f, 500.0f, 1.0f}, 0.0f, 85.0f},  // steeper than the look allows: held at the limit
    };
    for (const auto& c : cases) {
        const Vector3 eye = p.camera->transform()->position();
        GameObject* target = Object("Target", eye + c.offset);
        EXPECT_EQ(driver::Aim("Target"), "");
        Frames(3);
        EXPECT_NEAR(p.look->yaw, c.yaw, 0.05f) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        EXPECT_NEAR(p.look->pitch, c.pitch, 0.05f);
        EXPECT_NEAR(p.go->transform()->eulerAngles().y, c.yaw, 0.05f) << "the body turns with the look";
        if (c.pitch < 85.0f) {
            const Vector3 to = (target->transform()->position() - p.camera->transform()->position()).normalized();
            EXPECT_GT(Vector3::Dot(p.camera->transform()->forward(), to), 0.9999f);
        }
        Object::DestroyImmediate(target);
    }
    // A target where the camera is cannot be looked at.
    Object("Inside", p.camera->transform()->position());
    EXPECT_NE(driver::Aim("Inside"), "");
}

}  // namespace chartest
