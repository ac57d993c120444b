// The Sea missions' scene "GamePlay" in three measures:
//  - a whole mission played by its driver script, and the campaign of all ten missions'
//    scripts, headless: game seconds simulated per wall second ("x_realtime", on the game's
//    unscaled clock; "x_scaled" on the slowed clock the bullet camera runs on), beside the
//    goal of 500x;
//  - the cost of one frame while the bullet camera rides a shot in slow motion, headless and
//    in a 1280x720 window ("fps" is what that frame cost allows);
//  - the load of "GamePlay" with all ten levels, from the start of the load to the end of
//    the first frame, headless and in the window.
// The window cases need a display: run under xvfb-run (make bench does).
//
// Figures (release build, x_realtime with x_cpu beside it, a shared machine under load):
// mission 1 960x (cpu 1020x), the campaign 795x (cpu 825x); before headless frames left
// unheard renderers' culling to be asked for, mission 1 650x (cpu 690x), the campaign 550x
// (cpu 565x).
// The program's start-up (start_ms) is timed apart from the play (play_ms), and the rates
// count the play only. In one run: mission 1 start 6.7 ms, play 37.7 ms, 971x (cpu 1023x),
// where counting the start-up as game time made it 824x; the campaign start 5.4 ms, play
// 608 ms, 538x (cpu 569x), 533x with the start-up.
#include <benchmark/benchmark.h>

#include "BenchClock.h"
#include "BenchPlay.h"

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/core/GameObject.h"
#include "engine/driver/Script.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDraw.h"
#include "engine/scene/SceneManager.h"
#include "../tests/support/GameStatics.h"

namespace {

using benchclock::Clock;
using benchclock::HaveDisplay;
using benchclock::Seconds;
using namespace benchplay;

// Mission 1 won as tests/e2e/sea_mission1_win.play wins it, from the scene load to the
// completed panel.
void BM_SeaMission1Scripted(benchmark::State& state) { PlayScripted(state, {"sea_mission1_win.play", "GamePlay", 1}); }
BENCHMARK(BM_SeaMission1Scripted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The ten winning scripts together: the campaign from a fresh install's main menu through all
// ten missions (each played by its own script) into the City (goal: at least 500x real time).
void BM_SeaCampaignScripted(benchmark::State& state) { PlayScripted(state, {"sea_campaign.play", "MainMenu", 0}); }
BENCHMARK(BM_SeaCampaignScripted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Up to the moment the bullet camera takes over: briefing closed, scope in, first sniper
// under the reticle, shot fired. The set-up runs again after every ride, so the zoom prompt of a
// first start is taken as done (a fixture, as for the scripts of the later missions).
constexpr const char* kToBulletCamera = R"(
pref set int tutorial 1
until interactable Okay 15
click Okay
aim "Sniper 1"
hold Zoom
frames 1
release Zoom
run 1
aim "Sniper 1"
frames 2
hold Fire
frames 1
release Fire
until field "Bullet Camera" Camera.enabled true 5
)";

bool BulletCameraOn() {
    engine::GameObject* go = engine::GameObject::Find("Bullet Camera");
    const engine::Camera* cam = go ? go->GetComponent<engine::Camera>() : nullptr;
    return cam && cam->isActiveAndEnabled();
}

// Frames of the bullet camera, each shot set up again (outside the timing) once the bullet
// has landed and the camera handed back.
void BulletCameraFrames(benchmark::State& state, bool headless) {
    if (!headless && !HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    std::vector<engine::driver::Command> setup;
    Parse(kToBulletCamera, setup);
    app::App game(MissionOptions(headless, "longshot-bench-bulletcam", 1));
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ostringstream out, err;
    auto arm = [&] {
        if (game.RunScript(setup, "bullet camera set-up", out, err) != 0) return false;
        return true;
    };
    if (!arm()) {
        state.SkipWithError(("set-up failed: " + err.str()).c_str());
        return;
    }
    long long frames = 0, shots = 1;
    double calls = 0, uiCalls = 0, triangles = 0, wall = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.Step();
        ++frames;
        calls += engine::Renderer::drawCalls() + engine::UiDrawer::drawCalls();
        uiCalls += engine::UiDrawer::drawCalls();
        triangles += double(engine::Renderer::trianglesDrawn());
        wall += Seconds(t0, Clock::now());
        if (!BulletCameraOn()) {
            state.PauseTiming();
            engine::SceneManager::LoadScene("GamePlay");
            game.Step();
            const bool ok = arm();
            state.ResumeTiming();
            if (!ok) {
                state.SkipWithError(("set-up failed: " + err.str()).c_str());
                break;
            }
            ++shots;
        }
    }
    state.counters["shots"] = double(shots);
    if (!headless && frames > 0) {
        state.counters["draw_calls"] = calls / double(frames);
        state.counters["ui_draw_calls"] = uiCalls / double(frames);
        state.counters["triangles"] = triangles / double(frames);
    }
    // Frames a wall-clock second could hold at this cost (the shots' set-up left out).
    if (wall > 0) state.counters["fps"] = double(frames) / wall;
    game.Shutdown();
}

void BM_BulletCameraFrameHeadless(benchmark::State& state) { BulletCameraFrames(state, true); }
void BM_BulletCameraFrameWindow(benchmark::State& state) { BulletCameraFrames(state, false); }
BENCHMARK(BM_BulletCameraFrameHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BulletCameraFrameWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The load of "GamePlay" from another scene, as the cut-scenes start it: all ten levels, then
// the mission set-up of the first frame.
void BM_GamePlayLoadHeadless(benchmark::State& state) {
    SceneLoad(state, MissionOptions(true, "longshot-bench-load", 3), "GamePlay");
}
void BM_GamePlayLoadWindow(benchmark::State& state) {
    SceneLoad(state, MissionOptions(false, "longshot-bench-load", 3), "GamePlay");
}
BENCHMARK(BM_GamePlayLoadHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GamePlayLoadWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
