#pragma once
// The sound device while the window is in the background, and the focus changes the window's
// events stand for (the same on a phone, where SDL reports the app going to the background).
#include <optional>

#include "engine/platform/AppFocus.h"

union SDL_Event;

namespace engine {

// The focus change a window event stands for, if any.
std::optional<AppFocus::Change> FocusChangeOf(const SDL_Event& e);

// Holds the sound device while the window is in the background (unfocused, minimised or
// hidden) and lets it go on return. The game's own AudioListener::pause is left alone.
class BackgroundAudio {
public:
    // One window's events, followed by this holder alone.
    void OnEvent(const SDL_Event& e);
    // The background state as the program's window has it (AppFocus).
    void Hold(bool background);
    bool holding() const { return applied_; }

private:
    AppFocus::State state_;
    bool applied_ = false;
};

}  // namespace engine
