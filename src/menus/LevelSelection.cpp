/*
 * Turns saved progress into pressable level buttons and starts the chosen level. Awake has
 * GameManager load the progress before RefreshButtons reads it. Sea progress comes from the
 * SaveData record and counts from 1, while City and Forest progress come from PlayerPrefs and
 * serve directly as button indexes from 0. The play methods write the level into GameManager
 * before they ask for a scene; the Sea path loads through a coroutine whose operation Update reads
 * for the fill bar.
 */
#include "menus/LevelSelection.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "menus/MenuScreens.h"
#include "menus/NoticePanel.h"
#include "sniper/GlobalScripts.h"

using namespace engine;
using engine::services::EngineAnalytics;
using engine::services::MobileAnalytics;

LS_REGISTER(LevelSelection)
void LevelSelection::Reflect(TypeBuilder<LevelSelection>& t) {
    t.LS_FIELD(Locked)
        .LS_FIELD(PlayableLevels)
        .LS_FIELD(LoadingScreen)
        .LS_FIELD(FillBar)
        .LS_FIELD(cityModeBtn)
        .LS_FIELD(forestModeBtn)
        .LS_FIELD(seaPanel)
        .LS_FIELD(cityPanel)
        .LS_FIELD(forestPanel)
        .LS_FIELD(LevelButtons)
        .LS_FIELD(cityLevels)
        .LS_FIELD(forestLevels)
        .LS_FIELD(SpinEffect)
        .LS_FIELD(SpinEffect1)
        .LS_FIELD(SpinEffect2)
        .LS_FIELD(ArrowIndicator)
        .LS_FIELD(CityMapArrowIndicator)
        .LS_FIELD(ForestMapArrowIndicator)
        .LS_FIELD(ComingSoon)
        .LS_METHOD(ModeSelection)
        .LS_METHOD(PlayLevel)
        .LS_METHOD(PlayCityLevel)
        .LS_METHOD(PlayForestLevel)
        .LS_METHOD(BackBtn);
}

namespace {

constexpr int kLevelsPerPanel = 10;
constexpr float kArrowHeight = 50.0f;

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// A mode button opens: pressable, and its lock overlay (first child) gone.
void OpenMode(const Ref<Button>& button) {
    if (!button) return;
    button->interactable = true;
    if (button->transform->childCount() > 0) button->transform->GetChild(0)->gameObject->SetActive(false);
}

void ModeEvent(const char* name) {
    EngineAnalytics::CustomEvent(name);
    MobileAnalytics::LogEvent(name);
}

}  // namespace

void LevelSelection::Awake() {
    if (FillBar) FillBar->SetValue(0.0f);
    // Time scale and the audio pause are global, so a scene left while paused would otherwise
    // carry both into this menu.
    Time::timeScale = 1.0f;
    AudioListener::pause = false;
    Show(LoadingScreen, false);

    GameManager::Instance()->LoadProgressOnce();
    RefreshButtons();
}

void LevelSelection::RefreshButtons() {
    RefreshSea();  // a progress that does not fit the Sea list only leaves its markers be

    const int seaLevel = SaveData::Instance ? SaveData::Instance->Level : 0;
    // City opens from Sea level 11, and Forest from City index 9, the last of ten buttons. Without
    // a record the Sea level counts as 0. Nothing here closes a mode again.
    if (seaLevel > 10) OpenMode(cityModeBtn);
    if (PlayerPrefs::GetInt(PrefsKeys::Unlocked) > 8) OpenMode(forestModeBtn);

    // The cap of 9 is the last index of a ten-button panel, so progress of 12 still marks the last
    // button.
    RefreshLevels(cityLevels, std::min(PlayerPrefs::GetInt(PrefsKeys::Unlocked), 9), SpinEffect1,
                  CityMapArrowIndicator, "cityLevels");
    RefreshLevels(forestLevels, std::min(PlayerPrefs::GetInt(PrefsKeys::Unlocked2), 9), SpinEffect2,
                  ForestMapArrowIndicator, "forestLevels");
}

// Buttons are set before the markers are considered. The first unset button ends the pass, leaving
// the later buttons and both markers as they were.
bool LevelSelection::RefreshSea() {
    const SaveData* record = SaveData::Instance.get();
    for (std::size_t i = 0; i < LevelButtons.size(); ++i) {
        if (!LevelButtons[i]) return false;
        const int n = int(i);
        // While Locked, a record at Level 4 with PlayableLevels 10 opens indexes 0 to 3; otherwise
        // PlayableLevels alone decides, giving 0 to 9.
        LevelButtons[i]->interactable =
            Locked ? record && n < record->Level && n < PlayableLevels : n < PlayableLevels;
    }
    // This must come before the index below, because Level 0 minus 1 would wrap to a huge unsigned
    // value.
    if (!record || record->Level < 1 || record->Level > int(LevelButtons.size())) return false;
    if (!SpinEffect || !ArrowIndicator) return false;
    GameObject* button = LevelButtons[std::size_t(record->Level - 1)]->gameObject;
    MenuScreens::PlaceOver(*SpinEffect, *button);
    MenuScreens::PlaceOver(*ArrowIndicator, *button, kArrowHeight);
    return true;
}

