#pragma once
// The Sea missions' briefing screen: types the current mission's task out letter by letter
// with a typewriter sound; the start button shows the loading panel and loads "GamePlay".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class ObjectiveShip : public engine::MonoBehaviour {
    LS_OBJECT(ObjectiveShip, engine::MonoBehaviour)
public:
    float letterPause = 0.2f;
    std::string currentWord = "Find and Kill all terrorist!";
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::AudioSource> btnSound;
    engine::Ref<engine::AudioSource> typeSound;
    engine::Ref<engine::GameObject> loading;
    int minimumEnemies = 0;
    int maximumEnemies = 0;

    void Start() override;
    void OnEnable() override;

    void GameStartBtn();
    void ButtonClick();

    // The task of Sea mission 1..9, or null for the others.
    static const char* Briefing(int mission);

private:
    engine::Routine TypeText();
    engine::Routine StartSequence();
};
