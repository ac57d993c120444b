/*
 * Turns a JSON table of key, mouse and controller bindings into button and axis values for the
 * touch controls, and lets that table be changed while running. Parsed text becomes a
 * BindingTable, and Use puts it in force. After that, a report from a device walks the table,
 * gathers the results in an Outputs and publishes them under that device's own ControlSource.
 * Keyboard and controllers are recomputed from their current state on a change, while the mouse is
 * fed by one call a frame. The shared state is the single State behind S(), and a new table has to
 * enter through Use so that values fed by the old one are released first.
 */
#include "engine/input/Bindings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/Json.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------------
// Reading the file

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// One spelling for a mouse source. Entry searches the table by name, BindingValue and SourceName
// search it by `from`, so reading, writing and display stay in step through this one list.
struct MouseName {
    std::string_view name;
    Binding::From from;
};
constexpr MouseName kMouseNames[] = {
    {"X", Binding::From::MouseX},         {"Y", Binding::From::MouseY},
    {"Wheel", Binding::From::Wheel},      {"WheelUp", Binding::From::WheelUp},
    {"WheelDown", Binding::From::WheelDown},
};

// Walks a parsed document and collects mistakes instead of stopping at the first. It keeps
// references to both constructor arguments, so they must outlive it; Parse uses it as a temporary
// within one expression.
class Reader {
public:
    Reader(const std::string& shown, std::vector<std::string>& errors) : shown_(shown), errors_(errors) {}

    void Error(int line, const std::string& message) {
        errors_.push_back(shown_ + ":" + std::to_string(line) + ": " + message);
    }

