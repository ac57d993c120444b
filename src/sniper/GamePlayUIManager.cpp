/*
 * Takes a level from the objective panel through play to one result, with `outcome_` as the gate
 * between winning and losing. Kills lead to Complete_level, which records the win and lets
 * Level_Completed show the panel three seconds later, while failures enter through Level_Failed or
 * Lev_Fail_Wait. Pausing and results hold time through TimeHold, and the next-level and restart
 * buttons clear those holds before loading. A restart only raises `loading`; Update fills the bar
 * and then starts the reload.
 */
#include "sniper/GamePlayUIManager.h"

#include <string>

#include "core/GameManager.h"
#include "core/TimeHold.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Graphic.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/CityForestUi.h"
#include "sniper/GlobalScripts.h"

using namespace engine;

LS_REGISTER(GamePlayUIManager)
void GamePlayUIManager::Reflect(TypeBuilder<GamePlayUIManager>& t) {
    // The private `outcome_` and `killsWarned_` are not listed, so a new manager starts them from
    // their initialisers: undecided and not yet warned.
    t.LS_FIELD(successPanel)
        .LS_FIELD(missionCompletePanel)
        .LS_FIELD(failedPanel)
        .LS_FIELD(pausedPanel)
        .LS_FIELD(loadingPanel)
        .LS_FIELD(ObjectivePanel)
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
        .LS_FIELD(IntialObjects)
        .LS_FIELD(controllerObjects)
        .LS_FIELD(beforekillTotalEnemies)
        .LS_METHOD(OnObjectiveOk)
        .LS_METHOD(delay)
        .LS_METHOD(Complete_level)
        .LS_METHOD(Level_Completed)
        .LS_METHOD(Level_Failed)
        .LS_METHOD(Lev_Com_Wait)
        .LS_METHOD(Lev_Fail_Wait)
        .LS_METHOD(Lev_Fail_Text)
        .LS_METHOD(OnTapPause)
        .LS_METHOD(OnTapResume)
        .LS_METHOD(OnTapNext)
        .LS_METHOD(OnTapNextMission)
        .LS_METHOD(OnTapRestart)
        .LS_METHOD(OnTapRestart_Success)
        .LS_METHOD(OnTapHome)
        .LS_METHOD(hitText_Off)
        .LS_METHOD(HeadShotScore)
        .LS_METHOD(BodyShotScore)
        .LS_METHOD(cross);
}

namespace {

using CityForestUi::ForestMode;
using CityForestUi::Show;
using CityForestUi::Shown;

// The custom event `name` + i and the mobile event `name` + "_" + n, with i the level index and
// n the game manager's current level.
void LevelEvent(const std::string& name) {
    // With level index 3 and current level 13, "Completed_City__Level" is sent as
    // "Completed_City__Level3" and as "Completed_City__Level_13".
    const int i = GlobalScripts::CurrLevelIndex;
    const int n = GameManager::Instance()->CurrentLevel;
    const std::string level = "Level" + std::to_string(i);
    services::EngineAnalytics::CustomEvent(name + std::to_string(i), {{level, i}});
    services::MobileAnalytics::LogEvent(name + "_" + std::to_string(n), {{name, level}});
}

}  // namespace

void GamePlayUIManager::Awake() {
    // The manager that wakes last takes over, so after a scene reload callers reach the new one.
    instance = this;

    // Only the rifle in use (entry 0) shows; the bolts go with their models.
    for (std::size_t i = 0; i < GunsModel.size(); ++i) {
        Show(GunsModel[i], false);
        // The bolt list may be shorter than the model list, hence its own bounds check.
        if (i < GunsBolt.size()) Show(GunsBolt[i], false);
    }
    if (!GunsModel.empty()) Show(GunsModel[0], true);
    if (!GunsBolt.empty()) Show(GunsBolt[0], true);
    for (const auto& gun : DummyGuns) Show(gun, false);
    if (!DummyGuns.empty()) Show(DummyGuns[0], true);

    Show(ObjectivePanel, true);
    // The Sea scene has no targets per level: its count stays as it is.
    if (!kills.empty())
        if (const int count = KillsForLevel(); count >= 0) GlobalScripts::totalEnemy = count;
}

void GamePlayUIManager::Start() {
    for (const auto& go : IntialObjects) Show(go, true);
    // Starts at 1 to leave the controls' canvas in entry 0 untouched; the controls themselves stay
    // hidden until the objective is accepted.
    for (std::size_t i = 1; i < controllerObjects.size(); ++i) Show(controllerObjects[i], false);
}

