/*
 * Gives briefing screens a button click sound, played only if a source is set and the sound
 * preference is exactly 1, and a typing routine built from their own fields, which TypeText
 * returns to its caller instead of starting it.
 */
#include "hunt/BriefingScreen.h"

#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "hunt/TypedObjective.h"

using namespace engine;

LS_REGISTER(BriefingScreen)
void BriefingScreen::Reflect(TypeBuilder<BriefingScreen>& t) {
    t.LS_FIELD(letterPause)
        .LS_FIELD(currentWord)
        .LS_FIELD(objectiveText)
        .LS_FIELD(btnSound)
        .LS_FIELD(typeSound)
        .LS_FIELD(loading)
        .LS_FIELD(minimumEnemies)
        .LS_FIELD(maximumEnemies)
        .LS_METHOD(ButtonClick);
}

void BriefingScreen::ButtonClick() {
    if (btnSound && PlayerPrefs::GetInt(PrefsKeys::sound) == 1) btnSound->Play();
}

Routine BriefingScreen::TypeText() {
    return TypedObjective::Type(currentWord, objectiveText, typeSound, letterPause, true);
}
