/*
 * Carries out parsed script commands one after another and stops at the first that reports a
 * problem or at a quit. Execute dispatches on the command's kind and answers in strings: empty for
 * success, else the text that Run writes out with file and line. Frames pass only through Step,
 * which runs the host's frame, then the releases queued by key and touch, then the drags, so input
 * set between frames is seen by the next frame before it is undone. The starts of included scripts
 * are kept as a stack that narrows what log conditions see.
 */
#include "engine/driver/Executor.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/core/Utf8.h"
#include "engine/driver/Actions.h"
#include "engine/driver/Conditions.h"
#include "engine/driver/Targets.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine::driver {

// The streams are held by reference, so both must outlive the executor.
Executor::Executor(Host host, std::string scriptName, std::ostream& out, std::ostream& err)
    : host_(std::move(host)), scriptName_(std::move(scriptName)), out_(out), err_(err) {}

// Clearing the scopes first matters when an earlier run failed inside an included script and left
// its scope on the stack.
int Executor::Run(const std::vector<Command>& commands) {
    logScopes_.clear();
    SetLogScope(0);
    for (const Command& c : commands) {
        const std::string problem = Execute(c);
        if (!problem.empty()) {
            // A command carrying its own file is reported under that name, the others under
            // scriptName_.
            err_ << (c.file.empty() ? scriptName_ : c.file) << ":" << c.line << ": "
                 << utf8::Clip(FormatCommand(c), kQuoteBytes) << ": " << utf8::Clip(problem, kFoundBytes) << std::endl;
            return 1;
        }
        // Tested after the command's own result, so a quit ends the run with 0 unless the command
        // itself failed.
        if (quit_) break;
    }
    return 0;
}

int64_t Executor::FramesFor(double seconds) const {
    if (host_.frameSeconds <= 0.0) return 0;
    // Whole frames; the small slack keeps 1 s at 60 fps from becoming 61 frames.
    return int64_t(std::ceil(seconds / host_.frameSeconds - 1e-9));
}

// Quit is looked at before each frame, not after, so a quit requested during the last frame still
// returns true; with n at 0 nothing is checked.
bool Executor::Step(int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        if (Platform::QuitRequested()) return false;
        // Taken out before the frame runs: whatever is queued during the frame lands in the
        // emptied list and waits for the frame after.
        std::vector<std::function<void()>> due;
        due.swap(afterNextFrame_);
        host_.step();
        ++frames_;
        for (auto& f : due) f();
        StepDrags();
    }
    return true;
}

// The condition is tested once before any frame, so one that already holds costs no time and a
// limit of 0 s is a single test. A 2 s limit at 60 fps allows 120 frames and up to 121 tests.
std::string Executor::Until(const Command& c) {
    const int64_t limit = FramesFor(c.number);
    Observation seen = Evaluate(c.condition);
    for (int64_t i = 0; i < limit && !seen.holds; ++i) {
        if (!Step(1)) return "the game quit while waiting; last seen: " + seen.seen;
        seen = Evaluate(c.condition);
    }
    if (seen.holds) return {};
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", c.number);
    return std::string("still not so after ") + seconds + " s (" + std::to_string(limit) + " frames): " + seen.seen;
}

std::string Executor::Dump(const Command& c) {
    json::Value v;
    if (c.hasTarget) {
        const Resolved r = ResolveTarget(c.target);
        if (!r.object) return r.problem;
        v = DumpObject(r.object);
    } else {
        v = DumpWorld();
    }
    out_ << json::Write(v, 2) << std::endl;
    return {};
}

// A touch player can only press what the screen offers.
std::string Executor::Hold(const std::string& name) {
    // Asked before any state changes, so a refused hold leaves the button as it was.
    if (std::string why = TouchControls::WhyNotOffered(name); !why.empty()) return why;
    // A hold taken back when its control went away is a lifted finger: this is a new touch.
    if (TouchControls::TakenBack(name, kScriptSource)) TouchControls::SetButton(name, false);
    TouchControls::SetButton(name, true);
    return {};
}

// A finger pressed at the first point, moved to the second in even steps over the next
// kDragFrames frames and lifted after one frame more, as a thumb drags a control.
std::string Executor::Drag(const Command& c) {
    // Both points are checked before a finger number is used or a touch begun, so a refused drag
    // leaves nothing behind.
    for (const auto& [x, y] : {std::pair{c.number, c.number2}, std::pair{c.number3, c.number4}})
        if (x < 0 || x >= Screen::width || y < 0 || y >= Screen::height)
            return "outside the " + std::to_string(Screen::width) + "x" + std::to_string(Screen::height) + " screen";
    // Script y counts down from the top, input y up from the bottom: on a screen 720 high, y 20
    // becomes 700.
    const Vector2 from(float(c.number), float(Screen::height - c.number2));
    const Vector2 to(float(c.number3), float(Screen::height - c.number4));
    const int finger = nextFinger_++;
    Input::AddTouch(finger, from);
    drags_.push_back({finger, from, to, 0});
    return {};
}

// Runs once after each frame. For a drag from x 100 to 200 the first call sets step 1 and x 110,
// the tenth puts the finger on 200, and the eleventh lifts it.
void Executor::StepDrags() {
    for (auto it = drags_.begin(); it != drags_.end();) {
        if (++it->step > kDragFrames) {
            Input::EndTouch(it->finger);
            // erase hands back the next drag, so the iterator must not be advanced again here.
            it = drags_.erase(it);
            continue;
        }
        Input::MoveTouch(it->finger, it->from + (it->to - it->from) * (float(it->step) / float(kDragFrames)));
        ++it;
    }
}

