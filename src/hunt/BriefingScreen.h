#pragma once
// What the two briefing screens share: the typed objective with its typewriter sound, the
// click sound of their buttons, the loading panel and the band fields of their scenes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class BriefingScreen : public engine::MonoBehaviour {
    LS_OBJECT(BriefingScreen, engine::MonoBehaviour)
public:
    float letterPause = 0.2f;
    std::string currentWord = "Find and Kill all terrorist!";
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::AudioSource> btnSound;
    engine::Ref<engine::AudioSource> typeSound;
    engine::Ref<engine::GameObject> loading;
    int minimumEnemies = 0;
    int maximumEnemies = 0;

    // The click, when the player has sound on.
    void ButtonClick();

protected:
    // Types `currentWord` into `objectiveText`.
    engine::Routine TypeText();
};
