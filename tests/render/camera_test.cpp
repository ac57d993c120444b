// Camera matrices and screen mapping, the culling box test, layer masks and camera order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Cameras register in state shared by the whole engine, so it is reset on both sides of a test; a
// camera left over would change Camera::main and the camera lists in the next one.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState();
    }
    void TearDown() override { ResetEngineState(); }
    // Returns a plain pointer to a component of the new object. It must not be used once that
    // object is destroyed.
    Camera* MakeCamera(const char* name, Vector3 pos = {}, Quaternion rot = {}) {
        auto* go = new GameObject(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(rot);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectionFollowsFieldOfViewAndViewportAspect) {
    Camera* cam = MakeCamera("Cam");
    cam->fieldOfView = 40;
    // The expected matrix relies on a 1280 x 720 screen and on the default near and far planes of
    // 0.3 and 1000.
    EXPECT_TRUE(cam->projectionMatrix() == Matrix4x4::Perspective(40, 1280.0f / 720.0f, 0.3f, 1000.0f));
    cam->SetViewportRect({0.5f, 0, 0.5f, 1});  // right half: 640 x 720
    // The aspect comes from the camera's own rectangle, about 0.89 here, and not from the whole
    // screen's 1.78.
    EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-6f);
    const Rect px = cam->pixelRect();
    EXPECT_EQ(px.x, 640);
    EXPECT_EQ(px.width, 640);
    EXPECT_EQ(px.height, 720);
    // A rect reaching off the screen is clipped to it.
    cam->SetViewportRect({0.75f, -0.5f, 0.5f, 1.0f});
    // Across, 0.75 to 1.25 is cut at 1, leaving 0.25 * 1280 = 320. Upwards, -0.5 to 0.5 is cut at
    // 0, leaving 0.5 * 720 = 360.
    EXPECT_EQ(cam->pixelRect().width, 320);
    EXPECT_EQ(cam->pixelRect().height, 360);
}

TEST_F(CameraTest, ViewMatrixMatchesTheProjectedScreenPoint) {
    // The camera's own mapping and the GL matrices must agree, or picking and drawing drift.
    Camera* cam = MakeCamera("Cam", {3, 2, -10}, Quaternion::Euler(10, 30, 0));
    const Vector3 world{5, 1, 4};
    const Vector3 clip = (cam->projectionMatrix() * cam->worldToCameraMatrix()).MultiplyPoint(world);
    const Vector3 vp = cam->WorldToViewportPoint(world);
    // The matrices give coordinates from -1 to 1 and the viewport runs from 0 to 1, hence the
    // halving and the shift.
    EXPECT_NEAR(vp.x, clip.x * 0.5f + 0.5f, 1e-4f);
    EXPECT_NEAR(vp.y, clip.y * 0.5f + 0.5f, 1e-4f);
    // The viewport z is the distance along the camera's forward axis, neither the straight-line
    // distance nor a depth buffer value.
    EXPECT_NEAR(vp.z, Vector3::Dot(world - cam->transform->position(), cam->transform->forward()), 1e-4f);
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld) {
    Camera* cam = MakeCamera("Cam", {0, 1, 0}, Quaternion::Euler(0, 90, 0));  // looking along +x
    const Vector3 centre = cam->ScreenToWorldPoint({640, 360, 5});
    // The z of a screen point is its depth in world units: 5 ahead of (0, 1, 0) along +x is (5, 1,
    // 0).
    EXPECT_TRUE(centre == Vector3(5, 1, 0));
    const Vector3 p{20, 4, -3};
    const Vector3 s = cam->WorldToScreenPoint(p);
    EXPECT_TRUE(cam->ScreenToWorldPoint(s) == p);
    // Turned to face +x, the camera has world -z on its right.
    EXPECT_GT(cam->WorldToScreenPoint({10, 1, -2}).x, 640);
    Vector3 origin, dir;
    cam->ScreenPointToRay({640, 360, 0}, origin, dir);
    EXPECT_TRUE(dir == Vector3(1, 0, 0));
    // The ray starts on the near plane, not at the camera; with the camera at x = 0 that makes x
    // equal to the near distance.
    EXPECT_NEAR(origin.x, cam->nearClipPlane, 1e-5f);
}

TEST_F(CameraTest, OrthographicMapsTheSizeToTheViewHeight) {
    Camera* cam = MakeCamera("Cam");
    cam->orthographic = true;
    cam->orthographicSize = 2;
    // The size is half the view height, so y = 2 lands on the top edge and y = -2 on the bottom
    // one. The differing depths, 50 and 7, must not matter.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 2, 50}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(cam->WorldToViewportPoint({0, -2, 7}).y, 0.0f, 1e-5f);
    EXPECT_TRUE(cam->CanSee({{0, 1.9f, 50}, {0.05f, 0.05f, 0.05f}}));
    EXPECT_FALSE(cam->CanSee({{0, 2.5f, 50}, {0.1f, 0.1f, 0.1f}}));
}

