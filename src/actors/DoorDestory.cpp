#include "actors/DoorDestory.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(DoorDestory)
void DoorDestory::Reflect(TypeBuilder<DoorDestory>& t) { t.base<MonoBehaviour>(); }
