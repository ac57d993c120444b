// Applying a changed setting, headless, in the first Sea mission under way: the player moves a
// slider of the settings panel and the next frame shows it. Two measures, each beside a plain
// frame of the same mission measured in the same run (the limit: a change should cost no more
// than the frame that shows it):
//  - the field of view: from the change to the end of the first frame in which the rifle's
//    camera has moved towards the new view ("frames_to_show" counts the frames that took);
//  - the look sensitivity and invert Y: from the change to the end of the frame whose look
//    input turns the view by the new amount.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>

#include "BenchClock.h"
#include "BenchPlay.h"
#include "core/GameSettings.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Camera.h"
#include "kits/rifle/FPSController.h"
#include "weapon/Gun.h"

namespace {

using benchclock::Clock;
using benchclock::Seconds;
using namespace benchplay;
using Id = GameSettings::Id;

// The mission started and its briefing closed, the rifle in the player's hands.
bool InPlay(benchmark::State& state, app::App& game) {
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    for (int i = 0; i < 600 && !(Gun::instance && Gun::instance->Active && Gun::instance->NormalCamera); ++i) game.Step();
    for (int i = 0; i < 120; ++i) game.Step();
    if (!Gun::instance || !Gun::instance->NormalCamera) {
        state.SkipWithError("the mission has no rifle camera in play");
        return false;
    }
    return true;
}

void BM_SettingFieldOfViewToNextFrame(benchmark::State& state) {
    ResetMissionStatics();
    app::App game(MissionOptions(true, "longshot-bench-settings", 1));
    if (!InPlay(state, game)) return;
    const bool change = state.range(0) != 0;
    engine::Camera* cam = Gun::instance->NormalCamera.get();
    // The view settles at the default first, so every change is one the next frame can show.
    for (int i = 0; i < 200; ++i) game.Step();
    long frames = 0, changes = 0;
    float target = 60.0f;
    for (auto _ : state) {
        const float before = cam->fieldOfView;
        const auto t0 = Clock::now();
        if (change) {
            target = target == 60.0f ? 80.0f : 60.0f;
            GameSettings::Set(Id::FieldOfView, target);
            ++changes;
        }
        int n = 0;
        do {
            game.Step();
            ++n;
        } while (change && n < 10 && std::fabs(cam->fieldOfView - before) < 1e-4f);
        state.SetIterationTime(Seconds(t0, Clock::now()));
        frames += n;
        if (change) {
            // Back at rest before the next change.
            for (int i = 0; i < 120; ++i) game.Step();
        }
    }
    state.SetLabel(change ? "change, then frames until shown" : "plain frame (the limit)");
    state.counters["frames_to_show"] = double(frames) / double(state.iterations());
    if (change) state.counters["changes"] = double(changes);
    GameSettings::ResetAll();
    game.Shutdown();
}
BENCHMARK(BM_SettingFieldOfViewToNextFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SettingLookToNextFrame(benchmark::State& state) {
    ResetMissionStatics();
    app::App game(MissionOptions(true, "longshot-bench-settings-look", 1));
    if (!InPlay(state, game)) return;
    FPSController* fps = Gun::instance->FPSmotor.get();
    if (!fps) {
        state.SkipWithError("the rifle has no player controller");
        return;
    }
    bool wrong = false;
    bool invert = false;
    for (auto _ : state) {
        invert = !invert;
        const auto t0 = Clock::now();
        GameSettings::Set(Id::LookSensitivity, invert ? 2.0f : 1.0f);
        GameSettings::Set(Id::InvertY, invert ? 1.0f : 0.0f);
        const float before = fps->pitch();
        engine::TouchControls::SetAxis("Mouse Y", 0.5f);
        game.Step();
        engine::TouchControls::SetAxis("Mouse Y", 0.0f);
        state.SetIterationTime(Seconds(t0, Clock::now()));
        // Inverted the view turns down, else up.
        if ((fps->pitch() - before < 0.0f) != invert) wrong = true;
        // Back to where it was, untimed, so the view never reaches its pitch limit.
        engine::TouchControls::SetAxis("Mouse Y", -0.5f);
        game.Step();
        engine::TouchControls::SetAxis("Mouse Y", 0.0f);
    }
    if (wrong) state.SkipWithError("a frame did not turn the view the new way");
    state.SetLabel("sensitivity and invert Y changed, one frame of look input");
    GameSettings::ResetAll();
    game.Shutdown();
}
BENCHMARK(BM_SettingLookToNextFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
