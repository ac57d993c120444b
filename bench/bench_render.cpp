// Frame time of a 1280x720 scene of 2,000 primitives (with fog, a sun and particles) under a
// UI panel of about twenty widgets, with the draw calls and triangles per frame; and the
// headless part of rendering (culling and visibility) for the same scene. The window benchmark needs a display (run under xvfb-run); without one it
// reports an error and only the headless figures are printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDraw.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

void BuildScene(int count, bool cubesOnly = false) {
    World::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.01f;
    (new GameObject("Sun"))->AddComponent<Light>()->transform->SetRotation(Quaternion::Euler(50, -30, 0));
    const char* meshes[] = {"Cube", "Sphere", "Cylinder", "Cone", "Capsule"};
    for (int i = 0; i < count; ++i) {
        auto* go = new GameObject("Prop");
        const int gx = i % 50, gz = i / 50;
        go->transform()->SetPosition({float(gx - 25) * 2.5f, 0.5f, float(gz) * 2.5f + 4});
        go->transform()->SetRotation(Quaternion::Euler(0, float(i * 37 % 360), 0));
        go->AddComponent<MeshFilter>()->mesh = cubesOnly ? "Cube" : meshes[i % 5];
        go->AddComponent<MeshRenderer>()->material.color = Color(0.3f + (i % 7) * 0.1f, 0.5f, 0.8f - (i % 5) * 0.1f);
    }
    auto* ground = new GameObject("Ground");
    ground->transform()->SetLocalScale({20, 1, 20});
    ground->AddComponent<MeshFilter>()->mesh = "Plane";
    ground->AddComponent<MeshRenderer>()->material.color = Color(0.4f, 0.6f, 0.3f);
    (new GameObject("Fire"))->AddComponent<ParticleSystem>()->emissionRate = 100;
    auto* cam = new GameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 20, -20});
    cam->transform()->SetRotation(Quaternion::Euler(30, 0, 0));
    cam->AddComponent<Camera>();
}

RectTransform* UiRect(Transform* parent, const char* name, float x, float y, float w, float h) {
    auto* go = new GameObject(name, &RectTransform::StaticType());
    go->transform()->SetParent(parent, false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0, 0);
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return rt;
}

Image* UiImage(Transform* parent, const char* name, float x, float y, float w, float h, Color c,
               const char* sprite = "") {
    Image* img = UiRect(parent, name, x, y, w, h)->gameObject->AddComponent<Image>();
    img->color = c;
    img->sprite = sprite;
    return img;
}

Text* UiText(Transform* parent, const char* name, float x, float y, float w, float h, const std::string& s, int size) {
    Text* t = UiRect(parent, name, x, y, w, h)->gameObject->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = Color::white;
    t->alignment = TextAnchor::MiddleLeft;
    return t;
}

