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
    t.base<MonoBehaviour>()
        .field<&BriefingScreen::letterPause>("letterPause")
        .field<&BriefingScreen::currentWord>("currentWord")
        .field<&BriefingScreen::objectiveText>("objectiveText")
        .field<&BriefingScreen::btnSound>("btnSound")
        .field<&BriefingScreen::typeSound>("typeSound")
        .field<&BriefingScreen::loading>("loading")
        .field<&BriefingScreen::minimumEnemies>("minimumEnemies")
        .field<&BriefingScreen::maximumEnemies>("maximumEnemies")
        .method<&BriefingScreen::ButtonClick>("ButtonClick");
}

void BriefingScreen::ButtonClick() {
    if (btnSound && PlayerPrefs::GetInt(PrefsKeys::sound) == 1) btnSound->Play();
}

Routine BriefingScreen::TypeText() {
    return TypedObjective::Type(currentWord, objectiveText, typeSound, letterPause, true);
}
