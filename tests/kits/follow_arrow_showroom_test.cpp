// The smooth-follow camera, the arrow line and the showroom item.
#include "KitsFixture.h"
#include "engine/render/LineRenderer.h"
#include "kits/arrow/ArrowRenderer.h"
#include "kits/camera/SmoothFollow.h"
#include "kits/showroom/ItemsManager.h"

using namespace engine;

namespace kitstest {
namespace {

TEST_F(KitsTest, SmoothFollowSettlesBehindAndAboveItsTargetAndLooksAtIt) {
    GameObject* bullet = Make("Bullet", {0, 0, 0});
    GameObject* cam = Make("BulletCam", {40, 30, 40});
    auto* follow = cam->AddComponent<SmoothFollow>();
    follow->target = bullet->transform();
    // The bullet faces +z at the origin, so with the follower's default settings the camera
    // belongs 10 units back and 5 up.
    const Vector3 behind(0, 5, -10);
    float lastGap = 1e9f;
    // Thirty frames of 1/60 s make each round. The gap must shrink in every one, so a camera that
    // overshoots and swings back out fails even if it settles later.
    for (int i = 0; i < 8; ++i) {  // closer each half second
        Step(30);
        const float gap = Vector3::Distance(cam->transform()->position(), behind);
        EXPECT_LT(gap, lastGap);
        lastGap = gap;
    }
    EXPECT_LT(lastGap, 0.05f);
    EXPECT_EQ(cam->transform()->forward(), (bullet->transform()->position() - cam->transform()->position()).normalized());

    // The target turns to face +x and flies on: the camera swings round behind it.
    bullet->transform()->SetEulerAngles({0, 90, 0});
    // Behind a target facing +x is towards -x, hence 100 - 10 = 90 at the same height of 5.
    bullet->transform()->SetPosition({100, 0, 0});
    Step(300);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), Vector3(90, 5, 0)), 0.05f);

    // Losing the target must leave the camera where it is, without an error logged each frame.
    Object::DestroyImmediate(bullet);
    const Vector3 held = cam->transform()->position();
    Step(10);
    EXPECT_EQ(cam->transform()->position(), held);
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(KitsTest, TheArrowDrawsItsShaftAndHeadOnTheLineRendererAndFollowsItsEnds) {
    GameObject* go = Make("Guide");
    auto* existing = go->AddComponent<LineRenderer>();
    auto* arrow = go->AddComponent<ArrowRenderer>();
    arrow->headLength = 1.0f;
    arrow->SetPositions({0, 0, 0}, {10, 0, 0});
    Step(1);
    // The arrow reuses the line renderer already on its object instead of adding a second one.
    EXPECT_EQ(go->GetComponents<LineRenderer>().size(), 1u);
    // One continuous line draws the whole arrow: start, tip, first barb, tip again, second barb.
    // Point 3 repeats the tip so that the line can reach the other barb.
    ASSERT_EQ(existing->positionCount(), 5);
    EXPECT_EQ(existing->GetPosition(0), Vector3(0, 0, 0));
    EXPECT_EQ(existing->GetPosition(1), Vector3(10, 0, 0));
    EXPECT_EQ(existing->GetPosition(3), Vector3(10, 0, 0));
    // Barbs a head's length back, either side of the shaft.
    for (int barb : {2, 4}) {
        EXPECT_NEAR(existing->GetPosition(barb).x, 9.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(existing->GetPosition(barb).z), 0.5f, 1e-5f);
    }
    EXPECT_NEAR(existing->GetPosition(2).z, -existing->GetPosition(4).z, 1e-6f);

    // Writing the field directly is enough, as the points are rebuilt on the next frame. The barbs
    // follow the new direction: 4 - 1 = 3 along z.
    arrow->endPoint = {0, 0, 4};  // the next enemy
    Step(1);
    EXPECT_EQ(existing->GetPosition(1), Vector3(0, 0, 4));
    EXPECT_NEAR(existing->GetPosition(2).z, 3.0f, 1e-5f);

    // An arrow of no length has no direction to place a head by, so the line is emptied.
    arrow->endPoint = arrow->startPoint;
    Step(1);
    EXPECT_EQ(existing->positionCount(), 0);

    // Without a line renderer it brings its own.
    auto* alone = Make("Other")->AddComponent<ArrowRenderer>();
    alone->SetPositions({0, 0, 0}, {0, 3, 0});
    Step(1);
    ASSERT_NE(alone->GetComponent<LineRenderer>(), nullptr);
    EXPECT_EQ(alone->GetComponent<LineRenderer>()->positionCount(), 5);
}

TEST_F(KitsTest, AShowroomItemFindsItsMeshAndRemovesItself) {
    GameObject* item = Make("Car", {0, 0, 0});
    GameObject* body = Make("Body");
    body->transform()->SetParent(item->transform(), false);
    body->transform()->SetLocalPosition({0, 1, 2});
    body->AddComponent<MeshFilter>()->mesh = "Cube";
    auto* renderer = body->AddComponent<MeshRenderer>();
    // The mesh lookup happens on activation, so the item is switched off while the component is
    // added and on again once the child is in place.
    item->SetActive(false);
    auto* manager = item->AddComponent<ItemsManager>();
    item->SetActive(true);
    ASSERT_EQ(manager->ItemMesh.get(), renderer);
    Bounds b;
    ASSERT_TRUE(manager->ItemMesh->GetWorldBounds(b));
    EXPECT_EQ(b.center, Vector3(0, 1, 2));

    // One set in the scene is kept.
    GameObject* other = Make("Bike");
    other->SetActive(false);
    auto* chosen = other->AddComponent<ItemsManager>();
    // This object has no renderer of its own, so a lookup that overwrote the field could not give
    // back the same one.
    chosen->ItemMesh = renderer;
    other->SetActive(true);
    EXPECT_EQ(chosen->ItemMesh.get(), renderer);

    // The reference turns false once its object is destroyed, which lets the test ask about it
    // without touching the raw pointer afterwards.
    Ref<GameObject> alive(item);
    item->SendMessage("DestroyItem");
    EXPECT_TRUE(alive);  // removal waits for the end of the frame
    Step(1);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace kitstest
