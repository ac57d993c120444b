/*
 * Collects key, mouse, touch and axis reports as they arrive and turns them into one steady
 * picture per frame. Feeding functions write the live and "since" values of a single static State;
 * Roll, run by the input system's BeginFrame, copies them to the frame values that the readers use
 * and clears the "since" part. Key changes go on to the bindings at once, while mouse movement
 * reaches them in Roll. Fed axis values skip the roll and are readable immediately.
 */
#include "engine/input/Input.h"

#include <map>
#include <set>

#include "engine/input/Bindings.h"
#include "engine/input/Gamepad.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// SetKey writes live and the two Since flags; Roll derives held, down and up from them. Recording
// transitions apart from live is what keeps a press and release between two rolls visible.
struct KeyState {
    bool live = false;           // what the device says right now
    bool held = false;           // this frame
    bool down = false;
    bool up = false;
    bool pressedSince = false;   // transitions since the last roll
    bool releasedSince = false;
    bool captured = false;       // pressed under a key capture: the game does not see it
    bool freeAtRoll = false;     // its captured release has been shown; the next roll frees it
};

// Passes through Began, any number of Moved or Stationary frames, then Ended or Canceled, and is
// erased one roll after its end was shown.
struct LiveTouch {
    int fingerId = 0;
    Vector2 position;
    Vector2 reportedPosition;   // where the last frame saw it
    bool pendingBegin = true;
    bool pendingEnd = false;
    bool canceled = false;
    bool endReported = false;   // its last frame has been shown; it goes at the next roll
};

// The common engine's easing of key-driven axes: units per second toward the target and back to rest.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
// Mouse axes are pixels times this, as the common engine's default mouse sensitivity.
constexpr float kMouseAxisScale = 0.1f;

// Fields named live or Since change as reports come in; those named frame change only in Roll or
// Reset, so all readers in a frame see the same values.
struct State {
    KeyState keys[kKeyCodeCount];
    bool capturing = false;
    Vector2 liveMouse;
    Vector2 frameMouse;
    Vector2 mouseDeltaSince;
    Vector2 frameMouseDelta;
    Vector2 scrollSince;
    Vector2 frameScroll;
    std::vector<LiveTouch> live;
    std::vector<Touch> frameTouches;
    // The transparent comparator lets a string_view be looked up without building a std::string.
    std::map<std::string, float, std::less<>> fed;
    float easedHorizontal = 0.0f;
    float easedVertical = 0.0f;
    std::set<std::string, std::less<>> reportedUnknown;
};

Input::PointerHook& Hook() {
    static Input::PointerHook hook = nullptr;
    return hook;
}

State& S() {
    static State s;
    return s;
}

// Kept outside State so that Reset, which replaces the whole State, leaves the setting alone.
bool& TouchOnlyFlag() {
    static bool on = false;
    return on;
}

class InputSystem final : public EngineSystem {
public:
    void BeginFrame() override { Input::Roll(); }
};

InputSystem& System() {
    static InputSystem system;
    return system;
}

// Its initialiser hooks the system into the world during static initialisation, before any
// explicit InstallSystem call is needed.
const bool kInstalled = [] {
    Input::InstallSystem();
    return true;
}();

// Gives null for None (0) and for codes outside the table; callers treat null as a key that is
// never down.
KeyState* Key(KeyCode key) {
    const int i = static_cast<int>(key);
    if (i <= 0 || i >= kKeyCodeCount) return nullptr;
    return &S().keys[i];
}

// Buttons 0 to 6 map onto the consecutive codes from Mouse0. Any other number becomes None, which
// Key turns into null, so reads give false and SetKey ignores it.
KeyCode MouseKey(int button) {
    if (button < 0 || button > 6) return KeyCode::None;
    return static_cast<KeyCode>(int(KeyCode::Mouse0) + button);
}

// Opposite keys cancel out, so D with LeftArrow gives 0, while two keys for the same direction
// still give 1.
float KeyAxis(KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    float v = 0.0f;
    if (Input::GetKey(plusA) || Input::GetKey(plusB)) v += 1.0f;
    if (Input::GetKey(minusA) || Input::GetKey(minusB)) v -= 1.0f;
    return v;
}

float RawHorizontalKeys() { return KeyAxis(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A); }
float RawVerticalKeys() { return KeyAxis(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S); }