// A mission panel over the right of the view: title, icons, four buttons with labels, a
// slider with its label and two status lines. Returns the line that changes every frame.
Text* BuildPanel() {
    std::vector<uint8_t> icon(32 * 32 * 4);
    for (std::size_t i = 0; i < icon.size(); i += 4) {
        const int x = int(i / 4 % 32), y = int(i / 4 / 32);
        const bool ring = std::abs((x - 16) * (x - 16) + (y - 16) * (y - 16) - 140) < 40;
        icon[i] = icon[i + 1] = icon[i + 2] = 255;
        icon[i + 3] = ring ? 255 : 0;
    }
    Texture::Register("BenchIcon", 32, 32, icon);
    auto* canvas = new GameObject("Canvas", &RectTransform::StaticType());
    canvas->AddComponent<Canvas>();
    Transform* panel = UiImage(canvas->transform(), "Panel", 860, 60, 380, 600, Color(0.1f, 0.12f, 0.16f, 0.85f))
                           ->transform;
    UiText(panel, "Title", 20, 540, 340, 50, "MISSION: HARBOUR", 30)->fontStyle = FontStyle::Bold;
    for (int i = 0; i < 4; ++i)
        UiImage(panel, "Icon", 20 + float(i) * 60, 470, 48, 48, Color(1, 0.8f, 0.3f, 1), "BenchIcon");
    const char* labels[] = {"RESUME", "RESTART", "OPTIONS", "QUIT"};
    for (int i = 0; i < 4; ++i) {
        Image* back = UiImage(panel, "Button", 20, 380 - float(i) * 70, 340, 56, Color(0.85f, 0.85f, 0.9f, 1));
        back->gameObject->AddComponent<Button>()->targetGraphic = Ref<Graphic>(back);
        UiText(back->transform, "Label", 20, 0, 300, 56, labels[i], 24)->color = Color(0.1f, 0.1f, 0.12f, 1);
    }
    UiText(panel, "VolumeLabel", 20, 100, 340, 30, "Volume", 20);
    auto* slider = UiRect(panel, "Slider", 20, 70, 340, 24)->gameObject->AddComponent<Slider>();
    UiImage(slider->transform, "Background", 0, 8, 340, 8, Color(0.3f, 0.3f, 0.35f, 1));
    // The slider moves the anchors of its fill and handle; sizes are beyond the anchored span.
    RectTransform* fill = UiImage(slider->transform, "Fill", 0, 0, 0, -16, Color(0.3f, 0.8f, 0.4f, 1))->rectTransform();
    Image* handle = UiImage(slider->transform, "Handle", 0, 0, 24, 0, Color::white);
    fill->pivot = handle->rectTransform()->pivot = Vector2(0.5f, 0.5f);
    slider->fillRect = Ref<RectTransform>(fill);
    slider->handleRect = Ref<RectTransform>(handle->rectTransform());
    slider->targetGraphic = Ref<Graphic>(handle);
    slider->SetValue(0.6f);
    UiText(panel, "Targets", 20, 20, 200, 30, "Targets: 3 / 5", 20);
    return UiText(panel, "Clock", 240, 20, 120, 30, "00:00.0", 20);
}

void BM_WindowFrame2000(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Warning);
    std::string error;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || !Window::Open(1280, 720, false, &error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Window::SetVSync(false);
    EventSystem::InstallSystem();
    Renderer::Install();
    UiDrawer::Install();
    BuildScene(2000, state.range(0) == 1);
    Text* clock = BuildPanel();
    for (int i = 0; i < 3; ++i) World::Get().Frame(1.0 / 60);  // uploads and driver warm-up
    int frame = 0;
    // The software driver shades on threads of its own: their time shows the work done even
    // when a busy machine stretches the frame.
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    for (auto _ : state) {
        // A clock in tenths of a second: one line of text changes every sixth frame.
        const int tenths = frame++ / 6;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d.%d", tenths / 600 % 100, tenths / 10 % 60, tenths % 10);
        clock->text = buf;
        Window::PollEvents({});
        World::Get().Frame(1.0 / 60);
        Window::Present();
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    const double cpuMs = double(cpu1.tv_sec - cpu0.tv_sec) * 1e3 + double(cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
    state.counters["cpu_all_threads_ms"] = cpuMs / double(state.iterations());
    state.counters["draw_calls"] = Renderer::drawCalls() + UiDrawer::drawCalls();
    state.counters["ui_draw_calls"] = UiDrawer::drawCalls();
    state.counters["triangles"] = double(Renderer::trianglesDrawn());
    state.counters["visible"] = Renderer::visibleCount();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    World::Reset();
    UiDrawer::Uninstall();
    Renderer::Uninstall();
    Window::Close();
}
BENCHMARK(BM_WindowFrame2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_HeadlessFrame2000(benchmark::State& state) {
    Renderer::Install();
    BuildScene(2000);
    for (auto _ : state) World::Get().Frame(1.0 / 60);
    state.counters["visible"] = Renderer::visibleCount();
    World::Reset();
    Renderer::Uninstall();
}
BENCHMARK(BM_HeadlessFrame2000)->Unit(benchmark::kMillisecond);

}  // namespace
