/*
 * On being enabled, asks the Image, if there is one, for a 1.5 second fade to alpha 0.5.
 */
#include "menus/PanelFadeIn.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"

using namespace engine;

LS_REGISTER(PanelFadeIn)
void PanelFadeIn::Reflect(TypeBuilder<PanelFadeIn>&) {}

void PanelFadeIn::OnEnable() {
    if (auto* image = GetComponent<Image>()) image->CrossFadeAlpha(0.5f, 1.5f, false);
}
