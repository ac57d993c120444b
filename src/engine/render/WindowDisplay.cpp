/*
 * Hands Screen two callbacks, one that reports the desktop mode and one that resizes or switches
 * the open window.
 */
#include "engine/render/WindowDisplay.h"

#include <SDL.h>

#include <utility>

#include "engine/platform/Screen.h"
#include "engine/render/Window.h"

namespace engine {

void InstallWindowDisplay() {
    Screen::Display display;
    display.desktop = [] {
        SDL_DisplayMode mode{};
        const int index = SDL_GetWindowDisplayIndex(Window::handle());
        if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) return Screen::configured;
        return Resolution{mode.w, mode.h, mode.refresh_rate};
    };
    display.apply = [](int width, int height, bool fullscreen) {
        Window::SetFullScreen(fullscreen);
        if (!fullscreen) {
            // Comes after SetFullScreen, which on leaving full screen puts the earlier windowed
            // size back and would override this one.
            SDL_SetWindowSize(Window::handle(), width, height);
            Window::RefreshSize();
        }
    };
    Screen::SetDisplay(std::move(display));
}

}  // namespace engine
