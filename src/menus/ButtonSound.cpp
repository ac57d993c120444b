/*
 * The setting must read exactly 1, and any other value keeps the button silent. Without an
 * assigned source, the one on this object is looked up at each press.
 */
#include "menus/ButtonSound.h"

#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(ButtonSound)
void ButtonSound::Reflect(TypeBuilder<ButtonSound>& t) {
    t.LS_FIELD(source).LS_METHOD(Play);
}

void ButtonSound::Play() {
    if (PlayerPrefs::GetInt(PrefsKeys::sound) != 1) return;
    AudioSource* s = source ? source.get() : gameObject->GetComponent<AudioSource>();
    if (s) s->PlayOneShot(s->clip);
}
