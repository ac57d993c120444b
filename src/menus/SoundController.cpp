/*
 * Keeps the music and sound switches in PlayerPrefs as 1 or 0. Start fills in the defaults first,
 * then brings the toggles and the music source into line with the store. After that the flow
 * reverses: the toggle handlers read isOn() and write the store.
 */
#include "menus/SoundController.h"

#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Toggle.h"

using namespace engine;

LS_REGISTER(SoundController)
void SoundController::Reflect(TypeBuilder<SoundController>& t) {
    t.LS_FIELD(music)
        .LS_FIELD(sound)
        .LS_FIELD(Musix)
        .LS_METHOD(ToggleMusic)
        .LS_METHOD(ToggleSound);
}

void SoundController::Start() {
    // The separate flag records that the default was written, so a 0 the player stores later is
    // not turned back to 1 at the next Start.
    if (PlayerPrefs::GetInt(PrefsKeys::music_first) == 0) {
        PlayerPrefs::SetInt(PrefsKeys::music, 1);
        PlayerPrefs::SetInt(PrefsKeys::music_first, 1);
    }
    if (PlayerPrefs::GetInt(PrefsKeys::sound_first) == 0) {
        PlayerPrefs::SetInt(PrefsKeys::sound, 1);
        PlayerPrefs::SetInt(PrefsKeys::sound_first, 1);
    }

    // Showing the stored state is not a change by the player: the toggles stay quiet.
    if (sound) sound->SetIsOnWithoutNotify(PlayerPrefs::GetInt(PrefsKeys::sound) == 1);
    const bool musicOn = PlayerPrefs::GetInt(PrefsKeys::music) == 1;
    if (music) music->SetIsOnWithoutNotify(musicOn);
    if (Musix) {
        if (musicOn) Musix->Play();
        else Musix->Stop();
    }
}

void SoundController::ToggleMusic() {
    // An unset toggle counts as off: 0 is stored and the music pauses.
    if (music && music->isOn()) {
        PlayerPrefs::SetInt(PrefsKeys::music, 1);
        if (Musix) Musix->Play();
    } else {
        PlayerPrefs::SetInt(PrefsKeys::music, 0);
        if (Musix) Musix->Pause();
    }
}

void SoundController::ToggleSound() { PlayerPrefs::SetInt(PrefsKeys::sound, sound && sound->isOn() ? 1 : 0); }
