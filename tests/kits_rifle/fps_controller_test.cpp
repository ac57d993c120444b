// The first-person rifle player: look, recoil, sway, camera offset, gun hiding and the motor.
#include <cmath>

#include "RifleFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/driver/Actions.h"
#include "core/GameSettings.h"
#include "kits/rifle/FPSController.h"

namespace rifletest {

using namespace engine;

class Player : public RifleTest {
protected:
    // A floor with its top at y = 0 and a 2 high player standing on it at the origin, facing +z;
    // camera on the player, rifle model (two parts, one switched off) under the camera.
    void SetUp() override {
        RifleTest::SetUp();
        GameObject* floor = Make("Floor", nullptr, {0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {100, 1, 100};
        player = Make("Player", nullptr, {0, 1.0f, 0});
        player->AddComponent<CharacterController>();
        camera = Make("Camera", player, {0, 0.7f, 0});
        camera->AddComponent<Camera>();
        gun = Make("Gun", camera);
        gun->AddComponent<MeshRenderer>();
        GameObject* scope = Make("Scope", gun);
        scope->AddComponent<MeshRenderer>();
        scope->SetActive(false);
        fps = player->AddComponent<FPSController>();
        fps->gunRoot = gun;
        Frames(1);
    }
    void TearDown() override {
        GameSettings::ResetAll();  // the look settings are the program's, not the test's
        RifleTest::TearDown();
    }
    // Degrees above the horizon the camera looks, and its yaw.
    float Elevation() const {
        return std::asin(Mathf::Clamp(camera->transform()->forward().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    float Heading() const {
        const Vector3 f = camera->transform()->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    // Look input for one frame.
    void LookFrame(const char* axisX, float x, const char* axisY, float y) {
        TouchControls::SetAxis(axisX, x);
        TouchControls::SetAxis(axisY, y);
        Frames(1);
        TouchControls::SetAxis(axisX, 0);
        TouchControls::SetAxis(axisY, 0);
    }

    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    GameObject* gun = nullptr;
    FPSController* fps = nullptr;
};

TEST_F(Player, LookIsScaledByTheMultipliers) {
    struct Case {
        const char* what;
        const char* axisX;
        const char* axisY;
        float x, y, xMult, yMult;
        float heading, elevation;  // expected, degrees
    };
    // Sensitivity 2. The stick is a rate: value x |value| x 60 x frame time (0.02 s).
    const Case cases[] = {
        {"mouse, plain", "Mouse X", "Mouse Y", 5, 3, 1, 1, 10, 6},
        {"mouse, zoomed down", "Mouse X", "Mouse Y", 5, 3, 0.1f, 0.5f, 1, 3},
        {"mouse, left and down", "Mouse X", "Mouse Y", -4, -2, 1, 2, -8, -8},
        {"stick, half push", "Joystick Look X", "Joystick Look Y", 0.5f, -0.5f, 1, 1, 0.6f, -0.6f},
        {"stick, scaled", "Joystick Look X", "Joystick Look Y", 1, 1, 0.5f, 2, 1.2f, 4.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->transform()->SetRotation(Quaternion::identity);
        fps->sensitivity = 2;
        fps->sensitivityXMult = c.xMult;
        fps->sensitivityYMult = c.yMult;
        LookFrame(c.axisX, c.x, c.axisY, 0);
        LookFrame(c.axisX, 0, c.axisY, c.y);
        EXPECT_NEAR(Heading(), c.heading, 0.01f);
        EXPECT_NEAR(Elevation(), c.elevation, 0.01f);
        // Yaw turns the body; pitch only the camera.
        EXPECT_NEAR(fps->yaw() > 180 ? fps->yaw() - 360 : fps->yaw(), c.heading, 0.01f);
        EXPECT_NEAR(player->transform()->forward().y, 0.0f, 1e-5f);
        // Back to level for the next case.
        fps->sensitivityYMult = 1;
        LookFrame(c.axisX, 0, "Mouse Y", -fps->pitch() / 2);
        ASSERT_NEAR(fps->pitch(), 0.0f, 1e-4f);
    }
}

// The player's look settings reach the rig at the next frame, for the mouse and the stick.
TEST_F(Player, LookSensitivityAndInvertYFromTheSettingsTurnTheViewAtOnce) {
    struct Case {
        const char* what;
        const char* axisX;
        const char* axisY;
        float sensitivity;
        bool invert;
        float heading, elevation;  // after x = 4 then y = 1 (mouse) or a full push (stick)
    };
    const Case cases[] = {
        {"mouse, defaults", "Mouse X", "Mouse Y", 1, false, 8, 2},
        {"mouse, faster", "Mouse X", "Mouse Y", 2.5f, false, 20, 5},
        {"mouse, inverted", "Mouse X", "Mouse Y", 1, true, 8, -2},
        {"stick, slower and inverted", "Joystick Look X", "Joystick Look Y", 0.5f, true, 1.2f, -0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->transform()->SetRotation(Quaternion::identity);
        fps->sensitivity = 2;
        GameSettings::Set(GameSettings::Id::LookSensitivity, c.sensitivity);
        GameSettings::Set(GameSettings::Id::InvertY, c.invert ? 1.0f : 0.0f);
        const bool stick = std::string(c.axisX) == "Joystick Look X";
        LookFrame(c.axisX, stick ? 1.0f : 4.0f, c.axisY, 0);
        LookFrame(c.axisX, 0, c.axisY, stick ? 0.5f : 1.0f);
        EXPECT_NEAR(Heading(), c.heading, 0.01f);
        EXPECT_NEAR(Elevation(), c.elevation, 0.01f);
        GameSettings::ResetAll();
        LookFrame(c.axisX, 0, "Mouse Y", -fps->pitch() / 2);
        ASSERT_NEAR(fps->pitch(), 0.0f, 1e-4f);
    }
}

TEST_F(Player, PitchStaysInItsLimitsAndPauseFreezesTheLook) {
    LookFrame("Mouse X", 0, "Mouse Y", 100);
    EXPECT_FLOAT_EQ(fps->pitch(), fps->maximumY);
    EXPECT_NEAR(Elevation(), fps->maximumY, 0.01f);
    LookFrame("Mouse X", 0, "Mouse Y", -500);
    EXPECT_FLOAT_EQ(fps->pitch(), fps->minimumY);

    LookFrame("Mouse X", 0, "Mouse Y", 40);  // level again
    const float heading = Heading(), elevation = Elevation();
    Time::timeScale = 0;
    LookFrame("Mouse X", 10, "Mouse Y", 10);
    EXPECT_NEAR(Heading(), heading, 1e-4f);
    EXPECT_NEAR(Elevation(), elevation, 1e-4f);
}

TEST_F(Player, RecoilKickAndCameraOffsetShowAtOnceThenEaseBack) {
    // The kick raises the view by stunY degrees and comes back down without moving the aim.
    fps->stunY = 10;
    Frames(1);
    EXPECT_NEAR(Elevation(), 10.0f, 0.01f);
    EXPECT_LT(fps->stunY, 10.0f);
    EXPECT_GT(fps->stunY, 0.0f);
    float last = Elevation();
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_LT(Elevation(), last);
        last = Elevation();
    }
    Frames(100);
    EXPECT_EQ(fps->stunY, 0.0f);
    EXPECT_NEAR(Elevation(), 0.0f, 0.01f);
    EXPECT_EQ(fps->pitch(), 0.0f);

    // A kick on top of a raised look adds to it.
    LookFrame("Mouse X", 0, "Mouse Y", 5);  // 10 degrees up
    fps->stunY = 3;
    Frames(1);
    EXPECT_NEAR(Elevation(), 13.0f, 0.01f);

    // The offset rolls the camera about its view, then rolls back.
    Frames(100);
    ASSERT_EQ(fps->stunY, 0.0f);
    fps->localCameraRotationOffset = {0, 0, 20};
    Frames(1);
    const Quaternion look = Quaternion::Euler(-fps->pitch(), 0, 0);
    const Vector3 up = camera->transform()->up();
    const Vector3 lookUp = look * Vector3::up, lookRight = look * Vector3::right;
    EXPECT_NEAR(std::atan2(-Vector3::Dot(up, lookRight), Vector3::Dot(up, lookUp)) * Mathf::Rad2Deg, 20.0f, 0.05f);
    EXPECT_LT(fps->localCameraRotationOffset.z, 20.0f);
    Frames(200);
    EXPECT_EQ(fps->localCameraRotationOffset, Vector3::zero);
    EXPECT_NEAR(Vector3::Dot(camera->transform()->right(), Vector3::up), 0.0f, 1e-4f);
}

TEST_F(Player, NoiseSwaysTheScopeSlowlyAndALittle) {
    Frames(20);
    EXPECT_EQ(fps->sway(), Vector2::zero);
    EXPECT_NEAR(Elevation(), 0.0f, 1e-4f);

    fps->Noise = true;
    Frames(25);  // faded in
    float biggest = 0.0f;
    Vector2 last = fps->sway();
    const float amount = fps->noiseAmount;
    for (int i = 0; i < 500; ++i) {
        Frames(1);
        const Vector2 s = fps->sway();
        biggest = std::max({biggest, std::fabs(s.x), std::fabs(s.y)});
        EXPECT_LE(std::fabs(s.x), amount + 1e-5f);
        EXPECT_LE(std::fabs(s.y), amount + 1e-5f);
        // Slow: a frame moves it by a small part of its range.
        EXPECT_LT((s - last).magnitude(), amount * 0.1f);
        last = s;
    }
    EXPECT_GT(biggest, amount * 0.2f);
    // The camera shows the sway.
    EXPECT_NEAR(Elevation(), fps->sway().y, 0.01f);
    EXPECT_NEAR(Heading(), fps->sway().x, 0.01f);

    // Switched off at a wide swing, it fades out rather than snapping back.
    for (int i = 0; i < 2000 && fps->sway().magnitude() < amount * 0.5f; ++i) Frames(1);
    ASSERT_GE(fps->sway().magnitude(), amount * 0.5f);
    fps->Noise = false;
    last = fps->sway();
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_LT((fps->sway() - last).magnitude(), amount * 0.1f);
        last = fps->sway();
    }
    EXPECT_EQ(fps->sway(), Vector2::zero);
    EXPECT_NEAR(Elevation(), 0.0f, 1e-4f);
}

TEST_F(Player, HideGunSwitchesEveryRendererOfTheRifleOnly) {
    GameObject* other = Make("Crate");
    auto* crate = other->AddComponent<MeshRenderer>();
    const auto parts = gun->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_EQ(parts.size(), 2u);
    fps->HideGun(false);
    for (MeshRenderer* r : parts) EXPECT_FALSE(r->enabled());
    EXPECT_TRUE(crate->enabled());
    fps->HideGun(true);
    for (MeshRenderer* r : parts) EXPECT_TRUE(r->enabled());
    // The objects themselves stay as they were.
    EXPECT_TRUE(gun->activeSelf());
    EXPECT_FALSE(gun->transform()->GetChild(0)->gameObject->activeSelf());
}

TEST_F(Player, MotorWalksOnFlatGround) {
    struct Case {
        const char* what;
        float yaw;
        float stickX, stickY;
        const char* button;
        Vector3 direction;
        Vector3 heading;  // world direction of travel
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {"stick forward", 0, 0, 1, nullptr, {0, 0, 1}, {0, 0, 1}},
        {"stick forward, turned right", 90, 0, 1, nullptr, {0, 0, 1}, {1, 0, 0}},
        {"stick diagonal is held to full speed", 0, 1, 1, nullptr, {d, 0, d}, {d, 0, d}},
        {"button left", 0, 0, 0, "Left", {-1, 0, 0}, {-1, 0, 0}},
        {"button back, turned round", 180, 0, 0, "Back", {0, 0, -1}, {0, 0, 1}},
        {"button and stick together stay at full speed", 0, 0, 1, "Forward", {0, 0, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->transform()->SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(0, c.yaw, 0));
        Frames(5);
        TouchControls::SetAxis("Joystick Move X", c.stickX);
        TouchControls::SetAxis("Joystick Move Y", c.stickY);
        if (c.button) TouchControls::SetButton(c.button, true);
        Frames(50);  // 1 s
        EXPECT_NEAR((fps->direction - c.direction).magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR((fps->velocity - c.heading * fps->speed).magnitude(), 0.0f, 0.05f);
        const Vector3 p = player->transform()->position();
        // A second at 3 units per second less the 0.15 s of speeding up, along the heading,
        // on the ground.
        EXPECT_NEAR(Vector3::Dot(p - Vector3{0, 1, 0}, c.heading), 2.8f, 0.05f);
        EXPECT_NEAR(p.y, 1.0f, 0.03f);
        EXPECT_TRUE(player->GetComponent<CharacterController>()->isGrounded());

        TouchControls::SetAxis("Joystick Move X", 0);
        TouchControls::SetAxis("Joystick Move Y", 0);
        if (c.button) TouchControls::SetButton(c.button, false);
        Frames(15);
        EXPECT_EQ(fps->direction, Vector3::zero);
        EXPECT_NEAR(fps->velocity.magnitude(), 0.0f, 1e-3f);
    }
}

TEST_F(Player, GravityBringsThePlayerDownToTheGround) {
    player->transform()->SetPosition({0, 4, 0});
    Frames(5);
    EXPECT_LT(fps->velocity.y, -0.5f);
    Frames(60);
    EXPECT_NEAR(player->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(fps->velocity.y, 0.0f, 0.5f);
}

TEST_F(Player, RotationDifIsTheTurnSinceTheLastPhysicsStep) {
    Frames(2);
    EXPECT_EQ(fps->rotationDif, Vector3::zero);
    // 10 degrees right and 6 up in one frame; the next physics step reports it, once.
    LookFrame("Mouse X", 5, "Mouse Y", 3);
    Frames(1);
    EXPECT_NEAR(fps->rotationDif.y, 10.0f, 1e-3f);
    EXPECT_NEAR(fps->rotationDif.x, -6.0f, 1e-3f);  // up is negative, as Euler x
    Frames(1);
    EXPECT_NEAR(fps->rotationDif.magnitude(), 0.0f, 1e-3f);
    // Across the 0/360 seam it stays the short way.
    player->transform()->SetRotation(Quaternion::Euler(0, 355, 0));
    Frames(1);
    LookFrame("Mouse X", 5, "Mouse Y", 0);
    Frames(1);
    EXPECT_NEAR(fps->rotationDif.y, 10.0f, 1e-3f);
    // A kick is not a turn of the look.
    fps->stunY = 10;
    Frames(2);
    EXPECT_NEAR(fps->rotationDif.magnitude(), 0.0f, 1e-3f);
}

}  // namespace rifletest

namespace rifletest {

// The driver's `aim` turns the rifle player's body and look onto the target and it stays
// there: the look is what the next frames pose, not a one-off turn of the camera.
TEST_F(Player, AimTurnsTheBodyAndTheLookOntoTheTargetAndItHolds) {
    const struct {
        Vector3 at;
        float heading, elevation;
    } cases[] = {
        {{10.0f, 1.7f, 10.0f}, 45.0f, 0.0f},
        {{0.0f, 11.7f, -10.0f}, 180.0f, 45.0f},
        {{-30.0f, 1.7f + 30.0f * std::sqrt(3.0f), 0.0f}, -90.0f, 60.0f},
        {{0.0f, 500.0f, 1.0f}, 0.0f, 80.0f},  // steeper than the look allows: held at the limit
    };
    for (const auto& c : cases) {
        GameObject* target = Make("Target", nullptr, c.at);
        EXPECT_EQ(driver::Aim("Target"), "");
        Frames(3);
        EXPECT_NEAR(Heading(), c.heading, 0.05f) << c.at.x << "," << c.at.y << "," << c.at.z;
        EXPECT_NEAR(Elevation(), c.elevation, 0.05f) << c.at.x << "," << c.at.y << "," << c.at.z;
        EXPECT_NEAR(fps->yaw(), Mathf::Repeat(c.heading, 360.0f), 0.05f);
        Object::DestroyImmediate(target);
    }
    // A target where the camera is cannot be looked at; the view stays.
    GameObject* inside = Make("Inside", nullptr, camera->transform()->position());
    EXPECT_NE(driver::Aim("Inside"), "");
    Object::DestroyImmediate(inside);
}

TEST_F(Player, AimGoesBackToTheCameraOnceTheRiflePlayerIsGone) {
    Object::DestroyImmediate(player);
    GameObject* eye = Make("Eye", nullptr, {0, 0, 0});
    eye->tag = "MainCamera";
    Make("Target", nullptr, {0, 0, 5});
    EXPECT_EQ(driver::Aim("Target"), "");
    EXPECT_NEAR(eye->transform()->forward().z, 1.0f, 1e-4f);
}

}  // namespace rifletest