    // A bad field is reported and the walk goes on, so one pass shows the mistakes of the whole
    // file. An empty object is no mistake: it gives the default dead zone and no bindings.
    BindingTable Table(const json::Value& doc) {
        BindingTable table;
        if (!doc.isObject()) {
            Error(doc.line(), "expected an object {\"bindings\": [...]}");
            return table;
        }
        for (const json::Member& m : doc.members()) {
            if (m.key == "stickDeadZone") {
                // Stick divides by 1 - deadZone, which is why 1 itself is refused. After a mistake
                // the default from BindingTable stays.
                if (!m.value.isNumber() || m.value.asDouble() < 0.0 || m.value.asDouble() >= 1.0)
                    Error(m.line, "field \"stickDeadZone\": expected a number from 0 up to (not including) 1");
                else
                    table.stickDeadZone = float(m.value.asDouble());
            } else if (m.key == "bindings") {
                if (!m.value.isArray()) {
                    Error(m.line, "field \"bindings\": expected a list of bindings");
                    continue;
                }
                // Incremented before use, so messages count from 1, and rejected entries count
                // too: the number is the place in the file's list, not the index in
                // table.bindings.
                int index = 0;
                for (const json::Value& entry : m.value)
                    if (std::optional<Binding> b = Entry(entry, ++index)) table.bindings.push_back(std::move(*b));
            } else {
                Error(m.line, "unknown field " + Quoted(m.key) + " (expected \"stickDeadZone\" or \"bindings\")");
            }
        }
        return table;
    }

private:
    // One binding; every mistake in it is reported before it is left out.
    std::optional<Binding> Entry(const json::Value& v, int index) {
        const std::string where = "binding " + std::to_string(index);
        if (!v.isObject()) {
            Error(v.line(), where + ": expected an object such as {\"key\": \"R\", \"button\": \"Reload\"}");
            return std::nullopt;
        }
        Binding b;
        b.line = v.line();
        bool ok = true;
        // Fields are counted even when their name is wrong. {"key": "Foo", "button": "Reload"} has
        // one source and one target, so it gets the bad key name message alone and not a second
        // one about a missing source.
        int sources = 0, targets = 0;
        // Whether these three fields are allowed depends on the source and target, which may come
        // later in the object, so they are remembered here and judged after the loop.
        const json::Member* valueField = nullptr;
        const json::Member* scaleField = nullptr;
        const json::Member* thresholdField = nullptr;
        // Clears `ok` without leaving Entry, so the remaining fields are still looked at.
        auto fail = [&](const json::Member& m, const std::string& message) {
            Error(m.line, "field " + Quoted(m.key) + " of " + where + ": " + message);
            ok = false;
        };
        // A null result means the mistake is already reported; callers just skip the field.
        auto text = [&](const json::Member& m) -> const std::string* {
            if (m.value.isString() && !m.value.asString().empty()) return &m.value.asString();
            fail(m, "expected a name");
            return nullptr;
        };
        auto number = [&](const json::Member& m, float& out) {
            if (m.value.isNumber()) out = float(m.value.asDouble());
            else fail(m, "expected a number");
        };

        for (const json::Member& m : v.members()) {
            if (m.key == "key") {
                ++sources;
                if (const std::string* name = text(m)) {
                    // A name that parses to None is refused as well, since it stands for no key
                    // that can be held.
                    if (const std::optional<KeyCode> k = ParseKeyCode(*name); k && *k != KeyCode::None) {
                        b.from = Binding::From::Key;
                        b.key = *k;
                    } else {
                        fail(m, Quoted(*name) + " is not a key name");
                    }
                }
            } else if (m.key == "mouse") {
                ++sources;
                if (const std::string* name = text(m)) {
                    auto it = std::find_if(std::begin(kMouseNames), std::end(kMouseNames),
                                           [&](const MouseName& n) { return n.name == *name; });
                    if (it != std::end(kMouseNames)) b.from = it->from;
                    else fail(m, Quoted(*name) + " is not X, Y, Wheel, WheelUp or WheelDown");
                }
            } else if (m.key == "pad") {
                ++sources;
                if (const std::string* name = text(m)) {
                    // Button names are tried first, so a name known to both parsers would be taken
                    // as a button.
                    if (const auto button = ParseGamepadButton(*name)) {
                        b.from = Binding::From::PadButton;
                        b.padButton = *button;
                    } else if (const auto axis = ParseGamepadAxis(*name)) {
                        b.from = Binding::From::PadAxis;
                        b.padAxis = *axis;
                    } else {
                        fail(m, Quoted(*name) + " is no controller button or axis");
                    }
                }
            } else if (m.key == "button" || m.key == "axis") {
                ++targets;
                if (const std::string* name = text(m)) (m.key == "button" ? b.button : b.axis) = *name;
            } else if (m.key == "value") {
                valueField = &m;
                number(m, b.value);
            } else if (m.key == "scale") {
                scaleField = &m;
                number(m, b.scale);
            } else if (m.key == "threshold") {
                thresholdField = &m;
                number(m, b.threshold);
                // PublishPad holds the button while v >= threshold. With a threshold of 0 a stick
                // at rest, reading 0, would already count as held.
                if (m.value.isNumber() && b.threshold <= 0.0f) fail(m, "expected a number above 0");
            } else {
                fail(m, "unknown field (expected key, mouse or pad; button or axis; value, scale, threshold)");
            }
        }
        // Tested before `ok`, so a binding with a misspelt key and no target gets both messages. A
        // wrong source count returns first, and the target count then goes unreported.
        if (sources != 1) {
            Error(b.line, where + ": needs exactly one of \"key\", \"mouse\" and \"pad\"");
            return std::nullopt;
        }
        if (targets != 1) {
            Error(b.line, where + ": needs exactly one of \"button\" and \"axis\"");
            return std::nullopt;
        }
        if (!ok) return std::nullopt;

        // WheelUp and WheelDown are not moving() sources, so they need a test of their own. Taking
        // PadAxis out of moving() leaves MouseX, MouseY and Wheel.
        const bool pulse = b.from == Binding::From::WheelUp || b.from == Binding::From::WheelDown;
        const bool mouseMotion = b.moving() && b.from != Binding::From::PadAxis;
        // RollMouse looks at nothing but the button name of a pulse, so an axis target would get
        // no value.
        if (pulse && !b.axis.empty()) {
            Error(b.line, where + ": the mouse wheel's WheelUp and WheelDown drive buttons; bind \"Wheel\" to an axis");
            return std::nullopt;
        }
        // RollMouse passes held = false for movement, so a button bound to it would not go down.
        if (mouseMotion && !b.button.empty()) {
            Error(b.line, where + ": mouse movement drives axes, not buttons");
            return std::nullopt;
        }
        // Wheel pulses onto an axis have returned above, so what passes here with a value is a key
        // or controller button on an axis.
        if (valueField && (b.moving() || !b.button.empty())) {
            fail(*valueField, "only a key or controller button driving an axis takes a value");
        }
        if (scaleField && !b.moving()) fail(*scaleField, "only mouse movement, sticks and triggers take a scale");
        if (thresholdField && !(b.from == Binding::From::PadAxis && !b.button.empty()))
            fail(*thresholdField, "only a stick or trigger driving a button takes a threshold");
        // The three checks above report without returning, so several stray fields are named
        // together before the binding is dropped here.
        if (!ok) return std::nullopt;
        return b;
    }

