/*
 * Switches hunt menu panels through HuntPanels::Show and redraws the coin total from PlayerPrefs
 * every frame, so coins changed by another component appear without a signal. Start sets the
 * opening state, and the methods registered in Reflect open or close the dialogs.
 */
#include "menus/SliderController.h"

#include <string>

#include "core/PrefsKeys.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/HuntPanels.h"

using namespace engine;
using HuntPanels::Show;

LS_REGISTER(SliderController)
void SliderController::Reflect(TypeBuilder<SliderController>& t) {
    t.LS_FIELD(gos_Menu)
        .LS_FIELD(gos_DogSelection)
        .LS_FIELD(gos_watchVideo)
        .LS_FIELD(gos_Cong)
        .LS_FIELD(gos_buyFailPanel)
        .LS_FIELD(gos_VideoNotAvaiable)
        .LS_FIELD(gos_Video)
        .LS_FIELD(totalScore)
        .LS_METHOD(VideoDialogue)
        .LS_METHOD(Congratulaion)
        .LS_METHOD(CloseDialogue)
        .LS_METHOD(VideoNotShow);
}

void SliderController::Start() {
    Show(gos_Menu, true);
    Show(gos_DogSelection, false);
}

void SliderController::Update() {
    HuntPanels::SetText(totalScore, std::to_string(PlayerPrefs::GetInt(PrefsKeys::TotalCoins)));
    // Repeated each frame, so the button goes away again even if something else activates it.
    if (gos_Video) gos_Video->gameObject->SetActive(false);
}

void SliderController::VideoDialogue() { Show(gos_watchVideo, true); }

void SliderController::Congratulaion() { Show(gos_Cong, true); }

void SliderController::CloseDialogue() {
    // Closes all three without asking which is open; gos_VideoNotAvaiable is closed by
    // VideoNotShow instead.
    Show(gos_watchVideo, false);
    Show(gos_Cong, false);
    Show(gos_buyFailPanel, false);
}

void SliderController::VideoNotShow() { Show(gos_VideoNotAvaiable, false); }
