/*
 * Runs a level's interface from the objective panel to its result, without rifle models and with
 * an extra panel between winning and the success panel. Complete_level records the win when no
 * target is left, Level_Completed later unlocks progress and opens `everything_panels`, and
 * `cross` swaps that for the success panel. `outcome_` keeps a win from turning into a loss or the
 * reverse. Restarting passes through `loading`, which Update turns into a filling bar and then a
 * delayed reload.
 */
#include "sniper/GamePlay_UI_Handler.h"

#include <iterator>
#include <string>

#include "core/PrefsKeys.h"
#include "core/TimeHold.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/CityForestUi.h"
#include "sniper/GlobalScripts.h"

using namespace engine;

LS_REGISTER(GamePlay_UI_Handler)
void GamePlay_UI_Handler::Reflect(TypeBuilder<GamePlay_UI_Handler>& t) {
    t.LS_FIELD(successPanel)
        .LS_FIELD(failedPanel)
        .LS_FIELD(pausedPanel)
        .LS_FIELD(loadingPanel)
        .LS_FIELD(ObjectivePanel)
        .LS_FIELD(everything_panels)
        .LS_FIELD(crossbutton)
        .LS_FIELD(ad_icons)
        .LS_FIELD(GunsModel)
        .LS_FIELD(GunsBolt)
        .LS_FIELD(DummyGuns)
        .LS_FIELD(hitText)
        .LS_FIELD(ScoreText)
        .LS_FIELD(HuntedAnimal)
        .LS_FIELD(kills)
        .LS_FIELD(loading)
        .LS_FIELD(loadingimage)
        .LS_FIELD(failedText)
        .LS_FIELD(CrossHair_Image)
        .LS_FIELD(gameplay)
        .LS_FIELD(ZoomText)
        .LS_FIELD(Distance)
        .LS_FIELD(IntialObjects)
        .LS_FIELD(controllerObjects)
        .LS_FIELD(beforekillTotalEnemies)
        .LS_METHOD(OnObjectiveOk)
        .LS_METHOD(delay)
        .LS_METHOD(Complete_level)
        .LS_METHOD(Level_Completed)
        .LS_METHOD(Waitcross)
        .LS_METHOD(cross)
        .LS_METHOD(Level_Failed)
        .LS_METHOD(Lev_Com_Wait)
        .LS_METHOD(Lev_Fail_Wait)
        .LS_METHOD(Lev_Fail_Text)
        .LS_METHOD(OnTapPause)
        .LS_METHOD(OnTapResume)
        .LS_METHOD(OnTapNext)
        .LS_METHOD(OnTapRestart)
        .LS_METHOD(OnTapRestart_Success)
        .LS_METHOD(OnTapHome)
        .LS_METHOD(hitText_Off)
        .LS_METHOD(HeadShotScore)
        .LS_METHOD(BodyShotScore);
}

namespace {

using CityForestUi::ForestMode;
using CityForestUi::Show;
using CityForestUi::Shown;

}  // namespace

void GamePlay_UI_Handler::Awake() {
    instance = this;
    // This variant shows no rifle of its own.
    for (std::size_t i = 0; i < GunsModel.size(); ++i) {
        // Unlike the other mission UI, entry 0 is not shown again afterwards, so all models and
        // their bolts stay hidden.
        Show(GunsModel[i], false);
        if (i < GunsBolt.size()) Show(GunsBolt[i], false);
    }
    for (const auto& gun : DummyGuns) Show(gun, false);
    Show(ObjectivePanel, true);
    // With 10 entries, index 9 sets the target count while index 10 only warns and leaves the
    // shared count at its previous value. The check runs once per scene, so the warning needs no
    // flag against repeats.
    const int index = GlobalScripts::CurrLevelIndex;
    if (index >= 0 && index < int(kills.size()))
        GlobalScripts::totalEnemy = kills[std::size_t(index)];
    else
        Log::Warning("GamePlay_UI_Handler: no kills entry for level " + std::to_string(index) +
                     ", set it in the inspector !");
}

