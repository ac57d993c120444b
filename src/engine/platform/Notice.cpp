/*
 * Keeps at most one current notice in memory; showing a different text replaces it and logs the
 * new one.
 */
#include "engine/platform/Notice.h"

#include "engine/platform/Log.h"

namespace engine::Notice {
namespace {

struct State {
    std::optional<Shown> current;
    std::uint64_t lastId = 0;
    std::size_t shown = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void Show(std::string_view text) {
    State& s = state();
    if (s.current && s.current->text == text) return;
    s.current = Shown{std::string(text), ++s.lastId};
    ++s.shown;
    Log::Info("Notice to the player: " + std::string(text));
}

void Withdraw(std::string_view text) {
    State& s = state();
    // Compares the text, so one condition ending cannot take down another's notice.
    if (s.current && s.current->text == text) s.current.reset();
}

std::optional<Shown> Current() { return state().current; }

std::size_t ShownCount() { return state().shown; }

void Clear() {
    State& s = state();
    s.current.reset();
    // lastId keeps counting, so an id is not reused after a clear.
    s.shown = 0;
}

}  // namespace engine::Notice
