/*
 * Calls GameLoose(2) whenever a collider whose object is tagged "Drone" enters; a null collider or
 * another tag is ignored.
 */
#include "actors/LevelTrigger.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(LevelTrigger)
void LevelTrigger::Reflect(TypeBuilder<LevelTrigger>&) {}

void LevelTrigger::OnTriggerEnter(Collider* other) {
    if (other && other->gameObject->CompareTag("Drone")) GameManager::Instance()->GameLoose(2);
}
