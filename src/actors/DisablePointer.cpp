/*
 * Ties the panel to this component's enable and disable calls in reverse: enabling hides it,
 * disabling shows it again.
 */
#include "actors/DisablePointer.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(DisablePointer)
void DisablePointer::Reflect(TypeBuilder<DisablePointer>& t) {
    t.LS_FIELD(pointerPanel);
}

void DisablePointer::OnEnable() {
    if (pointerPanel) pointerPanel->SetActive(false);
}

void DisablePointer::OnDisable() {
    if (pointerPanel) pointerPanel->SetActive(true);
}
