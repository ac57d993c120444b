#pragma once
// The program's command line: what `longshot --help` lists.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string scene;         // empty: the start-up scene, build index 0
    std::string script;        // a file, "-" for standard input, empty for none
    std::string dataDir;       // empty: the system's per-user directory
    std::string assets;        // empty: the game's own assets folder
    std::optional<int> seed;
    // The Sea mission selected before the first scene loads, as the level selection would
    // (for starting "GamePlay" directly); unset keeps the game manager's own choice.
    std::optional<int> mission;
    // The City or Forest level index chosen before a City or Forest scene loads.
    std::optional<int> level;
    int fps = 60;
    long long frames = -1;     // headless play without a script stops after this many frames
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool gles = false;         // draw on an OpenGL ES 3.0 context, as a phone would
    bool touchOnly = false;    // keyboard and mouse feed nothing: touches alone, as on a phone
};

enum class Action { Run, Help, Version, Error };

struct CommandLine {
    Action action = Action::Run;
    Options options;
    std::string error;  // for Action::Error
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