// With dt 0.1, a held key takes the value from 0 to 0.3, then 0.6. If the opposite key then
// replaces it, the value drops to 0 and reaches -0.3 in that same call.
float Ease(float value, float target, float dt) {
    if (target == 0.0f) return Mathf::MoveTowards(value, 0.0f, kAxisGravity * dt);
    // Pressing the opposite way starts from rest instead of gliding through zero.
    if (value != 0.0f && Mathf::Sign(value) != Mathf::Sign(target)) value = 0.0f;
    return Mathf::MoveTowards(value, target, kAxisSensitivity * dt);
}

// The known flag tells a name fed with 0 from one that was never fed, since both return 0.
float Fed(std::string_view name, bool* known = nullptr) {
    auto it = S().fed.find(name);
    if (known) *known = it != S().fed.end();
    return it == S().fed.end() ? 0.0f : it->second;
}

// Touches already ending are skipped, so a finger that lands again before its old touch has left
// the list gets a new entry beside it.
LiveTouch* FindLive(int fingerId) {
    for (LiveTouch& t : S().live)
        if (t.fingerId == fingerId && !t.pendingEnd && !t.endReported) return &t;
    return nullptr;
}

float ReadAxis(std::string_view name, bool raw) {
    bool known = false;
    const float fed = Fed(name, &known);
    if (name == "Horizontal" || name == "Vertical") {
        // A fed value replaces the keys rather than adding to them; at exactly 0 the keys take
        // over again. The mouse axes below add theirs instead.
        if (fed != 0.0f) return fed;
        if (raw) return name == "Horizontal" ? RawHorizontalKeys() : RawVerticalKeys();
        return name == "Horizontal" ? S().easedHorizontal : S().easedVertical;
    }
    // A movement of 25 pixels reads as 2.5 when nothing is fed.
    if (name == "Mouse X") return fed + S().frameMouseDelta.x * kMouseAxisScale;
    if (name == "Mouse Y") return fed + S().frameMouseDelta.y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return fed + S().frameScroll.y * kMouseAxisScale;
    // emplace reports an insertion only the first time, which limits the log to one error per
    // name.
    if (!known && S().reportedUnknown.emplace(name).second)
        Log::Error("Input Axis " + std::string(name) + " is not setup.");
    return fed;
}

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// Hands the world the same static InputSystem on each call, whether from the initialiser above or
// from outside.
void Input::InstallSystem() {
    (void)kInstalled;
    World::Get().AddSystem(&System(), SystemSlot::Input);
}

void Input::SetPointerHook(PointerHook hook) { Hook() = hook; }

// --- reading ---

bool Input::GetKey(KeyCode key) {
    const KeyState* k = Key(key);
    return k && k->held && !k->captured;
}
bool Input::GetKeyDown(KeyCode key) {
    const KeyState* k = Key(key);
    return k && k->down && !k->captured;
}
bool Input::GetKeyUp(KeyCode key) {
    const KeyState* k = Key(key);
    return k && k->up && !k->captured;
}
bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }

bool Input::anyKey() {
    for (const KeyState& k : S().keys)
        if (k.held && !k.captured) return true;
    return false;
}
bool Input::anyKeyDown() {
    for (const KeyState& k : S().keys)
        if (k.down && !k.captured) return true;
    return false;
}

void Input::BeginKeyCapture() { S().capturing = true; }
void Input::EndKeyCapture() { S().capturing = false; }
bool Input::capturingKeys() { return S().capturing; }

// Scans in code order, so when several captured keys went down in one frame the lowest code is
// returned.
KeyCode Input::CapturedKeyDown() {
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (S().keys[i].captured && S().keys[i].down) return KeyCode(i);
    return KeyCode::None;
}

bool Input::KeyCaptured(KeyCode key) {
    const KeyState* k = Key(key);
    return k && k->captured;
}

Vector3 Input::mousePosition() { return {S().frameMouse.x, S().frameMouse.y, 0.0f}; }
Vector2 Input::mouseScrollDelta() { return S().frameScroll; }

