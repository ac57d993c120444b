/*
 * Runs the program's single window and GL context out of one file-level State that the static
 * methods share. Open starts SDL video if needed, tries the context flavours, loads the GL entry
 * points and then copies size, dpi and full-screen state into Screen; Close undoes the set-up and
 * also cleans up after a failed attempt. PollEvents then keeps State and Screen in step both ways:
 * resize events flow into Screen, and a changed Screen::fullScreen flows back to the window.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/Gl.h"

namespace engine {

namespace {

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    bool fullScreen = false;
    bool quit = false;
    // Set only when Open started SDL video itself, so Close doesn't shut it down under code that
    // had started it before.
    bool ownsVideo = false;
    // The windowed size in window units, not pixels; it is left alone during full screen so
    // SetFullScreen(false) can go back to it.
    int width = 0;
    int height = 0;
};
State s;

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    Log::Error("Window: " + what);
    return false;
}

// Tries one context flavour; leaves the window open on success.
bool TryContext(int width, int height, bool fullscreen, bool gles, std::string& why) {
    // Attributes outlast a failed attempt, so the ES try would otherwise start from the core
    // settings.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow("Longshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!s.window) {
        why = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        why = std::string("cannot create an OpenGL ") + (gles ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError();
        // The GL attributes take effect when a window is created, so the next flavour needs a
        // fresh one.
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    s.gles = gles;
    return true;
}

}  // namespace

bool Window::Open(int width, int height, bool fullscreen, std::string* error, Api api) {
    if (s.window) return Fail(error, "the window is already open");
    if (width <= 0 || height <= 0) return Fail(error, "the window size must be positive");
    detail::DriverAllocations driverSetUp;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return Fail(error, std::string("no video device: ") + SDL_GetError());
        s.ownsVideo = true;
    }
    std::string coreWhy, esWhy;
    // Core falls through to ES only when the 3.3 attempt failed. With Api::Es coreWhy stays empty,
    // so the error below gives the ES reason alone; otherwise both are joined by "; ".
    const bool opened = api == Api::Es ? TryContext(width, height, fullscreen, true, esWhy)
                                       : TryContext(width, height, fullscreen, false, coreWhy) ||
                                             TryContext(width, height, fullscreen, true, esWhy);
    if (!opened) {
        Close();
        return Fail(error, coreWhy.empty() ? esWhy : coreWhy + "; " + esWhy);
    }
    const char* missing = nullptr;
    if (!gl::Load(&missing)) {
        Close();
        return Fail(error, std::string("the OpenGL driver lacks ") + (missing ? missing : "an entry point"));
    }
    s.width = width;
    s.height = height;
    s.fullScreen = fullscreen;
    s.quit = false;
    // Has to agree with s.fullScreen, or the next PollEvents would take the difference for a
    // request to switch.
    Screen::fullScreen = fullscreen;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(s.window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::dpi = ddpi;
    SetVSync(true);
    RefreshSize();
    const char* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    // An ES driver's version string starts with "OpenGL ES" itself.
    Log::Info(std::string("Window: ") + std::to_string(Screen::width) + "x" + std::to_string(Screen::height) + ", " +
              (s.gles ? "" : "OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    return true;
}

bool Window::IsOpen() { return s.window != nullptr; }

void Window::Close() {
    gl::Unload();
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    if (s.ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.ownsVideo = false;
}

void Window::SetFullScreen(bool on) {
    Screen::fullScreen = on;
    if (!s.window || on == s.fullScreen) return;
    if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: cannot switch full screen: ") + SDL_GetError());
        // Puts the wish back, or PollEvents would retry the failed switch on every call.
        Screen::fullScreen = s.fullScreen;
        return;
    }
    if (!on) SDL_SetWindowSize(s.window, s.width, s.height);
    s.fullScreen = on;
    RefreshSize();
}

bool Window::IsFullScreen() { return s.fullScreen; }

bool Window::SetVSync(bool on) {
    if (!s.window) return false;
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    // Interval -1 is adaptive sync; a driver that refuses it is asked for plain vsync instead.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void Window::PollEvents(const EventHandler& handler) {
    if (s.window && Screen::fullScreen != s.fullScreen) SetFullScreen(Screen::fullScreen);
    SDL_Event e;
    for (;;) {
        {
            // The scope ends before the handler runs, so it covers SDL's polling but not the app's
            // own work.
            detail::DriverAllocations eventQueue;
            if (!SDL_PollEvent(&e)) break;
        }
        if (e.type == SDL_QUIT) s.quit = true;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.quit = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                // Opened at 1280x720 and switched to a 1920x1080 desktop, the window reports
                // 1920x1080 here; storing that would lose the size to return to.
                if (!s.fullScreen) SDL_GetWindowSize(s.window, &s.width, &s.height);
                RefreshSize();
            }
        }
        if (handler) handler(e);
    }
}

bool Window::QuitRequested() { return s.quit; }

void Window::Present() {
    detail::DriverAllocations swapChain;
    if (s.window) SDL_GL_SwapWindow(s.window);
}

void Window::RefreshSize() {
    if (!s.window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    // A zero size, as a minimised window may report, is skipped so Screen keeps the last usable
    // one.
    if (w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
}

// Screen keeps its last size after Close, hence the check for a window.
int Window::drawableWidth() { return s.window ? Screen::width : 0; }
int Window::drawableHeight() { return s.window ? Screen::height : 0; }
bool Window::IsGles() { return s.gles; }
SDL_Window* Window::handle() { return s.window; }

}  // namespace engine
