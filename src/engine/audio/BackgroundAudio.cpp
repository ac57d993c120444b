/*
 * Turns SDL window events into focus changes and holds or releases the sound device to match.
 * OnEvent feeds each change to the focus state and, when Apply returns true, passes the resulting
 * background flag to Hold, which acts on the audio backend.
 */
#include "engine/audio/BackgroundAudio.h"

#include <SDL.h>

#include "engine/audio/AudioBackend.h"
#include "engine/platform/Log.h"

namespace engine {

std::optional<AppFocus::Change> FocusChangeOf(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return std::nullopt;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: return AppFocus::Change::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED: return AppFocus::Change::FocusGained;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: return AppFocus::Change::Minimized;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: return AppFocus::Change::Restored;
        default: return std::nullopt;
    }
}

void BackgroundAudio::OnEvent(const SDL_Event& e) {
    const std::optional<AppFocus::Change> change = FocusChangeOf(e);
    if (change && state_.Apply(*change)) Hold(state_.background());
}

void BackgroundAudio::Hold(bool background) {
    // Repeating the current state neither touches the device nor logs again, so both OnEvent and
    // direct callers can report it freely.
    if (background == applied_) return;
    applied_ = background;
    AudioSystem::backend().SetDevicePaused(applied_);
    Log::Info(applied_ ? "Sound held while the window is in the background" : "Sound back with the window");
}

}  // namespace engine
