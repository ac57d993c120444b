/*
 * Adds both forces in the same Start, so they act on the body together; without a Rigidbody
 * nothing happens.
 */
#include "actors/ForceOnStart.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(ForceOnStart)
void ForceOnStart::Reflect(TypeBuilder<ForceOnStart>& t) {
    t.LS_FIELD(force).LS_FIELD(relativeForce);
}

void ForceOnStart::Start() {
    auto* body = GetComponent<Rigidbody>();
    if (!body) return;
    body->AddForce(force);
    body->AddRelativeForce(relativeForce);
}
