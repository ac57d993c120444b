/*
 * Turns the object by `speed` degrees in each LateUpdate, about one local axis chosen by `X`.
 */
#include "actors/Roatation.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(Roatation)
void Roatation::Reflect(TypeBuilder<Roatation>& t) {
    t.LS_FIELD(speed).LS_FIELD(X);
}

void Roatation::LateUpdate() { transform->Rotate(X ? Vector3::right : Vector3::up, speed, Space::Self); }
