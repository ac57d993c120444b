/*
 * Carries SDL's window events into the engine: keys, mouse and fingers go to Input, controllers to
 * Gamepads. OpenDevices loads the bindings and opens the controllers present, FeedInput then takes
 * one event at a time, and CloseDevices closes what was opened. Open controllers are kept in one
 * map by SDL instance id, and that same id names the pad towards Gamepads. ApplyCursor runs the
 * other way and hands the engine's cursor state to SDL.
 */
#include "engine/input/Devices.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <string>

#include "engine/input/Bindings.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"

namespace engine {

using namespace engine;

namespace {

// Works on keycodes, which follow the keyboard layout, not on physical key positions. Keys not
// listed give None, which FeedInput drops.
KeyCode ToKeyCode(SDL_Keycode k) {
    // The range cases need both enumerations to run in the same unbroken order: SDLK_c lies 2
    // after SDLK_a, so it becomes KeyCode::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it is outside this range and has its own case below.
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
    // The size stays 0 when no window has the mouse focus; both scales then fall back to 1 instead
    // of dividing by zero.
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetMouseFocus()) SDL_GetWindowSize(win, &w, &h);
    const float sx = w > 0 ? float(Screen::width) / float(w) : 1.0f;
    const float sy = h > 0 ? float(Screen::height) / float(h) : 1.0f;
    // For a window of 800x600 with 1600x1200 drawable pixels both scales are 2, so the point (100,
    // 50) becomes (200, 1200 - 100) = (200, 1100).
    return {float(x) * sx, float(Screen::height) - float(y) * sy};
}

// SDL numbers left, middle, right as 1, 2, 3, while the engine has right before middle. Other
// buttons give -1, which the caller must test for.
int MouseButton(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Matched name by name, so the two enumerations need not share an order.
std::optional<GamepadButton> ToPadButton(uint8_t b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return std::nullopt;  // paddles, touchpad, misc: nothing binds them
    }
}

// SDL's sticks count down as positive and span -32768..32767; triggers 0..32767.
void FeedPadAxis(int pad, uint8_t axis, int16_t raw) {
    // Dividing by 32767 makes a full positive push exactly 1; the lowest raw value, -32768, comes
    // out a hair beyond -1.
    const float v = float(raw) / 32767.0f;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: Gamepads::SetAxis(pad, GamepadAxis::LeftStickX, v); break;
        // Negated so that up is positive, as on the screen; the triggers and X axes keep their
        // sign.
        case SDL_CONTROLLER_AXIS_LEFTY: Gamepads::SetAxis(pad, GamepadAxis::LeftStickY, -v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: Gamepads::SetAxis(pad, GamepadAxis::RightStickX, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: Gamepads::SetAxis(pad, GamepadAxis::RightStickY, -v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Gamepads::SetAxis(pad, GamepadAxis::LeftTrigger, v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Gamepads::SetAxis(pad, GamepadAxis::RightTrigger, v); break;
        default: break;
    }
}

// Open controllers by their instance id (what SDL's controller events carry).
std::map<int, SDL_GameController*>& Controllers() {
    static std::map<int, SDL_GameController*> open;
    return open;
}

// True only when OpenDevices started the controller subsystem itself, so CloseDevices does not
// shut down one that was already running.
bool& OwnsControllerSystem() {
    static bool owns = false;
    return owns;
}

// Takes a device index, which SDL may give to another device as controllers come and go. It is
// turned into the lasting instance id at once, and everything after the opening uses that id.
void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // SDL reports the pads present at start-up as added too; those are open already.
    const int id = int(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    // A negative id is how SDL says the index has no valid device.
    if (id < 0 || Controllers().count(id)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("Controller ") + std::to_string(deviceIndex) + " cannot be opened: " + SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(pad);
    Controllers()[id] = pad;
    // SDL may have no name for a controller and return null, so an empty string is passed on
    // instead.
    Gamepads::Connect(id, name ? name : "");
    Log::Info(std::string("Controller connected: ") + (name ? name : "unnamed") + " (id " + std::to_string(id) + ")");
}

// Takes an instance id, by value: CloseDevices passes the key of the very map entry that is erased
// here. Gamepads is told of the disconnect even when the id is not in the map.
void CloseController(int id) {
    auto it = Controllers().find(id);
    if (it != Controllers().end()) {
        SDL_GameControllerClose(it->second);
        Controllers().erase(it);
        Log::Info("Controller disconnected (id " + std::to_string(id) + ")");
    }
    Gamepads::Disconnect(id);
}

}  // namespace

void OpenDevices() {
    // Comes before the video test, so that a run without a window has its bindings too.
    Bindings::Load();
    // Only a window run polls events; headless runs take the driver's input alone.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning(std::string("No game controllers: ") + SDL_GetError());
            // Only controllers are given up; the bindings are loaded, and keyboard and mouse
            // events do not depend on this subsystem.
            return;
        }
        OwnsControllerSystem() = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

void CloseDevices() {
    while (!Controllers().empty()) CloseController(Controllers().begin()->first);
    // Reached once the loop above has closed the controllers one by one. The handles must be
    // closed before SDL_QuitSubSystem, which ends the system they belong to.
    Gamepads::Reset();
    if (OwnsControllerSystem()) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    OwnsControllerSystem() = false;
}

void FeedInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Key repeat brings no change of state, so just the first down and the final up go
            // through.
            if (e.key.repeat) break;
            const KeyCode code = ToKeyCode(e.key.keysym.sym);
            if (code != KeyCode::None) Input::SetKey(code, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches come as finger events
            // The reported movement, not the position's change: a locked cursor does not move.
            Input::MoveMouse(ToScreen(e.motion.x, e.motion.y), {float(e.motion.xrel), float(-e.motion.yrel)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report a touch as mouse clicks; without this test one tap would count
            // as a finger and as a button.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = MouseButton(e.button.button);
            if (b < 0) break;
            // The position is set before the button, so the press is seen where it happened. The
            // movement is zero because motion events already deliver it, and it would otherwise be
            // counted twice.
            Input::MoveMouse(ToScreen(e.button.x, e.button.y), Vector2::zero);
            Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: Input::AddScroll({float(e.wheel.x), float(e.wheel.y)}); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 of the window, top-left origin.
            const Vector2 p{e.tfinger.x * float(Screen::width), (1.0f - e.tfinger.y) * float(Screen::height)};
            // SDL's finger id is 64 bits wide. Keeping the low 31 gives an int that is not
            // negative, the same for down, motion and up: 0x100000002 becomes 2.
            const int id = int(e.tfinger.fingerId & 0x7fffffff);
            if (e.type == SDL_FINGERDOWN) Input::AddTouch(id, p);
            else if (e.type == SDL_FINGERMOTION) Input::MoveTouch(id, p);
            else Input::EndTouch(id);
            break;
        }
        // For an added device `which` is a device index, while in the removed event and the button
        // and axis events below it is the instance id. The two must not be mixed up.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons without a counterpart in GamepadButton are passed over here.
            if (const auto b = ToPadButton(e.cbutton.button))
                Gamepads::SetButton(e.cbutton.which, *b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: FeedPadAxis(e.caxis.which, e.caxis.axis, e.caxis.value); break;
        default: break;
    }
}

// Compares with what was last applied, so SDL is called only on a change. The starting values
// match SDL's own: pointer free and visible. Without video it returns before touching them, so a
// state set earlier is still applied once the window exists.
void ApplyCursor() {
    static CursorLockMode shownLock = CursorLockMode::None;
    static bool shownVisible = true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (Cursor::lockState != shownLock) {
        // Relative mode keeps the pointer in the window and still reports its movement.
        SDL_SetRelativeMouseMode(Cursor::lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        shownLock = Cursor::lockState;
    }
    if (Cursor::visible != shownVisible) {
        SDL_ShowCursor(Cursor::visible ? SDL_ENABLE : SDL_DISABLE);
        shownVisible = Cursor::visible;
    }
}

}  // namespace engine
