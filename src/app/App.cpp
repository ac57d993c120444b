#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <iostream>
#include <sstream>
#include <thread>

#include "core/AutoPause.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/PrefsKeys.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerBackend.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Utf8.h"
#include "engine/driver/Executor.h"
#include "engine/input/Bindings.h"
#include "engine/input/Devices.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/InputFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Notice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDraw.h"
#include "engine/render/Window.h"
#include "engine/render/WindowDisplay.h"
#include "engine/scene/Assets.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "sniper/GlobalScripts.h"

namespace app {

using namespace engine;

// Per-frame duties of the program itself: the journal's frame stamp and the store commit.
class App::FrameHooks : public EngineSystem {
public:
    void BeginFrame() override { services::AnalyticsJournal::SetFrame(Time::frameCount); }
    void EndOfFrame() override { PlayerPrefs::EndOfFrame(); }
};

namespace {

// What the level selection does before it loads a City or Forest level: the mode in the store,
// the level index and the game manager's level number. False for any other scene.
bool ChooseCityForestLevel(const std::string& scene, int level) {
    int mode = 0;
    if (scene == "ForestModeGamePlay") mode = 1;
    else if (scene != "CityModeGamePlay") return false;
    PlayerPrefs::SetInt(PrefsKeys::Mode, mode);
    GlobalScripts::CurrLevelIndex = level;
    GameManager::Instance()->CurrentLevel = level + (mode == 1 ? 20 : 10);
    return true;
}

// The store and the progress record onto disk now: after this the process may be killed
// without a word (a phone ends apps in the background as it likes).
void CommitToDisk(const char* why) {
    PlayerPrefs::Save();
    // Only a record this run loaded from its data directory is written back.
    if (SaveData::Instance) SaveLoad::SaveProgress();
    Log::Info(std::string("Store and progress committed (") + why + ")");
}

// Whatever loads again on demand: fonts and rendered lines (only drawn within a frame), and
// sounds, animation clips and controllers nothing holds. Textures stay: materials point at them.
void DropCaches() {
    const std::size_t lines = Fonts::cachedLines();
    Fonts::Clear();
    const std::size_t clips = AudioClip::DropUnused();
    const std::size_t sounds = AudioSystem::backend().DropUnusedSounds();
    const std::size_t anims = AnimationClip::DropUnused() + AnimatorController::DropUnused();
    Log::Info("Low memory: dropped " + std::to_string(lines) + " text lines, " + std::to_string(clips) +
              " sound clips, " + std::to_string(sounds) + " decoded sounds and " + std::to_string(anims) +
              " animations");
}

void InstallSound() {
    std::string why;
    if (auto mixer = MixerAudioBackend::Open(MixerAudioBackend::kDefaultChannels, &why))
        AudioSystem::SetBackend(std::move(mixer));
    else
        Log::Warning("Audio: " + why + "; the game plays silently");
}

}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() { Shutdown(); }

bool App::Start(std::string& error) {
    Platform::ClearQuitRequest();
    if (!OpenDataDir(error)) return false;
    SeedRandom();
    OpenStores();
    hooks_ = std::make_unique<FrameHooks>();
    World::Get().AddSystem(hooks_.get(), SystemSlot::Program);
    focusListener_ = AppFocus::Listen([this](bool background) { background_.Hold(background); });
    lifecycleListener_ = AppLifecycle::Listen([this](AppLifecycle::Event event) { OnLifecycle(event); });
    started_ = true;
    // From here on a step that fails shuts down what the earlier ones started.
    if (!UseAssets(error) || (!options_.headless && !OpenWindow(error))) {
        Shutdown();
        return false;
    }
    InstallEngine();
    if (!LoadFirstScene(error)) {
        Shutdown();
        return false;
    }
    return true;
}

bool App::OpenDataDir(std::string& error) {
    if (!options_.dataDir.empty()) Platform::SetDataDir(options_.dataDir);
    const std::string& dir = Platform::DataDir();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "cannot use data directory '" + dir + "'";
        return false;
    }
    if (!Log::OpenFile(Platform::DataPath("longshot.log")))
        Log::Warning("Cannot open the log file in " + dir + "; logging to stderr only");
    return true;
}

void App::SeedRandom() {
    // Scripted and headless runs are repeatable: without --seed they play seed 0.
    int seed = 0;
    if (options_.seed) seed = *options_.seed;
    else if (!options_.headless && options_.script.empty())
        seed = int(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff);
    Random::InitState(seed);
    Log::Info(std::string("Longshot ") + LONGSHOT_VERSION +
              " starting: " + (options_.headless ? "headless" : "window") + ", seed " + std::to_string(seed) +
              ", data in " + Platform::DataDir());
}

