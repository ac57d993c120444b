/*
 * Awake raises a negative DestroyAfter to 0: -2 becomes 0, while 5 stays.
 */
#include "actors/HitEffect.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(HitEffect)
void HitEffect::Reflect(TypeBuilder<HitEffect>& t) {
    t.LS_FIELD(Effect).LS_FIELD(DestroyAfter);
}

void HitEffect::Awake() {
    if (DestroyAfter < 0.0f) DestroyAfter = 0.0f;
}