int Input::touchCount() { return int(S().frameTouches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = S().frameTouches;
    if (index < 0 || index >= int(t.size())) {
        Log::Error("Input::GetTouch(" + std::to_string(index) + ") with " + std::to_string(t.size()) +
                   " touches: index out of bounds");
        return {};
    }
    return t[std::size_t(index)];
}

// Roll and Reset rebuild this vector, so references into it must not be kept past the frame.
const std::vector<Touch>& Input::touches() { return S().frameTouches; }

float Input::GetAxis(std::string_view name) { return ReadAxis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return ReadAxis(name, true); }

// Held keys are untouched, so an eased axis climbs again from 0 at the next roll. Fed names stay
// in the map and therefore still count as set up.
void Input::ResetInputAxes() {
    S().easedHorizontal = 0.0f;
    S().easedVertical = 0.0f;
    for (auto& [name, value] : S().fed) value = 0.0f;
}

// --- feeding ---

void Input::SetKey(KeyCode key, bool down) {
    if (TouchOnlyFlag()) return;
    KeyState* k = Key(key);
    // Repeated reports of the same state stop here, so a device's auto-repeat makes no new press.
    if (!k || k->live == down) return;
    k->live = down;
    if (down) k->pressedSince = true;
    else k->releasedSince = true;
    // Capture is decided at the press and stays with the key: ending the capture does not hand a
    // still-held key to the game.
    if (down && S().capturing) {
        k->captured = true;
        k->freeAtRoll = false;
    } else if (down && k->captured) {
        k->captured = k->freeAtRoll = false;  // pressed anew once the capture is over: the game's
    }
    // The bindings never saw a captured press, nor see its release.
    if (!k->captured) Bindings::KeyChanged(key, down);
}

void Input::SetMousePosition(Vector2 position) {
    if (TouchOnlyFlag()) return;
    // Adds each step rather than comparing positions at the roll, so movement out and back sums to
    // zero but joins any relative deltas fed in the same frame.
    S().mouseDeltaSince += position - S().liveMouse;
    S().liveMouse = position;
    if (LiveTouch* t = FindLive(kMouseFingerId)) t->position = position;
}

void Input::SetMouseButton(int button, bool down) {
    if (TouchOnlyFlag()) return;
    KeyState* k = Key(MouseKey(button));
    // Must be read before SetKey, which updates live. Without it, a repeated button report would
    // touch or end again.
    const bool changed = k && k->live != down;
    SetKey(MouseKey(button), down);
    // The left button doubles as the first finger, so touch-driven code works with a mouse.
    if (button != 0 || !changed) return;
    if (down) AddTouch(kMouseFingerId, S().liveMouse);
    else if (FindLive(kMouseFingerId)) EndTouch(kMouseFingerId);
}

void Input::SetMouse(Vector2 position, bool leftButtonDown) {
    SetMousePosition(position);
    SetMouseButton(0, leftButtonDown);
}

void Input::AddMouseDelta(Vector2 delta) {
    if (!TouchOnlyFlag()) S().mouseDeltaSince += delta;
}

// The position is stored without adding its change, because delta already carries the movement;
// going through SetMousePosition would count it twice.
void Input::MoveMouse(Vector2 position, Vector2 delta) {
    if (TouchOnlyFlag()) return;
    S().liveMouse = position;
    S().mouseDeltaSince += delta;
    if (LiveTouch* t = FindLive(kMouseFingerId)) t->position = position;
}
void Input::AddScroll(Vector2 delta) {
    if (!TouchOnlyFlag()) S().scrollSince += delta;
}

void Input::AddTouch(int fingerId, Vector2 position) {
    if (LiveTouch* t = FindLive(fingerId)) {
        t->position = position;
        return;
    }
    LiveTouch t;
    t.fingerId = fingerId;
    t.position = position;
    t.reportedPosition = position;
    S().live.push_back(t);
}

void Input::MoveTouch(int fingerId, Vector2 position) {
    if (LiveTouch* t = FindLive(fingerId)) t->position = position;
    else Log::Warning("Input::MoveTouch: no touch with finger id " + std::to_string(fingerId));
}

// Only marks the touch; it stays in the list until Roll has shown its last frame.
void Input::EndTouch(int fingerId) {
    if (LiveTouch* t = FindLive(fingerId)) t->pendingEnd = true;
    else Log::Warning("Input::EndTouch: no touch with finger id " + std::to_string(fingerId));
}

// Unlike EndTouch, an unknown finger is ignored without a warning.
void Input::CancelTouch(int fingerId) {
    if (LiveTouch* t = FindLive(fingerId)) {
        t->pendingEnd = true;
        t->canceled = true;
    }
}

void Input::SetAxis(std::string_view name, float value) {
    auto it = S().fed.find(name);
    if (it == S().fed.end()) S().fed.emplace(std::string(name), value);
    else it->second = value;
}

// --- touch only ---

void Input::SetTouchOnly(bool on) {
    if (on == TouchOnlyFlag()) return;
    if (on) {
        // What keyboard and mouse hold now is let go, as a device unplugged would: nothing stays
        // stuck down with no way left to release it.
        for (int i = 1; i < kKeyCodeCount; ++i)
            if (S().keys[i].live) SetKey(KeyCode(i), false);
        // SetKey above releases Mouse0 but knows nothing of touches, so the mouse's finger has to
        // be ended separately.
        if (FindLive(kMouseFingerId)) EndTouch(kMouseFingerId);
        S().mouseDeltaSince = Vector2::zero;
        S().scrollSince = Vector2::zero;
    }
    // Set last: with the flag already on, SetKey would return early and the releases above would
    // be lost.
    TouchOnlyFlag() = on;
}

bool Input::touchOnly() { return TouchOnlyFlag(); }

// --- frame ---

void Input::Roll() {
    State& s = S();
    for (KeyState& k : s.keys) {
        // Runs before the flag is set at the end of this pass, so a captured release stays hidden
        // from the game for a whole frame and is freed one roll later.
        if (k.freeAtRoll) k.captured = k.freeAtRoll = false;
        k.held = k.live;
        // A tap between two rolls gives down and up both true with held false.
        k.down = k.pressedSince;
        k.up = k.releasedSince;
        k.pressedSince = k.releasedSince = false;
        // A captured key's release shows to the capture in this frame; the game has it back after.
        if (k.captured && !k.live) k.freeAtRoll = true;
    }

    s.frameMouse = s.liveMouse;
    s.frameMouseDelta = s.mouseDeltaSince;
    s.mouseDeltaSince = Vector2::zero;
    s.frameScroll = s.scrollSince;
    s.scrollSince = Vector2::zero;

    // A touch shows Began for its first frame and Ended (or Canceled) for its last, even when
    // both happened between two frames: a quick tap is never lost.
    std::erase_if(s.live, [](const LiveTouch& t) { return t.endReported; });
    s.frameTouches.clear();
    for (LiveTouch& t : s.live) {
        Touch out;
        out.fingerId = t.fingerId;
        out.position = t.position;
        // Began takes precedence over a waiting end. A tap that starts and ends before roll 1
        // shows Began there, Ended at roll 2, and is erased at roll 3.
        if (t.pendingBegin) {
            t.pendingBegin = false;
            out.phase = TouchPhase::Began;
        } else {
            // Measured from the position last shown, so several moves in between merge: 100 to 110
            // to 130 gives 30.
            out.deltaPosition = t.position - t.reportedPosition;
            if (t.pendingEnd) {
                out.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
                t.endReported = true;
            } else {
                out.phase = out.deltaPosition == Vector2::zero ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        t.reportedPosition = t.position;
        s.frameTouches.push_back(out);
    }

    // From here the order matters: bindings get the mouse, the hook turns this frame's touches
    // into pointer events, and the named controls roll on the result.
    Bindings::RollMouse(s.frameMouseDelta, s.frameScroll);
    if (Input::PointerHook hook = Hook()) hook();
    TouchControls::Roll();

    const float dt = Time::unscaledDeltaTime;
    // Comes after the key loop because the raw keys are read through GetKey, which needs this
    // frame's held values.
    s.easedHorizontal = Ease(s.easedHorizontal, RawHorizontalKeys(), dt);
    s.easedVertical = Ease(s.easedVertical, RawVerticalKeys(), dt);
}

void Input::Reset() {
    State& s = S();
    // Also ends any key capture and sets live to false, so a key still physically down counts
    // again only when a new press is reported. The pointer hook and touch-only flag survive.
    s = State{};
    Gamepads::ResetState();
    Bindings::ReleaseAll();
}

}  // namespace engine
