#include "actors/PlanStop.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(PlanStop)
void PlanStop::Reflect(TypeBuilder<PlanStop>& t) { t.base<MonoBehaviour>().field<&PlanStop::objconn>("objconn"); }
