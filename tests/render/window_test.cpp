// Drawing in a real window: runs only where a display is available (under xvfb-run in CI),
// and is skipped otherwise. It builds a small low-poly scene in code, draws frames and checks
// the screenshots.
#include "render/WindowTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFilters.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

using namespace engine;

using window_test::DistinctColours;

namespace {

struct Rgb {
    int r, g, b;
};

class WindowRender : public window_test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        World::Reset();
        Time::Reset();
        RenderSettings::Reset();
        Renderer::Install();
    }

    GameObject* Prim(const char* mesh, Vector3 pos, Vector3 scale, Color color, Vector3 euler = {}) {
        auto* go = new GameObject(mesh);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        go->transform()->SetRotation(Quaternion::Euler(euler));
        go->AddComponent<MeshFilter>()->mesh = mesh;
        go->AddComponent<MeshRenderer>()->material.color = color;
        return go;
    }

    // Ground, a few buildings and trees, a lamp, a sun, fog and sky.
    Camera* BuildGallery() {
        RenderSettings::fog = true;
        RenderSettings::fogDensity = 0.012f;
        auto* sun = (new GameObject("Sun"))->AddComponent<Light>();
        sun->transform->SetRotation(Quaternion::Euler(50, -30, 0));
        Prim("Plane", {0, 0, 30}, {12, 1, 12}, {0.42f, 0.62f, 0.32f});
        Prim("Cube", {-4, 1, 12}, {2, 2, 2}, {0.85f, 0.45f, 0.30f}, {0, 30, 0});
        Prim("Cube", {7, 3, 30}, {4, 6, 4}, {0.75f, 0.75f, 0.80f}, {0, -15, 0});
        Prim("Sphere", {2, 1, 9}, {1.6f, 1.6f, 1.6f}, {0.25f, 0.55f, 0.90f});
        Prim("Capsule", {-1, 1, 8}, {0.8f, 1, 0.8f}, {0.95f, 0.80f, 0.30f});
        for (int i = 0; i < 6; ++i) {
            const float x = -12.0f + i * 5.0f, z = 22.0f + (i % 2) * 14.0f;
            Prim("Cylinder", {x, 1, z}, {0.5f, 1, 0.5f}, {0.45f, 0.30f, 0.20f});
            Prim("Cone", {x, 3.5f, z}, {2.2f, 1.6f, 2.2f}, {0.20f, 0.50f, 0.25f});
        }
        GameObject* lamp = Prim("Sphere", {4.5f, 2.5f, 14}, {0.6f, 0.6f, 0.6f}, {1, 0.9f, 0.5f});
        lamp->GetComponent<MeshRenderer>()->material.emission = {0.8f, 0.6f, 0.2f};
        Prim("Quad", {-6, 2, 20}, {3, 2, 1}, {0.9f, 0.2f, 0.2f});
        auto* fire = (new GameObject("Fire"))->AddComponent<ParticleSystem>();
        fire->transform->SetPosition({-2.5f, 0.2f, 7});
        fire->transform->SetRotation(Quaternion::Euler(-90, 0, 0));
        fire->startColor = {1.0f, 0.8f, 0.2f, 1};
        fire->endColor = {0.9f, 0.1f, 0.0f, 0};
        fire->emissionRate = 60;
        fire->startSpeed = 1.5f;
        fire->startSize = 0.6f;
        auto* line = (new GameObject("Line"))->AddComponent<LineRenderer>();
        line->SetPositions({{-3, 0.1f, 6}, {3, 0.1f, 6}});
        line->SetColors(Color::white, Color::yellow);
        auto* camGo = new GameObject("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 3, -2});
        camGo->transform()->SetRotation(Quaternion::Euler(10, 0, 0));
        return camGo->AddComponent<Camera>();
    }

    static Rgb At(const Png::Image& img, int x, int y) {
        const uint8_t* p = img.rgba.data() + (std::size_t(y) * img.width + x) * 4;
        return {p[0], p[1], p[2]};
    }

    bool filtered = false;  // the scene of the core-against-ES case, with the camera filters on
};

TEST_F(WindowRender, DrawsALitFoggedSceneUnderASky) {
    BuildGallery();
    Frames(20);
    // Sky, one instanced draw per kind of mesh (plane, cube, sphere, capsule, cylinder, cone,
    // quad; far trees add their coarse cylinder and cone), the particles and the line.
    EXPECT_GE(Renderer::drawCalls(), 10);
    EXPECT_LE(Renderer::drawCalls(), 12);
    const Png::Image img = Shot("render_gallery.png");
    ASSERT_EQ(img.width, Screen::width);
    ASSERT_EQ(img.height, Screen::height);
    EXPECT_GT(DistinctColours(img), 50u) << "the picture is nearly one flat colour";
    // Sky at the top: blue above everything else.
    const Rgb sky = At(img, img.width / 2, 5);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 150);
    // Grass at the bottom: green wins.
    const Rgb grass = At(img, img.width / 2, img.height - 5);
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
}

