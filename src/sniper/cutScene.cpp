/*
 * Hides canves on each enable, and in CutsceneEnd swaps Heli for canves, skipping references that
 * are not set.
 */
#include "sniper/cutScene.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(cutScene)
void cutScene::Reflect(TypeBuilder<cutScene>& t) {
    t.LS_FIELD(Heli)
        .LS_FIELD(canves)
        .LS_METHOD(CutsceneEnd);
}

void cutScene::OnEnable() {
    if (canves) canves->SetActive(false);
}

void cutScene::CutsceneEnd() {
    if (Heli) Heli->SetActive(false);
    if (canves) canves->SetActive(true);
}
