// The hunt flow's main menu: the first-start gift once per installation, what every opening
// resets, the timed ways out (one at a time), the panel buttons by exact name, the exit
// question on the back key, the links, and what a rewarded video pays.
#include "MenuFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "menus/MainMenu_Script.h"
#include "menus/NoticePanel.h"
#include "menus/PlayerSelection_Script.h"

namespace menutest {
namespace {

using namespace engine;

// Unlike the companion panel, this menu is active from the moment it is built, so its opening work
// is done by the time a test has called Go and run a frame. Values that opening resets must be set
// after that.
class HuntMenuTest : public MenuTest {
protected:
    // The store, dialogs and loading screen are siblings of the menu panel, not children, so they
    // can stay visible when the menu hides itself.
    MainMenu_Script* Make() {
        NewScene("Endless_Selection");
        panel = Rect("Hunt Menu", canvas, 0, 0, 1280, 720);
        m = panel->AddComponent<MainMenu_Script>();
        // Starts each target hidden, so finding it active later proves that the menu opened it.
        auto hidden = [&](const char* name) {
            GameObject* go = Rect(name, canvas, 0, 0);
            go->SetActive(false);
            return go;
        };
        m->WeaponStore = hidden("Weapon Store");
        m->ExitPanel = hidden("Exit Panel");
        m->levelloading = hidden("Loading");
        m->settingPanel = hidden("Setting Panel");
        m->shopPanel = hidden("Shop Panel");
        m->gos_Cong = hidden("Congratulations");
        m->gos_VideoNotAvaiable = hidden("No Video");
        m->TotalCoins = Rect("Coins", panel, 0, 0)->AddComponent<Text>();
        m->btnSound = Object("Click")->AddComponent<AudioSource>();
        // Without this the source could start by itself, and isPlaying would no longer prove that
        // a button made the click.
        m->btnSound->playOnAwake = false;
        m->btnSound->clip = AudioClip::Create("ui_click", 0.1f);
        m->ComingSoon = MakeNotice();
        return m;
    }

    // Looks in the log for the whole line with its prefix, not in the analytics journal.
    static bool Analytics(const std::string& event) { return Logged("Analytics: " + event); }
    // Counts exact matches, each comparison adding 0 or 1, so a test can tell an event sent once
    // from one sent twice.
    static int Count(const std::string& line) {
        int n = 0;
        for (const auto& l : Log::Recent()) n += l.text == line;
        return n;
    }

    GameObject* panel = nullptr;
    MainMenu_Script* m = nullptr;
};

TEST_F(HuntMenuTest, TheFirstStartGivesCoinsGrenadesAndAKitOnceAndLaterStartsKeepTheBalance) {
    struct Case {
        int coinsBefore, grenadesBefore, kitsBefore;
        int coins, grenades, kits;
    };
    // The gift replaces whatever balance there was and adds to the equipment.
    const Case cases[] = {{0, 0, 0, 500, 2, 1}, {1234, 3, 4, 500, 5, 5}};
    // In the second row 1234 coins become 500, not 1734, while 3 grenades become 5 and 4 kits
    // become 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "coins before " << c.coinsBefore);
        // Also wipes FirstTimeCoins, which makes every row a first start.
        ResetForCase();
        PlayerPrefs::SetInt("TotalCoins", c.coinsBefore);
        PlayerPrefs::SetInt("GrenadeEquip", c.grenadesBefore);
        PlayerPrefs::SetInt("HealthEquip", c.kitsBefore);
        // Set to another value beforehand, so NeverSleep below has to come from the menu.
        Screen::sleepTimeout = SleepTimeout::SystemSetting;
        Make();
        Go();
        Frames(1);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), c.coins);
        EXPECT_EQ(PlayerPrefs::GetInt("GrenadeEquip"), c.grenades);
        EXPECT_EQ(PlayerPrefs::GetInt("HealthEquip"), c.kits);
        EXPECT_EQ(PlayerPrefs::GetInt("FirstTimeCoins"), 1);
        EXPECT_EQ(m->TotalCoins->text, std::to_string(c.coins));
        EXPECT_TRUE(Analytics("Game_Start_MainMenu"));
        EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep);

        // The next start gives nothing; the counter follows the store as it changes.
        PlayerPrefs::SetInt("TotalCoins", 70);
        // Replaces the world but keeps the stored values, FirstTimeCoins among them, so the menu
        // sees a second start. ResetForCase here would erase that flag and bring the gift back.
        FreshWorld();
        Make();
        Go();
        Frames(1);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 70);
        EXPECT_EQ(PlayerPrefs::GetInt("GrenadeEquip"), c.grenades);
        EXPECT_EQ(PlayerPrefs::GetInt("HealthEquip"), c.kits);
        EXPECT_EQ(m->TotalCoins->text, "70");
        PlayerPrefs::SetInt("TotalCoins", 71);
        Frames(1);
        EXPECT_EQ(m->TotalCoins->text, "71");
    }
}

