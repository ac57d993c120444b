#include "engine/driver/Executor.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/driver/Conditions.h"
#include "engine/driver/Targets.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine::driver {

Executor::Executor(Host host, std::string scriptName, std::ostream& out, std::ostream& err)
    : host_(std::move(host)), scriptName_(std::move(scriptName)), out_(out), err_(err) {}

int Executor::Run(const std::vector<Command>& commands) {
    for (const Command& c : commands) {
        const std::string problem = Execute(c);
        if (!problem.empty()) {
            err_ << scriptName_ << ":" << c.line << ": " << FormatCommand(c) << ": " << problem << std::endl;
            return 1;
        }
        if (quit_) break;
    }
    return 0;
}

int64_t Executor::FramesFor(double seconds) const {
    if (host_.frameSeconds <= 0.0) return 0;
    // Whole frames; the small slack keeps 1 s at 60 fps from becoming 61 frames.
    return int64_t(std::ceil(seconds / host_.frameSeconds - 1e-9));
}

bool Executor::Step(int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        if (Platform::QuitRequested()) return false;
        host_.step();
        ++frames_;
    }
    return true;
}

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

std::string Executor::Execute(const Command& c) {
    try {
        switch (c.kind) {
            case CommandKind::Run:
            case CommandKind::Frames: {
                const int64_t n = c.kind == CommandKind::Run ? FramesFor(c.number) : int64_t(c.number);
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
            case CommandKind::Quit:
                quit_ = true;
                Platform::Quit();
                return {};
            case CommandKind::Click:
            case CommandKind::Slider:
            case CommandKind::Toggle:
            case CommandKind::Hold:
            case CommandKind::Release:
            case CommandKind::Axis:
            case CommandKind::Key:
            case CommandKind::Touch:
            case CommandKind::Aim: return "input commands need the UI and input modules";
        }
    } catch (const std::exception& e) {
        // A game callback run by the command threw; the script cannot trust what follows.
        return std::string("error: ") + e.what();
    }
    return "unknown command";
}

}  // namespace engine::driver