void App::OpenStores() {
    const std::string& dir = Platform::DataDir();
    // A run killed in the middle of a whole-file write leaves its temporary file behind.
    Files::RemoveStaleTemporaries(dir);
    // A store that cannot be written now has logged why and told the player; it keeps trying.
    PlayerPrefs::Open(Platform::DataPath("prefs.db"));
    services::AnalyticsJournal::Open(Platform::DataPath("analytics.jsonl"));

    Screen::width = options_.width;
    Screen::height = options_.height;
    Screen::fullScreen = options_.fullscreen;
    Screen::configured.width = options_.width;
    Screen::configured.height = options_.height;
}

bool App::UseAssets(std::string& error) {
    if (options_.assets.empty()) return true;
    std::error_code ec;
    if (!std::filesystem::is_directory(options_.assets, ec)) {
        error = "cannot use assets folder '" + options_.assets + "'";
        return false;
    }
    Assets::SetRoot(options_.assets);
    return true;
}

bool App::OpenWindow(std::string& error) {
    // SDL would fall back to an invisible off-screen window; a player needs a real one.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) {
        error = "no display available; run with --headless";
        return false;
    }
    std::string why;
    if (!Window::Open(options_.width, options_.height, options_.fullscreen, &why,
                      options_.gles ? Window::Api::Es : Window::Api::Core)) {
        error = "no display available (" + why + "); run with --headless";
        return false;
    }
    InstallWindowDisplay();
    InstallSound();
    // A player in the window may follow the menus' links; scripted runs only log them.
    Platform::SetExternalLinksEnabled(options_.script.empty());
    return true;
}

void App::InstallEngine() {
    Bindings::SetUserFile(Platform::DataPath(Bindings::kUserFile));
    OpenDevices();  // the bindings files, and in a window the controllers plugged in
    Input::InstallSystem();
    Input::SetTouchOnly(options_.touchOnly);
    EventSystem::InstallSystem();
    Renderer::Install();
    UiDrawer::Install();
    SceneManager::Install();
    GameSettings::Install();  // the player's settings, read at each scene start
}

bool App::LoadFirstScene(std::string& error) {
    const std::string scene = options_.scene.empty() ? BuildList::NameOf(0) : options_.scene;
    if (scene.empty()) {
        error = "no start-up scene: the build list " + Assets::DisplayName("scenes/build.json") + " names none";
        return false;
    }
    if (options_.mission) GameManager::Instance()->CurrentLevel = *options_.mission;
    if (options_.level && !ChooseCityForestLevel(scene, *options_.level)) {
        error = "--level needs --scene CityModeGamePlay or ForestModeGamePlay";
        return false;
    }
    if (!SceneManager::LoadSceneNow(scene)) {
        error = "cannot start in scene '" + scene + "' (the log says why)";
        return false;
    }
    return true;
}

void App::Step() { Frame(frameSeconds()); }

void App::OnLifecycle(AppLifecycle::Event event) {
    switch (event) {
        case AppLifecycle::Event::Background:
            // Now, not at the next frame: a phone may run no frame before it kills the app.
            // The pause goes into the store with the rest. (The sound holds with AppFocus.)
            AutoPause::PauseMissions();
            CommitToDisk("background");
            break;
        case AppLifecycle::Event::Foreground: break;  // the mission stays paused until the player resumes
        case AppLifecycle::Event::LowMemory:
            DropCaches();
            CommitToDisk("low memory");
            break;
        case AppLifecycle::Event::Terminate:
            CommitToDisk("terminating");
            Platform::Quit();  // the loop ends and Shutdown closes everything in order
            break;
    }
}

void App::Frame(double seconds) {
    const bool window = Window::IsOpen();
    if (window) {
        Window::PollEvents([](const SDL_Event& e) {
            if (const std::optional<AppFocus::Change> change = FocusChangeOf(e)) AppFocus::Apply(*change);
            if (const std::optional<AppLifecycle::Event> event = AppLifecycle::OfSdlEvent(e.type)) AppLifecycle::Apply(*event);
            FeedInput(e);
        });
        if (Window::QuitRequested()) Platform::Quit();
    }
    World::Get().Frame(seconds);
    if (window) {
        ApplyCursor();
        Window::Present();
    }
    ++frames_;
}

int App::RunWindow() {
    // Real frame time. The swap waits for the display where vsync works; the deadline below
    // keeps the pace when it does not (or while the window is minimised).
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, options_.fps)));
    auto last = Clock::now();
    auto next = last;
    while (!Platform::QuitRequested()) {
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        Frame(seconds);
        next += period;
        const auto after = Clock::now();
        if (next + period < after) next = after;  // fell behind: carry on, do not race to catch up
        else if (next > after) std::this_thread::sleep_until(next);
    }
    return 0;
}