// The same scene drawn on OpenGL 3.3 core and on OpenGL ES 3.0, as a phone draws it: lit and
// fogged meshes, sky, particles, a line, a point-sampled texture and the camera filters come
// from one shader source, so the pictures differ only by rounding.
TEST_F(WindowRender, CoreAndEsDrawTheSamePicture) {
    auto build = [this] {
        RenderSettings::Reset();
        Camera* cam = BuildGallery();
        Texture::Register("EsChecker", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255})
            ->filterMode = FilterMode::Point;
        auto* mr = Prim("Quad", {-2.5f, 3.2f, 9}, {2, 2, 1}, Color::white)->GetComponent<MeshRenderer>();
        mr->material.mainTexture = "EsChecker";
        mr->material.unlit = true;
        if (filtered) {
            cam->gameObject->AddComponent<ColorCorrection>()->preset = 2;
            cam->gameObject->AddComponent<FocusBlur>()->blurSize = 4;
            auto* rgb = cam->gameObject->AddComponent<RgbFilter>();
            rgb->red = 1.0f;
            rgb->green = 0.8f;
            rgb->blue = 0.7f;
        }
    };
    for (const bool f : {false, true}) {
        filtered = f;
        SCOPED_TRACE(f ? "with filters" : "plain");
        const Png::Image core = DrawOn(Window::Api::Core, build, 12, "render_core.png");
        const Png::Image es = DrawOn(Window::Api::Es, build, 12, "render_es.png");
        ASSERT_FALSE(core.rgba.empty());
        ASSERT_FALSE(es.rgba.empty());
        EXPECT_GT(DistinctColours(core), 50u) << "the core picture is nearly one flat colour";
        const window_test::PictureDifference d = window_test::Compare(core, es, 12);
        std::printf("core against ES (%s): %s\n", f ? "filtered" : "plain", ::testing::PrintToString(d).c_str());
        EXPECT_LT(d.mean, 0.5) << d;
        EXPECT_LT(d.offShare, 0.002) << d;
    }
}

// At a lower resolution scale the cameras' picture still covers the whole window, the same
// scene in the same place, only coarser; the scale is held in its range.
TEST_F(WindowRender, AResolutionScaleStretchesTheCamerasOverTheWholeWindow) {
    RenderSettings::fog = false;
    Prim("Cube", {0, 0, 4}, {1, 1, 1}, Color::white);
    auto* cam = (new GameObject("Cam"))->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::red;
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        Renderer::SetResolutionScale(scale);
        Frames(2);
        const Png::Image img = Shot("render_scaled.png");
        ASSERT_EQ(img.width, Screen::width);
        const std::pair<int, int> corners[] = {{2, 2}, {img.width - 3, 2}, {2, img.height - 3}, {img.width - 3, img.height - 3}};
        for (const auto& [x, y] : corners) {
            const Rgb corner = At(img, x, y);
            EXPECT_GT(corner.r, 200) << x << "," << y;
            EXPECT_LT(corner.g, 40) << x << "," << y;
        }
        const Rgb middle = At(img, img.width / 2, img.height / 2);
        EXPECT_GT(middle.g, 60) << "the cube, in the middle at every scale";
    }
    Renderer::SetResolutionScale(0.1f);
    EXPECT_FLOAT_EQ(Renderer::resolutionScale(), 0.5f);
    Renderer::SetResolutionScale(std::nanf(""));
    EXPECT_FLOAT_EQ(Renderer::resolutionScale(), 1.0f);
}

TEST_F(WindowRender, SunLightsFacesUnevenly) {
    RenderSettings::fog = false;
    auto* sun = (new GameObject("Sun"))->AddComponent<Light>();
    sun->transform->SetRotation(Quaternion::Euler(40, 60, 0));
    Prim("Cube", {0, 0, 4}, {2, 2, 2}, Color::white, {25, 40, 0});
    auto* cam = (new GameObject("Cam"))->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;
    Frames(2);
    const Png::Image img = Shot("render_cube.png");
    // Three faces of the turned cube are in view, each with its own flat shade.
    std::set<int> shades;
    for (int y = 200; y < 520; y += 4)
        for (int x = 480; x < 800; x += 4) {
            const Rgb c = At(img, x, y);
            if (c.r + c.g + c.b > 30) shades.insert((c.r + c.g + c.b) / 6);
        }
    EXPECT_GE(shades.size(), 3u);
    EXPECT_LE(shades.size(), 12u) << "faces should be flat, not smoothly shaded";
}

