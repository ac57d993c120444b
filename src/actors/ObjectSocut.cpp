#include "actors/ObjectSocut.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(ObjectSocut)
void ObjectSocut::Reflect(TypeBuilder<ObjectSocut>& t) {
    t.base<MonoBehaviour>()
        .field<&ObjectSocut::Pheli>("Pheli")
        .field<&ObjectSocut::Pheli2>("Pheli2")
        .field<&ObjectSocut::pheli3>("pheli3");
}

void ObjectSocut::Start() { PmanMove = true; }
