// The preset's default handling and the action camera: the camera rides a bullet on its way
// to a zone and circles the impact, only while the scene has a detector; which preset a
// bullet reports to.
#include <cmath>

#include "BulletCamFixture.h"
#include "engine/render/Camera.h"

namespace bctest {

using namespace engine;

class BulletCamera : public BulletCamTest {
protected:
    void SetUp() override {
        BulletCamTest::SetUp();
        GameObject* camObject = Object("ActionCam", {0, 5, -10});
        camObject->SetActive(false);
        view_ = camObject->AddComponent<Camera>();
        view_->SetEnabled(false);
        cam_ = camObject->AddComponent<AS_ActionCamera>();
        cam_->SetEnabled(false);
        camObject->SetActive(true);
        preset_ = Object("Preset")->AddComponent<AS_ActionPreset>();
        preset_->DetectorType = "BulletCamTestDetector";
        GameObject* soldier = Object("Soldier", {0, 0, 40});
        Box("Head", {0, 0, 40}, Vector3::one, true, soldier);
    }
    static void AddDetector() { Object("Detector")->AddComponent<BulletCamTestDetector>(); }
    // How closely the camera looks at a point: 1 is straight at it.
    float Facing(Vector3 point) const {
        return Vector3::Dot(cam_->transform->forward(), (point - cam_->transform->position()).normalized());
    }
    Camera* view_ = nullptr;
    AS_ActionCamera* cam_ = nullptr;
    AS_ActionPreset* preset_ = nullptr;
};

TEST_F(BulletCamera, RidesTheBulletThenCirclesTheImpactInRealTime) {
    AddDetector();
    preset_->Initialize();
    ASSERT_EQ(preset_->ActionCamera.get(), cam_);
    ASSERT_TRUE(preset_->Detector);
    AS_Bullet* bullet = Fire({0, 0, 0}, Vector3::forward, 100);

    Frames(1);  // the long look-ahead sees the head at once
    ASSERT_EQ(cam_->mode(), AS_ActionCamera::Mode::Following);
    EXPECT_TRUE(cam_->enabled());
    EXPECT_TRUE(view_->enabled());
    EXPECT_EQ(cam_->target(), bullet->transform);
    for (int i = 0; i < 3; ++i) {
        const Vector3 bulletAt = bullet->transform->position();
        EXPECT_NEAR(Vector3::Distance(cam_->transform->position(), bulletAt + cam_->Offset), 0.0f, 1e-3f);
        EXPECT_NEAR(Facing(bulletAt), 1.0f, 1e-4f);
        Frames(1);
    }

    Frames(3);  // within the short look-ahead: it looks where the bullet will strike
    const Vector3 strike{0, 0, 39.5f};
    EXPECT_NEAR(Facing(strike), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(cam_->transform->position(), bullet->transform->position() + cam_->Offset), 0.0f,
                1e-3f);

    Ref<AS_Bullet> alive(bullet);
    for (int i = 0; i < 20 && alive; ++i) Frames(1);
    ASSERT_FALSE(alive);
    ASSERT_EQ(cam_->mode(), AS_ActionCamera::Mode::Orbiting);
    EXPECT_NEAR(Vector3::Distance(cam_->orbitPoint(), strike), 0.0f, 1e-3f);

    // The impact frozen in time: the circle still runs on real seconds.
    Time::timeScale = 0.001f;
    Vector3 first = cam_->transform->position() - strike;
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        const Vector3 arm = cam_->transform->position() - strike;
        EXPECT_NEAR(std::hypot(arm.x, arm.z), cam_->OrbitDistance, 1e-3f);
        EXPECT_NEAR(arm.y, cam_->OrbitHeight, 1e-3f);
        EXPECT_NEAR(Facing(strike), 1.0f, 1e-4f);
    }
    const Vector3 last = cam_->transform->position() - strike;
    const float turned = std::acos(Vector3::Dot(Vector3(first.x, 0, first.z).normalized(),
                                                Vector3(last.x, 0, last.z).normalized())) * 57.29578f;
    EXPECT_NEAR(turned, cam_->OrbitSpeed * 70 * 0.02f, 0.5f);
    EXPECT_TRUE(cam_->enabled());
    Frames(6);  // past the 1.5 s hit view
    EXPECT_EQ(cam_->mode(), AS_ActionCamera::Mode::Idle);
    EXPECT_FALSE(cam_->enabled());
    EXPECT_FALSE(view_->enabled());
}

TEST_F(BulletCamera, StaysOffWithoutADetectorUntilOneIsThere) {
    preset_->Initialize();
    EXPECT_FALSE(preset_->Detector);
    Fire({0, 0, 0}, Vector3::forward, 100);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_FALSE(cam_->enabled());
        ASSERT_FALSE(view_->enabled());
    }

    AddDetector();
    Fire({0, 0, 0}, Vector3::forward, 100);
    Frames(1);
    EXPECT_EQ(cam_->mode(), AS_ActionCamera::Mode::Following);
    EXPECT_TRUE(view_->enabled());
}

// A bullet that goes without an impact takes the camera off with it; only a preset that
// follows every shot rides one that is not heading for a zone.
TEST_F(BulletCamera, MissesAreFollowedOnlyWhenEveryShotIs) {
    for (bool everyShot : {false, true}) {
        SCOPED_TRACE(everyShot ? "every shot" : "shots on a zone");
        SetUp();  // a fresh world for each case
        AddDetector();
        preset_->FollowEveryShot = everyShot;
        preset_->Initialize();
        AS_Bullet* bullet = MakeBullet({0, 0, 0}, Vector3::up, 100);
        bullet->LifeTime = 0.2f;
        Launch(bullet);
        Ref<AS_Bullet> alive(bullet);
        Frames(2);
        EXPECT_EQ(cam_->enabled(), everyShot);
        EXPECT_EQ(view_->enabled(), everyShot);
        for (int i = 0; i < 20 && alive; ++i) Frames(1);
        ASSERT_FALSE(alive);
        Frames(1);
        EXPECT_FALSE(cam_->enabled());
        EXPECT_FALSE(view_->enabled());
    }
}

struct PresetCase {
    const char* name;
    bool initializeB, bulletNamesA, destroyB;
    const char* told;
};

TEST_F(BulletCamTest, BulletReportsToTheScenePreset) {
    const PresetCase cases[] = {
        {"none initialized: the first in the scene", false, false, false, "A"},
        {"the one initialized last", true, false, false, "B"},
        {"the bullet's own choice first", true, true, false, "A"},
        {"the initialized one is gone", true, false, true, "A"},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh world for each case
        auto* a = Object("A")->AddComponent<RecordingPreset>();
        a->label = "A";
        auto* b = Object("B")->AddComponent<RecordingPreset>();
        b->label = "B";
        if (c.initializeB) b->Initialize();
        if (c.destroyB) Object::DestroyImmediate(b->gameObject);
        Box("Head", {0, 0, 10}, Vector3::one, true);
        AS_Bullet* bullet = MakeBullet({0, 0, 0}, Vector3::forward, 100);
        if (c.bulletNamesA) bullet->ActionPreset = a;
        Launch(bullet);
        Frames(10);
        const std::string told = c.told;
        EXPECT_EQ(Journal::Texts(), (std::vector<std::string>{told + " Shoot", told + " FirstDetected Head",
                                                              told + " TargetDetected Head", told + " TargetHited Head",
                                                              "OnHit Head", "ApplyDamage Head 35"}));
    }
}

}  // namespace bctest
