/*
 * Runs the hunt flow's main menu: its buttons arrive by name in BtnController, which opens panels
 * and links at once and sends slower changes through Transition. Transition lets one sequence run
 * at a time, guarded by transition_, and each sequence has to release that flag itself when the
 * menu stays usable. The coin total lives in PlayerPrefs, where Awake and the rewarded video write
 * it and Update reads it back for display.
 */
#include "menus/MainMenu_Script.h"

#include "ads/CustomAnalytics.h"
#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "menus/HuntPanels.h"
#include "menus/MenuLinks.h"
#include "menus/MenuScreens.h"
#include "menus/NoticePanel.h"

using namespace engine;
using HuntPanels::Show;

LS_REGISTER(MainMenu_Script)
void MainMenu_Script::Reflect(TypeBuilder<MainMenu_Script>& t) {
    t.LS_FIELD(WeaponStore)
        .LS_FIELD(ExitPanel)
        .LS_FIELD(levelloading)
        .LS_FIELD(settingPanel)
        .LS_FIELD(shopPanel)
        .LS_FIELD(gos_Cong)
        .LS_FIELD(gos_VideoNotAvaiable)
        .LS_FIELD(TotalCoins)
        .LS_FIELD(btnSound)
        .LS_FIELD(IsShow)
        .LS_FIELD(ComingSoon)
        .LS_METHOD(BtnController)
        .LS_METHOD(ExitBack)
        .LS_METHOD(ExitOK)
        .LS_METHOD(OpenLink)
        .LS_METHOD(WatchVideo)
        .LS_METHOD(ButtonClick)
        .LS_METHOD(VideoNotShow)
        .LS_METHOD(VideoNotShowClose)
        .LS_METHOD(Congratulaion)
        .LS_METHOD(CloseDialogue);
}

void MainMenu_Script::Awake() {
    CustomAnalytics::logDesignEvent("Game_Start_MainMenu");
    // The starting gift is given once, as long as FirstTimeCoins is kept. Coins are set outright,
    // replacing what was stored, while grenades and health kits are added to what is there.
    if (PlayerPrefs::GetInt(PrefsKeys::FirstTimeCoins) == 0) {
        PlayerPrefs::SetInt(PrefsKeys::TotalCoins, kFirstCoins);
        PlayerPrefs::SetInt(PrefsKeys::GrenadeEquip, PlayerPrefs::GetInt(PrefsKeys::GrenadeEquip) + kFirstGrenades);
        PlayerPrefs::SetInt(PrefsKeys::HealthEquip, PlayerPrefs::GetInt(PrefsKeys::HealthEquip) + kFirstHealthKits);
        PlayerPrefs::SetInt(PrefsKeys::FirstTimeCoins, 1);
    }
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
}

// Clearing IsShow lets the back key bring up the exit question again each time the menu opens.
void MainMenu_Script::OnEnable() {
    Time::timeScale = 1.0f;
    IsShow = false;
    PlayerPrefs::SetInt(PrefsKeys::Instr, 0);
}

void MainMenu_Script::OnDisable() {
    // Hiding the panel stops its routines, so none is under way any more.
    transition_ = false;
}

// The total is read afresh each frame, so coins from a video show up without any call to refresh
// the text. The key counts on release, which gives one opening per press, and IsShow mutes it.
void MainMenu_Script::Update() {
    HuntPanels::SetText(TotalCoins, std::to_string(PlayerPrefs::GetInt(PrefsKeys::TotalCoins)));
    if (Input::GetKeyUp(kBackKey) && !IsShow) Show(ExitPanel, true);
}

// "Play" and "Store" lead to the same weapon store. "promo" makes just the click, and a name not
// listed does nothing, without a sound or a log line.
void MainMenu_Script::BtnController(std::string_view btnName) {
    if (btnName == "Play" || btnName == "Store") {
        ButtonClick();
        Transition(&MainMenu_Script::WeaponShopSequence);
    } else if (btnName == "Shop") {
        ButtonClick();
        Transition(&MainMenu_Script::ShopPanelSequence);
    } else if (btnName == "Training") {
        ButtonClick();
        Transition(&MainMenu_Script::TrainingSequence);
    } else if (btnName == "Setting") {
        ButtonClick();
        CustomAnalytics::logDesignEvent("Game_Setting");
        Show(settingPanel, true);
    } else if (btnName == "SettingClose") {
        ButtonClick();
        Show(settingPanel, false);
    } else if (btnName == "Exit") {
        ButtonClick();
        Show(ExitPanel, true);
    } else if (btnName == "Rate") {
        ButtonClick();
        MenuLinks::Open(MenuLinks::Load().store, "store");
    } else if (btnName == "More") {
        ButtonClick();
        MenuLinks::Open(MenuLinks::Load().publisher, "publisher");
    } else if (btnName == "Privacy") {
        ButtonClick();
        MenuLinks::Open(MenuLinks::Load().privacy, "privacy");
    } else if (btnName == "promo") {
        ButtonClick();
    }
}

