#pragma once
// Small pieces the hunt menus' panels share: numbers read from button names and labels without
// throwing, showing and hiding optional objects, the click sound, and the payment of a
// rewarded video to the one offer that asked for it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace HuntPanels {

// The decimal integer `s` holds (an optional sign, digits, nothing else), or nothing.
std::optional<int> ParseInt(std::string_view s);
// As ParseInt; a text that holds no number is logged as "<who>: <what> '<s>' is not a number".
std::optional<int> ReadInt(std::string_view s, std::string_view who, std::string_view what);

void Show(const engine::Ref<engine::GameObject>& go, bool on);
void SetText(const engine::Ref<engine::Text>& text, const std::string& value);
void SetPressable(const engine::Ref<engine::Button>& button, bool on);
// Plays `source` when the player has "sound" on.
void Click(const engine::Ref<engine::AudioSource>& source);

// Asks the advertising manager for a rewarded video. `completed` runs once, only when the
// video was watched to the end; `unavailable` when none could be shown (no manager, ads off,
// no fill). Neither runs once `owner` is gone.
void WatchRewarded(const engine::Ref<engine::Component>& owner, std::function<void()> completed,
                   std::function<void()> unavailable);

}  // namespace HuntPanels
