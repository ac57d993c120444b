#pragma once
// Things the player must be told in plain words whatever scene is up, such as progress that
// cannot be saved. The UI drawer shows the current notice as a toast over every scene for a
// few seconds (see NoticeToast.h); headless runs keep the same state without drawing it.
//
// Each notice is also written to the log. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Notice {

// What the store and the progress file say when they cannot write: one text, so a fault that
// hits both is told once.
inline constexpr std::string_view kProgressNotSaved =
    "Your progress is not being saved right now: the game cannot write to the device's storage "
    "(it may be full). It keeps trying.";

struct Shown {
    std::string text;
    std::uint64_t id = 0;  // grows with every notice shown, so a drawer can tell a new one
};

// Puts `text` up. Showing the text that is already up does nothing.
void Show(std::string_view text);
// The condition behind `text` is over: it comes down if it is up and may be shown again later.
void Withdraw(std::string_view text);
// The notice that is up, if any.
std::optional<Shown> Current();
// Notices shown since the start or the last Clear (repeats of the one up not counted).
std::size_t ShownCount();
void Clear();

}  // namespace engine::Notice
