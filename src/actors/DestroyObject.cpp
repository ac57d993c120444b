/*
 * Start sets the speed on the death clip's state and schedules the removal of the whole object;
 * without an Animation or that state the removal still happens.
 */
#include "actors/DestroyObject.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(DestroyObject)
void DestroyObject::Reflect(TypeBuilder<DestroyObject>& t) {
    t.LS_FIELD(animationSpeed);
}

void DestroyObject::Start() {
    if (auto* player = GetComponent<Animation>())
        if (AnimationState* died = player->GetState("deer_died")) died->speed = animationSpeed;
    Destroy(gameObject, kLifetime);
}
