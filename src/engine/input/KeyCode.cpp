/*
 * Translates key codes to their names and back, and registers the same names for reflected fields.
 * One table, indexed by code, serves all three uses; parsing falls back to aliases and single
 * characters when no full name matches.
 */
#include "engine/input/KeyCode.h"

#include <iterator>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

// The order must follow the KeyCode enum. The assert below catches a missing name but not two
// swapped ones.
constexpr const char* kNames[] = {
    "None",
    "Backspace", "Tab", "Return", "Escape", "Space", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "RightArrow", "LeftArrow",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "Comma", "Period", "Slash", "Semicolon", "Quote", "LeftBracket", "RightBracket", "BackQuote",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter", "KeypadPlus", "KeypadMinus",
    "Mouse0", "Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5", "Mouse6",
};
static_assert(std::size(kNames) == kKeyCodeCount, "every key code needs its name");

// Scene fields of type KeyCode read and write these names.
const bool kEnumNamesRegistered = [] {
    // Runs during static initialisation, so the names are registered without an explicit call.
    TypeRegistry::AddEnum(typeid(KeyCode), std::vector<std::string>(std::begin(kNames), std::end(kNames)));
    return true;
}();

struct Alias {
    std::string_view name;
    KeyCode code;
};
constexpr Alias kAliases[] = {
    {"Back", KeyCode::Escape},      {"Esc", KeyCode::Escape},       {"Enter", KeyCode::Return},
    {"Up", KeyCode::UpArrow},       {"Down", KeyCode::DownArrow},   {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
};

}  // namespace

// An out-of-range code also gives "None", so the result cannot tell it from KeyCode::None.
const char* KeyCodeName(KeyCode code) {
    const int i = static_cast<int>(code);
    return i >= 0 && i < kKeyCodeCount ? kNames[std::size_t(i)] : "None";
}

// Matching is case-sensitive: "Escape" and "Esc" parse, "escape" gives nullopt. The text "None"
// succeeds with KeyCode::None.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    (void)kEnumNamesRegistered;
    for (int i = 0; i < kKeyCodeCount; ++i)
        if (name == kNames[std::size_t(i)]) return static_cast<KeyCode>(i);
    for (const Alias& a : kAliases)
        if (name == a.name) return a.code;
    // Capital letters were already matched in the table, leaving digits and lowercase here. "7"
    // becomes Alpha0 + 7 and "c" becomes A + 2, which relies on those codes being consecutive.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(int(KeyCode::Alpha0) + (c - '0'));
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(int(KeyCode::A) + (c - 'a'));
    }
    return std::nullopt;
}

}  // namespace engine
