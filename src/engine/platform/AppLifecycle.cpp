/*
 * Passes system lifecycle events to listeners and keeps track of whether the app is in the
 * background. OfSdlEvent and Parse turn an SDL event type or a word into an Event, or nothing if
 * it is unknown, and Apply then acts on it. Background and foreground also go to AppFocus, whose
 * listeners therefore run before the ones registered here.
 */
#include "engine/platform/AppLifecycle.h"

#include <SDL.h>

#include <utility>
#include <vector>

#include "engine/platform/AppFocus.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

struct Shared {
    bool background = false;
    std::vector<std::pair<int, AppLifecycle::Listener>> listeners;
    int nextId = 1;
};

Shared& shared() {
    static Shared s;
    return s;
}

}  // namespace

void AppLifecycle::Apply(Event event) {
    Shared& s = shared();
    if (event == Event::Background || event == Event::Foreground) {
        const bool background = event == Event::Background;
        // Drops the second of SDL's paired events; low memory and terminate skip this test, so
        // every repeat of them is passed on.
        if (s.background == background) return;
        // Set before AppFocus is told, so a focus listener that asks InBackground gets the new
        // answer.
        s.background = background;
        AppFocus::Apply(background ? AppFocus::Change::Suspended : AppFocus::Change::Resumed);
    }
    Log::Info(std::string("App lifecycle: ") + Name(event));
    // A listener may add or remove listeners: call a copy.
    const auto listeners = s.listeners;
    for (const auto& [id, listener] : listeners) listener(event);
}

bool AppLifecycle::InBackground() { return shared().background; }

int AppLifecycle::Listen(Listener listener) {
    Shared& s = shared();
    s.listeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

void AppLifecycle::Unlisten(int id) {
    std::erase_if(shared().listeners, [id](const auto& entry) { return entry.first == id; });
}

void AppLifecycle::Reset() {
    Shared& s = shared();
    // AppFocus is left alone here: its suspended flag is cleared by its own Reset or by a Resumed
    // change.
    s.background = false;
    s.listeners.clear();
}

std::optional<AppLifecycle::Event> AppLifecycle::OfSdlEvent(uint32_t type) {
    switch (type) {
        case SDL_APP_WILLENTERBACKGROUND:
        // Both halves of a pair give the same event, so whichever comes first takes effect and
        // Apply ignores the other.
        case SDL_APP_DIDENTERBACKGROUND: return Event::Background;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: return Event::Foreground;
        case SDL_APP_LOWMEMORY: return Event::LowMemory;
        case SDL_APP_TERMINATING: return Event::Terminate;
        default: return std::nullopt;
    }
}

std::optional<AppLifecycle::Event> AppLifecycle::Parse(std::string_view name) {
    // The match is exact and case-sensitive, and the words are those Name returns, so
    // Parse(Name(e)) gives e back; change both together.
    if (name == "background") return Event::Background;
    if (name == "foreground") return Event::Foreground;
    if (name == "lowmemory") return Event::LowMemory;
    if (name == "terminate") return Event::Terminate;
    return std::nullopt;
}

const char* AppLifecycle::Name(Event event) {
    switch (event) {
        case Event::Background: return "background";
        case Event::Foreground: return "foreground";
        case Event::LowMemory: return "lowmemory";
        case Event::Terminate: return "terminate";
    }
    // Reached only by a value outside the enum, and keeps the result non-null for the string built
    // in Apply.
    return "?";
}

}  // namespace engine