TEST_F(HuntMenuTest, EveryOpeningResumesTimeClearsIsShowAndTheTrainingFlag) {
    Make();
    Go();
    Frames(1);
    // Two rounds show that the reset belongs to every activation and not just to the first start.
    // No frame runs before the checks, so it has to happen while the panel is being switched on.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        panel->SetActive(false);
        Time::timeScale = 0.001f;
        m->IsShow = true;
        PlayerPrefs::SetInt("Instr", 1);
        panel->SetActive(true);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_FALSE(m->IsShow);
        EXPECT_EQ(PlayerPrefs::GetInt("Instr"), 0);
    }
}

TEST_F(HuntMenuTest, PlayAndStoreShowTheLoadingForOneAndAHalfSecondsThenTheWeaponStore) {
    for (const char* name : {"Play", "Store"}) {
        SCOPED_TRACE(name);
        ResetForCase();
        Make();
        Go();
        Frames(1);
        // Opening the menu has already cleared this flag, so it is set again here to show that the
        // press clears it too.
        PlayerPrefs::SetInt("Instr", 1);
        m->BtnController(name);
        EXPECT_TRUE(m->levelloading->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt("Instr"), 0);
        // Every other way out waits while this one runs.
        for (const char* other : {"Play", "Store", "Shop", "Training"}) m->BtnController(other);
        // 70 frames end at 1.4 s, before the change; ten more reach 1.6 s, just past the one and a
        // half seconds.
        Run(1.4);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_FALSE(m->WeaponStore->activeSelf());
        EXPECT_FALSE(Analytics("Game_Weapons_Store"));
        Run(0.2);
        EXPECT_FALSE(m->levelloading->activeSelf());
        EXPECT_TRUE(m->WeaponStore->activeSelf());
        EXPECT_FALSE(panel->activeSelf());
        // Shop was pressed during the wait and takes only a second by itself, so it would be open
        // by now had the press been accepted.
        EXPECT_FALSE(m->shopPanel->activeSelf());
        EXPECT_EQ(Count("Analytics: Game_Weapons_Store"), 1);
        // Gives a press that was put off rather than dropped time to act; a second visit to the
        // store would raise the count to 2.
        Run(2);
        EXPECT_EQ(ActiveScene(), "Endless_Selection");
        EXPECT_EQ(Count("Analytics: Game_Weapons_Store"), 1);

        // Back on the menu a new press works again.
        m->WeaponStore->SetActive(false);
        panel->SetActive(true);
        // The first wait ended by hiding the menu. If that left it marked as in transition, this
        // press would be ignored.
        m->BtnController(name);
        EXPECT_TRUE(m->InTransition());
        Run(1.6);
        EXPECT_TRUE(m->WeaponStore->activeSelf());
    }
}

