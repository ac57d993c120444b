// The range rifle in the rifle range as the weapon handler drives it: bolt-action shots that
// launch bullets along the view (turned by the aim correction), the scope's steps, and the
// magazine refilled from the reserve.
#include "ArenaFixture.h"

#include <vector>

#include "demo/ArenaRifle.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "kits/bulletcam/AS_Bullet.h"
#include "kits/rifle/FPSController.h"
#include "kits/rifle/GunHanddle.h"

namespace arenatest {
namespace {

using namespace engine;

class RangeRifle : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        Load("RifleRange");
        Frames(1);
        rifle = dynamic_cast<demo::ArenaRifle*>(Find<GunHanddle>()->CurrentGun());
        ASSERT_NE(rifle, nullptr);
        view = Camera::main();
    }
    static std::vector<AS_Bullet*> Bullets() {
        std::vector<AS_Bullet*> out;
        for (Component* c : World::Get().FindObjectsOfType(AS_Bullet::StaticType()))
            if (!c->destroyPending()) out.push_back(static_cast<AS_Bullet*>(c));
        return out;
    }
    demo::ArenaRifle* rifle = nullptr;
    Camera* view = nullptr;
};

TEST_F(RangeRifle, AShotLaunchesABulletAlongTheViewAndTheBoltHoldsTheNext) {
    // The recoil lifts the view after the shot, so the line of sight is taken before it.
    const Vector3 sight = view->transform->forward();
    Tap("Fire");
    const auto flying = Bullets();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_TRUE(flying[0]->launched());
    EXPECT_GT(Vector3::Dot(flying[0]->velocity().normalized(), sight), 0.9999f);
    EXPECT_EQ(rifle->bulletsLeft, 4);
    EXPECT_GT(Find<FPSController>()->stunY, 0.0f) << "no recoil";
    // Within the bolt's time another press does nothing.
    Tap("Fire");
    EXPECT_EQ(rifle->bulletsLeft, 4);
    EXPECT_EQ(rifle->shotsFired(), 1);
    Seconds(1.0f);
    Tap("Fire");
    EXPECT_EQ(rifle->shotsFired(), 2);
}

TEST_F(RangeRifle, TheAimCorrectionTurnsTheShotByItsClicks) {
    // 20 clicks right of 0.05 degrees: the bullet leaves one degree right of the view.
    for (int i = 0; i < 20; ++i) rifle->OffsetAdjust({1.0f, 0.0f});
    rifle->Shoot();
    const auto flying = Bullets();
    ASSERT_EQ(flying.size(), 1u);
    const Vector3 shot = flying[0]->transform->forward();
    EXPECT_NEAR(Vector3::SignedAngle(view->transform->forward(), shot, Vector3::up), 1.0f, 0.01f);
}

TEST_F(RangeRifle, TheScopeStepsInThenOutAndTheWheelStaysWithinItsPowers) {
    struct Step {
        const char* control;
        int level;
        float fieldOfView;
    };
    const Step steps[] = {
        {"Zoom Out", -1, 60.0f},  // no scope: the wheel does nothing
        {"Zoom", 0, 20.0f},     {"Zoom", 1, 10.0f},   {"Zoom In", 2, 5.0f},   {"Zoom In", 2, 5.0f},
        {"Zoom Out", 1, 10.0f}, {"Zoom", 2, 5.0f},    {"Zoom", -1, 60.0f},
    };
    for (const Step& s : steps) {
        Tap(s.control);
        EXPECT_EQ(rifle->zoomLevel(), s.level) << s.control;
        EXPECT_FLOAT_EQ(view->fieldOfView, s.fieldOfView) << s.control;
        EXPECT_EQ(Part("Hud", "Scope")->activeSelf(), s.level >= 0) << s.control;
        EXPECT_EQ(Part("Player", "Main Camera/Rifle/Model")->activeSelf(), s.level < 0) << s.control;
    }
}

TEST_F(RangeRifle, AnEmptyMagazineReloadsFromTheReserveAndLeavesTheScope) {
    rifle->bulletsLeft = 0;
    rifle->ammo = 3;
    Tap("Zoom");
    ASSERT_EQ(rifle->zoomLevel(), 0);
    Tap("Fire");  // the click of an empty rifle starts the reload
    EXPECT_TRUE(rifle->reloading());
    EXPECT_EQ(rifle->zoomLevel(), -1);
    EXPECT_TRUE(Bullets().empty());
    Tap("Zoom");  // no scope while reloading
    EXPECT_EQ(rifle->zoomLevel(), -1);
    Seconds(rifle->reloadTime + 0.1f);
    EXPECT_FALSE(rifle->reloading());
    EXPECT_EQ(rifle->bulletsLeft, 3);
    EXPECT_EQ(rifle->ammo, 0);
    Tap("Reload");  // nothing left to load
    EXPECT_FALSE(rifle->reloading());
}

}  // namespace
}  // namespace arenatest
