/*
 * Reveals a line by growing a string one char at a time between coroutine waits.
 */
#include "hunt/TypedObjective.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace TypedObjective {

Routine Type(const std::string& line, Ref<Text> text, Ref<AudioSource> sound, float pause, bool restart) {
    if (text) text->text.clear();
    co_await WaitForSeconds{1.0f};
    std::string shown;
    // Copied so that a line rewritten during typing changes neither the letters nor the loop's
    // end; an empty line only clears the text.
    const std::string word = line;
    for (std::size_t i = 0; i < word.size(); ++i) {
        shown += word[i];
        if (sound) {
            if (restart) sound->Stop();
            sound->Play();
        }
        if (text) text->text = shown;
        if (i + 1 == word.size()) co_await NextFrame{};
        co_await WaitForSeconds{pause};
    }
}

}  // namespace TypedObjective
