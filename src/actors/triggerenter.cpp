/*
 * Stops the assigned `car` when something tagged "Untagged" enters, without checking that it was
 * the car itself. Walker and spinner are handled separately, so a car may lack either.
 */
#include "actors/triggerenter.h"

#include "actors/Nav_Move.h"
#include "actors/rotation1.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(triggerenter)
void triggerenter::Reflect(TypeBuilder<triggerenter>& t) { t.LS_FIELD(car); }

void triggerenter::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject->CompareTag("Untagged") || !car) return;
    if (auto* walker = car->GetComponent<Nav_Move>()) walker->SetEnabled(false);
    if (auto* spinner = car->GetComponent<rotation1>()) spinner->SetEnabled(false);
}
