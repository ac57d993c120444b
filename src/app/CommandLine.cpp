/*
 * Turns the words of the command line into an action and a set of options, or into the first
 * problem found. ParseCommandLine moves an ArgReader from word to word, ReadOption stores what
 * each option says, and combinations are checked once all words are read. The helpers return a
 * problem as text, with an empty string for success, and the first problem ends the parse. Nothing
 * is printed here; RunProgram does that and picks the exit status.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <climits>
#include <optional>

namespace app {
namespace {

// The whole text must be the number: "12x" stops at the x and fails, as do a leading space or plus
// sign and a value too big for long long. On failure `out` keeps its old value.
bool ToInt(const std::string& text, long long min, long long max, long long& out) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

// Kept by hand: a new option, range or default has to be entered here as well as in the tables and
// branches below.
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
           "  --gles                draw with OpenGL ES 3.0 (as on a phone) instead of OpenGL 3.3 core\n"
           "  --touch-only          keyboard and mouse input off: touches alone, as on a phone\n"
           "  --help                show this text\n"
           "  --version             show the version\n";
}

namespace {

// Walks the words of the command line, one option at a time; "--name=value" is split.
class ArgReader {
public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

    // Moves to the next word; false after the last.
    bool Next() {
        if (++i_ >= args_.size()) return false;
        name_ = args_[i_];
        // Without this, the value in "--fps=30 --headless" would still be there for --headless,
        // and NoValue would refuse it.
        inlineValue_.reset();
        if (name_.rfind("--", 0) == 0) {
            // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b". "--scene="
            // gives an empty value, not a missing one, and Text refuses it.
            const std::size_t eq = name_.find('=');
            if (eq != std::string::npos) {
                inlineValue_ = name_.substr(eq + 1);
                name_.resize(eq);
            }
        }
        return true;
    }
    const std::string& name() const { return name_; }
    const std::string& word() const { return args_[i_]; }  // as written

    // Each returns the problem, or "" when the option reads well.
    std::string NoValue() const { return inlineValue_ ? "option " + name_ + " takes no value" : std::string(); }
    std::string Text(std::string& out) {
        if (!TakeValue(out)) return "option " + name_ + " needs a value";
        if (out.empty()) return "option " + name_ + " needs a non-empty value";
        return {};
    }
    std::string Number(long long min, long long max, long long& out) {
        std::string value;
        if (!TakeValue(value)) return "option " + name_ + " needs a value";
        if (!ToInt(value, min, max, out))
            return "option " + name_ + " needs a whole number from " + std::to_string(min) + " to " +
                   std::to_string(max) + ", got '" + value + "'";
        return {};
    }

private:
    // The value after '=', or else the next word.
    bool TakeValue(std::string& value) {
        if (inlineValue_) {
            value = *inlineValue_;
            return true;
        }
        // The next word is taken whatever it looks like, which lets "--seed -5" and "--script -"
        // work. Moving i_ past it keeps Next from reading it as an option.
        if (i_ + 1 >= args_.size()) return false;
        value = args_[++i_];
        return true;
    }

    // A reference, so the list has to outlive the reader.
    const std::vector<std::string>& args_;
    // One before the first word: the ++ in Next wraps this largest value round to 0.
    std::size_t i_ = std::size_t(-1);
    std::string name_;
    std::optional<std::string> inlineValue_;
};

struct NumberOption {
    const char* name;
    long long min, max;
    void (*set)(Options&, long long);
};

// The ranges keep the casts to int lossless. A lowest --fps of 1 keeps App::frameSeconds from
// dividing by zero, and --frames starts at 0 because RunHeadless takes a negative count as no
// limit.
constexpr NumberOption kNumberOptions[] = {
    {"--seed", INT_MIN, INT_MAX, [](Options& o, long long n) { o.seed = int(n); }},
    {"--mission", 1, 99, [](Options& o, long long n) { o.mission = int(n); }},
    {"--level", 0, 9, [](Options& o, long long n) { o.level = int(n); }},
    {"--fps", 1, 1000, [](Options& o, long long n) { o.fps = int(n); }},
    {"--frames", 0, LLONG_MAX, [](Options& o, long long n) { o.frames = n; }},
    {"--width", 1, 16384, [](Options& o, long long n) { o.width = int(n); }},
    {"--height", 1, 16384, [](Options& o, long long n) { o.height = int(n); }},
};

// Reads the option the reader stands on into `o`; returns the problem, if any.
std::string ReadOption(ArgReader& r, Options& o) {
    const std::string& name = r.name();
    if (name == "--headless" || name == "--fullscreen" || name == "--gles" || name == "--touch-only") {
        std::string problem = r.NoValue();
        // The chain picks the field to set, and its last branch takes whatever is left: a flag
        // added to the test above but not here would turn on fullscreen.
        if (problem.empty())
            (name == "--headless"     ? o.headless
             : name == "--gles"       ? o.gles
             : name == "--touch-only" ? o.touchOnly
                                      : o.fullscreen) = true;
        return problem;
    }
    if (name == "--scene" || name == "--script" || name == "--data-dir" || name == "--assets") {
        std::string value;
        std::string problem = r.Text(value);
        // Same pattern, with dataDir as the last branch.
        if (problem.empty())
            (name == "--scene"    ? o.scene
             : name == "--script" ? o.script
             : name == "--assets" ? o.assets
                                  : o.dataDir) = value;
        return problem;
    }
    for (const NumberOption& option : kNumberOptions) {
        if (name != option.name) continue;
        long long n = 0;
        std::string problem = r.Number(option.min, option.max, n);
        // The field is set only after the range check, so a refused number leaves the options as
        // they were.
        if (problem.empty()) option.set(o, n);
        return problem;
    }
    // A lone "-" is a value for --script, not an option, so by itself it counts as an unexpected
    // argument.
    if (name.rfind("-", 0) == 0 && name != "-") return "unknown option '" + name + "'";
    return "unexpected argument '" + r.word() + "'";
}

// Options that read well one by one but not together.
std::string CheckTogether(const Options& o) {
    // A count of 0 or more means --frames was given. With a script and no --headless as well, this
    // message is the one reported.
    if (o.frames >= 0 && !o.script.empty()) return "--frames is for headless play without --script";
    if (o.frames >= 0 && !o.headless) return "--frames needs --headless";
    if (o.gles && o.headless) return "--gles is for the window; --headless draws nothing";
    return {};
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    // Returns a copy of the result; options read before the problem stay in it, but RunProgram
    // leaves before using them.
    auto fail = [&cl](std::string message) {
        cl.action = Action::Error;
        cl.error = std::move(message);
        return cl;
    };
    ArgReader r(args);
    while (r.Next()) {
        // Answered at once, so later words go unread: "--help --bogus" shows the help, while
        // "--bogus --help" is an error.
        if (r.name() == "--help" || r.name() == "-h" || r.name() == "--version") {
            if (std::string problem = r.NoValue(); !problem.empty()) return fail(std::move(problem));
            cl.action = r.name() == "--version" ? Action::Version : Action::Help;
            return cl;
        }
        if (std::string problem = ReadOption(r, cl.options); !problem.empty()) return fail(std::move(problem));
    }
    // Left until the end so that the order of the options does not matter: "--frames 10
    // --headless" is as good as the reverse.
    if (std::string problem = CheckTogether(cl.options); !problem.empty()) return fail(std::move(problem));
    return cl;
}

}  // namespace app
