// Start-up to the first presented frame of the gallery scene, as `longshot --scene Gallery`
// starts it (store, log, window, GL context, scene load, first frame and Present), beside the
// limit: an empty SDL window with the same GL context that clears and presents one frame.
// The gallery figure carries its ratio to the limit ("x_limit") and where its time went:
// "start_ms" (everything before the first frame: the scene load among it) and
// "frame_ms" (the first frame: shader compiles, mesh and texture uploads, font loading,
// the first text lines). The headless start-up shows the scene load without any GL work.
// Needs a display: run under xvfb-run.
//
// Figures (ms, mean of 10; three runs under xvfb-run on the shared 15-core machine, load ~11,
// software GL driver, no sound device):
//   before: limit 85-110, gallery 371-428 (x3.5-5.0), main menu 215-286
//   after:  limit 77-88,  gallery 156-171 (x1.9-2.0), main menu 157-172 (x1.8-2.1)
// What went: mip levels made by the driver (glGenerateMipmap builds a draw of its own, about
// 170 ms of the first frame) are now made on the CPU; the audio subsystem is no longer taken
// down after the sound device fails to open (about 80 ms of the start, waiting on the device
// watcher). The limit stopping at its present instead of after its teardown moved it by less
// than the run-to-run spread. After its first iteration the game reuses the audio subsystem
// its first failed open kept, which leaves about 1.5 ms of audio start-up out of later ones.
#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"

namespace {

using benchclock::Clock;
using benchclock::HaveDisplay;
using benchclock::Seconds;

std::string DataDir() {
    const auto dir = std::filesystem::temp_directory_path() / "longshot-bench-startup";
    std::filesystem::create_directories(dir);
    return dir.string();
}

double limitSeconds = 0.0;  // mean of the limit's runs, for the gallery's ratio

// The same window and context the game asks for, one cleared frame, presented. `seconds`
// ends at the present: the teardown after it is left out, as the game's figures leave out
// its shutdown.
bool EmptyWindowFrame(std::string& why, double& seconds) {
    const auto t0 = Clock::now();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("Longshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    bool ok = context != nullptr;
    if (ok) {
        SDL_GL_MakeCurrent(window, context);
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        using ClearColor = void (*)(float, float, float, float);
        using Clear = void (*)(unsigned);
        auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
        auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
        ok = clearColor && clear;
        if (ok) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            clearColor(0.2f, 0.3f, 0.5f, 1.0f);
            clear(0x00004000u | 0x00000100u);  // colour and depth
            SDL_GL_SwapWindow(window);
            seconds = Seconds(t0, Clock::now());
        }
    }
    if (!ok) why = SDL_GetError();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

void BM_EmptyWindowFirstFrame(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    double total = 0.0;
    for (auto _ : state) {
        std::string why;
        double s = 0.0;
        if (!EmptyWindowFrame(why, s)) {
            state.SkipWithError(("no window: " + why).c_str());
            return;
        }
        total += s;
        state.SetIterationTime(s);
    }
    limitSeconds = total / double(state.iterations());
}
BENCHMARK(BM_EmptyWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GalleryFirstFrame(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    app::Options o;
    o.scene = "Gallery";
    o.dataDir = DataDir();
    o.seed = 1;
    double total = 0.0, start = 0.0, frame = 0.0;
    for (auto _ : state) {
        app::App game(o);
        std::string error;
        const auto t0 = Clock::now();
        if (!game.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto t1 = Clock::now();
        game.Step();  // the first frame, ending in Present
        const auto t2 = Clock::now();
        state.SetIterationTime(Seconds(t0, t2));
        total += Seconds(t0, t2);
        start += Seconds(t0, t1);
        frame += Seconds(t1, t2);
        game.Shutdown();
    }
    const double n = double(state.iterations());
    state.counters["start_ms"] = start / n * 1e3;
    state.counters["frame_ms"] = frame / n * 1e3;
    if (limitSeconds > 0.0) state.counters["x_limit"] = total / n / limitSeconds;
}
BENCHMARK(BM_GalleryFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The game as a player starts it: the window opens on the start-up scene, which moves on to
// the main menu. The start-up scene's three-second wait is left out: the switch is asked for
// right after its first frame. Ends with the main menu's first presented frame.
void BM_MainMenuColdStart(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    app::Options o;
    o.dataDir = DataDir();
    o.seed = 1;
    double total = 0.0, splash = 0.0;
    for (auto _ : state) {
        app::App game(o);
        std::string error;
        const auto t0 = Clock::now();
        if (!game.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        game.Step();  // the start-up scene's first frame
        const auto t1 = Clock::now();
        engine::SceneManager::LoadScene(1);
        for (int i = 0; i < 10 && engine::SceneManager::GetActiveScene().name != "MainMenu"; ++i) game.Step();
        if (engine::SceneManager::GetActiveScene().name != "MainMenu") {
            state.SkipWithError("the main menu did not load");
            return;
        }
        game.Step();  // the main menu's first frame
        const auto t2 = Clock::now();
        state.SetIterationTime(Seconds(t0, t2));
        total += Seconds(t0, t2);
        splash += Seconds(t0, t1);
        game.Shutdown();
    }
    const double n = double(state.iterations());
    state.counters["splash_ms"] = splash / n * 1e3;
    if (limitSeconds > 0.0) state.counters["x_limit"] = total / n / limitSeconds;
}
BENCHMARK(BM_MainMenuColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same start-up without a window: data directory, store, scene file and the objects it makes.
void BM_GalleryHeadlessStart(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    app::Options o;
    o.headless = true;
    o.scene = "Gallery";
    o.dataDir = DataDir();
    o.seed = 1;
    for (auto _ : state) {
        app::App game(o);
        std::string error;
        const auto t0 = Clock::now();
        if (!game.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        game.Step();
        state.SetIterationTime(Seconds(t0, Clock::now()));
        game.Shutdown();
    }
}
BENCHMARK(BM_GalleryHeadlessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