TEST_F(CameraTest, CanSeeBoxesInsideTheViewVolumeOnly) {
    Camera* cam = MakeCamera("Cam");  // at the origin, looking along +z, 60 degrees high
    cam->farClipPlane = 100;
    struct Case {
        const char* what;
        Bounds box;
        bool seen;
    };
    // At depth 10 the view reaches 10 * tan(30°) = 5.8 up and 5.8 * 16 / 9 = 10.3 sideways. The
    // box at x = -11.5 comes no nearer than -11 and is out, while the one at -10.5 reaches inside.
    // The box around the camera has no corner in view and must still be seen, so looking for a
    // visible corner is not enough.
    const Case cases[] = {
        {"ahead", {{0, 0, 10}, {0.5f, 0.5f, 0.5f}}, true},
        {"behind", {{0, 0, -10}, {0.5f, 0.5f, 0.5f}}, false},
        {"closer than the near plane", {{0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}}, false},
        {"beyond the far plane", {{0, 0, 150}, {1, 1, 1}}, false},
        {"straddling the far plane", {{0, 0, 100}, {1, 1, 1}}, true},
        {"far to the right", {{30, 0, 10}, {1, 1, 1}}, false},
        {"just beyond the left edge", {{-11.5f, 0, 10}, {0.5f, 0.5f, 0.5f}}, false},
        {"just inside the left edge", {{-10.5f, 0, 10}, {0.5f, 0.5f, 0.5f}}, true},
        {"above the top edge", {{0, 8, 10}, {0.5f, 0.5f, 0.5f}}, false},
        {"around the camera", {{0, 0, 0}, {50, 50, 50}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(cam->CanSee(c.box), c.seen) << c.what;
}

// The frame's culling settles most boxes by their enclosing sphere; its answers must be those
// of testing the eight corners, for a camera turned and moved off the origin.
TEST_F(CameraTest, TheQuickViewVolumeTestAgreesWithTheCornerTest) {
    Camera* cam = MakeCamera("Cam", {3, 2, -4}, Quaternion::Euler(10, 35, 5));
    cam->farClipPlane = 60;
    // The slow reference answer: it counts, for each of the six planes, the corners beyond it. A
    // box that is out only by several planes together still counts as seen, and the quick test has
    // to agree on that too.
    auto corners = [&](const Bounds& b) {
        // Every corner beyond one plane puts the box out.
        const Quaternion inv = Quaternion::Inverse(cam->transform->rotation());
        // Half the view height: the whole of it for an orthographic camera, but the value at depth
        // 1 for a perspective one, scaled by depth below.
        const float hh = cam->orthographic ? cam->orthographicSize : std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f);
        const float hw = hh * cam->aspect();
        int out[6] = {};
        // The three low bits of i pick the maximum or minimum on x, y and z: i = 5 takes maximum
        // x, minimum y and maximum z.
        for (int i = 0; i < 8; ++i) {
            const Vector3 p{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z};
            // Undoes the camera's position first and its rotation second, which leaves z as the
            // depth in front of the camera.
            const Vector3 c = inv * (p - cam->transform->position());
            // Behind the camera c.z is negative and so are the perspective limits, so a corner
            // there can count as beyond both the left and the right plane.
            const float sx = cam->orthographic ? hw : c.z * hw, sy = cam->orthographic ? hh : c.z * hh;
            out[0] += c.z < cam->nearClipPlane;
            out[1] += c.z > cam->farClipPlane;
            out[2] += c.x > sx;
            out[3] += c.x < -sx;
            out[4] += c.y > sy;
            out[5] += c.y < -sy;
        }
        for (int n : out)
            if (n == 8) return false;
        return true;
    };
    std::uint32_t seed = 12345;
    auto next = [&](float lo, float hi) {
        // Unsigned overflow wraps by definition, so the fixed seed gives the same sequence on each
        // run. The shift leaves 24 bits, which a float holds exactly, and the division turns them
        // into a fraction below 1.
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->orthographicSize = 6;
        // Taken inside the loop because the volume depends on the projection just set; it then
        // serves all 4000 boxes of this pass.
        const Camera::ViewVolume view = cam->viewVolume();
        int seen = 0, checked = 0;
        for (int i = 0; i < 4000; ++i) {
            // Around the view volume and across its planes, in the camera's frame.
            const Vector3 local{next(-40, 40), next(-25, 25), next(-10, 70)};
            const Vector3 centre = cam->transform->position() + cam->transform->rotation() * local;
            // Arguments in braces are evaluated from left to right, so the random numbers reach
            // the same axes with any compiler.
            const Bounds b{centre, {next(0.01f, 6), next(0.01f, 6), next(0.01f, 6)}};
            const bool expected = corners(b);
            ASSERT_EQ(view.Sees(b), expected) << "orthographic " << ortho << ", box at " << b.center.x << ", "
                                              << b.center.y << ", " << b.center.z;
            seen += expected;
            ++checked;
        }
        // Both answers must have come up often, or the table above proves little.
        EXPECT_GT(seen, checked / 20);
        // With 4000 boxes the limits are 200 and 3800, so between 201 and 3799 of them must be
        // seen.
        EXPECT_LT(seen, checked - checked / 20);
    }
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera* cam = MakeCamera("Cam");
    EXPECT_TRUE(cam->ShowsLayer(0));
    EXPECT_TRUE(cam->ShowsLayer(31));
    cam->cullingMask = (1 << 8) | (1 << 3);
    EXPECT_TRUE(cam->ShowsLayer(8));
    EXPECT_TRUE(cam->ShowsLayer(3));
    EXPECT_FALSE(cam->ShowsLayer(0));
    EXPECT_FALSE(cam->ShowsLayer(9));
    // Layers run from 0 to 31. Shifting a 32-bit value by -1 or 32 is undefined in C++, so
    // ShowsLayer must keep such numbers out of a shift.
    EXPECT_FALSE(cam->ShowsLayer(-1));
    EXPECT_FALSE(cam->ShowsLayer(32));
    cam->cullingMask = 0;
    EXPECT_FALSE(cam->ShowsLayer(8));
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("Other");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("A");
    a->gameObject->tag = "MainCamera";
    Camera* b = MakeCamera("B");
    b->gameObject->tag = "MainCamera";
    // With two tagged cameras enabled, the one made first wins.
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), a);
    // Counts enabled cameras whatever their tag: "Other" and "A", but not "B", whose object is
    // inactive.
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    (void)other;
}

