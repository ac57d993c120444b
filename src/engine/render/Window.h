#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where the
// desktop profile is missing, or when asked for, as a phone has only ES). The app owns the frame loop and calls, per frame:
//
//     Window::PollEvents(handler);   // window events, then every event to the app/input
//     World::Get().Frame(dt);        // the renderer draws inside the frame
//     Window::Present();
//
// The drawable size (in pixels, high-DPI aware) is kept in Screen::width/height, and
// setting Screen::fullScreen from game code switches the window at the next PollEvents.
#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

class Window {
public:
    // Which context to ask for: Core tries 3.3 core, then ES 3.0; Es asks for ES 3.0 only, so
    // a run that wants ES never draws on core unnoticed.
    enum class Api { Core, Es };
    // Opens the window and its GL context, loads the GL entry points and sets vsync.
    // Returns false (with the reason in *error) when any of that fails; nothing is left open.
    static bool Open(int width, int height, bool fullscreen, std::string* error, Api api = Api::Core);
    static bool IsOpen();
    static void Close();

    // Desktop-sized borderless full screen, or back to the window size it had before.
    static void SetFullScreen(bool on);
    static bool IsFullScreen();
    // Waits for the display's refresh on Present (adaptive if the driver offers it).
    static bool SetVSync(bool on);

    // Handles resize, full-screen and close events itself (keeping Screen up to date), then
    // passes every event on to the handler, which may be empty.
    using EventHandler = std::function<void(const SDL_Event&)>;
    static void PollEvents(const EventHandler& handler);
    // True once the user closed the window (or the system asked the program to quit).
    static bool QuitRequested();

    static void Present();

    // Drawable size in pixels (equal to the window size unless the display is high-DPI).
    static int drawableWidth();
    static int drawableHeight();
    // True for an OpenGL ES context (shaders then start with "#version 300 es").
    static bool IsGles();
    static SDL_Window* handle();

    // Re-reads the drawable size into Screen; called on resize events.
    static void RefreshSize();
};

}  // namespace engine
