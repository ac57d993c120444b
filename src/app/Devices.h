#pragma once
// SDL's keyboard, mouse and touch events, turned into the engine's input state.
union SDL_Event;

namespace app {

void FeedInput(const SDL_Event& event);

}  // namespace app
