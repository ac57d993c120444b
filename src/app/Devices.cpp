/*
 * Translates one SDL event at a time into calls on the engine's static Input state. Keys pass
 * through ToKeyCode and mouse buttons through MouseButton; their "no match" results, None and -1,
 * make FeedInput drop the event. Mouse positions pass through ToScreen while finger positions are
 * scaled in place, so both reach Input in drawable pixels with y growing upwards. Nothing is
 * remembered here between events.
 */
#include "app/Devices.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Screen.h"

namespace app {

using namespace engine;

namespace {

// Letters, digits, F keys and keypad digits map by their offset in the run, so KeyCode must list
// each run in SDL's order without gaps: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2.
KeyCode ToKeyCode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    // SDL numbers keypad 0 after keypad 9, so this run covers 1 to 9 only and 0 has its own case
    // below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back button
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        default: return KeyCode::None;
    }
}

// SDL counts pixels from the top-left of the window; the engine's screen points from the
// bottom-left of the drawable. High-DPI windows have more drawable pixels than window units.
Vector2 ToScreen(int x, int y) {
    // Without a window under the mouse the sizes stay 0 and both scales fall back to 1, which also
    // avoids a division by zero.
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetMouseFocus()) SDL_GetWindowSize(win, &w, &h);
    const float sx = w > 0 ? float(Screen::width) / float(w) : 1.0f;
    const float sy = h > 0 ? float(Screen::height) / float(h) : 1.0f;
    // In a 1280x720 window with a 2560x1440 drawable both scales are 2, so the point (100, 50)
    // becomes (200, 1440 - 100) = (200, 1340).
    return {float(x) * sx, float(Screen::height) - float(y) * sy};
}

// SDL counts the middle button before the right one, while the results here put right at 1 and
// middle at 2, so the number cannot simply be shifted. Other buttons give -1.
int MouseButton(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

void FeedInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends further SDL_KEYDOWN events; dropping them leaves one SetKey call
            // per press.
            if (e.key.repeat) break;
            const KeyCode code = ToKeyCode(e.key.keysym.sym);
            if (code != KeyCode::None) Input::SetKey(code, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches come as finger events
            Input::SetMousePosition(ToScreen(e.motion.x, e.motion.y));
            // SDL's relative y grows downwards, hence the minus sign. The delta stays in window
            // units, as it does not pass through ToScreen.
            Input::AddMouseDelta({float(e.motion.xrel), float(-e.motion.yrel)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can mirror a touch as mouse events; without this test one tap would count both
            // as a touch and as a click.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = MouseButton(e.button.button);
            if (b < 0) break;
            // The position goes in before the button, so a press is placed correctly even when no
            // motion event came first.
            Input::SetMousePosition(ToScreen(e.button.x, e.button.y));
            Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: Input::AddScroll({float(e.wheel.x), float(e.wheel.y)}); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        // Finger positions need no window size: (0.5, 0.25) on a 1280x720 screen gives (640, 540).
        case SDL_FINGERUP: {
            // Finger positions are 0..1 of the window, top-left origin.
            const Vector2 p{e.tfinger.x * float(Screen::width), (1.0f - e.tfinger.y) * float(Screen::height)};
            // SDL's finger ids are 64 bits wide; keeping the low 31 gives an int that is never
            // negative. Down, motion and up share the mask, so they name the same touch.
            const int id = int(e.tfinger.fingerId & 0x7fffffff);
            if (e.type == SDL_FINGERDOWN) Input::AddTouch(id, p);
            else if (e.type == SDL_FINGERMOTION) Input::MoveTouch(id, p);
            else Input::EndTouch(id);
            break;
        }
        default: break;
    }
}

}  // namespace app
