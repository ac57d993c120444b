/*
 * Switches one object on or off through three methods registered for bindings; all of them let
 * Target() choose between the target and this component's own object, and skip a null result.
 */
#include "engine/ui/ShowHide.h"

#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(ShowHide)
void ShowHide::Reflect(TypeBuilder<ShowHide>& t) {
    t.LS_FIELD(target)
        .LS_METHOD(Show)
        .LS_METHOD(Hide)
        .LS_METHOD(Toggle);
}

GameObject* ShowHide::Target() { return target ? target.get() : gameObject; }

void ShowHide::Show() {
    if (GameObject* go = Target()) go->SetActive(true);
}

void ShowHide::Hide() {
    if (GameObject* go = Target()) go->SetActive(false);
}

void ShowHide::Toggle() {
    if (GameObject* go = Target()) go->SetActive(!go->activeSelf());
}

}  // namespace engine
