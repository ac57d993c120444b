/*
 * Switches the referenced object off once, at start; an unset reference is simply skipped.
 */
#include "weapon/LookPadDisable.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(LookPadDisable)
void LookPadDisable::Reflect(TypeBuilder<LookPadDisable>& t) {
    t.LS_FIELD(LookTrackPad);
}

void LookPadDisable::Start() {
    if (LookTrackPad) LookTrackPad->SetActive(false);
}
