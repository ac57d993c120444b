#include "sniper/cutScene.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(cutScene)
void cutScene::Reflect(TypeBuilder<cutScene>& t) {
    t.base<MonoBehaviour>()
        .field<&cutScene::Heli>("Heli")
        .field<&cutScene::canves>("canves")
        .method<&cutScene::CutsceneEnd>("CutsceneEnd");
}

void cutScene::OnEnable() {
    if (canves) canves->SetActive(false);
}

void cutScene::CutsceneEnd() {
    if (Heli) Heli->SetActive(false);
    if (canves) canves->SetActive(true);
}