    const std::string& shown_;
    std::vector<std::string>& errors_;
};

// ---------------------------------------------------------------------------------------------
// Publishing

struct State {
    BindingTable table;
    // What the last Load read from the shipped file, kept apart from `table` so that
    // ResetToShipped can return to it while the player's own bindings are in use.
    BindingTable shipped;
    std::string userFile;
    // Held keys indexed by KeyCode, recorded whether or not a binding uses them. This lets Use
    // count a key that is already down under a new table.
    bool keys[kKeyCodeCount] = {};
    ControlSource keyboard = TouchControls::NewSource();
    ControlSource mouse = TouchControls::NewSource();
    // Sources by pad id, added by the first PublishPad for that pad and dropped by PadRemoved or
    // ReleaseAll.
    std::map<int, ControlSource> pads;
};

State& S() {
    // Built on the first call, so TouchControls::NewSource runs then and not during static
    // initialisation.
    static State s;
    return s;
}

// What one device gives each control it is bound to.
struct Outputs {
    // Bound names get an entry even when nothing is pressed: Publish then sends false or 0, which
    // replaces the value sent before.
    std::map<std::string, bool, std::less<>> buttons;
    std::map<std::string, float, std::less<>> axes;

    // Buttons are or-ed, so two keys on one button keep it down until both are up. Axes are
    // summed: A with value -1 and D with value 1 held together give 0 - 1 + 1 = 0.
    void Add(const Binding& b, bool held, float amount) {
        if (!b.button.empty()) buttons[b.button] = buttons[b.button] || held;
        else axes[b.axis] += amount;
    }

    // The clamp acts on the finished sum, so the order of the bindings does not matter: 1 + 1 - 1
    // gives 1, whereas clamping after each step would give 0.
    void Publish(ControlSource source, bool clamp) {
        for (const auto& [name, held] : buttons) TouchControls::SetButton(name, held, source);
        for (const auto& [name, v] : axes) TouchControls::SetAxis(name, clamp ? std::clamp(v, -1.0f, 1.0f) : v, source);
    }
};

// Goes through the whole table on each key change, because the value of one control may depend on
// several keys and not just the one that moved.
void PublishKeyboard() {
    State& s = S();
    Outputs out;
    for (const Binding& b : s.table.bindings) {
        if (b.from != Binding::From::Key) continue;
        const bool held = s.keys[int(b.key)];
        out.Add(b, held, held ? b.value : 0.0f);
    }
    out.Publish(s.keyboard, true);
}

// A stick with the radial dead zone: nothing inside it, and the rest stretched to reach 1.
Vector2 Stick(int pad, GamepadAxis x, GamepadAxis y, float deadZone) {
    const Vector2 v(Gamepads::GetAxis(pad, x), Gamepads::GetAxis(pad, y));
    const float m = v.magnitude();
    // Returning here for a zero length also keeps the division by m below from dividing by zero.
    if (m <= deadZone || m == 0.0f) return Vector2::zero;
    // With a dead zone of 0.15, a push of (0.575, 0) gives (0.575 - 0.15) / 0.85 = 0.5, so the
    // result is (0.5, 0). A corner push of (1, 1) has length 1.41; it is capped at 1 and comes out
    // near (0.71, 0.71).
    const float scaled = std::min(1.0f, (m - deadZone) / (1.0f - deadZone));
    return v * (scaled / m);
}

// One stick axis needs both coordinates, since the dead zone is on the length of the push: a small
// Y still counts while X is far out. Triggers fall to the default case and get no dead zone.
float PadAxisValue(int pad, GamepadAxis axis, float deadZone) {
    switch (axis) {
        case GamepadAxis::LeftStickX: return Stick(pad, GamepadAxis::LeftStickX, GamepadAxis::LeftStickY, deadZone).x;
        case GamepadAxis::LeftStickY: return Stick(pad, GamepadAxis::LeftStickX, GamepadAxis::LeftStickY, deadZone).y;
        case GamepadAxis::RightStickX: return Stick(pad, GamepadAxis::RightStickX, GamepadAxis::RightStickY, deadZone).x;
        case GamepadAxis::RightStickY: return Stick(pad, GamepadAxis::RightStickX, GamepadAxis::RightStickY, deadZone).y;
        default: return Gamepads::GetAxis(pad, axis);
    }
}

