#pragma once
// What the mission benchmarks share: a fresh data directory, the source tree's files, driver
// scripts read as the game reads them, and a whole driver script played headless from a fresh
// start of the program, reported as game seconds per wall second of play beside the goal of
// 500x, with the start-up timed on its own.
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/driver/Script.h"
#include "engine/loop/Time.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/NavigationSettings.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "../tests/support/GameStatics.h"

namespace benchplay {

using benchclock::Clock;
using benchclock::Seconds;

inline std::string DataDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline std::string SourceFile(const std::string& rel) { return std::string(LONGSHOT_ASSETS_DIR) + "/../" + rel; }

inline bool ParseFile(const std::string& path, std::vector<engine::driver::Command>& commands, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const engine::driver::ScriptReader read = [](const std::string& p, std::string& body, std::string& why) {
        std::ifstream in(p, std::ios::binary);
        if (!in) {
            why = "cannot read " + p;
            return false;
        }
        body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    };
    auto parsed = engine::driver::LoadScript(path, text, read);
    if (!parsed.ok()) {
        error = path + ": " + parsed.errors.front();
        return false;
    }
    commands = std::move(parsed.commands);
    return true;
}

inline bool Parse(const std::string& text, std::vector<engine::driver::Command>& commands) {
    auto parsed = engine::driver::ParseScript(text);
    commands = std::move(parsed.commands);
    return parsed.ok();
}

// Plays a set-up script (text) to where a benchmark starts timing; false, with the benchmark told
// why, when the script does not get there.
inline bool RunSetUp(benchmark::State& state, app::App& game, const std::string& script, const char* what) {
    std::vector<engine::driver::Command> setup;
    Parse(script, setup);
    std::ostringstream out, err;
    if (game.RunScript(setup, what, out, err) != 0) {
        state.SkipWithError(("set-up failed: " + err.str()).c_str());
        return false;
    }
    return true;
}

inline app::Options MissionOptions(bool headless, const char* dir, int mission) {
    app::Options o;
    o.headless = headless;
    o.scene = "GamePlay";
    o.mission = mission;
    o.dataDir = DataDir(dir);
    o.seed = 1;
    return o;
}

// A driver script played headless from a fresh start of the program (a fresh data directory:
// a new install), from its first scene to its end.
struct ScriptedPlay {
    const char* script;  // in tests/e2e
    const char* scene;
    int mission;         // for GamePlay
    int level = -1;      // for the City and Forest scenes
};

inline void PlayScripted(benchmark::State& state, const ScriptedPlay& play) {
    engine::Log::SetStderrLevel(std::getenv("BENCH_LOG") ? engine::LogLevel::Info : engine::LogLevel::Error);
    std::vector<engine::driver::Command> commands;
    std::string error;
    if (!ParseFile(SourceFile(std::string("tests/e2e/") + play.script), commands, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double wall = 0.0, start = 0.0, cpu = 0.0, unscaled = 0.0, scaled = 0.0;
    for (auto _ : state) {
        // Each play is a fresh start of the program: no log lines or mission state of the last.
        engine::Log::ClearRing();
        // A case's choice of planner outlives the reset between plays.
        const engine::NavMeshAgent::Planner planner = engine::NavMeshAgent::planner;
        const bool fixed = engine::NavigationSettings::fixed;
        GameState::ResetAll();
        engine::NavMeshAgent::planner = planner;
        engine::NavigationSettings::fixed = fixed;
        app::Options options = MissionOptions(true, "longshot-bench-mission", play.mission);
        options.scene = play.scene;
        if (play.level >= 0) {
            options.mission.reset();
            options.level = play.level;
        }
        app::App game(options);
        // The program's start-up is timed on its own: the game's rate counts played frames only.
        const auto t0 = Clock::now();
        if (!game.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const std::clock_t c1 = std::clock();
        const auto t1 = Clock::now();
        std::ostringstream out, err;
        const int status = game.RunScript(commands, play.script, out, err);
        const auto t2 = Clock::now();
        const std::clock_t c2 = std::clock();
        if (status != 0) {
            state.SkipWithError(("script failed: " + err.str()).c_str());
            return;
        }
        state.SetIterationTime(Seconds(t1, t2));
        start += Seconds(t0, t1);
        wall += Seconds(t1, t2);
        cpu += double(c2 - c1) / CLOCKS_PER_SEC;
        unscaled += double(game.framesRun()) * game.frameSeconds();
        scaled += engine::Time::timeAsDouble;
        game.Shutdown();
    }
    const double n = double(state.iterations());
    state.counters["game_s"] = unscaled / n;
    state.counters["start_ms"] = start / n * 1e3;
    state.counters["play_ms"] = wall / n * 1e3;
    state.counters["x_realtime"] = unscaled / wall;
    state.counters["x_scaled"] = scaled / wall;
    // The same on the processor time the play used: the store's flushes to disk and a busy
    // machine do not count.
    state.counters["x_cpu"] = unscaled / cpu;
}

// The load of `scene` from another scene (the gallery), as a menu starts it: the scene file,
// its objects and prefabs, then the set-up of the first frame; `choose` runs before each load
// (what a menu stores first), `after` after each first frame, off the clock (to look at what
// the load made). Headless or in a window, from a game started with `options`.
inline void SceneLoad(benchmark::State& state, app::Options options, const char* scene,
                      const std::function<void()>& choose = {}, const std::function<void()>& after = {}) {
    if (!options.headless && !benchclock::HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    options.scene = "Gallery";
    app::App game(options);
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.Step();
    double load = 0.0, first = 0.0;
    for (auto _ : state) {
        if (choose) choose();
        const auto t0 = Clock::now();
        if (!engine::SceneManager::LoadSceneNow(scene)) {
            state.SkipWithError("the scene did not load");
            break;
        }
        const auto t1 = Clock::now();
        game.Step();
        const auto t2 = Clock::now();
        state.SetIterationTime(Seconds(t0, t2));
        load += Seconds(t0, t1);
        first += Seconds(t1, t2);
        if (after) after();
    }
    state.SetLabel(scene);
    const double n = double(state.iterations());
    state.counters["load_ms"] = load / n * 1e3;
    state.counters["first_frame_ms"] = first / n * 1e3;
    game.Shutdown();
}

// Options for a game started in `scene` with a fresh data directory `dir`.
inline app::Options SceneOptions(bool headless, const char* dir, const char* scene) {
    app::Options o = MissionOptions(headless, dir, 1);
    o.mission.reset();
    o.scene = scene;
    return o;
}

// The object at `path` under the root object `root` of the loaded scene, shown or not.
inline engine::GameObject* ObjectUnder(const char* root, const char* path) {
    engine::GameObject* top = engine::GameObject::Find(root);
    engine::Transform* t = top ? top->transform()->Find(path) : nullptr;
    return t ? t->gameObject : nullptr;
}

// Two panels of a running game shown in turn, `from` handing over to `to` and back, each switch
// timed with the frame that follows it; beside them, the limit: a frame with no switch.
// Reported as `there_ms`, `back_ms` and limit_plain_frame_ms.
inline void PanelSwitches(benchmark::State& state, app::App& game, engine::GameObject* from, engine::GameObject* to,
                          const char* there_ms, const char* back_ms) {
    double there = 0, back = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        from->SetActive(false);
        to->SetActive(true);
        game.Step();
        const auto t1 = Clock::now();
        to->SetActive(false);
        from->SetActive(true);
        game.Step();
        const auto t2 = Clock::now();
        game.Step();
        const auto t3 = Clock::now();
        state.SetIterationTime(Seconds(t0, t2));
        there += Seconds(t0, t1);
        back += Seconds(t1, t2);
        plain += Seconds(t2, t3);
    }
    const double n = double(state.iterations());
    state.counters[there_ms] = there / n * 1e3;
    state.counters[back_ms] = back / n * 1e3;
    state.counters["limit_plain_frame_ms"] = plain / n * 1e3;
}

}  // namespace benchplay
