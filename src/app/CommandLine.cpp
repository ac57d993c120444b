#include "app/CommandLine.h"

#include <charconv>
#include <climits>

namespace app {
namespace {

bool ToInt(const std::string& text, long long min, long long max, long long& out) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

std::string Usage() {
    return "usage: longshot [options]\n"
           "  --scene NAME          start in scene NAME (default: the first scene of the build list)\n"
           "  --headless            no window, no audio device; fixed frame time\n"
           "  --script FILE|-       run driver commands from FILE, or from standard input with -\n"
           "  --data-dir DIR        where the store, progress file, log and journals live\n"
           "  --assets DIR          read scenes, prefabs and sounds from DIR instead of the game's own\n"
           "  --seed N              seed of the engine's random numbers (deterministic runs)\n"
           "  --mission N           the Sea mission to play, as the level selection would choose it\n"
           "  --level N             the City or Forest level (0-9) to play in --scene CityModeGamePlay or\n"
           "                        ForestModeGamePlay, as the level selection would choose it\n"
           "  --fps N               frame rate of headless and scripted runs (default 60)\n"
           "  --frames N            headless play without a script: stop after N frames\n"
           "  --width W --height H  window size (default 1280x720)\n"
           "  --fullscreen          full-screen window\n"
           "  --help                show this text\n"
           "  --version             show the version\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    Options& o = cl.options;
    auto fail = [&](std::string message) {
        cl.action = Action::Error;
        cl.error = std::move(message);
        return cl;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            const std::size_t eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        auto flag = [&]() {
            return !inlineValue.has_value();
        };
        std::string value;
        auto takeValue = [&]() {
            if (inlineValue) {
                value = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        auto number = [&](long long min, long long max, long long& out) -> std::string {
            if (!takeValue()) return "option " + name + " needs a value";
            if (!ToInt(value, min, max, out))
                return "option " + name + " needs a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max) + ", got '" + value + "'";
            return {};
        };

        long long n = 0;
        std::string problem;
        if (name == "--help" || name == "-h") {
            if (!flag()) return fail("option " + name + " takes no value");
            cl.action = Action::Help;
            return cl;
        } else if (name == "--version") {
            if (!flag()) return fail("option " + name + " takes no value");
            cl.action = Action::Version;
            return cl;
        } else if (name == "--headless" || name == "--fullscreen") {
            if (!flag()) return fail("option " + name + " takes no value");
            (name == "--headless" ? o.headless : o.fullscreen) = true;
        } else if (name == "--scene" || name == "--script" || name == "--data-dir" || name == "--assets") {
            if (!takeValue()) return fail("option " + name + " needs a value");
            if (value.empty()) return fail("option " + name + " needs a non-empty value");
            (name == "--scene" ? o.scene : name == "--script" ? o.script : name == "--assets" ? o.assets : o.dataDir) = value;
        } else if (name == "--seed") {
            if (!(problem = number(INT_MIN, INT_MAX, n)).empty()) return fail(problem);
            o.seed = int(n);
        } else if (name == "--mission") {
            if (!(problem = number(1, 99, n)).empty()) return fail(problem);
            o.mission = int(n);
        } else if (name == "--level") {
            if (!(problem = number(0, 9, n)).empty()) return fail(problem);
            o.level = int(n);
        } else if (name == "--fps") {
            if (!(problem = number(1, 1000, n)).empty()) return fail(problem);
            o.fps = int(n);
        } else if (name == "--frames") {
            if (!(problem = number(0, LLONG_MAX, n)).empty()) return fail(problem);
            o.frames = n;
        } else if (name == "--width" || name == "--height") {
            if (!(problem = number(1, 16384, n)).empty()) return fail(problem);
            (name == "--width" ? o.width : o.height) = int(n);
        } else if (name.rfind("-", 0) == 0 && name != "-") {
            return fail("unknown option '" + name + "'");
        } else {
            return fail("unexpected argument '" + args[i] + "'");
        }
    }
    if (o.frames >= 0 && !o.script.empty()) return fail("--frames is for headless play without --script");
    if (o.frames >= 0 && !o.headless) return fail("--frames needs --headless");
    return cl;
}

}  // namespace app
