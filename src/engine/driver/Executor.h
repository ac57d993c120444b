#pragma once
// Runs parsed script commands against the game. Time moves only in `run`, `frames` and
// `until`, one whole frame of the host's fixed frame time at a time, through the same frame
// function the game's own loop uses; everything else acts between frames.
//
// Input takes effect in the frame that follows the command, as a device's would: `key` is
// down during the next frame and up in the one after; `touch` begins in the next frame and
// ends in the one after (the UI sees a tap there); `drag X1 Y1 X2 Y2` puts a finger down at
// the first point in the next frame, moves it to the second over the 10 frames after that and
// lifts it in the one after (12 frames in all); `hold`, `release` and `axis` stay as set.
// `click`, `slider` and `toggle` act on the UI at once, through its pointer flow.
//
// `hold` and `axis` act as a finger on the screen could (engine/input/TouchControls.h): a
// name that an on-screen control publishes works only while one such control can be used,
// else the command fails naming the control and why ("Hud/Controls/Jump cannot be used:
// inactive"). Names no on-screen control publishes always work. A hold whose control goes
// away later is taken back, as a lifted finger; the next `hold` presses anew. `release` and
// `axis NAME 0` always work. `aim` turns the view as a drag on the look pad would, so it
// fails while the scene has a look pad ("Joystick Look X"/"Joystick Look Y") that cannot be used.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/driver/Script.h"
#include "engine/math/Vector2.h"

namespace engine::driver {

// Failure messages quote the command and what was found only this far (cut at a character
// and marked "…"), so one huge line in a script stays a short message.
inline constexpr std::size_t kQuoteBytes = 200;
inline constexpr std::size_t kFoundBytes = 2000;

// What the driver needs from the program that runs the game.
struct Host {
    std::function<void()> step;   // one frame of the game
    double frameSeconds = 1.0 / 60.0;
    // Saves the window's picture; returns an empty string or what went wrong. Not set in
    // headless runs.
    std::function<std::string(const std::string& file)> screenshot;
};

class Executor {
public:
    // `scriptName` prefixes failure messages; dumps go to `out`, failures to `err`.
    Executor(Host host, std::string scriptName, std::ostream& out, std::ostream& err);

    // Runs the commands in order until one fails (reported to err: "NAME:LINE: COMMAND:
    // what was found") or `quit`. Returns 0 when the script ended or quit, 1 on a failure.
    int Run(const std::vector<Command>& commands);

    // One command: an empty string when it did its job, else what was found.
    std::string Execute(const Command& command);

    int64_t framesRun() const { return frames_; }
    bool quitCommanded() const { return quit_; }

private:
    // Runs up to n frames; stops early (returning false) when the game has quit.
    bool Step(int64_t n);
    int64_t FramesFor(double seconds) const;
    std::string Until(const Command& command);
    std::string Dump(const Command& command);
    std::string Hold(const std::string& name);
    std::string PushAxis(const std::string& name, float value);
    std::string Drag(const Command& command);
    void StepDrags();

    // Releases of keys and touches pressed by the script, done after the next frame so the
    // game sees the press for exactly one frame.
    std::vector<std::function<void()>> afterNextFrame_;
    int nextFinger_ = 100;
    // Fingers of `drag` commands under way: each moves one step after every frame.
    static constexpr int kDragFrames = 10;
    struct DragFinger {
        int finger;
        Vector2 from, to;
        int step;
    };
    std::vector<DragFinger> drags_;
    // Where the log of each included script under way begins, innermost last.
    std::vector<std::uint64_t> logScopes_;

    Host host_;
    std::string scriptName_;
    std::ostream& out_;
    std::ostream& err_;
    int64_t frames_ = 0;
    bool quit_ = false;
};

}  // namespace engine::driver