void PublishPad(int pad) {
    State& s = S();
    auto it = s.pads.find(pad);
    if (it == s.pads.end()) it = s.pads.emplace(pad, TouchControls::NewSource()).first;
    Outputs out;
    for (const Binding& b : s.table.bindings) {
        if (b.from == Binding::From::PadButton) {
            const bool held = Gamepads::GetButton(pad, b.padButton);
            out.Add(b, held, held ? b.value : 0.0f);
        } else if (b.from == Binding::From::PadAxis) {
            // Scaling comes before the threshold, so a negative scale binds the other direction.
            // Stick left at -0.7 with scale -1 gives 0.7, which is >= 0.5 and holds the button.
            const float v = PadAxisValue(pad, b.padAxis, s.table.stickDeadZone) * b.scale;
            out.Add(b, v >= b.threshold, v);
        }
    }
    out.Publish(it->second, true);
}

// Lets go of the published values but keeps the sources themselves, so Use can publish through the
// same ones right after.
void ReleaseSources() {
    State& s = S();
    TouchControls::Release(s.keyboard);
    TouchControls::Release(s.mouse);
    for (const auto& [pad, source] : s.pads) TouchControls::Release(source);
}

}  // namespace

// Messages are appended and `errors` is not cleared, so a caller that judges by an empty list must
// pass in an empty one. A syntax error gives one message and a default table, with nothing kept
// from the text before it.
BindingTable Bindings::Parse(std::string_view text, const std::string& shownName, std::vector<std::string>& errors) {
    json::Value doc;
    json::ParseError error;
    if (!json::Parse(text, doc, error)) {
        errors.push_back(shownName + ":" + std::to_string(error.line) + ": " + error.message);
        return {};
    }
    return Reader(shownName, errors).Table(doc);
}

// The shipped file is read first, and without it the user file is not looked at. The result speaks
// of the shipped file alone: mistakes in the user file are logged but do not make it false.
bool Bindings::Load() {
    const std::string path = Assets::Path(kFile);
    const std::string shown = Assets::DisplayName(kFile);
    const std::optional<std::string> text = Files::ReadAll(path);
    if (!text) {
        Log::Warning(shown + ": cannot read the file; keys, mouse and controllers drive no named controls");
        S().shipped = {};
        Use({});
        return false;
    }
    std::vector<std::string> errors;
    BindingTable table = Parse(*text, shown, errors);
    for (const std::string& e : errors) Log::Error(e);
    // Copied before the user's table can replace `table` below, so shipped() keeps the shipped
    // contents.
    S().shipped = table;

    const std::string& user = S().userFile;
    if (!user.empty() && Files::Exists(user)) {
        if (const std::optional<std::string> own = Files::ReadAll(user)) {
            std::vector<std::string> userErrors;
            BindingTable mine = Parse(*own, user, userErrors);
            if (userErrors.empty()) {
                // Replaces the table as a whole, dead zone included; the two files are not merged.
                table = std::move(mine);
            } else {
                // Half a table would leave actions unbound: keep the file for a look, use the shipped one.
                for (const std::string& e : userErrors) Log::Error(e);
                const std::string kept = Files::MoveAside(user, "the player's bindings have mistakes");
                Log::Warning(user + ": not used" + (kept.empty() ? std::string() : ", kept as " + kept) +
                             "; the shipped bindings are used");
            }
        } else {
            // A file that cannot be read stays where it is, unlike one with mistakes, so a later
            // Load can try it again.
            Log::Warning(user + ": cannot be read now; the shipped bindings are used");
        }
    }
    Use(std::move(table));
    return errors.empty();
}

// Stores the path and reads nothing; it has to be set before Load for the player's file to be
// picked up.
void Bindings::SetUserFile(std::string path) { S().userFile = std::move(path); }
const std::string& Bindings::userFile() { return S().userFile; }
const BindingTable& Bindings::shipped() { return S().shipped; }