void LevelSelection::RefreshLevels(const std::vector<Ref<Button>>& buttons, int highest, const Ref<GameObject>& spin,
                                   const Ref<GameObject>& arrow, const char* listName) {
    if (int(buttons.size()) < kLevelsPerPanel)
        Log::Warning(std::string("LevelSelection needs ") + std::to_string(kLevelsPerPanel) + " buttons in " +
                     listName + " in the inspector !");
    // The range includes highest, so 3 opens four buttons. The loop only enables; buttons past it
    // keep the state they had in the scene.
    for (int i = 0; i <= highest && i < int(buttons.size()); ++i)
        if (buttons[std::size_t(i)]) buttons[std::size_t(i)]->interactable = true;
    if (highest < 0 || highest >= int(buttons.size()) || !buttons[std::size_t(highest)]) return;
    GameObject* button = buttons[std::size_t(highest)]->gameObject;
    if (spin) MenuScreens::PlaceOver(*spin, *button);
    if (arrow) MenuScreens::PlaceOver(*arrow, *button, kArrowHeight);
}

void LevelSelection::Update() {
    // Escape stands in for the phone's back key (a tap quicker than a frame counts too).
    if (Input::GetKey(kBackKey) || Input::GetKeyDown(kBackKey)) SceneManager::LoadScene("MainMenu");
    // Only the Sea path sets async, so the bar does not move here for the other modes.
    if (async) MenuScreens::ShowProgress(FillBar, *async);
}

// Names must match exactly; any other text does nothing. City stores 0 and Forest 1 under the Mode
// key, while Sea leaves the stored value alone.
void LevelSelection::ModeSelection(std::string Mode) {
    if (Mode == "Sea") {
        Show(seaPanel, true);
        ModeEvent("Sea Mode");
    } else if (Mode == "City") {
        Show(cityPanel, true);
        ModeEvent("City Mode");
        PlayerPrefs::SetInt(PrefsKeys::Mode, 0);
    } else if (Mode == "Forest") {
        Show(forestPanel, true);
        ModeEvent("Forest Mode");
        PlayerPrefs::SetInt(PrefsKeys::Mode, 1);
    }
}

void LevelSelection::PlayLevel(int level) {
    Show(LoadingScreen, true);
    GameManager* gm = GameManager::Instance();
    gm->CurrentLevel = level;
    gm->SessionStatus = 1;
    // Level 11 leads to the endless selection instead of a mission, and returns before the events
    // and the coroutine.
    if (gm->CurrentLevel == 11) {
        MenuScreens::LoadOrStay("Endless_Selection", LoadingScreen, ComingSoon);
        return;
    }
    const std::string n = std::to_string(level);
    EngineAnalytics::CustomEvent("SelectLevel" + n, {{"Level" + n, level}});
    MobileAnalytics::LogEvent("SelectLevel_" + n, {{"SelectLevel", "Level" + n}});
    StartCoroutine(LevelStart());
}

Routine LevelSelection::LevelStart() {
    Show(LoadingScreen, true);
    async = SceneManager::LoadSceneAsync("CutScenes");
    // The local copy keeps this operation alive across the wait, and lets the failure branch clear
    // async only if it still holds the same load.
    const std::shared_ptr<AsyncOperation> op = async;
    co_await op;
    // Still here: the load could not be done. Let the player choose again.
    if (MenuScreens::LoadFailed(*op)) {
        if (async == op) async.reset();
        Show(LoadingScreen, false);
        MenuScreens::SayComingSoon("CutScenes", ComingSoon);
    }
}

void LevelSelection::PlayCityLevel(int level) {
    Show(LoadingScreen, true);
    GameManager* gm = GameManager::Instance();
    // City levels are stored shifted by 10 and Forest ones by 20, so level 3 becomes 13 or 23,
    // while CurrLevelIndex keeps the plain 3.
    gm->CurrentLevel = level + 10;
    GlobalScripts::CurrLevelIndex = level;
    gm->SessionStatus = 1;
    MenuScreens::LoadOrStay("CityModeGamePlay", LoadingScreen, ComingSoon);
    const std::string i = std::to_string(level);
    EngineAnalytics::CustomEvent("Select_City_Level" + i, {{"Level" + i, level}});
    MobileAnalytics::LogEvent("Select_City_Level_" + std::to_string(level + 10), {{"Select_City_Level", "Level" + i}});
}

void LevelSelection::PlayForestLevel(int level) {
    Show(LoadingScreen, true);
    GameManager* gm = GameManager::Instance();
    gm->CurrentLevel = level + 20;
    gm->SessionStatus = 1;
    GlobalScripts::CurrLevelIndex = level;
    MenuScreens::LoadOrStay("ForestModeGamePlay", LoadingScreen, ComingSoon);
    // The Forest events count levels from 1, the City ones from 0.
    const std::string shown = std::to_string(level + 1);
    // For level 0 the first event is named Select_Forest_Level1 but carries the value 0, and the
    // second is named Select_Forest_Level_20 with the label Level1.
    EngineAnalytics::CustomEvent("Select_Forest_Level" + shown, {{"Level" + shown, level}});
    MobileAnalytics::LogEvent("Select_Forest_Level_" + std::to_string(level + 20),
                              {{"Select_Forest_Level", "Level" + shown}});
}

// Unlike the back key in Update, this shows the loading screen and requests an interstitial once
// the scene has been asked for.
void LevelSelection::BackBtn() {
    Show(LoadingScreen, true);
    SceneManager::LoadScene("MainMenu");
    MenuScreens::RequestInterstitial();
}
