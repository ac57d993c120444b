// Applying a changed setting, headless, in the first Sea mission under way: the player moves a
// slider of the settings panel and the next frame shows it. Two measures, each beside a plain
// frame of the same mission measured in the same run (the limit: a change should cost no more
// than the frame that shows it):
//  - the field of view: from the change to the end of the first frame in which the rifle's
//    camera has moved towards the new view ("frames_to_show" counts the frames that took);
//  - the look sensitivity and invert Y: from the change to the end of the frame whose look
//    input turns the view by the new amount.
// Each run stays within the mission's two minutes, so every frame is one of the mission in play.
//
// Figures (release build, a shared 15-core machine at a load of about 9): a plain frame
// 14-20 us; a changed field of view shown by the very next frame (frames_to_show = 1), 32-35 us
// from the change to the end of that frame, the difference being the store's commit of the new
// value at the frame's end; two look settings changed and the next frame turning the view the
// new way, 84-89 us (two values committed).
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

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

// The briefing closed as a player closes it, the zoom prompt of a first start done, the rifle in
// the player's hands.
constexpr const char* kIntoPlay = R"(
until interactable Okay 15
click Okay
slider "Mission UI/Zoom Prompt/Prompt Slider" 0.8
run 2
)";

// The mission started and in play.
bool InPlay(benchmark::State& state, app::App& game) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    if (!RunSetUp(state, game, kIntoPlay, "settings set-up")) return false;
    if (!Gun::instance || !Gun::instance->NormalCamera) {
        state.SkipWithError("the mission has no rifle camera in play");
        return false;
    }
    return true;
}

void BM_SettingFieldOfViewToNextFrame(benchmark::State& state) {
    GameState::ResetAll();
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
        // Shown: the view has taken a real step towards the new one (it eases a tenth of the
        // way a frame), not just the last of the easing before.
        const float gap = std::fabs(target - before);
        int n = 0;
        do {
            game.Step();
            ++n;
        } while (change && n < 10 && std::fabs(cam->fieldOfView - before) < gap / 20.0f);
        state.SetIterationTime(Seconds(t0, Clock::now()));
        frames += n;
        // Near rest again before the next change.
        if (change)
            for (int i = 0; i < 60; ++i) game.Step();
    }
    if (!engine::TouchControls::IsOffered(engine::TouchControls::kLookY)) {
        state.SkipWithError("the mission did not stay in play through the run");
        return;
    }
    state.SetLabel(change ? "change, then frames until shown" : "plain frame (the limit)");
    state.counters["frames_to_show"] = double(frames) / double(state.iterations());
    if (change) state.counters["changes"] = double(changes);
    GameSettings::ResetAll();
    game.Shutdown();
}
// Few enough frames that the mission's two minutes never run out.
BENCHMARK(BM_SettingFieldOfViewToNextFrame)->Arg(0)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingFieldOfViewToNextFrame)->Arg(1)->Iterations(80)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SettingLookToNextFrame(benchmark::State& state) {
    GameState::ResetAll();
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
        engine::TouchControls::SetAxis("Joystick Look Y", 0.5f);
        game.Step();
        engine::TouchControls::SetAxis("Joystick Look Y", 0.0f);
        state.SetIterationTime(Seconds(t0, Clock::now()));
        // Inverted the view turns down, else up.
        if ((fps->pitch() - before < 0.0f) != invert) wrong = true;
        // Back to where it was, untimed, so the view never reaches its pitch limit.
        engine::TouchControls::SetAxis("Joystick Look Y", -0.5f);
        game.Step();
        engine::TouchControls::SetAxis("Joystick Look Y", 0.0f);
    }
    if (!engine::TouchControls::IsOffered(engine::TouchControls::kLookY))
        state.SkipWithError("the mission did not stay in play through the run");
    else if (wrong)
        state.SkipWithError("a frame did not turn the view the new way");
    state.SetLabel("sensitivity and invert Y changed, one frame of look input");
    GameSettings::ResetAll();
    game.Shutdown();
}
BENCHMARK(BM_SettingLookToNextFrame)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