int App::RunHeadless() {
    while (!Platform::QuitRequested() && (options_.frames < 0 || frames_ < options_.frames)) Step();
    return 0;
}

int App::RunScript(const std::vector<driver::Command>& commands, const std::string& scriptName, std::ostream& out,
                   std::ostream& err) {
    driver::Host host;
    host.step = [this] { Step(); };
    host.frameSeconds = frameSeconds();
    if (Window::IsOpen()) {
        host.screenshot = [](const std::string& file) {
            std::string error;
            return Renderer::SaveScreenshot(file, &error) ? std::string() : error;
        };
    }
    driver::Executor executor(std::move(host), scriptName, out, err);
    return executor.Run(commands);
}

void App::Shutdown() {
    if (!started_) return;
    started_ = false;
    Log::Info("Longshot quitting after " + std::to_string(frames_) + (frames_ == 1 ? " frame" : " frames"));
    World::Reset();
    AudioSystem::SetBackend(nullptr);  // closes the sound device
    AppLifecycle::Unlisten(lifecycleListener_);
    AppLifecycle::Reset();
    AppFocus::Unlisten(focusListener_);
    background_ = BackgroundAudio{};
    Platform::SetExternalLinksEnabled(false);
    UiDrawer::Uninstall();
    Renderer::Uninstall();
    CloseDevices();
    Window::Close();
    Input::SetTouchOnly(false);
    // Everything else the run changed, so a later start in this process begins fresh.
    GameState::ResetAll();
    if (!options_.assets.empty()) Assets::SetRoot("");
    World::Get().RemoveSystem(hooks_.get());
    hooks_.reset();
    PlayerPrefs::Close();
    services::AnalyticsJournal::Close();
    Log::CloseFile();
}

namespace {

// Scripts are outside input: bounded, and mended to UTF-8 so the texts they put into the game
// write out as valid JSON. `total` counts what a script and its includes have read so far.
bool ReadScript(const std::string& source, std::istream& in, std::size_t& total, std::string& text, std::string& error) {
    std::string why;
    const bool read = source == "-" ? InputFile::Read(in, InputFile::kScriptBytes, text, why)
                                    : InputFile::Read(source, InputFile::kScriptBytes, text, why);
    const std::string name = source == "-" ? "the script from standard input" : "script '" + source + "'";
    if (!read) {
        error = "cannot read " + name + ": " + why;
        return false;
    }
    total += text.size();
    if (total > InputFile::kScriptTotalBytes) {
        error = "cannot read " + name + ": the script and its includes come to more than the " +
                InputFile::SizeText(InputFile::kScriptTotalBytes) + " allowed";
        return false;
    }
    utf8::Mend(text);
    return true;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    const CommandLine cl = ParseCommandLine(args);
    switch (cl.action) {
        case Action::Help: out << Usage(); return 0;
        case Action::Version: out << "longshot " << LONGSHOT_VERSION << "\n"; return 0;
        case Action::Error: err << "longshot: " << cl.error << "\n" << Usage(); return 2;
        case Action::Run: break;
    }
    const Options& o = cl.options;

    // The script is read and checked before anything starts, so a typo costs nothing.
    std::vector<driver::Command> commands;
    const std::string scriptName = o.script == "-" ? "<stdin>" : o.script;
    if (!o.script.empty()) {
        std::string text, error;
        std::size_t total = 0;
        if (!ReadScript(o.script, in, total, text, error)) {
            err << "longshot: " << error << "\n";
            return 1;
        }
        const driver::ScriptReader readIncluded = [&in, &total](const std::string& path, std::string& body,
                                                                std::string& why) {
            if (path == "-") {
                why = "standard input cannot be included";
                return false;
            }
            return ReadScript(path, in, total, body, why);
        };
        driver::ParseResult parsed = driver::LoadScript(o.script == "-" ? std::string() : o.script, text, readIncluded);
        if (!parsed.ok()) {
            // Messages quote the script's words; a long line is cut to a short quote.
            for (const std::string& e : parsed.errors)
                err << scriptName << ": " << utf8::Clip(e, driver::kFoundBytes) << "\n";
            return 1;
        }
        commands = std::move(parsed.commands);
    }

    App app(o);
    std::string error;
    if (!app.Start(error)) {
        err << "longshot: " << error << "\n";
        return 1;
    }
    const int status = !o.script.empty() ? app.RunScript(commands, scriptName, out, err)
                       : o.headless      ? app.RunHeadless()
                                         : app.RunWindow();
    app.Shutdown();
    return status;
}

}  // namespace app
