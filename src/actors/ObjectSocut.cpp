/*
 * Lets the inspector fill the three helicopter references, and raises the shared PmanMove flag on
 * Start.
 */
#include "actors/ObjectSocut.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(ObjectSocut)
void ObjectSocut::Reflect(TypeBuilder<ObjectSocut>& t) {
    t.LS_FIELD(Pheli)
        .LS_FIELD(Pheli2)
        .LS_FIELD(pheli3);
}

void ObjectSocut::Start() { PmanMove = true; }
