// The hunt menus' scene "Endless_Selection": opened from the sniper main menu to the end of
// its first frame, headless and in the window, beside the limit of the same run: the main
// menu's switch to the sniper level selection. And, headless, the switch from the hunt menu
// to the map selection (its opening lays out six maps and a page of fifteen levels from the
// store) and back, and from the weapon shop to the companion panel and back, each timed with
// the frame that follows it, beside a frame with no switch.
// The window figures need a display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include "BenchClock.h"
#include "BenchPlay.h"

#include <memory>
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
using namespace benchplay;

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
    GameState::ResetAll();
    app::App game(SceneOptions(headless, "longshot-bench-hunt-menus", "MainMenu"));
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

// A game in "Endless_Selection" past its first frames, or null (the reason given to `state`).
std::unique_ptr<app::App> HuntMenus(benchmark::State& state, const char* dir) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    GameState::ResetAll();
    auto game = std::make_unique<app::App>(SceneOptions(true, dir, "Endless_Selection"));
    std::string error;
    if (!game->Start(error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    for (int i = 0; i < 3; ++i) game->Step();
    return game;
}

void BM_HuntMapSelectionSwitch(benchmark::State& state) {
    auto game = HuntMenus(state, "longshot-bench-hunt-maps");
    if (!game) return;
    // The panels start hidden: found under the canvas, not among live objects.
    engine::GameObject* menu = ObjectUnder("Canvas", "Hunt Menu");
    engine::GameObject* maps = ObjectUnder("Canvas", "Map Selection");
    if (!menu || !maps) {
        state.SkipWithError("the hunt menu panels are not in the scene");
        return;
    }
    PanelSwitches(state, *game, menu, maps, "menu_to_maps_ms", "maps_to_menu_ms");
    game->Shutdown();
}
BENCHMARK(BM_HuntMapSelectionSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The weapon shop handing over to the companion panel (its opening lays out the map buttons
// and the dog on the turntable) and back (the shop's opening relabels every weapon and item).
void BM_HuntShopPanelSwitch(benchmark::State& state) {
    auto game = HuntMenus(state, "longshot-bench-hunt-shop");
    if (!game) return;
    engine::GameObject* shop = ObjectUnder("Canvas", "Weapon Shop");
    engine::GameObject* dogs = ObjectUnder("Canvas", "Companion Panel");
    engine::GameObject* menu = ObjectUnder("Canvas", "Hunt Menu");
    if (!shop || !dogs || !menu) {
        state.SkipWithError("the shop panels are not in the scene");
        return;
    }
    menu->SetActive(false);
    shop->SetActive(true);
    game->Step();
    PanelSwitches(state, *game, shop, dogs, "shop_to_companions_ms", "companions_to_shop_ms");
    game->Shutdown();
}
BENCHMARK(BM_HuntShopPanelSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
