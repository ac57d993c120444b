/*
 * Runs the sniper main menu, from loading the progress to starting a mission or the endless mode.
 * The first play ever is told apart by the stored FirstTake flag: it goes straight to a mission,
 * while later ones go to the level selection. Both start routines put their load into the shared
 * async, which Update shows on the bar, and then hand over to AwaitLoad, which clears up if the
 * load fails. Opening the second campaign depends on SaveData, so Start loads the progress before
 * testing it.
 */
#include "menus/MainMenu2.h"

#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "menus/MenuLinks.h"
#include "menus/MenuScreens.h"
#include "menus/NoticePanel.h"

using namespace engine;
using engine::services::EngineAnalytics;
using engine::services::MobileAnalytics;

LS_REGISTER(MainMenu2)
void MainMenu2::Reflect(TypeBuilder<MainMenu2>& t) {
    t.LS_FIELD(HelpScreen)
        .LS_FIELD(ExitDialogue)
        .LS_FIELD(campaign1)
        .LS_FIELD(campaign2)
        .LS_FIELD(LoadingScreen)
        .LS_FIELD(FillBar)
        .LS_FIELD(IntroPanel)
        .LS_FIELD(introTxt)
        .LS_FIELD(IntroString)
        .LS_FIELD(IntroDialogue)
        .LS_FIELD(OkayBtn)
        .LS_FIELD(ComingSoon)
        .LS_METHOD(PlayLevel)
        .LS_METHOD(PlayBtn)
        .LS_METHOD(PlayEndlessMode)
        .LS_METHOD(setActiveExit)
        .LS_METHOD(Exit)
        .LS_METHOD(OkayBtnPressed)
        .LS_METHOD(ShowRateUs)
        .LS_METHOD(MoreFunBtn)
        .LS_METHOD(ResetSaveData)
        .LS_METHOD(IntroShow);
}

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// An object that is missing or has no Button is passed over, so the scene may leave it out.
void SetPressable(const Ref<GameObject>& go, bool on) {
    if (!go) return;
    if (auto* button = go->GetComponent<Button>()) button->interactable = on;
}

}  // namespace

void MainMenu2::Awake() {
    ins = this;
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
}

void MainMenu2::Start() {
    EngineAnalytics::CustomEvent("MainMenu");
    MobileAnalytics::LogEvent("MainMenu", {{"MainMenu", "MainMenu"}});

    // Time and sound run normally from here, in whatever state they were left before.
    Time::timeScale = 1.0f;
    AudioListener::pause = false;

    // Must come before the Level test below, which would otherwise judge the second campaign
    // without the stored progress.
    GameManager::Instance()->LoadProgressOnce();

    if (!PlayerPrefs::HasKey(PrefsKeys::IntroDialogue)) Log::Info("IntroPanel is Off");

    Show(HelpScreen, false);
    Show(ExitDialogue, false);

    // Level 8 keeps the second campaign shut and 9 opens it; missing save data counts as not
    // reached. campaign1 is touched just when its attention moves to campaign2, while campaign2 is
    // set both ways.
    const bool secondCampaign = SaveData::Instance && SaveData::Instance->Level >= 9;
    if (secondCampaign) MenuScreens::SetAttention(campaign1, false);
    MenuScreens::SetAttention(campaign2, secondCampaign);
    SetPressable(campaign2, secondCampaign);
}

void MainMenu2::Update() {
    // Escape stands in for the phone's back key; held, it keeps the question up, and a tap
    // quicker than a frame still counts.
    if (Input::GetKey(kBackKey) || Input::GetKeyDown(kBackKey)) setActiveExit();
    if (async) MenuScreens::ShowProgress(FillBar, *async);
}