TEST_F(CameraTest, AllCamerasAreInDepthOrderThenEnableOrder) {
    Camera* weapon = MakeCamera("Weapon");
    weapon->depth = 1;
    Camera* world = MakeCamera("World");
    world->depth = -1;
    Camera* scope = MakeCamera("Scope");
    Camera* highlight = MakeCamera("Highlight");
    highlight->depth = 1;
    // "Scope" keeps the default depth, which sorts between -1 and 1. "Weapon" and "Highlight" tie
    // at 1, so the one enabled first leads.
    const std::vector<Camera*> expected{world, scope, weapon, highlight};
    EXPECT_EQ(Camera::allCameras(), expected);
    Object::DestroyImmediate(scope->gameObject);
    const std::vector<Camera*> after{world, weapon, highlight};
    EXPECT_EQ(Camera::allCameras(), after);
}

TEST_F(CameraTest, ALensTakenFromAnotherCameraFollowsItsZoom) {
    Camera* scope = MakeCamera("Scope");
    Camera* overlay = MakeCamera("Overlay");
    overlay->fieldOfView = 60;
    overlay->fieldOfViewFrom = scope;
    scope->fieldOfView = 8;  // zoomed in
    EXPECT_FLOAT_EQ(overlay->lensFieldOfView(), 8);
    EXPECT_TRUE(overlay->projectionMatrix() == scope->projectionMatrix());
    // The narrower view no longer sees what sits off to the side, nor maps it to the same pixel.
    Bounds aside{{3, 0, 20}, {0.2f, 0.2f, 0.2f}};
    // At 8 degrees the view reaches only 20 * tan(4°) * 16 / 9 = 2.5 sideways at depth 20, and the
    // box starts at 2.8 or beyond. At 60 degrees it reaches 20.5.
    EXPECT_FALSE(overlay->CanSee(aside));
    EXPECT_NEAR(overlay->WorldToViewportPoint({0.5f, 0, 20}).x, scope->WorldToViewportPoint({0.5f, 0, 20}).x, 1e-6f);
    // Gone or pointing at itself: its own lens again.
    overlay->fieldOfViewFrom = overlay;
    EXPECT_FLOAT_EQ(overlay->lensFieldOfView(), 60);
    overlay->fieldOfViewFrom = scope;
    Object::DestroyImmediate(scope->gameObject);
    // The link was not cleared here, so the overlay has to notice that its source is gone and fall
    // back to its own 60.
    EXPECT_FLOAT_EQ(overlay->lensFieldOfView(), 60);
    EXPECT_TRUE(overlay->CanSee(aside));
}

}  // namespace
