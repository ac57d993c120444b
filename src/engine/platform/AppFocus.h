#pragma once
// Whether the game's window is in front or in the background (unfocused, minimised or
// hidden), as its window events tell it, or as a driver script does. Whoever must act when
// the player leaves or comes back listens here: the sound device holds, a mission pauses.
//
// Main thread only; listeners hear changes of the background state only.
#include <functional>

namespace engine {

class AppFocus {
public:
    // Suspended and Resumed: the system put the whole app in the background and back (AppLifecycle).
    enum class Change { FocusLost, FocusGained, Minimized, Restored, Suspended, Resumed };

    // The state as one window's events tell it; the program's window has the shared one.
    struct State {
        bool focused = true;
        bool minimized = false;
        bool suspended = false;
        bool background() const { return !focused || minimized || suspended; }
        // True when the change moves the window into or out of the background.
        bool Apply(Change change);
    };

    using Listener = std::function<void(bool background)>;

    // The program's window changed.
    static void Apply(Change change);
    static bool InBackground();
    // How many times the window went to the background since the program started: tells one
    // leave from the next.
    static int Leaves();
    // Returns an id for Unlisten.
    static int Listen(Listener listener);
    static void Unlisten(int id);
    // Back to a focused window with no listeners (program end, tests); Leaves goes on counting.
    static void Reset();
};

}  // namespace engine
