// The sniper flow's scene switches, headless: main menu to level selection, level selection
// to the cut-scenes, and the cut-scenes to the mission they load in the background. Each is
// timed from the request to the end of the new scene's first frame. The cut-scenes lead to
// mission 3, which has no film, so the switch is the background load itself.
#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include <chrono>
#include <filesystem>
#include <string>

#include "../tests/support/GameStatics.h"
#include "app/App.h"
#include "core/GameManager.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

namespace {

using benchclock::Clock;
using benchclock::Seconds;

// Steps until the named scene is active and has run one frame; the frames taken, or -1.
int StepInto(app::App& game, const std::string& scene, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (engine::SceneManager::GetActiveScene().name == scene) {
            game.Step();
            return i + 1;
        }
        game.Step();
    }
    return -1;
}

void BM_SniperFlowSwitches(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    const auto dir = std::filesystem::temp_directory_path() / "longshot-bench-flow";
    std::filesystem::remove_all(dir);
    app::Options o;
    o.headless = true;
    o.scene = "MainMenu";
    o.dataDir = dir.string();
    o.seed = 1;
    GameState::ResetAll();
    app::App game(o);
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.Step();
    double menuToSelect = 0, selectToCut = 0, cutToMission = 0, backToMenu = 0;
    double cutFrames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::SceneManager::LoadScene("LevelSelection");
        if (StepInto(game, "LevelSelection", 5) < 0) {
            state.SkipWithError("LevelSelection did not load");
            break;
        }
        const auto t1 = Clock::now();
        GameManager::Instance()->CurrentLevel = 3;
        engine::SceneManager::LoadScene("CutScenes");
        if (StepInto(game, "CutScenes", 5) < 0) {
            state.SkipWithError("CutScenes did not load");
            break;
        }
        const auto t2 = Clock::now();
        const int frames = StepInto(game, "GamePlay", 600);
        if (frames < 0) {
            state.SkipWithError("GamePlay did not follow the cut-scenes");
            break;
        }
        const auto t3 = Clock::now();
        engine::SceneManager::LoadScene("MainMenu");
        if (StepInto(game, "MainMenu", 5) < 0) {
            state.SkipWithError("MainMenu did not load");
            break;
        }
        const auto t4 = Clock::now();
        state.SetIterationTime(Seconds(t0, t4));
        menuToSelect += Seconds(t0, t1);
        selectToCut += Seconds(t1, t2);
        cutToMission += Seconds(t2, t3);
        backToMenu += Seconds(t3, t4);
        cutFrames += frames;
    }
    const double n = double(state.iterations());
    state.counters["menu_to_selection_ms"] = menuToSelect / n * 1e3;
    state.counters["selection_to_cutscenes_ms"] = selectToCut / n * 1e3;
    state.counters["cutscenes_to_gameplay_ms"] = cutToMission / n * 1e3;
    state.counters["cutscenes_to_gameplay_frames"] = cutFrames / n;
    state.counters["gameplay_to_menu_ms"] = backToMenu / n * 1e3;
    game.Shutdown();
}
BENCHMARK(BM_SniperFlowSwitches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
