/*
 * Helpers that accept unset references and then do nothing, so panels with optional parts need no
 * checks of their own. ParseInt reports failure as an empty optional, and ReadInt adds the log
 * line to the same result. WatchRewarded turns an ad outcome into at most one of two callbacks.
 */
#include "menus/HuntPanels.h"

#include <charconv>

#include "ads/AdsScript.h"
#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace HuntPanels {

std::optional<int> ParseInt(std::string_view s) {
    // from_chars takes a minus sign but not a plus, so "+5" loses its sign here first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "12a" stops before the end and a number too large for int sets an error; both give nothing.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<int> ReadInt(std::string_view s, std::string_view who, std::string_view what) {
    std::optional<int> value = ParseInt(s);
    if (!value) Log::Error(std::string(who) + ": " + std::string(what) + " '" + std::string(s) + "' is not a number");
    return value;
}

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetPressable(const Ref<Button>& button, bool on) {
    if (button) button->interactable = on;
}

void Click(const Ref<AudioSource>& source) {
    if (source && PlayerPrefs::GetInt(PrefsKeys::sound) == 1) source->Play();
}

void WatchRewarded(const Ref<Component>& owner, std::function<void()> completed, std::function<void()> unavailable) {
    if (!AdsScript::instance) {
        Log::Info("No rewarded video: there is no ad manager");
        if (unavailable) unavailable();
        return;
    }
    // The video ends after this function has returned, so the lambda holds its own owner reference
    // and callbacks.
    AdsScript::instance->ShowRewardedVideo([owner, completed = std::move(completed),
                                            unavailable = std::move(unavailable)](RewardedOutcome outcome) {
        if (!owner) return;  // the offer's panel went away meanwhile
        if (outcome == RewardedOutcome::Completed) {
            if (completed) completed();
        } else if (outcome == RewardedOutcome::Unavailable) {
            if (unavailable) unavailable();
        }
    });
}

}  // namespace HuntPanels