void GamePlay_UI_Handler::Start() {
    for (const auto& go : IntialObjects) Show(go, true);
    // Entry 0 is passed over on purpose, so only the entries from 1 on are hidden here; an empty
    // list is fine.
    for (std::size_t i = 1; i < controllerObjects.size(); ++i) Show(controllerObjects[i], false);
    // The icons are visible only during play: OnObjectiveOk and OnTapResume show them, while this
    // method and OnTapPause hide them.
    Show(ad_icons, false);
}

void GamePlay_UI_Handler::Update() {
    if (!loading) return;
    if (CityForestUi::FillRestartBar(loadingimage)) {
        // Must drop before the coroutine starts, or every frame of its wait would start one more
        // reload.
        loading = false;
        StartCoroutine(Reload());
    }
}

Routine GamePlay_UI_Handler::Reload() {
    co_await WaitForSeconds{0.5f};
    // Undoes a restart tap made during the half-second wait, which would have raised the flag
    // again.
    loading = false;
    CityForestUi::ReloadScene(loadingimage, loadingPanel);
}

void GamePlay_UI_Handler::OnObjectiveOk() {
    // The string must match the method's name; the intro follows 1.5 seconds after the objective
    // panel is accepted.
    Invoke("delay", 1.5f);
    CityForestUi::StartPlay(IntialObjects, controllerObjects, ObjectivePanel);
    Show(ad_icons, true);
}

