/*
 * On being enabled, asks the Image, if there is one, for a one second fade to alpha 0.
 */
#include "menus/PanelFadeOut.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"

using namespace engine;

LS_REGISTER(PanelFadeOut)
void PanelFadeOut::Reflect(TypeBuilder<PanelFadeOut>&) {}

void PanelFadeOut::OnEnable() {
    if (auto* image = GetComponent<Image>()) image->CrossFadeAlpha(0.0f, 1.0f, false);
}