TEST_F(HuntMenuTest, ShopOpensItsPanelOverTheMenuAfterASecond) {
    Make();
    Go();
    Frames(1);
    m->BtnController("Shop");
    EXPECT_TRUE(m->levelloading->activeSelf());
    // Here the event is sent with the press, while Play and Store send the same event only when
    // the weapon store opens.
    EXPECT_TRUE(Analytics("Game_Weapons_Store"));
    // 0.9 s falls short of the second and 0.2 s more passes it. The menu stays active because the
    // shop lies over it.
    Run(0.9);
    EXPECT_FALSE(m->shopPanel->activeSelf());
    Run(0.2);
    EXPECT_TRUE(m->shopPanel->activeSelf());
    EXPECT_FALSE(m->levelloading->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(m->WeaponStore->activeSelf());
    EXPECT_FALSE(m->InTransition());
}

TEST_F(HuntMenuTest, TrainingAsksForTheCourseAfterOneAndAHalfSecondsAndTheMenuStaysWhileItIsMissing) {
    Make();
    Go();
    Frames(1);
    PlayerPrefs::SetInt("Instr", 1);
    m->BtnController("Training");
    EXPECT_TRUE(m->levelloading->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Instr"), 0);
    Run(1.4);
    // Absent at 1.4 s and present at 1.6 s, the line dates the scene request to the end of the
    // wait, not to the press.
    EXPECT_FALSE(Logged("Scene 'Only_de_Training' couldn't be loaded because it has not been added to the build settings"));
    Run(0.2);
    EXPECT_TRUE(Logged("Scene 'Only_de_Training' couldn't be loaded because it has not been added to the build settings"));
    // The menu gets one more frame after the request before its recovery is checked.
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Endless_Selection");
    EXPECT_FALSE(m->levelloading->activeSelf());
    EXPECT_TRUE(m->ComingSoon->gameObject->activeSelf());
    // The notice was built with "Soon.", so the menu must have written this text itself.
    EXPECT_EQ(m->ComingSoon->message->text, "The training course is still being built.");
    // The menu is usable again.
    EXPECT_FALSE(m->InTransition());
    // A failed load must also end the transition, or this press would be dropped and the weapon
    // store would stay shut.
    m->BtnController("Play");
    Run(1.6);
    EXPECT_TRUE(m->WeaponStore->activeSelf());
}

TEST_F(HuntMenuTest, PanelButtonsAnswerTheirExactNamesAndClickOnlyWithSoundOn) {
    Make();
    Go();
    Frames(1);
    PlayerPrefs::SetInt("sound", 1);
    // Empties the log after the menu has started, so the events found below come from the presses.
    Log::ClearRing();

    m->BtnController("Setting");
    EXPECT_TRUE(m->settingPanel->activeSelf());
    EXPECT_TRUE(Analytics("Game_Setting"));
    EXPECT_TRUE(m->btnSound->isPlaying());
    // Stopped before later presses, since a click still playing would hide one that failed to
    // start.
    m->btnSound->Stop();
    m->BtnController("SettingClose");
    EXPECT_FALSE(m->settingPanel->activeSelf());
    m->BtnController("Exit");
    EXPECT_TRUE(m->ExitPanel->activeSelf());
    m->ExitBack();
    EXPECT_FALSE(m->ExitPanel->activeSelf());
    m->BtnController("Rate");
    m->BtnController("More");
    m->BtnController("Privacy");
    // The list keeps the order of the presses: rate, more, privacy.
    EXPECT_EQ(Platform::OpenedLinks(),
              (std::vector<std::string>{"https://store.example.com/longshot", "https://store.example.com/dev/longshot-games",
                                        "https://longshot.example.com/privacy"}));
    m->btnSound->Stop();
    // A name the menu knows, so it clicks, but it adds no link: the count further down is still
    // three.
    m->BtnController("promo");
    EXPECT_TRUE(m->btnSound->isPlaying());

    // Other letter case, other names and no name at all: nothing, not even the click.
    m->btnSound->Stop();
    // "exit " differs from a real name by its trailing space, and "Back" is a button of the
    // companion panel but not of this menu.
    for (const char* name : {"play", "SETTING", "exit ", "", "Back"}) {
        SCOPED_TRACE(name);
        m->BtnController(name);
        EXPECT_FALSE(m->btnSound->isPlaying());
        EXPECT_FALSE(m->levelloading->activeSelf());
        EXPECT_FALSE(m->settingPanel->activeSelf());
        EXPECT_FALSE(m->ExitPanel->activeSelf());
    }
    EXPECT_EQ(Platform::OpenedLinks().size(), 3u);

    // With the sound off the buttons still work, silently.
    PlayerPrefs::SetInt("sound", 0);
    // The panel was closed by SettingClose above, so finding it open again is the work of this
    // silent press.
    m->BtnController("Setting");
    EXPECT_TRUE(m->settingPanel->activeSelf());
    EXPECT_FALSE(m->btnSound->isPlaying());
}

TEST_F(HuntMenuTest, TheBackKeyAsksAboutLeavingUnlessIsShowAndOnlyOkQuits) {
    Make();
    Go();
    Frames(1);
    Input::SetKey(kBackKey, true);
    Frames(1);
    EXPECT_FALSE(m->ExitPanel->activeSelf());  // asked on release, not on press
    Input::SetKey(kBackKey, false);
    Frames(1);
    EXPECT_TRUE(m->ExitPanel->activeSelf());
    m->ExitBack();
    // Set after opening, because opening clears it. The same press and release as before must now
    // ask nothing.
    m->IsShow = true;
    Input::SetKey(kBackKey, true);
    Frames(1);
    Input::SetKey(kBackKey, false);
    Frames(1);
    EXPECT_FALSE(m->ExitPanel->activeSelf());
    // Neither asking nor going back may request the quit; that is left to ExitOK at the end.
    EXPECT_FALSE(Platform::QuitRequested());

    // The companion panel closes on the same release and hands back to the menu: that is not
    // a second request to leave.
    m->IsShow = false;
    GameObject* dogs = Rect("Companions", canvas, 0, 0, 1280, 720);
    // The companion panel gets just its way back to the menu, which is all that closing it needs
    // here.
    dogs->AddComponent<PlayerSelection_Script>()->menuObj = panel;
    panel->SetActive(false);
    Frames(1);
    Input::SetKey(kBackKey, true);
    Frames(1);
    Input::SetKey(kBackKey, false);
    // The first frame handles the release and brings the menu back; the second would show a menu
    // that takes the same release for its own.
    Frames(2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(dogs->activeSelf());
    EXPECT_FALSE(m->ExitPanel->activeSelf());

    m->ExitOK();
    EXPECT_TRUE(Analytics("Game_Exit"));
    EXPECT_TRUE(Platform::QuitRequested());
}

TEST_F(HuntMenuTest, OpenLinkOpensOnlyPlainHttpsPages) {
    Make();
    Go();
    Frames(1);
    m->OpenLink("https://longshot.example.com/news");
    for (const char* bad : {"http://longshot.example.com", "javascript:alert(1)", "", "file:///etc/passwd"}) {
        SCOPED_TRACE(bad);
        // Cleared for each link, so the message found below belongs to this one.
        Log::ClearRing();
        m->OpenLink(bad);
        // The message quotes the link as given, so the empty one must appear as a pair of quotes
        // with nothing between.
        EXPECT_GE(LogIndex("MainMenu_Script: link '" + std::string(bad) + "' not opened"), 0);
    }
    // Just the first link is listed, so the four refused ones left no trace here.
    EXPECT_EQ(Platform::OpenedLinks(), (std::vector<std::string>{"https://longshot.example.com/news"}));
}

TEST_F(HuntMenuTest, AVideoPaysFiveHundredOnlyWhenWatchedToTheEnd) {
    Make();
    Go();
    Frames(1);
    PlayerPrefs::SetInt("TotalCoins", 40);
    // An unfinished video leaves the 40 coins alone; the finished one below makes them 540.
    m->CoinsAdded(false, "Tavix");
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 40);
    m->CoinsAdded(true, "Tavix");
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 540);

    // With no ad manager in the run no video can be shown: the player is told, nothing is paid.
    m->WatchVideo(500);
    Frames(1);
    EXPECT_TRUE(m->gos_VideoNotAvaiable->activeSelf());
    // Also shows that the payment above has not left the congratulations on screen.
    EXPECT_FALSE(m->gos_Cong->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 540);
    m->VideoNotShowClose();
    EXPECT_FALSE(m->gos_VideoNotAvaiable->activeSelf());
    // Called directly, because no video can finish in this run to bring the dialog up.
    m->Congratulaion();
    EXPECT_TRUE(m->gos_Cong->activeSelf());
    m->CloseDialogue();
    EXPECT_FALSE(m->gos_Cong->activeSelf());
}

}  // namespace
}  // namespace menutest
