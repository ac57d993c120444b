/*
 * Puts a copy of the environment template at an inspector placement when the scene starts, then
 * swaps which of two civilians is active.
 */
#include "sniper/GameStart.h"

#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(GameStart)
void GameStart::Reflect(TypeBuilder<GameStart>& t) {
    t.LS_FIELD(environment)
        .LS_FIELD(civilian)
        .LS_FIELD(civilian1)
        .LS_FIELD(envPositionAry);
}

void GameStart::Start() {
    // A list with only entry 0 counts as missing and logs the error; the civilians are swapped
    // either way.
    if (environment && envPositionAry.size() > 1 && envPositionAry[1]) {
        const Transform* at = envPositionAry[1].get();
        Object::Instantiate(environment.get(), at->position(), at->rotation());
    } else {
        Log::Error("GameStart needs an environment and a second placement in the inspector !");
    }
    if (civilian) civilian->SetActive(false);
    if (civilian1) civilian1->SetActive(true);
}
