#include "actors/Nav_Move.h"

#include "engine/reflect/Register.h"

LS_REGISTER(Nav_Move)
void Nav_Move::Reflect(engine::TypeBuilder<Nav_Move>& t) { t.base<engine::MonoBehaviour>(); }
