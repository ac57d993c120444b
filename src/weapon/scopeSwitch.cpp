/*
 * Polls the player's zoomed flag every frame and sets both objects to match. A missing player
 * counts as not zoomed, and a direct call to ZoomIn or ZoomOut lasts only until the next Update
 * sets the state again.
 */
#include "weapon/scopeSwitch.h"

#include "engine/reflect/Register.h"
#include "kits/character/FPSPlayer.h"

using namespace engine;

LS_REGISTER(scopeSwitch)
void scopeSwitch::Reflect(TypeBuilder<scopeSwitch>& t) {
    t.LS_FIELD(ScopeImage)
        .LS_FIELD(scopeModel)
        .LS_FIELD(fps)
        .LS_METHOD(ZoomIn)
        .LS_METHOD(ZoomOut);
}

void scopeSwitch::Update() {
    const FPSPlayer* player = fps.get();
    if (player && player->zoomed) ZoomIn();
    else ZoomOut();
}

void scopeSwitch::ZoomIn() {
    if (ScopeImage) ScopeImage->SetActive(true);
    if (scopeModel) scopeModel->SetActive(false);
}

void scopeSwitch::ZoomOut() {
    if (scopeModel) scopeModel->SetActive(true);
    if (ScopeImage) ScopeImage->SetActive(false);
}
