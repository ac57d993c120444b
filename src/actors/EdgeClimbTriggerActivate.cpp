/*
 * Any entry enables the box collider in triggerToActivate; further entries repeat the same call,
 * and nothing here disables it again.
 */
#include "actors/EdgeClimbTriggerActivate.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(EdgeClimbTriggerActivate)
void EdgeClimbTriggerActivate::Reflect(TypeBuilder<EdgeClimbTriggerActivate>& t) {
    t.LS_FIELD(triggerToActivate);
}

void EdgeClimbTriggerActivate::OnTriggerEnter(Collider*) {
    if (triggerToActivate) triggerToActivate->SetEnabled(true);
}
