/*
 * Clears the static levelCheck flag on contact with a "Radar" object; nothing here sets it again.
 */
#include "actors/ShipTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(ShipTrigger)
void ShipTrigger::Reflect(TypeBuilder<ShipTrigger>&) {}

void ShipTrigger::OnTriggerEnter(Collider* other) {
    if (other && other->gameObject->CompareTag("Radar")) levelCheck = false;
}
