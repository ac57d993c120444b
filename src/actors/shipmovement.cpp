/*
 * Sets world x from game time and keeps y and z. At speed 10, 0.3 s gives 3 and 0.6 s gives 2,
 * already returning.
 */
#include "actors/shipmovement.h"

#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(shipmovement)
void shipmovement::Reflect(TypeBuilder<shipmovement>& t) { t.LS_FIELD(speed); }

void shipmovement::Update() {
    Vector3 p = transform->position();
    p.x = Mathf::PingPong(Time::time * speed, 4.0f);
    transform->SetPosition(p);
}
