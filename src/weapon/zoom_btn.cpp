/*
 * Switches off the parts of the Zoom_Btn object, each only if it is present, whenever this
 * component is enabled. The change outlasts the component being disabled, since OnEnable is the
 * only hook here.
 */
#include "weapon/zoom_btn.h"

#include "engine/reflect/Register.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/Selectable.h"

using namespace engine;

LS_REGISTER(zoom_btn)
void zoom_btn::Reflect(TypeBuilder<zoom_btn>& t) { t.LS_FIELD(Zoom_Btn); }

void zoom_btn::OnEnable() {
    GameObject* target = Zoom_Btn.get();
    if (!target) return;
    if (Button* button = target->GetComponent<Button>()) button->interactable = false;
    if (TouchButton* touch = target->GetComponent<TouchButton>()) touch->SetEnabled(false);
    if (target->transform()->childCount() > 0) target->transform()->GetChild(0)->gameObject->SetActive(false);
}
