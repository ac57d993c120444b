#pragma once
// The one-line task of a City or Forest mission, typed into the dialogue bar when the
// component starts; its start also lets the scene run (the clock holds it still till then).
// This one shows full task sentences; TypingText1 short titles.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class TypingText : public engine::MonoBehaviour {
    LS_OBJECT(TypingText, engine::MonoBehaviour)
public:
    float TimePause = 0.0001f;  // seconds after each letter
    std::string Complete_Text;  // typed so far
    std::string CharText;       // the message being typed
    int tempLevel = 0;          // the table index: Forest level index, City level index + 15
    engine::Ref<engine::Text> DlgBar_Text;

    void Start() override;

    // The task at table index `index`, or null outside the table.
    static const char* Message(int index);
};
