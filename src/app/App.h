#pragma once
// The program around the game: start-up (data directory, log, store, analytics journal,
// random seed, start-up scene), the frame loop, and the orderly end.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/audio/BackgroundAudio.h"
#include "engine/driver/Script.h"
#include "engine/platform/AppLifecycle.h"

namespace app {

class App {
public:
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Everything the game needs before its first frame. On failure `error` says why and
    // nothing needs shutting down.
    bool Start(std::string& error);
    // One frame of the game at the fixed frame time.
    void Step();
    // Headless play: frames until the game quits or the --frames limit is reached.
    int RunHeadless();
    // Window play until the player quits, at the display's pace but never above --fps frames
    // a second (vsync is not always honoured, e.g. under a virtual display).
    int RunWindow();
    // Plays a parsed script; returns the driver's exit status.
    int RunScript(const std::vector<engine::driver::Command>& commands, const std::string& scriptName,
                  std::ostream& out, std::ostream& err);
    // Destroys every object (OnDestroy everywhere), commits and closes the store, the journal
    // and the log. Safe to call twice.
    void Shutdown();

    double frameSeconds() const { return 1.0 / options_.fps; }
    const Options& options() const { return options_; }
    long long framesRun() const { return frames_; }

private:
    class FrameHooks;
    // The steps of Start, in order. Those that can fail say why in `error`.
    bool OpenDataDir(std::string& error);
    void SeedRandom();
    void OpenStores();
    bool UseAssets(std::string& error);
    bool OpenWindow(std::string& error);
    void InstallEngine();
    bool LoadFirstScene(std::string& error);
    // One frame: window events, the world's frame, the picture.
    void Frame(double seconds);
    // What the program does when the system sends the app away, short of memory, or ends it.
    void OnLifecycle(engine::AppLifecycle::Event event);
    Options options_;
    std::unique_ptr<FrameHooks> hooks_;
    engine::BackgroundAudio background_;
    int focusListener_ = 0;
    int lifecycleListener_ = 0;
    bool started_ = false;
    long long frames_ = 0;
};

// The whole program: command line, start-up, the run, the end. Returns the exit status.
int RunProgram(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace app
