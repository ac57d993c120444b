/*
 * Turns its object by a fixed step each Update, so its speed follows the frame rate.
 */
#include "sniper/Loading.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(Loading)
void Loading::Reflect(TypeBuilder<Loading>&) {}

void Loading::Update() { transform->Rotate(Vector3(0.0f, 0.0f, -1.0f)); }
