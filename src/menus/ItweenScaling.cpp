/*
 * Scales x and y to 1.05 over the tween's default one second; z keeps its value.
 */
#include "menus/ItweenScaling.h"

#include "engine/reflect/Register.h"
#include "kits/tween/Tween.h"

using namespace engine;

LS_REGISTER(ItweenScaling)
void ItweenScaling::Reflect(TypeBuilder<ItweenScaling>&) {}

void ItweenScaling::Start() { Tween::ScaleTo(gameObject, Tween::Hash("x", 1.05, "y", 1.05, "default", 1.0f)); }