namespace {

json::Value Number(float f) { return json::Value(double(f)); }

// The reverse of Reader::Entry. It may write only fields Entry accepts for that source and target,
// because a single rejected field makes Load move the whole user file aside.
json::Value BindingValue(const Binding& b) {
    json::Value v = json::Value::Object();
    switch (b.from) {
        case Binding::From::Key: v.set("key", KeyCodeName(b.key)); break;
        case Binding::From::PadButton: v.set("pad", GamepadButtonName(b.padButton)); break;
        case Binding::From::PadAxis: v.set("pad", GamepadAxisName(b.padAxis)); break;
        default:
            for (const MouseName& n : kMouseNames)
                if (n.from == b.from) v.set("mouse", n.name);
            break;
    }
    if (!b.button.empty()) v.set("button", b.button);
    else v.set("axis", b.axis);
    // Only the fields this kind of binding takes, and only when they differ from the default.
    const bool onOff = b.from == Binding::From::Key || b.from == Binding::From::PadButton;
    // The defaults 1, 1 and 0.5 tested here must match the initialisers in Binding: a field left
    // out is read back as that initialiser. A key driving an axis with -1 writes its value, with 1
    // it does not.
    if (onOff && b.button.empty() && b.value != 1.0f) v.set("value", Number(b.value));
    if (b.moving() && b.scale != 1.0f) v.set("scale", Number(b.scale));
    if (b.from == Binding::From::PadAxis && !b.button.empty() && b.threshold != 0.5f)
        v.set("threshold", Number(b.threshold));
    return v;
}

}  // namespace

// Laid out by hand to put one binding on a line, with a comma after each but the last. The heading
// is a // comment, so the text needs a parser that accepts comments in JSON.
std::string Bindings::Write(const BindingTable& table) {
    std::string out = "// The player's bindings, written by the settings; the format is that of assets/input/bindings.json.\n{\n";
    out += "  \"stickDeadZone\": " + json::Write(Number(table.stickDeadZone)) + ",\n  \"bindings\": [\n";
    for (std::size_t i = 0; i < table.bindings.size(); ++i)
        out += "    " + json::Write(BindingValue(table.bindings[i])) + (i + 1 < table.bindings.size() ? ",\n" : "\n");
    out += "  ]\n}\n";
    return out;
}

// Works on a copy of the table, and the one in use is replaced only by Use near the end. The early
// returns therefore leave the running bindings as they were. From `source` just the kind and the
// key or pad button are read.
bool Bindings::Rebind(std::size_t index, const Binding& source, std::string& error, std::size_t* swapped) {
    BindingTable table = S().table;
    if (index >= table.bindings.size()) {
        error = "no binding " + std::to_string(index) + " (there are " + std::to_string(table.bindings.size()) + ")";
        return false;
    }
    Binding& b = table.bindings[index];
    const bool key = b.from == Binding::From::Key;
    const bool pad = b.from == Binding::From::PadButton;
    // Both sides must be of the same kind, key with key or pad button with pad button. Wheel,
    // mouse movement and stick bindings fail both tests and are refused.
    if (!(key && source.from == Binding::From::Key) && !(pad && source.from == Binding::From::PadButton)) {
        error = "binding " + std::to_string(index) + " (" + SourceName(b) + ") takes " +
                (key ? "a key or mouse button" : pad ? "a controller button" : "no other source");
        return false;
    }
    if (key && source.key == KeyCode::None) {
        error = "no key given";
        return false;
    }
    // The binding that had the new key or button takes the old one.
    std::size_t other = table.bindings.size();
    // An index equal to the table's size means no match, and the loop ends at the first one found.
    // The binding itself is skipped, so giving it the key it already has swaps nothing.
    for (std::size_t i = 0; i < table.bindings.size() && other == table.bindings.size(); ++i) {
        const Binding& o = table.bindings[i];
        if (i == index || o.from != b.from) continue;
        if (key ? o.key == source.key : o.padButton == source.padButton) other = i;
    }
    // The old key must be handed over before b is overwritten. With R on binding 0 and F on
    // binding 1, giving F to 0 first puts R on 1, then F on 0.
    if (other < table.bindings.size()) {
        table.bindings[other].key = b.key;
        table.bindings[other].padButton = b.padButton;
    }
    b.key = source.key;
    b.padButton = source.padButton;
    const std::string& user = S().userFile;
    // Written before the table is put to use, so a failed write leaves both the bindings in use
    // and `swapped` untouched.
    if (!user.empty() && !Files::WriteAtomic(user, Write(table), error)) return false;
    Use(std::move(table));
    if (swapped) *swapped = other;
    return true;
}

