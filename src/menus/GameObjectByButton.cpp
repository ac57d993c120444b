/*
 * Flips the target's own active flag on the frame the key goes down, so holding the key toggles
 * once.
 */
#include "menus/GameObjectByButton.h"

#include "engine/input/Input.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(GameObjectByButton)
void GameObjectByButton::Reflect(TypeBuilder<GameObjectByButton>& t) {
    t.LS_FIELD(key).LS_FIELD(target);
}

void GameObjectByButton::Update() {
    if (target && Input::GetKeyDown(key)) target->SetActive(!target->activeSelf());
}
