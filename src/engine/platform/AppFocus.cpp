/*
 * Folds focus, minimise and suspend changes into one background flag and tells listeners when that
 * flag flips. The static Apply updates the shared state, counts the leave, logs it and then calls
 * the listeners, all on one function-local instance created on first use.
 */
#include "engine/platform/AppFocus.h"

#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {
namespace {

struct Shared {
    AppFocus::State state;
    std::vector<std::pair<int, AppFocus::Listener>> listeners;
    int nextId = 1;
    int leaves = 0;
};

Shared& shared() {
    static Shared s;
    return s;
}

}  // namespace

bool AppFocus::State::Apply(Change change) {
    // The three flags overlap, so the result is compared rather than the flag: a window both
    // unfocused and minimised stays in the background when only Restored arrives, and this returns
    // false.
    const bool before = background();
    switch (change) {
        case Change::FocusLost: focused = false; break;
        case Change::FocusGained: focused = true; break;
        case Change::Minimized: minimized = true; break;
        case Change::Restored: minimized = false; break;
        case Change::Suspended: suspended = true; break;
        case Change::Resumed: suspended = false; break;
    }
    return background() != before;
}

void AppFocus::Apply(Change change) {
    Shared& s = shared();
    if (!s.state.Apply(change)) return;
    const bool background = s.state.background();
    // Counted before the listeners run, so one that reads Leaves sees the current leave included.
    if (background) ++s.leaves;
    Log::Info(background ? "Window in the background" : "Window in front again");
    // A listener may add or remove listeners: call a copy.
    const auto listeners = s.listeners;
    // A listener removed during this loop is still called this time, and one added waits for the
    // next change.
    for (const auto& [id, listener] : listeners) listener(background);
}

bool AppFocus::InBackground() { return shared().state.background(); }

int AppFocus::Leaves() { return shared().leaves; }

int AppFocus::Listen(Listener listener) {
    Shared& s = shared();
    s.listeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

void AppFocus::Unlisten(int id) {
    auto& l = shared().listeners;
    std::erase_if(l, [id](const auto& entry) { return entry.first == id; });
}

void AppFocus::Reset() {
    Shared& s = shared();
    s.state = State{};
    s.listeners.clear();  // the count of leaves goes on: a leave is never taken for an earlier one
}

}  // namespace engine
