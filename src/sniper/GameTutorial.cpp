/*
 * Walks the player through numbered messages. Start shows message 1 and expects that number; an
 * accepted ShowInstruction hides its message and starts a coroutine that later shows the next one
 * or reports the task complete. The nextMsg flag links the two: a dismissal closes it, and the
 * next message opens it.
 */
#include "sniper/GameTutorial.h"

#include "core/GameManager.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(GameTutorial)
void GameTutorial::Reflect(TypeBuilder<GameTutorial>& t) {
    t.LS_FIELD(Instruction)
        .LS_FIELD(MsgPanel)
        .LS_FIELD(nextMsg)
        .LS_FIELD(x)
        .LS_METHOD(ShowInstruction);
}

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void GameTutorial::Start() {
    Show(MsgPanel, true);
    if (!Instruction.empty()) Show(Instruction[0], true);
    nextMsg = true;
    x = 1;
}

void GameTutorial::ShowInstruction(int count) {
    // The flag stays false through the wait, so repeated or early calls do nothing.
    if (!nextMsg || count != x) return;
    x = count + 1;
    Time::timeScale = 1.0f;
    Show(MsgPanel, false);
    if (count >= 1 && count <= int(Instruction.size())) Show(Instruction[count - 1], false);
    nextMsg = false;
    StartCoroutine(NextMessage(count));
}

Routine GameTutorial::NextMessage(int count) {
    co_await WaitForSeconds{3.0f};
    // After the last message nextMsg stays false, so no further call is accepted.
    if (count == int(Instruction.size())) {
        GameManager::Instance()->TaskComplete();
        co_return;
    }
    Show(MsgPanel, true);
    // Message n sits at index n - 1, so dismissing message 1 shows entry 1, which is message 2.
    if (count < int(Instruction.size())) Show(Instruction[count], true);
    nextMsg = true;
}
