#include "engine/ui/ControlShortcut.h"

#include "engine/input/TouchControls.h"
#include "engine/reflect/Register.h"
#include "engine/ui/EventSystem.h"

namespace engine {

LS_REGISTER(ControlShortcut)
void ControlShortcut::Reflect(TypeBuilder<ControlShortcut>& t) {
    t.base<MonoBehaviour>().field<&ControlShortcut::control>("control").field<&ControlShortcut::button>("button");
}

void ControlShortcut::Update() {
    if (control.empty() || !TouchControls::GetButtonDown(control)) return;
    Button* target = button ? button.get() : GetComponent<Button>();
    if (!target || !EventSystem::WhyNotClickable(target).empty()) return;
    target->Press();
}

}  // namespace engine