std::string Executor::PushAxis(const std::string& name, float value) {
    // Back to rest is always possible, as a lifted thumb.
    if (value != 0.0f) {
        if (std::string why = TouchControls::WhyNotOffered(name); !why.empty()) return why;
        // As in Hold, an axis that was taken back is first put to rest, so the value below counts
        // as a new push.
        if (TouchControls::TakenBack(name, kScriptSource)) TouchControls::SetAxis(name, 0.0f);
    }
    TouchControls::SetAxis(name, value);
    return {};
}

// Exceptions derived from std::exception become ordinary failure text; others pass through to the
// caller.
std::string Executor::Execute(const Command& c) {
    try {
        switch (c.kind) {
            case CommandKind::Run:
            case CommandKind::Frames: {
                const int64_t n = c.kind == CommandKind::Run ? FramesFor(c.number) : int64_t(c.number);
                // frames_ counts over the executor's whole life, so the start is noted to report
                // only this command's frames.
                const int64_t before = frames_;
                if (!Step(n)) return "the game quit after " + std::to_string(frames_ - before) + " of " + std::to_string(n) + " frames";
                return {};
            }
            case CommandKind::Until: return Until(c);
            case CommandKind::Expect: {
                const Observation seen = Evaluate(c.condition);
                return seen.holds ? std::string() : seen.seen;
            }
            case CommandKind::PrefSet:
                // The casts narrow values that Cursor::prefValue has already limited to the range
                // of the type.
                switch (c.prefType) {
                    case PrefType::Int: PlayerPrefs::SetInt(c.target, int(c.value.asInt())); break;
                    case PrefType::Float: PlayerPrefs::SetFloat(c.target, float(c.value.asDouble())); break;
                    case PrefType::String: PlayerPrefs::SetString(c.target, c.value.asString()); break;
                }
                return {};
            case CommandKind::Dump: return Dump(c);
            case CommandKind::Screenshot:
                if (!host_.screenshot) return "screenshot needs a window run";
                return host_.screenshot(c.target);
            // Includes have to be expanded into IncludeBegin, the script's commands and IncludeEnd
            // before they get here.
            case CommandKind::Include: return "the included script " + c.target + " was not read in";
            case CommandKind::Window:
                // As the window's own event would tell it, between frames.
                if (const auto change = ParseWindowChange(c.target)) AppFocus::Apply(*change);
                return {};
            case CommandKind::App:
                // As the system would tell it, between frames. The app quits on termination.
                if (const auto event = AppLifecycle::Parse(c.target)) {
                    AppLifecycle::Apply(*event);
                    if (*event == AppLifecycle::Event::Terminate) quit_ = true;
                }
                return {};
            case CommandKind::IncludeBegin:
                logScopes_.push_back(Log::LinesWritten());
                SetLogScope(logScopes_.back());
                return {};
            case CommandKind::IncludeEnd:
                // The enclosing script gets its own earlier start back, so it also sees the lines
                // the included one wrote. An end without a begin leaves the scope at 0.
                if (!logScopes_.empty()) logScopes_.pop_back();
                SetLogScope(logScopes_.empty() ? 0 : logScopes_.back());
                return {};
            case CommandKind::Quit:
                quit_ = true;
                Platform::Quit();
                return {};
            case CommandKind::Click: return Click(c.target);
            case CommandKind::Slider: return MoveSlider(c.target, c.number);
            case CommandKind::Toggle: return SetToggle(c.target, c.on);
            case CommandKind::Aim: return Aim(c.target);
            case CommandKind::Hold: return Hold(c.target);
            case CommandKind::Release: TouchControls::SetButton(c.target, false); return {};
            case CommandKind::Axis: return PushAxis(c.target, float(c.number));
            case CommandKind::Key: {
                const std::optional<KeyCode> key = ParseKeyCode(c.target);
                if (!key) return "unknown key '" + c.target + "'";
                // Pressed now, with the release queued for Step; while no further frame runs, the
                // key stays down.
                Input::SetKey(*key, true);
                afterNextFrame_.push_back([k = *key] { Input::SetKey(k, false); });
                return {};
            }
            case CommandKind::Touch: {
                if (c.number < 0 || c.number >= Screen::width || c.number2 < 0 || c.number2 >= Screen::height)
                    return "outside the " + std::to_string(Screen::width) + "x" + std::to_string(Screen::height) + " screen";
                // Script pixels count from the top-left, as in screenshots; input counts from the bottom-left.
                const Vector2 at(float(c.number), float(Screen::height - c.number2));
                // Touches and drags draw on the same counter, so fingers that are down together
                // have different numbers.
                const int finger = nextFinger_++;
                Input::AddTouch(finger, at);
                afterNextFrame_.push_back([finger] { Input::EndTouch(finger); });
                return {};
            }
            case CommandKind::Drag: return Drag(c);
        }
    } catch (const std::exception& e) {
        // A game callback run by the command threw; the script cannot trust what follows.
        return std::string("error: ") + e.what();
    }
    // Reached only by a kind that has no case above.
    return "unknown command";
}

}  // namespace engine::driver