// From index 3 on, the slot is the index minus 3, so 3 gives 0 and 14 gives 11; index 5 is the
// exception with -1. Indices 0 to 2 use slots 12 to 14, and anything outside 0 to 14 gives -1.
int GamePlay_UI_Handler::HelycopterSlot(int levelIndex) {
    static const int slots[] = {12, 13, 14, 0, 1, -1, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    return levelIndex >= 0 && levelIndex < int(std::size(slots)) ? slots[levelIndex] : -1;
}

void GamePlay_UI_Handler::delay() {
    const int index = GlobalScripts::CurrLevelIndex;
    // The table holds -1 for this index as well; returning here means StartIntro is not called for
    // it at all.
    if (index == 5) return;  // no intro
    const int slot = HelycopterSlot(index);
    CityForestUi::StartIntro(helycopters ? helycopters() : nullptr, slot, index, gameplay, "GamePlay_UI_Handler");
}

void GamePlay_UI_Handler::Complete_level() {
    if (GlobalScripts::totalEnemy > 0 || outcome_ != Outcome::Open) return;
    // Closes the outcome before the three-second wait, so a late failure cannot overturn the win
    // and a repeated call cannot schedule a second result.
    outcome_ = Outcome::Won;
    // Any changed pace ends here, ahead of the Invoke that counts game time.
    TimeHold::SetPace(1.0f);
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = true;
    // The player is looked up by name and switched off in both modes; finding none is accepted.
    if (GameObject* player = GameObject::Find("Player")) player->SetActive(false);
    Invoke("Lev_Com_Wait", 3.0f);
}

void GamePlay_UI_Handler::Level_Completed() {
    // A recorded win must pass, since Complete_level sets it before this method runs; only a loss
    // turns the call away.
    if (outcome_ == Outcome::Lost) return;
    outcome_ = Outcome::Won;
    AudioListener::pause = true;
    // City progress lives in "Unlocked", Forest progress in "Unlocked2", as the menus read it.
    CityForestUi::UnlockNext();
    TimeHold::Hold(*this, TimeHoldReason::Result, 0.001f);
    Show(everything_panels, true);
    Invoke("Waitcross", 3.0f);
}

void GamePlay_UI_Handler::Waitcross() { Show(crossbutton, true); }

void GamePlay_UI_Handler::cross() {
    Show(successPanel, true);
    Show(everything_panels, false);
}

void GamePlay_UI_Handler::Level_Failed() {
    // A win blocks this from the moment Complete_level records it, even while its result panel is
    // still pending.
    if (outcome_ == Outcome::Won) return;
    outcome_ = Outcome::Lost;
    TimeHold::Hold(*this, TimeHoldReason::Result, 0.0001f);
    // Empties the reason line before the panel appears, so a caller that has a reason must write
    // it after this method returns.
    CityForestUi::ClearFailedText(failedText);
    Show(failedPanel, true);
    // Removes the targets left from the stored number: 8 with 3 left becomes 5.
    beforekillTotalEnemies -= GlobalScripts::totalEnemy;
    AudioListener::pause = true;
}

void GamePlay_UI_Handler::Lev_Com_Wait() { Level_Completed(); }

void GamePlay_UI_Handler::Lev_Fail_Wait() {
    Level_Failed();
    // This route shows the failure panel without a reason line, so the text object is switched off
    // after Level_Failed has cleared it.
    if (failedText) failedText->gameObject->SetActive(false);
}

void GamePlay_UI_Handler::Lev_Fail_Text() {
    if (Shown(CrossHair_Image)) CrossHair_Image->SetActive(false);
    CityForestUi::ClearFailedText(failedText);
}

void GamePlay_UI_Handler::OnTapPause() {
    // Play is marked as stopped apart from the time hold; OnTapResume has to restore both, along
    // with the sound and the icons.
    GlobalScripts::GameStarted = false;
    Show(pausedPanel, true);
    AudioListener::pause = true;
    TimeHold::Hold(*this, TimeHoldReason::Pause, 0.001f);
    Show(ad_icons, false);
}

void GamePlay_UI_Handler::OnTapResume() {
    AudioListener::pause = false;
    GlobalScripts::GameStarted = true;
    // Gives back the Pause hold only, the counterpart of the one taken in OnTapPause.
    TimeHold::Release(*this, TimeHoldReason::Pause);
    Show(pausedPanel, false);
    Show(ad_icons, true);
}

void GamePlay_UI_Handler::OnTapNext() {
    // Leaves by the same call as OnTapHome; this method itself does not advance the level index.
    CityForestUi::LeaveMission("MainMenu");
    Log::Info("Unlock Levevels NO Main End" + std::to_string(PlayerPrefs::GetInt(PrefsKeys::Unlocked)));
}

void GamePlay_UI_Handler::OnTapRestart() {
    // Holds from a pause or result panel are cleared first, because the wait in Reload counts game
    // time.
    TimeHold::Clear();
    CityForestUi::ShowLoadingOverPanels(successPanel, failedPanel, pausedPanel, loadingPanel);
    loading = true;
    // The count is static and survives the reload, so the repeated level would otherwise start
    // with the earlier kills.
    DamageManager::KilledAnimal = 0;
}

void GamePlay_UI_Handler::OnTapRestart_Success() {
    CityForestUi::LeaveMission("");
}

void GamePlay_UI_Handler::OnTapHome() {
    CityForestUi::LeaveMission("MainMenu");
}

void GamePlay_UI_Handler::hitText_Off() { StartCoroutine(HideHitTexts()); }

Routine GamePlay_UI_Handler::HideHitTexts() {
    // Counted in game time, so the pop-ups stay up longer while the game is slowed.
    co_await WaitForSeconds{2.5f};
    Show(hitText, false);
    Show(ScoreText, false);
}

// The coins are the only difference between the two kinds of hit; each one also starts its own
// timer to hide the pop-ups.
void GamePlay_UI_Handler::ShotScore(int coins) {
    CityForestUi::PayShot(hitText, ScoreText, coins);
    hitText_Off();
}

void GamePlay_UI_Handler::HeadShotScore() { ShotScore(500); }
void GamePlay_UI_Handler::BodyShotScore() { ShotScore(3000); }
