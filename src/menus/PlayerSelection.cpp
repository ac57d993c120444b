/*
 * Drives a character carousel whose state is the index current. Start resets time, sound and the
 * loading display, loads the progress and draws the first character; Previous and Next move the
 * index and redraw through ShowCurrent. PlayLevel writes the choice into GameManager before it
 * starts the background load. From then on async is set, and Update copies its progress to the bar
 * each frame.
 */
#include "menus/PlayerSelection.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "menus/MenuScreens.h"

using namespace engine;

// The result goes straight to the scene manager, so these strings must match the scene names
// exactly. A value outside the enum gives an empty string.
const char* SceneName(Scenes scene) {
    switch (scene) {
    case Scenes::SplashScreen: return "SplashScreen";
    case Scenes::MainMenu: return "MainMenu";
    case Scenes::LevelSelection: return "LevelSelection";
    case Scenes::PlayerSelection: return "PlayerSelection";
    case Scenes::GamePlay: return "GamePlay";
    }
    return "";
}

LS_REGISTER(PlayerAttributes)
void PlayerAttributes::Reflect(TypeBuilder<PlayerAttributes>& t) {
    t.LS_FIELD(Name)
        .LS_FIELD(Info)
        .LS_FIELD(PlayerObject)
        .LS_FIELD(Speed)
        .LS_FIELD(Handling)
        .LS_FIELD(Acceleration)
        .LS_FIELD(Locked)
        .LS_FIELD(LevelRequired);
}

LS_REGISTER(Selection_Elements)
void Selection_Elements::Reflect(TypeBuilder<Selection_Elements>& t) {
    t.LS_FIELD(LoadingScreen)
        .LS_FIELD(FillBar)
        .LS_FIELD(Speed_Bar)
        .LS_FIELD(Handling_Bar)
        .LS_FIELD(Acceleration_Bar)
        .LS_FIELD(InfoText)
        .LS_FIELD(PlayBtn)
        .LS_FIELD(NextBtn)
        .LS_FIELD(PrevBtn);
}

LS_REGISTER(PlayerSelection)
void PlayerSelection::Reflect(TypeBuilder<PlayerSelection>& t) {
    // Names are listed in the order of the enum's values, 0 to 4; keep the two in step.
    TypeRegistry::AddEnum(typeid(Scenes), {"SplashScreen", "MainMenu", "LevelSelection", "PlayerSelection", "GamePlay"});
    t.LS_FIELD(PreviousScene)
        .LS_FIELD(NextScene)
        .LS_FIELD(Selection_UI)
        .LS_FIELD(Players)
        .LS_FIELD(current)
        .LS_METHOD(Previous)
        .LS_METHOD(Next)
        .LS_METHOD(PlayLevel)
        .LS_METHOD(BackBtn);
}

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Ratings become a fill fraction, 75 giving 0.75. The cast matters, as integer division would give
// 0 for anything under 100.
void SetBar(const Ref<Image>& bar, int rating) {
    if (bar) bar->SetFillAmount(float(rating) / 100.0f);
}

}  // namespace

void PlayerSelection::Start() {
    // Time scale and the listener's pause are global, so values left by an earlier scene would
    // carry over into this one.
    Time::timeScale = 1.0f;
    AudioListener::pause = false;
    if (Selection_UI.FillBar) Selection_UI.FillBar->SetValue(0.0f);
    Show(Selection_UI.LoadingScreen, false);
    // Comes before ShowCurrent, which reads the progress level to decide the lock.
    GameManager::Instance()->LoadProgressOnce();
    ShowCurrent();
}

void PlayerSelection::ShowCurrent() {
    // Also catches an empty Players list, where even index 0 is out of range.
    if (current < 0 || current >= int(Players.size())) {
        Log::Error("PlayerSelection has no character " + std::to_string(current) + " in the inspector !");
        return;
    }
    for (int i = 0; i < int(Players.size()); ++i) Show(Players[i].PlayerObject, i == current);

    PlayerAttributes& player = Players[current];
    SetBar(Selection_UI.Speed_Bar, player.Speed);
    SetBar(Selection_UI.Handling_Bar, player.Handling);
    SetBar(Selection_UI.Acceleration_Bar, player.Acceleration);

    const int level = SaveData::Instance ? SaveData::Instance->Level : 1;
    // Worked out again on each display, so a value set in the inspector is overwritten. With
    // LevelRequired 5, level 4 is locked and level 5 is open. Without save data the level counts
    // as 1.
    player.Locked = level < player.LevelRequired;
    if (Selection_UI.InfoText) Selection_UI.InfoText->text = player.Locked ? player.Info : std::string();
    if (Selection_UI.PlayBtn) Selection_UI.PlayBtn->interactable = !player.Locked;

    Show(Selection_UI.PrevBtn, current > 0);
    Show(Selection_UI.NextBtn, current < int(Players.size()) - 1);
}

// The arrows are hidden at the ends; a press that still arrives there keeps the carousel on a
// real character.
void PlayerSelection::Previous() {
    if (current <= 0) return;
    --current;
    ShowCurrent();
}

void PlayerSelection::Next() {
    // The cast to int keeps an empty list harmless: 0 - 1 is -1 and the method returns, whereas
    // the unsigned size would wrap to a huge number.
    if (current >= int(Players.size()) - 1) return;
    ++current;
    ShowCurrent();
}

// Examples: chosen 2 at level 5 stays 2; chosen 7 at level 5 becomes 5; chosen 0 at level 11
// becomes 10, since the level is first clamped to 1..10.
int PlayerSelection::PlayableMission(int chosen, int progressLevel) {
    // The progress counts one past the last mission once all are done.
    const int highest = std::clamp(progressLevel, 1, kSeaMissions);
    return chosen >= 1 && chosen <= highest ? chosen : highest;
}

void PlayerSelection::PlayLevel() {
    GameManager* gm = GameManager::Instance();
    gm->SessionStatus = 1;
    // The carousel counts from 0 and CurrentPlayer from 1, so the first character is stored as 1.
    gm->CurrentPlayer = current + 1;
    // Nothing on this screen picks the mission: keep the one chosen before if the player may
    // play it, else start the furthest one open (a fresh install would otherwise start the
    // manager's default, a locked mission).
    gm->CurrentLevel = PlayableMission(gm->CurrentLevel, SaveData::Instance ? SaveData::Instance->Level : 1);
    async = SceneManager::LoadSceneAsync(SceneName(NextScene));
    Show(Selection_UI.LoadingScreen, true);
    StartCoroutine(WaitForLoad());
}

Routine PlayerSelection::WaitForLoad() {
    // The local copy shares ownership, so the operation outlives the wait even if async is given
    // another one.
    std::shared_ptr<AsyncOperation> op = async;
    co_await op;
}

void PlayerSelection::Update() {
    // Before Play is pressed async is null and the bar keeps the 0 set in Start.
    if (async) MenuScreens::ShowProgress(Selection_UI.FillBar, *async);
}

void PlayerSelection::BackBtn() { SceneManager::LoadScene(SceneName(PreviousScene)); }