TEST_F(WindowRender, FiltersAndASecondCameraChangeThePicture) {
    Camera* cam = BuildGallery();
    Frames(3);
    const Rgb plain = At(Shot("render_plain.png"), 640, 100);
    auto* rgb = cam->gameObject->AddComponent<RgbFilter>();
    Frames(1);
    const Rgb red = At(Shot("render_rgb.png"), 640, 100);
    EXPECT_GT(red.r, red.b + 40) << "the RGB filter turns the sky red";
    rgb->SetEnabled(false);
    auto* grade = cam->gameObject->AddComponent<ColorCorrection>();
    grade->preset = 4;  // Noir: no colour left
    Frames(1);
    const Rgb noir = At(Shot("render_noir.png"), 640, 100);
    EXPECT_LE(std::abs(noir.r - noir.b), 3);
    EXPECT_GT(std::abs(plain.r - plain.b), 20);
    grade->SetEnabled(false);
    cam->gameObject->AddComponent<FocusBlur>()->blurSize = 6;
    // A weapon camera in the lower-left quarter drawing over the scene.
    auto* top = (new GameObject("Weapon Camera"))->AddComponent<Camera>();
    top->depth = 5;
    top->clearFlags = CameraClearFlags::SolidColor;
    top->backgroundColor = Color::magenta;
    top->SetViewportRect({0, 0, 0.25f, 0.25f});
    Frames(1);
    const Png::Image img = Shot("render_cameras.png");
    const Rgb corner = At(img, 20, img.height - 20);
    EXPECT_GT(corner.r, 200);
    EXPECT_GT(corner.b, 200);
    EXPECT_LT(corner.g, 60);
    const Rgb outside = At(img, 400, img.height - 20);
    EXPECT_FALSE(outside.r > 200 && outside.b > 200 && outside.g < 60);
}

TEST_F(WindowRender, AnRgbFilterMultipliesEachChannelWhateverItsStrength) {
    Camera* cam = BuildGallery();
    Frames(3);
    const Png::Image plainImg = Shot("render_rgb_plain.png");
    auto* rgb = cam->gameObject->AddComponent<RgbFilter>();
    // Channels at most doubled (a multiply over the camera's own drawing) and beyond that
    // (the filter's own picture): the same rule, each channel times its factor, clamped.
    struct Case {
        float red, green, blue, brightness;
    };
    for (const Case& c : {Case{1.0f, 0.35f, 0.25f, 1.2f}, Case{0.8f, 0.5f, 1.0f, 3.0f}}) {
        SCOPED_TRACE(c.brightness);
        rgb->red = c.red;
        rgb->green = c.green;
        rgb->blue = c.blue;
        rgb->brightness = c.brightness;
        Frames(1);
        const Png::Image img = Shot("render_rgb_factor.png");
        for (const auto& [x, y] : {std::pair{640, 100}, std::pair{300, 500}, std::pair{900, 420}}) {
            const Rgb plain = At(plainImg, x, y), got = At(img, x, y);
            auto expect = [](int v, float f) { return std::min(255, int(std::lround(float(v) * f))); };
            EXPECT_NEAR(got.r, expect(plain.r, c.red * c.brightness), 4) << x << "," << y;
            EXPECT_NEAR(got.g, expect(plain.g, c.green * c.brightness), 4) << x << "," << y;
            EXPECT_NEAR(got.b, expect(plain.b, c.blue * c.brightness), 4) << x << "," << y;
        }
    }
}

TEST_F(WindowRender, AHeatCameraDrawsItsLayerInOneColourOverCover) {
    Camera* cam = BuildGallery();
    cam->cullingMask = ~(1 << 9);
    // A grey box on layer 9 standing behind the orange one, straight ahead of the camera.
    GameObject* hidden = Prim("Cube", {0, 2.2f, 14}, {0.8f, 0.8f, 0.8f}, {0.5f, 0.5f, 0.5f});
    hidden->layer = 9;
    Prim("Cube", {0, 2.2f, 8}, {3, 3, 0.5f}, {0.85f, 0.45f, 0.30f});
    Frames(2);
    const Vector3 at = cam->WorldToScreenPoint({0, 2.2f, 14});
    const int x = int(at.x), y = Screen::height - 1 - int(at.y);
    const Rgb before = At(Shot("render_heat_off.png"), x, y);
    EXPECT_GT(before.r, before.b + 40) << "the cover is in front";

    auto* heat = (new GameObject("Heat Camera"))->AddComponent<Camera>();
    heat->transform->SetPosition(cam->transform->position());
    heat->transform->SetRotation(cam->transform->rotation());
    heat->depth = 1;
    heat->clearFlags = CameraClearFlags::Depth;
    heat->cullingMask = 1 << 9;
    heat->replacementColor = Color(1.0f, 0.95f, 0.2f, 1.0f);
    heat->fieldOfView = 20;        // its own lens is not the one used
    heat->fieldOfViewFrom = cam;
    Frames(1);
    const Png::Image img = Shot("render_heat_on.png");
    const Rgb hot = At(img, x, y);
    EXPECT_GT(hot.r, 200);
    EXPECT_GT(hot.g, 180);
    EXPECT_LT(hot.b, 140) << "the box shows through the cover in the heat colour";
    // Beside the box the picture is the scene's own.
    const Rgb beside = At(img, x + 120, y);
    EXPECT_FALSE(beside.r > 200 && beside.g > 180 && beside.b < 140);
}

