#pragma once
// Types the ship missions' task into the text on its own object, a letter at a time, each
// time the object is enabled, and shows the continue button after 5 seconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class TypeWriter : public engine::MonoBehaviour {
    LS_OBJECT(TypeWriter, engine::MonoBehaviour)
public:
    float letterPause = 1.0f;          // seconds after each letter
    std::string message;               // replaced for the ship missions 1 to 5
    engine::Ref<engine::Text> textComp;
    engine::Ref<engine::GameObject> button;

    void OnEnable() override;

    // The task of ship mission 1..5, or null.
    static const char* MissionText(int mission);

private:
    engine::Routine TypeText();
    engine::Routine ShowButton();
};
