#pragma once
// Scripted play: the command language that drives the game from a text file, one command a
// line. This file turns script text into commands; Executor.h runs them.
//
// Lexical rules:
//   - Tokens are separated by blanks (space, tab, CR, FF, VT).
//   - A '#' at the start of a token begins a comment that runs to the end of the line
//     (inside a word or a quoted string it is an ordinary character).
//   - "quoted strings" may hold blanks and '#'; escapes are \" \\ \n \t.
//   - A token that begins with '[' or '{' runs to its matching bracket (strings inside are
//     skipped), so a JSON list or object may hold blanks: field Gun Gun.offset [0, 1.5, 0].
//   - Anything else is a bare word: a number, a name, a path such as Canvas/Panel/Resume.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/AppLifecycle.h"

namespace engine::driver {

enum class PrefType { Int, Float, String };

enum class ConditionKind { Scene, Active, Inactive, Interactable, Text, Pref, Field, TimeScale, Log, Analytics };

struct Condition {
    ConditionKind kind = ConditionKind::Scene;
    std::string target;   // scene name, object target, pref key, log text or event name
    std::string text;     // text: the expected text; field: "Component.field[.sub...]"
    PrefType prefType = PrefType::Int;
    json::Value value;    // pref and field: the expected value; timescale: the number
    friend bool operator==(const Condition&, const Condition&) = default;
};

enum class CommandKind {
    Run, Frames, Until, Expect, Click, Slider, Toggle, Hold, Release, Axis, Key, Touch, Drag, Aim,
    PrefSet, Dump, Screenshot, Quit, Include, Window, App,
    // Put by LoadScript around an included script's commands; not written in scripts.
    IncludeBegin, IncludeEnd
};

struct Command {
    CommandKind kind = CommandKind::Quit;
    int line = 0;
    std::string file;       // the included script it came from; empty for the main script
    Condition condition;    // until, expect
    std::string target;     // object target, control name, key name, pref key, file, window change or app event
    double number = 0.0;    // run/until seconds, frames, slider/axis value, touch x
    double number2 = 0.0;   // touch y
    double number3 = 0.0;   // drag: where the finger ends, x
    double number4 = 0.0;   // and y
    bool on = false;        // toggle
    PrefType prefType = PrefType::Int;
    json::Value value;      // pref set
    bool hasTarget = false; // dump with a target
    friend bool operator==(const Command&, const Command&) = default;
};

// The default time an `until` waits before it fails.
inline constexpr double kDefaultUntilSeconds = 60.0;
// Limits that keep a typo from running for days.
inline constexpr double kMaxSeconds = 1.0e6;
inline constexpr int64_t kMaxFrames = 100'000'000;

struct ParseResult {
    std::vector<Command> commands;
    std::vector<std::string> errors;  // each "line N: ..."
    bool ok() const { return errors.empty(); }
};

// Parses a whole script. Every bad line gives one error; good lines are still returned.
// `include FILE` lines come back as Include commands; LoadScript expands them.
ParseResult ParseScript(std::string_view text);

// Reads a script's whole text; false with a message when it cannot.
using ScriptReader = std::function<bool(const std::string& path, std::string& text, std::string& error)>;

// The most scripts an include chain may nest (the main script is the first).
inline constexpr int kMaxIncludeDepth = 8;

// Parses the script read from `path` and puts in place of each `include FILE` the commands
// of FILE (relative to the including script's folder), recursively. Included commands carry
// their file's name in `file`; errors in them name it ("FILE: line N: ..."). A script that
// includes itself, directly or through others, is an error, as is nesting past the limit.
// Header lines of included scripts (# args, # restart, ...) are comments there.
ParseResult LoadScript(const std::string& path, std::string_view text, const ScriptReader& read);

// The command written back as script text (normalized spacing and quoting); parsing it gives
// the same command. Failure messages quote commands in this form.
std::string FormatCommand(const Command& command);
std::string FormatCondition(const Condition& condition);

const char* CommandName(CommandKind kind);
// The window change a `window` command names: focus-lost, focus-gained, minimize, restore.
std::optional<AppFocus::Change> ParseWindowChange(std::string_view name);
const char* ConditionName(ConditionKind kind);
const char* PrefTypeName(PrefType type);

}  // namespace engine::driver