TEST_F(WindowRender, TexturesShowTheRightWayUpWithOffsetAndTiling) {
    // 2x2: red, green on top; blue, white below.
    Texture* checker = Texture::Register("Checker", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    checker->filterMode = FilterMode::Point;
    GameObject* quad = Prim("Quad", {0, 0, 2}, {4, 4, 1}, Color::white);
    auto* mr = quad->GetComponent<MeshRenderer>();
    mr->material.mainTexture = "Checker";
    mr->material.unlit = true;
    auto* cam = (new GameObject("Cam"))->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    Frames(1);
    Png::Image img = Shot("render_texture.png");
    auto near = [](Rgb c, int r, int g, int b) { return std::abs(c.r - r) < 8 && std::abs(c.g - g) < 8 && std::abs(c.b - b) < 8; };
    EXPECT_TRUE(near(At(img, 480, 200), 255, 0, 0));
    EXPECT_TRUE(near(At(img, 800, 200), 0, 255, 0));
    EXPECT_TRUE(near(At(img, 480, 520), 0, 0, 255));
    EXPECT_TRUE(near(At(img, 800, 520), 255, 255, 255));
    // Half a picture across: the right half of the quad now starts with red again.
    mr->material.SetTextureOffset("_MainTex", {0.5f, 0});
    Frames(1);
    img = Shot("render_texture_offset.png");
    EXPECT_TRUE(near(At(img, 480, 200), 0, 255, 0));
    EXPECT_TRUE(near(At(img, 800, 200), 255, 0, 0));
    mr->material.SetTextureOffset("_MainTex", {0, 0});
    mr->material.SetTextureScale("_MainTex", {2, 1});  // two pictures across
    Frames(1);
    img = Shot("render_texture_tiled.png");
    EXPECT_TRUE(near(At(img, 560, 200), 0, 255, 0));
    EXPECT_TRUE(near(At(img, 720, 200), 255, 0, 0));
}

TEST_F(WindowRender, AShrunkTextureDrawsTheMeanOfItsTexels) {
    // An 8x8 red and blue checker tiled 512 times across a quad: several texels fall in each
    // screen pixel, so only the smaller levels, all purple, are sampled. A missing level would
    // leave the texture incomplete (black); no levels at all would show red and blue speckles.
    std::vector<uint8_t> px(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        const bool red = (i % 8 + i / 8) % 2 == 0;
        px[std::size_t(i) * 4 + 0] = red ? 255 : 0;
        px[std::size_t(i) * 4 + 2] = red ? 0 : 255;
        px[std::size_t(i) * 4 + 3] = 255;
    }
    Texture::Register("FineChecker", 8, 8, std::move(px));
    auto* mr = Prim("Quad", {0, 0, 2}, {4, 4, 1}, Color::white)->GetComponent<MeshRenderer>();
    mr->material.mainTexture = "FineChecker";
    mr->material.unlit = true;
    mr->material.SetTextureScale("_MainTex", {512, 512});
    auto* cam = (new GameObject("Cam"))->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    Frames(1);
    const Png::Image img = Shot("render_texture_shrunk.png");
    for (const auto& [x, y] : {std::pair{480, 200}, {640, 360}, {800, 520}, {641, 361}, {500, 500}}) {
        const Rgb c = At(img, x, y);
        EXPECT_NEAR(c.r, 128, 12) << x << "," << y;
        EXPECT_NEAR(c.g, 0, 12) << x << "," << y;
        EXPECT_NEAR(c.b, 128, 12) << x << "," << y;
    }
}

TEST_F(WindowRender, FullScreenSwitchFollowsScreenFullScreen) {
    BuildGallery();
    Screen::fullScreen = true;  // as game code sets it
    Frames(2);
    EXPECT_TRUE(Window::IsFullScreen());
    EXPECT_GT(Screen::width, 0);
    Window::SetFullScreen(false);
    Frames(2);
    EXPECT_FALSE(Window::IsFullScreen());
    EXPECT_FALSE(Screen::fullScreen);
    EXPECT_EQ(Shot("render_windowed.png").width, Screen::width);
}

}  // namespace