// The level matters on the first play alone; once FirstTake is set, the argument is ignored and
// the player chooses in the level selection.
void MainMenu2::PlayLevel(int level) {
    if (PlayerPrefs::GetInt(PrefsKeys::FirstTake) != 0) {
        SceneManager::LoadScene("LevelSelection");
        return;
    }
    EngineAnalytics::CustomEvent("My_First_Open");
    // Stored before any load is tried, so a first play whose load fails still counts and the next
    // press opens the level selection.
    PlayerPrefs::SetInt(PrefsKeys::FirstTake, 1);
    Show(LoadingScreen, true);
    GameManager* gm = GameManager::Instance();
    gm->CurrentLevel = level;
    gm->SessionStatus = 1;
    // Level 11 is the endless mode and returns before the SelectLevel event. Level 3 would log
    // SelectLevel_3 and go on to the cut-scenes.
    if (gm->CurrentLevel == 11) {
        MenuScreens::LoadOrStay("Endless_Selection", LoadingScreen, ComingSoon);
        return;
    }
    const std::string n = std::to_string(level);
    MobileAnalytics::LogEvent("SelectLevel_" + n, {{"SelectLevel", "Level" + n}});
    StartCoroutine(LevelStart());
}

void MainMenu2::PlayBtn() { SceneManager::LoadScene("LevelSelection"); }

void MainMenu2::PlayEndlessMode() { StartCoroutine(EndlessStart()); }

Routine MainMenu2::LevelStart() {
    Show(LoadingScreen, true);
    async = SceneManager::LoadSceneAsync("CutScenes");
    co_await AwaitLoad("CutScenes");
}

// The mode is stored before the wait and the load, so it is in place by the time the next scene
// opens.
Routine MainMenu2::EndlessStart() {
    PlayerPrefs::SetInt(PrefsKeys::ModeSelected, 2);
    Show(LoadingScreen, true);
    co_await WaitForSeconds{2.0f};
    async = SceneManager::LoadSceneAsync("Endless_Selection");
    co_await AwaitLoad("Endless_Selection");
}

// The scene name is taken by value because the routine outlives the call that made it, and a
// reference could dangle across the wait.
Routine MainMenu2::AwaitLoad(std::string scene) {
    // A copy of its own keeps this operation alive and lets the routine recognise it after the
    // wait.
    const std::shared_ptr<AsyncOperation> op = async;
    if (!op) co_return;
    co_await op;
    if (MenuScreens::LoadFailed(*op)) {
        // Clears the member just if it still holds this load; a start pressed in the meantime may
        // have put its own there, and the bar must keep following that one.
        if (async == op) async.reset();
        Show(LoadingScreen, false);
        MenuScreens::SayComingSoon(scene, ComingSoon);
    }
}

// Update calls this on each frame the back key is held, so anything added here has to bear being
// repeated.
void MainMenu2::setActiveExit() {
    Show(ExitDialogue, true);
    MenuScreens::RequestInterstitial();
}

void MainMenu2::Exit() {
    EngineAnalytics::CustomEvent("GameExit");
    MobileAnalytics::LogEvent("GameExit", {{"GameExit", "GameExit"}});
    Platform::Quit();
}

// Ends the near-standstill that IntroShow leaves behind; without it the menu would stay slowed.
void MainMenu2::OkayBtnPressed() {
    Show(IntroPanel, false);
    Time::timeScale = 1.0f;
}

void MainMenu2::ShowRateUs() { MenuLinks::Open(MenuLinks::Load().store, "store"); }

void MainMenu2::MoreFunBtn() { MenuLinks::Open(MenuLinks::Load().publisher, "publisher"); }

// The order matters: the stored progress is deleted before LoadProgress runs, or the old state
// could be read back, and a fresh SaveData is in place by then, so Instance is not null during the
// load.
void MainMenu2::ResetSaveData() {
    SaveData::Instance.reset();
    SaveLoad::DeleteProgress();
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
}

// Types the greeting one char at a time at 0.03 seconds each, about three seconds for the default
// text, with the voice started just before the first letter.
Routine MainMenu2::IntroShow() {
    Show(IntroPanel, true);
    if (introTxt) introTxt->text.clear();
    co_await WaitForSeconds{0.075f};
    if (IntroDialogue) IntroDialogue->Play();
    for (std::size_t i = 0; i < IntroString.size(); ++i) {
        if (introTxt) introTxt->text += IntroString[i];
        if (i + 1 == IntroString.size()) co_await NextFrame{};
        co_await WaitForSeconds{0.03f};
    }
    // The button is made pressable before time is slowed, because pressing it is what sets
    // timeScale back to 1.
    if (OkayBtn) OkayBtn->interactable = true;
    Time::timeScale = 0.0001f;
}
