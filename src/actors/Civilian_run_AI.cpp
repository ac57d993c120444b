#include "actors/Civilian_run_AI.h"

#include "engine/reflect/Register.h"

LS_REGISTER(Civilian_run_AI)
void Civilian_run_AI::Reflect(engine::TypeBuilder<Civilian_run_AI>& t) { t.base<engine::MonoBehaviour>(); }
