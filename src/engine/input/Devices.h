#pragma once
// SDL's keyboard, mouse, touch and game-controller events, turned into the engine's input
// state and, through the bindings file, into the named touch controls.
union SDL_Event;

namespace engine {

// Loads assets/input/bindings.json and, in a window run, opens the game controllers plugged
// in (with SDL's controller subsystem, started here when nobody has). Later plugs and unplugs
// arrive as events through FeedInput. Headless runs get the bindings only (the driver's keys).
void OpenDevices();
// Closes the controllers; what they held is let go.
void CloseDevices();

void FeedInput(const SDL_Event& event);

// Puts the engine's Cursor state (locked and hidden while aiming with the mouse) on the
// window, when it changed since the last call.
void ApplyCursor();

}  // namespace engine
