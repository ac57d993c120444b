/*
 * Registers a component type that has no reflected fields.
 */
#include "actors/Animal_Detection.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(Animal_Detection)
void Animal_Detection::Reflect(TypeBuilder<Animal_Detection>&) {}