// Callers take a negative result as "change nothing", so a short list keeps the old count and
// text. Update asks again each frame while the counter exists, and the flag keeps that from
// logging the same warning every time.
int GamePlayUIManager::KillsForLevel() {
    const int index = GlobalScripts::CurrLevelIndex;
    if (index >= 0 && index < int(kills.size())) return kills[std::size_t(index)];
    if (!killsWarned_) {
        killsWarned_ = true;
        Log::Warning("GamePlayUIManager: no kills entry for level " + std::to_string(index) +
                     ", set it in the inspector !");
    }
    return -1;
}

void GamePlayUIManager::Update() {
    if (HuntedAnimal && !kills.empty()) {
        if (const int count = KillsForLevel(); count >= 0)
            HuntedAnimal->text = std::to_string(DamageManager::KilledAnimal) + "/" + std::to_string(count);
    }
    if (loading) {
        if (CityForestUi::FillRestartBar(loadingimage)) {
            // Lowered before the coroutine starts; otherwise each further frame of the half-second
            // wait would start another reload.
            loading = false;
            StartCoroutine(Reload());
        }
    }
}

Routine GamePlayUIManager::Reload() {
    co_await WaitForSeconds{0.5f};
    // A restart tapped during the wait raises the flag again, so it is lowered once more before
    // the scene goes.
    loading = false;
    CityForestUi::ReloadScene(loadingimage, loadingPanel);
}

void GamePlayUIManager::OnObjectiveOk() {
    // Invoke takes the method by name, so renaming `delay` means changing this string too.
    Invoke("delay", 1.5f);
    CityForestUi::StartPlay(IntialObjects, controllerObjects, ObjectivePanel);
}

// The table has 15 entries and slots may repeat: index 0 gives 12, index 4 gives 0, and indices 1
// and 9 both give 6. An index below 0 or above 14 gives -1.
int GamePlayUIManager::HelycopterSlot(int levelIndex) {
    static const int slots[] = {12, 6, 13, 8, 0, 9, 10, 4, 5, 6, 7, 8, 9, 10, 11};
    return levelIndex >= 0 && levelIndex < int(std::size(slots)) ? slots[levelIndex] : -1;
}

void GamePlayUIManager::delay() {
    if (ForestMode()) return;
    const int index = GlobalScripts::CurrLevelIndex;
    const int slot = HelycopterSlot(index);
    // `helycopters` is null until a level manager has woken, and its function returns null once
    // that manager is gone, so StartIntro can receive a null list.
    CityForestUi::StartIntro(helycopters ? helycopters() : nullptr, slot, index, gameplay, "GamePlayUIManager");
}

void GamePlayUIManager::Complete_level() {
    if (GlobalScripts::totalEnemy > 0 || outcome_ != Outcome::Open) return;
    // The win is recorded now, not when the panel appears, so a failure arriving during the
    // three-second wait is refused by Level_Failed. Further calls after the last kill also stop at
    // the check above.
    outcome_ = Outcome::Won;
    // The pace returns to normal before the Invoke below, whose delay runs on game time.
    TimeHold::SetPace(1.0f);
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = true;
    // Forest levels keep the player active during the wait; in City the player is switched off if
    // one is found.
    if (!ForestMode())
        if (GameObject* player = GameObject::Find("Player")) player->SetActive(false);
    Invoke("Lev_Com_Wait", 3.0f);
}

void GamePlayUIManager::Level_Completed() {
    // Only a loss stops this call. Testing for an open outcome would block the normal path,
    // because Complete_level has already recorded the win.
    if (outcome_ == Outcome::Lost) return;
    outcome_ = Outcome::Won;
    AudioListener::pause = true;

    // The mode decides the panel as well as the event name: City index 9 gets the mission-complete
    // panel, Forest index 9 the ordinary success panel.
    const bool forest = ForestMode();
    const int index = GlobalScripts::CurrLevelIndex;
    CityForestUi::UnlockNext();

    TimeHold::Hold(*this, TimeHoldReason::Result, 0.001f);
    // The end of the City list has its own panel.
    if (!forest && index >= 9)
        Show(missionCompletePanel, true);
    else
        Show(successPanel, true);
    LevelEvent(forest ? "Completed_Forest__Level" : "Completed_City__Level");
}

