/*
 * Schedules its own object's destruction on Start, kLifetime seconds ahead.
 */
#include "actors/destroy.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(destroy)
void destroy::Reflect(TypeBuilder<destroy>&) {}

void destroy::Start() { Destroy(gameObject, kLifetime); }
