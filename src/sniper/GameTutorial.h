#pragma once
// A message sequence: one message at a time on a panel, each dismissed by the control or
// trigger bound to ShowInstruction with its number. Three seconds after the last one is
// dismissed it reports a completed task to the game manager.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GameTutorial : public engine::MonoBehaviour {
    LS_OBJECT(GameTutorial, engine::MonoBehaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> Instruction;
    engine::Ref<engine::GameObject> MsgPanel;
    bool nextMsg = false;  // the current message may be dismissed
    int x = 0;             // number of the message expected next, from 1

    void Start() override;
    // Dismisses message `count` (from 1) when it is the one showing.
    void ShowInstruction(int count);

private:
    engine::Routine NextMessage(int count);
};
