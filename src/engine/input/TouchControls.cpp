/*
 * Merges what several sources feed to named buttons and axes into one state per name. The setters
 * file a source at once, either among those that count or as lifted when the screen does not offer
 * the name. Roll then takes back holds on names no longer offered and turns the edges gathered
 * since the last frame into the flags the button getters read, while axes are read live. Names and
 * values sit in one static table; the publishers and the last source id live outside it, so Reset
 * leaves them alone.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

namespace {

bool Has(const std::vector<ControlSource>& list, ControlSource source) {
    return std::find(list.begin(), list.end(), source) != list.end();
}

struct Button {
    std::vector<ControlSource> holders;
    std::vector<ControlSource> lifted;  // still pressing, but taken back: ignored until they let go
    bool held = false;
    bool down = false;
    bool up = false;
    // Edges wait here between two Rolls, apart from the current state, so a quick tap that begins
    // and ends between them still gives down and up in the next frame, with held false.
    bool pressedSince = false;
    bool releasedSince = false;
    bool downUngated = false;  // counting the sources taken back too
    bool pressedSinceUngated = false;

    bool live() const { return !holders.empty(); }
    bool liveUngated() const { return live() || !lifted.empty(); }
};

struct Axis {
    std::vector<std::pair<ControlSource, float>> values;  // only sources off rest
    std::vector<ControlSource> lifted;

    float value() const {
        float best = 0.0f;
        // The sign is kept: -0.8 from a stick and 0.5 from a key read as -0.8. At equal magnitude
        // the source listed first wins.
        for (const auto& [source, v] : values)
            if (std::fabs(v) > std::fabs(best)) best = v;
        return best;
    }
};

// Looked up by name many times a frame (every control the game reads): hashed, and found by
// a string_view without making a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Controls {
    std::unordered_map<std::string, Button, NameHash, std::equal_to<>> buttons;
    std::unordered_map<std::string, Axis, NameHash, std::equal_to<>> axes;
    // Whether any button has the flag, as of the last Roll (the only place that sets the
    // flags): most frames nothing is pressed, and the game asks for dozens of buttons.
    bool anyHeld = false;
    bool anyDown = false;
    bool anyUp = false;
    bool anyDownUngated = false;
};

Controls& C() {
    static Controls c;
    return c;
}

ControlSource& LastSource() {
    // Starts at the script source's id, so the first id handed out is 1.
    static ControlSource last = kScriptSource;
    return last;
}

// Never destroyed: publishers of objects torn down at exit still remove themselves.
std::vector<const ControlPublisher*>& Publishers() {
    static auto* publishers = new std::vector<const ControlPublisher*>();
    return *publishers;
}

// The on-screen controls feed only while a finger works them, so they are never gated.
bool IsPublisherSource(ControlSource source) {
    for (const ControlPublisher* p : Publishers())
        if (p->source() == source) return true;
    return false;
}

const Button* FindButton(std::string_view name) {
    auto it = C().buttons.find(name);
    return it == C().buttons.end() ? nullptr : &it->second;
}

// Edges come from the combined state: a second source pressing a held button is no new press.
void Edge(Button& b, bool wasLive) {
    if (wasLive == b.live()) return;
    if (b.live()) b.pressedSince = true;
    else b.releasedSince = true;
}

void Hold(Button& b, std::string_view name, ControlSource source, bool held) {
    // Both states are noted before the lists change, since an edge is the difference between
    // before and after.
    const bool wasLive = b.live();
    const bool wasLiveUngated = b.liveUngated();
    if (held) {
        // A source that repeats its press changes nothing, and a lifted one stays lifted even if
        // the name is offered again, until its release clears it from the list.
        if (Has(b.holders, source) || Has(b.lifted, source)) return;
        if (!IsPublisherSource(source) && !TouchControls::IsOffered(name)) b.lifted.push_back(source);
        else b.holders.push_back(source);
    } else {
        std::erase(b.holders, source);
        std::erase(b.lifted, source);
    }
    // A refused press still counts here, because lifted sources are part of the ungated state.
    if (!wasLiveUngated && b.liveUngated()) b.pressedSinceUngated = true;
    Edge(b, wasLive);
}

bool AnyOtherSource(const std::vector<ControlSource>& sources) {
    return std::any_of(sources.begin(), sources.end(), [](ControlSource s) { return !IsPublisherSource(s); });
}

// Takes back what the keyboard, mouse, controllers and driver feed to a name the screen no
// longer offers.
void TakeBack(std::string_view name, Button& b) {
    // Who holds the button is checked first, as IsOffered walks the publishers and may build text
    // for each.
    if (!AnyOtherSource(b.holders) || TouchControls::IsOffered(name)) return;
    const bool wasLive = b.live();
    // Moved to lifted rather than dropped: a feeder that keeps sending held would otherwise press
    // again as soon as the name was offered.
    for (ControlSource s : b.holders)
        if (!IsPublisherSource(s)) b.lifted.push_back(s);
    std::erase_if(b.holders, [](ControlSource s) { return !IsPublisherSource(s); });
    Edge(b, wasLive);
}

void TakeBack(std::string_view name, Axis& a) {
    const bool any = std::any_of(a.values.begin(), a.values.end(), [](const auto& p) { return !IsPublisherSource(p.first); });
    if (!any || TouchControls::IsOffered(name)) return;
    for (const auto& [s, v] : a.values)
        if (!IsPublisherSource(s)) a.lifted.push_back(s);
    std::erase_if(a.values, [](const auto& p) { return !IsPublisherSource(p.first); });
}

}  // namespace

bool TouchControls::GetButton(std::string_view name) {
    if (!C().anyHeld) return false;
    const Button* b = FindButton(name);
    return b && b->held;
}
bool TouchControls::GetButtonDown(std::string_view name) {
    if (!C().anyDown) return false;
    const Button* b = FindButton(name);
    return b && b->down;
}
bool TouchControls::GetButtonUp(std::string_view name) {
    if (!C().anyUp) return false;
    const Button* b = FindButton(name);
    return b && b->up;
}

bool TouchControls::GetButtonDownUngated(std::string_view name) {
    if (!C().anyDownUngated) return false;
    const Button* b = FindButton(name);
    return b && b->downUngated;
}

float TouchControls::GetAxis(std::string_view name) { return GetAxisRaw(name); }
float TouchControls::GetAxisRaw(std::string_view name) {
    auto it = C().axes.find(name);
    return it == C().axes.end() ? 0.0f : it->second.value();
}

void TouchControls::SetButton(std::string_view name, bool held, ControlSource source) {
    Input::InstallSystem();
    auto it = C().buttons.find(name);
    if (it == C().buttons.end()) {
        // Releasing a name nobody has fed needs no entry.
        if (!held) return;
        it = C().buttons.emplace(std::string(name), Button{}).first;
    }
    Hold(it->second, name, source, held);
}

void TouchControls::SetAxis(std::string_view name, float value, ControlSource source) {
    auto it = C().axes.find(name);
    if (it == C().axes.end()) {
        if (value == 0.0f) return;
        it = C().axes.emplace(std::string(name), Axis{}).first;
    }
    Axis& a = it->second;
    auto at = std::find_if(a.values.begin(), a.values.end(), [&](const auto& p) { return p.first == source; });
    // Zero is an axis's release: it removes the value and lets a lifted source count again from
    // its next push.
    if (value == 0.0f) {
        if (at != a.values.end()) a.values.erase(at);
        std::erase(a.lifted, source);
    } else if (at != a.values.end()) {
        // An accepted source only changes its value; whether the name is still offered is checked
        // in Roll.
        at->second = value;
    } else if (!Has(a.lifted, source)) {
        if (!IsPublisherSource(source) && !IsOffered(name)) a.lifted.push_back(source);
        else a.values.emplace_back(source, value);
    }
}

void TouchControls::Release(ControlSource source) {
    // Goes through Hold so that the up edge reaches the next Roll; axes have no edges and are
    // simply cleared.
    for (auto& [name, b] : C().buttons) Hold(b, name, source, false);
    for (auto& [name, a] : C().axes) {
        std::erase_if(a.values, [&](const auto& p) { return p.first == source; });
        std::erase(a.lifted, source);
    }
}

ControlSource TouchControls::NewSource() { return ++LastSource(); }

void TouchControls::AddPublisher(const ControlPublisher* publisher) {
    if (publisher && !std::count(Publishers().begin(), Publishers().end(), publisher)) Publishers().push_back(publisher);
}

void TouchControls::RemovePublisher(const ControlPublisher* publisher) { std::erase(Publishers(), publisher); }

std::string TouchControls::WhyNotOffered(std::string_view name) {
    // The mouse stands in for the look pad.
    if (name == "Mouse X") name = kLookX;
    else if (name == "Mouse Y") name = kLookY;
    // One usable publisher settles it and the answer is empty. Publishers outside a live scene are
    // passed over, so when no other has the name the loop leaves this empty and the name counts as
    // offered.
    std::string why;
    for (const ControlPublisher* p : Publishers()) {
        if (!p->InLiveScene() || !p->Publishes(name)) continue;
        const std::string reason = p->WhyNotUsable();
        if (reason.empty()) return {};
        if (!why.empty()) why += "; ";
        why += p->Where() + " cannot be used: " + reason;
    }
    return why;
}

bool TouchControls::TakenBack(std::string_view name, ControlSource source) {
    if (const Button* b = FindButton(name); b && Has(b->lifted, source)) return true;
    auto it = C().axes.find(name);
    return it != C().axes.end() && Has(it->second.lifted, source);
}

void TouchControls::Roll() {
    Controls& c = C();
    c.anyHeld = c.anyDown = c.anyUp = c.anyDownUngated = false;
    for (auto& [name, b] : c.buttons) {
        // Comes before the flags are set, so a hold taken back now shows held false and its up
        // edge in this same frame.
        TakeBack(name, b);
        b.held = b.live();
        b.down = b.pressedSince;
        b.up = b.releasedSince;
        b.pressedSince = b.releasedSince = false;
        b.downUngated = b.pressedSinceUngated;
        b.pressedSinceUngated = false;
        c.anyHeld |= b.held;
        c.anyDown |= b.down;
        c.anyUp |= b.up;
        c.anyDownUngated |= b.downUngated;
    }
    for (auto& [name, a] : C().axes) TakeBack(name, a);
}

// A source still pressing is forgotten too, so its next held call is a new press.
void TouchControls::Reset() { C() = Controls{}; }

}  // namespace engine