void GamePlayUIManager::Level_Failed() {
    // Decided once: a second failure would wipe the reason and report the level again.
    if (outcome_ != Outcome::Open) return;
    outcome_ = Outcome::Lost;
    TimeHold::Hold(*this, TimeHoldReason::Result, 0.0001f);
    // The old reason goes before the panel is shown; a caller that wrote its reason before this
    // call would lose it.
    CityForestUi::ClearFailedText(failedText);
    Show(failedPanel, true);
    // Takes the targets still standing off the stored number: 5 with 2 left becomes 3. The outcome
    // check above keeps this from being subtracted twice.
    beforekillTotalEnemies -= GlobalScripts::totalEnemy;
    AudioListener::pause = true;
    LevelEvent(ForestMode() ? "Failed_Forest_Level" : "Failed_City_Level");
}

void GamePlayUIManager::Lev_Com_Wait() { Level_Completed(); }

void GamePlayUIManager::Lev_Fail_Wait() {
    Level_Failed();
    // For failures with no reason to show. The line is hidden even if Level_Failed returned early
    // because the level was already decided.
    if (failedText) failedText->gameObject->SetActive(false);
}

void GamePlayUIManager::Lev_Fail_Text() {
    if (Shown(CrossHair_Image)) CrossHair_Image->SetActive(false);
    CityForestUi::ClearFailedText(failedText);
}

void GamePlayUIManager::OnTapPause() {
    GlobalScripts::GameStarted = false;
    Show(pausedPanel, true);
    AudioListener::pause = true;
    TimeHold::Hold(*this, TimeHoldReason::Pause, 0.001f);
}

void GamePlayUIManager::OnTapResume() {
    AudioListener::pause = false;
    GlobalScripts::GameStarted = true;
    // Names only the Pause reason, so resuming does not ask for a Result hold to end.
    TimeHold::Release(*this, TimeHoldReason::Pause);
    Show(pausedPanel, false);
}

void GamePlayUIManager::OnTapNext() {
    TimeHold::Clear();
    // The kill count is static and outlives the scene, so without this reset the next level's
    // counter would begin with the old kills.
    DamageManager::KilledAnimal = 0;
    const bool forest = ForestMode();
    // The index is raised first and the rest follows from it: City index 3 becomes 4 with current
    // level 14, Forest index 3 becomes 4 with 24. Up to index 9 the active scene is loaded again
    // and picks its level from the new index; index 10 goes to the main menu. The event at the end
    // therefore names the level being entered.
    const int next = ++GlobalScripts::CurrLevelIndex;
    // Analytics and the next scene name the level now played.
    GameManager::Instance()->CurrentLevel = next + (forest ? 20 : 10);
    if (next <= 9)
        SceneManager::LoadScene(SceneManager::GetActiveScene().name);
    else
        SceneManager::LoadScene("MainMenu");
    LevelEvent(forest ? "Select_Forest_Level" : "Select_City_Level");
}

void GamePlayUIManager::OnTapNextMission() {
    CityForestUi::LeaveMission("LevelSelection");
}

void GamePlayUIManager::OnTapRestart() {
    // The holds are cleared first because the reload's half-second wait counts game time.
    TimeHold::Clear();
    CityForestUi::ShowLoadingOverPanels(successPanel, failedPanel, pausedPanel, loadingPanel);
    loading = true;
    DamageManager::KilledAnimal = 0;
}

void GamePlayUIManager::OnTapRestart_Success() {
    CityForestUi::LeaveMission("");
}

void GamePlayUIManager::OnTapHome() {
    CityForestUi::LeaveMission("MainMenu");
}

void GamePlayUIManager::hitText_Off() { StartCoroutine(HideHitTexts()); }

Routine GamePlayUIManager::HideHitTexts() {
    co_await WaitForSeconds{2.5f};
    Show(hitText, false);
    Show(ScoreText, false);
}

// Both kinds of hit end here and differ only in the coins; the timer that hides the pop-ups starts
// once PayShot has been given them.
void GamePlayUIManager::ShotScore(int coins) {
    CityForestUi::PayShot(hitText, ScoreText, coins);
    hitText_Off();
}

void GamePlayUIManager::HeadShotScore() { ShotScore(500); }
void GamePlayUIManager::BodyShotScore() { ShotScore(3000); }
// Shows the panel and nothing else: the outcome, the unlock and the time hold are left as they
// are.
void GamePlayUIManager::cross() { Show(successPanel, true); }
