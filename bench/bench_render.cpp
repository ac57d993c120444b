// Frame time of a 1280x720 scene of 2,000 primitives (with fog, a sun and particles), with
// the draw calls per frame; and the headless part of rendering (culling and visibility) for
// the same scene. The window benchmark needs a display (run under xvfb-run); without one it
// reports an error and only the headless figures are printed.
#include <benchmark/benchmark.h>

#include <cstdlib>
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
#include "engine/render/Window.h"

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

void BM_WindowFrame2000(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Warning);
    std::string error;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || !Window::Open(1280, 720, false, &error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Window::SetVSync(false);
    Renderer::Install();
    BuildScene(2000, state.range(0) == 1);
    for (int i = 0; i < 3; ++i) World::Get().Frame(1.0 / 60);  // uploads and driver warm-up
    for (auto _ : state) {
        Window::PollEvents({});
        World::Get().Frame(1.0 / 60);
        Window::Present();
    }
    state.counters["draw_calls"] = Renderer::drawCalls();
    state.counters["visible"] = Renderer::visibleCount();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    World::Reset();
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