// The shipped table is used even when the file cannot be removed; the result tells only whether
// the removal worked. Without a user file there is nothing to remove, which counts as success.
bool Bindings::ResetToShipped() {
    const std::string& user = S().userFile;
    const bool removed = user.empty() || Files::Delete(user);
    if (!removed) Log::Warning(user + ": cannot be removed; the shipped bindings are used until the next start");
    Use(S().shipped);
    return removed;
}

std::string Bindings::SourceName(const Binding& b) {
    switch (b.from) {
        case Binding::From::Key: return KeyCodeName(b.key);
        case Binding::From::PadButton: return std::string("Pad ") + GamepadButtonName(b.padButton);
        case Binding::From::PadAxis: return std::string("Pad ") + GamepadAxisName(b.padAxis);
        default:
            for (const MouseName& n : kMouseNames)
                if (n.from == b.from) return "Mouse " + std::string(n.name);
            return "?";
    }
}

// The order matters. A name bound only in the old table is not published again, so without the
// release first it would keep its last value. The new table must then be in place before keys and
// pads are published from it. The mouse follows with the next RollMouse.
void Bindings::Use(BindingTable table) {
    ReleaseSources();
    S().table = std::move(table);
    PublishKeyboard();
    for (int pad : Gamepads::connected()) PublishPad(pad);
}

const BindingTable& Bindings::table() { return S().table; }

void Bindings::KeyChanged(KeyCode key, bool down) {
    const int i = int(key);
    // A report that changes nothing stops here, and the range test keeps the index inside `keys`.
    if (i <= 0 || i >= kKeyCodeCount || S().keys[i] == down) return;
    S().keys[i] = down;
    PublishKeyboard();
}

// Gamepads must already hold the new state, because PublishPad reads it from there.
void Bindings::PadChanged(int pad) { PublishPad(pad); }

void Bindings::PadRemoved(int pad) {
    State& s = S();
    auto it = s.pads.find(pad);
    if (it == s.pads.end()) return;
    // Released before the erase, as the map entry holds the pad's source.
    TouchControls::Release(it->second);
    s.pads.erase(it);
}

void Bindings::RollMouse(Vector2 mouseDelta, Vector2 scroll) {
    State& s = S();
    Outputs out;
    // Points at the button names inside s.table, which stays unchanged until this method ends.
    std::vector<const std::string*> pulses;
    for (const Binding& b : s.table.bindings) {
        switch (b.from) {
            case Binding::From::MouseX: out.Add(b, false, mouseDelta.x * b.scale); break;
            case Binding::From::MouseY: out.Add(b, false, mouseDelta.y * b.scale); break;
            case Binding::From::Wheel: out.Add(b, false, scroll.y * b.scale); break;
            case Binding::From::WheelUp:
                // The sign decides, not the amount: three notches up in one frame make one press.
                if (scroll.y > 0.0f) pulses.push_back(&b.button);
                break;
            case Binding::From::WheelDown:
                if (scroll.y < 0.0f) pulses.push_back(&b.button);
                break;
            default: break;
        }
    }
    // Bound axes are sent even when the mouse stood still, so last frame's movement is replaced by
    // 0. No clamp, since movement in pixels goes well past 1.
    out.Publish(s.mouse, false);
    // Pressed and let go again before the controls roll: down and up in this one frame.
    for (const std::string* name : pulses) TouchControls::SetButton(*name, true, s.mouse);
    // Pulses are not part of Outputs, so no later publish would let them go; the release has to
    // happen in this call.
    for (const std::string* name : pulses) TouchControls::SetButton(*name, false, s.mouse);
}

// The table stays in use. A key still physically down counts again only after a new down report.
// The pads are cleared after ReleaseSources, which needs their sources.
void Bindings::ReleaseAll() {
    ReleaseSources();
    State& s = S();
    std::fill(std::begin(s.keys), std::end(s.keys), false);
    s.pads.clear();
}

}  // namespace engine
