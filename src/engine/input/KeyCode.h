#pragma once
// Keys and mouse buttons, with the names bindings and scene files use ("Escape", "F5",
// "Space", "A", "Alpha1", "UpArrow", "Mouse0" ...). The values run from 0 without gaps so
// they index the input tables and the scene-file enum names.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, BackQuote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus,
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    Count  // not a key: the size of the tables
};

// The phone's back button arrives as Escape, as on the common engine.
inline constexpr KeyCode kBackKey = KeyCode::Escape;

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The canonical name ("Escape", "Alpha5", "Mouse0"); "None" for anything out of range.
const char* KeyCodeName(KeyCode code);

// Reads a canonical name or one of the aliases: "Back" and "Esc" for Escape, "Enter" for
// Return, "0".."9" for the digit row, a single lower-case letter, "Up"/"Down"/"Left"/"Right"
// for the arrows. Case matters for canonical names, as in bindings files.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace engine
