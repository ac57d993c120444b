// The hunt menus' scene "Endless_Selection": opened from the sniper main menu to the end of
// its first frame, headless and in the window, beside the limit of the same run: the main
// menu's switch to the sniper level selection. And, headless, the switch from the hunt menu
// to the map selection (its opening lays out six maps and a page of fifteen levels from the
// store) and back, each timed with the frame that follows it, beside a frame with no switch.
// The window figures need a display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include <filesystem>
#include <string>

#include "../tests/support/GameStatics.h"
#include "app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

namespace {

using benchclock::Clock;
using benchclock::HaveDisplay;
using benchclock::Seconds;

// Steps until the named scene is active and has run one frame; false when it never came.
bool StepInto(app::App& game, const std::string& scene, int limit) {
    for (int i = 0; i < limit; ++i) {
        const bool there = engine::SceneManager::GetActiveScene().name == scene;
        game.Step();
        if (there) return true;
    }
    return false;
}

void OpenFromMainMenu(benchmark::State& state, bool headless) {
    if (!headless && !HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    const auto dir = std::filesystem::temp_directory_path() / "longshot-bench-hunt-menus";
    std::filesystem::remove_all(dir);
    app::Options o;
    o.headless = headless;
    o.scene = "MainMenu";
    o.dataDir = dir.string();
    o.seed = 1;
    ResetMissionStatics();
    app::App game(o);
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.Step();
    double hunt = 0, limit = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::SceneManager::LoadScene("Endless_Selection");
        if (!StepInto(game, "Endless_Selection", 5)) {
            state.SkipWithError("Endless_Selection did not load");
            break;
        }
        const auto t1 = Clock::now();
        engine::SceneManager::LoadScene("MainMenu");
        if (!StepInto(game, "MainMenu", 5)) {
            state.SkipWithError("MainMenu did not load");
            break;
        }
        const auto t2 = Clock::now();
        engine::SceneManager::LoadScene("LevelSelection");
        if (!StepInto(game, "LevelSelection", 5)) {
            state.SkipWithError("LevelSelection did not load");
            break;
        }
        const auto t3 = Clock::now();
        engine::SceneManager::LoadScene("MainMenu");
        if (!StepInto(game, "MainMenu", 5)) {
            state.SkipWithError("MainMenu did not load");
            break;
        }
        state.SetIterationTime(Seconds(t0, t1));
        hunt += Seconds(t0, t1);
        limit += Seconds(t2, t3);
    }
    const double n = double(state.iterations());
    state.counters["menu_to_hunt_menus_ms"] = hunt / n * 1e3;
    state.counters["limit_menu_to_level_selection_ms"] = limit / n * 1e3;
    if (limit > 0.0) state.counters["x_limit"] = hunt / limit;
    game.Shutdown();
}

void BM_HuntMenusOpenHeadless(benchmark::State& state) { OpenFromMainMenu(state, true); }
BENCHMARK(BM_HuntMenusOpenHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HuntMenusOpenWindow(benchmark::State& state) { OpenFromMainMenu(state, false); }
BENCHMARK(BM_HuntMenusOpenWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HuntMapSelectionSwitch(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    const auto dir = std::filesystem::temp_directory_path() / "longshot-bench-hunt-maps";
    std::filesystem::remove_all(dir);
    app::Options o;
    o.headless = true;
    o.scene = "Endless_Selection";
    o.dataDir = dir.string();
    o.seed = 1;
    ResetMissionStatics();
    app::App game(o);
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) game.Step();
    // The map selection starts hidden: found under the canvas, not among live objects.
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    auto panel = [&](const char* name) -> engine::GameObject* {
        engine::Transform* t = canvas ? canvas->transform()->Find(name) : nullptr;
        return t ? t->gameObject : nullptr;
    };
    engine::GameObject* menu = panel("Hunt Menu");
    engine::GameObject* maps = panel("Map Selection");
    if (!menu || !maps) {
        state.SkipWithError("the hunt menu panels are not in the scene");
        return;
    }
    double toMaps = 0, toMenu = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        menu->SetActive(false);
        maps->SetActive(true);
        game.Step();
        const auto t1 = Clock::now();
        maps->SetActive(false);
        menu->SetActive(true);
        game.Step();
        const auto t2 = Clock::now();
        game.Step();
        const auto t3 = Clock::now();
        state.SetIterationTime(Seconds(t0, t2));
        toMaps += Seconds(t0, t1);
        toMenu += Seconds(t1, t2);
        plain += Seconds(t2, t3);
    }
    const double n = double(state.iterations());
    state.counters["menu_to_maps_ms"] = toMaps / n * 1e3;
    state.counters["maps_to_menu_ms"] = toMenu / n * 1e3;
    state.counters["limit_plain_frame_ms"] = plain / n * 1e3;
    game.Shutdown();
}
BENCHMARK(BM_HuntMapSelectionSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