// Takes the member function rather than a made routine, so nothing is created when a sequence is
// already under way. The flag is set before the start, as the routine may clear it. A new sequence
// must clear it on each path that leaves the menu in use, or the later buttons stay dead.
void MainMenu_Script::Transition(Routine (MainMenu_Script::*routine)()) {
    if (transition_) return;
    transition_ = true;
    StartCoroutine((this->*routine)());
}

// Shows the loading overlay for one and a half seconds before the store replaces the menu.
Routine MainMenu_Script::WeaponShopSequence() {
    Show(levelloading, true);
    PlayerPrefs::SetInt(PrefsKeys::Instr, 0);
    co_await WaitForSeconds{0.5f};
    co_await WaitForSeconds{1.0f};
    CustomAnalytics::logDesignEvent("Game_Weapons_Store");
    Show(levelloading, false);
    Show(WeaponStore, true);
    transition_ = false;
    // Must stay last: hiding the menu's own object stops its routines, so the store has to be
    // showing and the flag released by then.
    gameObject->SetActive(false);
}

// Unlike the weapon store, the shop panel opens over the menu, which stays active, so its buttons
// work again as soon as the flag is released.
Routine MainMenu_Script::ShopPanelSequence() {
    Show(levelloading, true);
    CustomAnalytics::logDesignEvent("Game_Weapons_Store");
    co_await WaitForSeconds{0.5f};
    co_await WaitForSeconds{0.5f};
    Show(levelloading, false);
    Show(shopPanel, true);
    transition_ = false;
}

Routine MainMenu_Script::TrainingSequence() {
    Show(levelloading, true);
    PlayerPrefs::SetInt(PrefsKeys::Instr, 0);
    co_await WaitForSeconds{1.5f};
    // A course not in the build yet is logged; the menu takes the overlay away and stays.
    MenuScreens::LoadOrStay("Only_de_Training", levelloading, ComingSoon);
    // A negative index means the course cannot load and the menu stays, so its buttons are
    // released. Otherwise the flag holds off further presses while the scene changes.
    if (SceneManager::GetBuildIndexByName("Only_de_Training") < 0) transition_ = false;
}

void MainMenu_Script::ExitBack() {
    ButtonClick();
    Show(ExitPanel, false);
}

void MainMenu_Script::ExitOK() {
    ButtonClick();
    CustomAnalytics::logDesignEvent("Game_Exit");
    Platform::Quit();
}

// The click sounds whether or not the page opens. An empty problem text means the link may be
// opened; any other text is logged as the reason it was not.
void MainMenu_Script::OpenLink(std::string link) {
    ButtonClick();
    // Scene data names the page; only a plain https link is opened.
    if (const std::string problem = Platform::LinkProblem(link); !problem.empty()) {
        Log::Error("MainMenu_Script: link '" + link + "' not opened: " + problem);
        return;
    }
    Platform::OpenURL(link);
}

// The number passed in is not used. Both callbacks hold a Ref and test it before use, because the
// menu may be gone by the time the video ends; in that case no coins are added. A finished video
// pays first and then congratulates.
void MainMenu_Script::WatchVideo(int) {
    ButtonClick();
    HuntPanels::WatchRewarded(
        this,
        [self = Ref<MainMenu_Script>(this)] {
            if (!self) return;
            self->CoinsAdded(true, "Tavix");
            self->Congratulaion();
        },
        [self = Ref<MainMenu_Script>(this)] {
            if (self) self->VideoNotShow();
        });
}

void MainMenu_Script::ButtonClick() { HuntPanels::Click(btnSound); }

// A video that was not completed adds nothing. The new total is just stored, and Update puts it on
// the screen in its next pass.
void MainMenu_Script::CoinsAdded(bool completed, std::string_view) {
    if (!completed) return;
    PlayerPrefs::SetInt(PrefsKeys::TotalCoins, PlayerPrefs::GetInt(PrefsKeys::TotalCoins) + kVideoCoins);
}

// This notice and the congratulation below each have their own opener and closer, and neither
// touches the coins or IsShow.
void MainMenu_Script::VideoNotShow() { Show(gos_VideoNotAvaiable, true); }

void MainMenu_Script::VideoNotShowClose() { Show(gos_VideoNotAvaiable, false); }

void MainMenu_Script::Congratulaion() { Show(gos_Cong, true); }

void MainMenu_Script::CloseDialogue() { Show(gos_Cong, false); }
