/*
 * Plays the clip at full volume each time an object tagged "Player" enters the trigger. The log
 * line is written even when no audio source is set.
 */
#include "actors/soundscript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(soundscript)
void soundscript::Reflect(TypeBuilder<soundscript>& t) {
    t.LS_FIELD(whosethre).LS_FIELD(otherfx);
}

void soundscript::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject->CompareTag("Player")) return;
    if (otherfx) otherfx->PlayOneShot(whosethre, 1.0f);
    Log::Info("sound whose thre");
}
