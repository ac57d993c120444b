#include "engine/ui/ControlShortcut.h"

#include "engine/input/TouchControls.h"
#include "engine/reflect/Register.h"
#include "engine/ui/EventSystem.h"

namespace engine {

LS_REGISTER(ControlShortcut)
void ControlShortcut::Reflect(TypeBuilder<ControlShortcut>& t) {
    t.LS_FIELD(control).LS_FIELD(button);
}

void ControlShortcut::Update() {
    // The button is what the screen shows, so a key pressing it counts even where the
    // on-screen control of the same name is hidden (Jump closes the briefing).
    if (control.empty() || !TouchControls::GetButtonDownUngated(control)) return;
    Button* target = button ? button.get() : GetComponent<Button>();
    if (!target || !EventSystem::WhyNotClickable(target).empty()) return;
    target->Press();
}

}  // namespace engine
