// The main menu: start-up, the campaign buttons by progress, first play against later plays,
// the endless start, exit and the back key, links and the progress reset.
#include <filesystem>
#include <fstream>

#include "MenuFixture.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "menus/MainMenu2.h"
#include "menus/NoticePanel.h"

namespace menutest {
namespace {

using namespace engine;

// Runs the main menu frame by frame and checks what its start-up and button handlers leave in the
// scene, PlayerPrefs, the save record, the log and the analytics journal. A test builds the menu
// with MakeMainMenu(), lets Go() and a frame finish start-up, and then calls the handlers directly
// or presses the back key. FreshWorld() stands for a later visit in the same run: the save record
// and PlayerPrefs outlast it, while ResetForCase() separates table rows. The endless scene is not
// in the game, so starting it ends with this log line.
constexpr const char* kEndlessMissing =
    "Scene 'Endless_Selection' couldn't be loaded because it has not been added to the build settings";

TEST_F(MenuTest, StartUpReportsResetsTimeAndLoadsTheProgressOnce) {
    StoreProgress(5);
    // 0.0001 is the scale the greeting leaves while it waits for Okay; start-up has to undo it, or
    // the menu would stand nearly still.
    Time::timeScale = 0.0001f;
    AudioListener::pause = true;
    MainMenu2* menu = MakeMainMenu();
    Go();
    Frames(1);

    EXPECT_EQ(MainMenu2::ins.get(), menu);
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"engine MainMenu", "mobile MainMenu MainMenu=MainMenu"}));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Level, 5);
    EXPECT_TRUE(GameManager::Instance()->Initialized);
    // The greeting is never shown at start-up; the log only says it is off, after the load.
    const int loaded = LogIndex("Game Load Successful --> ");
    const int intro = LogIndex("IntroPanel is Off");
    // LogIndex gives -1 for a line it cannot find, so without this check a missing load line would
    // let the comparison below pass.
    ASSERT_GE(loaded, 0);
    EXPECT_GT(intro, loaded);
    EXPECT_FALSE(menu->IntroPanel->activeSelf());
    EXPECT_FALSE(menu->HelpScreen->activeSelf());
    EXPECT_FALSE(menu->ExitDialogue->activeSelf());

    // A later visit in the same run keeps the record in memory, and a stored "IntroDialogue"
    // silences the line.
    SaveData::Instance->Level = 7;
    PlayerPrefs::SetInt("IntroDialogue", 0);
    FreshWorld();
    // Cleared so that the two -1 checks at the end speak of the second visit only.
    Log::ClearRing();
    MainMenu2* second = MakeMainMenu();
    Go();
    Frames(1);
    EXPECT_EQ(MainMenu2::ins.get(), second);
    // The 7 was only set in memory and the stored progress is still 5, so reading 7 shows that no
    // second load took place.
    EXPECT_EQ(SaveData::Instance->Level, 7);
    EXPECT_EQ(LogIndex("Game Load Successful"), -1);
    EXPECT_EQ(LogIndex("IntroPanel is Off"), -1);
}

TEST_F(MenuTest, TheSecondCampaignOpensFromSeaMissionNine) {
    struct Case {
        int level;
        bool secondOpen;
    };
    const Case cases[] = {{1, false}, {8, false}, {9, true}, {11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.level);
        ResetForCase();
        StoreProgress(c.level);
        MainMenu2* menu = MakeMainMenu();
        // Added before Go() because start-up decides which one plays: the first campaign pulses at
        // levels 1 and 8, the second at 9 and 11, and never both.
        auto* pulse1 = menu->campaign1->AddComponent<Animation>();
        auto* pulse2 = menu->campaign2->AddComponent<Animation>();
        Go();
        Frames(1);
        EXPECT_EQ(menu->campaign2->GetComponent<Button>()->interactable, c.secondOpen);
        EXPECT_EQ(pulse2->enabled(), c.secondOpen);
        EXPECT_EQ(pulse1->enabled(), !c.secondOpen);
        EXPECT_TRUE(menu->campaign1->GetComponent<Button>()->interactable);
    }
}

// FirstTake in PlayerPrefs tells the two cases apart. The first PlayLevel sets it, starts the
// mission and reports it; with the key already set, the same call only goes to the level
// selection.
TEST_F(MenuTest, TheFirstPlayGoesIntoTheMissionAndLaterPlaysToTheLevelSelection) {
    MainMenu2* menu = MakeMainMenu();
    Go();
    Frames(1);
    services::AnalyticsJournal::Clear();

    menu->PlayLevel(1);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTake"), 1);
    EXPECT_TRUE(menu->LoadingScreen->activeSelf());
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 1);
    EXPECT_EQ(GameManager::Instance()->SessionStatus, 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"engine My_First_Open", "mobile SelectLevel_1 SelectLevel=Level1"}));
    ASSERT_TRUE(menu->async);
    for (int i = 0; i < 20 && ActiveScene() != "CutScenes"; ++i) Frames(1);
    EXPECT_EQ(ActiveScene(), "CutScenes");

    // Back in the menu: the same button now leads to the level selection, and says nothing.
    FreshWorld();
    services::AnalyticsJournal::Clear();
    menu = MakeMainMenu();
    Go();
    Frames(1);
    services::AnalyticsJournal::Clear();
    // A number that PlayLevel(1) would overwrite if it started a mission, so finding 4 afterwards
    // shows that it did not.
    GameManager::Instance()->CurrentLevel = 4;
    menu->PlayLevel(1);
    Frames(1);
    EXPECT_EQ(ActiveScene(), "LevelSelection");
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 4);
    EXPECT_TRUE(Journal().empty());
}

// Level 11 leads to the endless mode, so the first-open event is reported but no mission event.
// FirstTake is stored although the load fails, so the next play counts as a later one.
TEST_F(MenuTest, AFirstPlayOfLevelElevenAsksForTheEndlessSelectionAndTheMenuStays) {
    MainMenu2* menu = MakeMainMenu();
    Go();
    Frames(1);
    services::AnalyticsJournal::Clear();
    menu->PlayLevel(11);
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTake"), 1);
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 11);
    EXPECT_EQ(Journal(), std::vector<std::string>{"engine My_First_Open"});
    EXPECT_TRUE(Logged(kEndlessMissing));
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_FALSE(menu->LoadingScreen->activeSelf()) << "the player can choose again";
    EXPECT_TRUE(menu->ComingSoon->gameObject->activeSelf()) << "the player is told";
    EXPECT_EQ(menu->ComingSoon->message->text, "The endless mode is still being built.");
}

TEST_F(MenuTest, TheEndlessStartWaitsTwoSecondsOfGameTime) {
    MainMenu2* menu = MakeMainMenu();
    Go();
    Frames(1);
    // At half speed the two seconds of game time take four real ones. Run(3.9) stops at 1.95 and
    // Run(0.2) carries it to 2.05, past the wait.
    Time::timeScale = 0.5f;
    menu->PlayEndlessMode();
    EXPECT_EQ(PlayerPrefs::GetInt("ModeSelected"), 2);
    EXPECT_TRUE(menu->LoadingScreen->activeSelf());
    Run(3.9);  // 1.95 s of game time
    EXPECT_FALSE(Logged(kEndlessMissing));
    EXPECT_TRUE(menu->LoadingScreen->activeSelf());
    EXPECT_FALSE(menu->ComingSoon->gameObject->activeSelf());
    Run(0.2);
    Frames(1);
    EXPECT_TRUE(Logged(kEndlessMissing));
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_FALSE(menu->LoadingScreen->activeSelf());
    EXPECT_FALSE(menu->async);
    // The load could not be done: the player hears why, and the word goes away by itself.
    EXPECT_TRUE(menu->ComingSoon->gameObject->activeSelf());
    EXPECT_EQ(menu->ComingSoon->message->text, "The endless mode is still being built.");
    Run(3.1);
    EXPECT_FALSE(menu->ComingSoon->gameObject->activeSelf());
}

TEST_F(MenuTest, TheLoadingBarFollowsTheLoadAndIsFullFromNinetyPercent) {
    MainMenu2* menu = MakeMainMenu();
    Go();
    Frames(1);
    menu->async = std::make_shared<AsyncOperation>();
    // The values lie close around the limit: 0.89 is shown as it is, 0.9 already as full.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.3f, 0.3f}, {0.89f, 0.89f}, {0.9f, 1.0f}, {1.0f, 1.0f}};
    for (auto [progress, shown] : cases) {
        menu->async->progress = progress;
        Frames(1);
        EXPECT_FLOAT_EQ(menu->FillBar->value(), shown) << "progress " << progress;
    }
}

TEST_F(MenuTest, TheBackKeyAsksBeforeQuittingAndOnlyYesQuits) {
    MainMenu2* menu = MakeMainMenu();
    Go();
    Frames(1);
    EXPECT_FALSE(menu->ExitDialogue->activeSelf());
    Input::SetKey(kBackKey, true);
    Frames(1);
    EXPECT_TRUE(menu->ExitDialogue->activeSelf());
    // Held, it keeps the question up even when something closed it.
    menu->ExitDialogue->SetActive(false);
    Frames(1);
    EXPECT_TRUE(menu->ExitDialogue->activeSelf());
    Input::SetKey(kBackKey, false);
    Frames(1);
    menu->ExitDialogue->SetActive(false);
    Frames(1);
    EXPECT_FALSE(menu->ExitDialogue->activeSelf());
    // A tap quicker than a frame counts too.
    Input::SetKey(kBackKey, true);
    // Pressed and released before a frame runs, so the menu notices it only if the press itself is
    // remembered and not just the current state of the key.
    Input::SetKey(kBackKey, false);
    Frames(1);
    EXPECT_TRUE(menu->ExitDialogue->activeSelf());
    EXPECT_FALSE(Platform::QuitRequested());

    services::AnalyticsJournal::Clear();
    // setActiveExit only shows the question; Exit is what quits and reports GameExit, once on each
    // service.
    menu->setActiveExit();
    EXPECT_TRUE(menu->ExitDialogue->activeSelf());
    EXPECT_FALSE(Platform::QuitRequested());
    menu->Exit();
    EXPECT_TRUE(Platform::QuitRequested());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"engine GameExit", "mobile GameExit GameExit=GameExit"}));
}

TEST_F(MenuTest, RateAndMoreGamesOpenTheConfiguredPages) {
    MainMenu2* menu = MakeMainMenu();
    Go();
    Frames(1);
    menu->ShowRateUs();
    menu->MoreFunBtn();
    EXPECT_EQ(Platform::OpenedLinks(), (std::vector<std::string>{"https://store.example.com/longshot",
                                                                 "https://store.example.com/dev/longshot-games"}));
}

TEST_F(MenuTest, TheResetWipesTheProgressButNotTheFirstPlay) {
    StoreProgress(9);
    PlayerPrefs::SetInt("FirstTake", 1);
    MainMenu2* menu = MakeMainMenu();
    Go();
    Frames(1);
    // Proves that 9 was loaded, so the 1 checked below comes from the reset.
    ASSERT_EQ(SaveData::Instance->Level, 9);
    menu->ResetSaveData();
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Level, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTake"), 1);
    // The file holds the fresh record too: a new run starts from mission 1.
    SaveData::Instance = std::make_unique<SaveData>(4, 0);
    // Memory holds 4 at this point, so a level of 1 after the load must have come from the file.
    SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Level, 1);
}

TEST_F(MenuTest, TheGreetingTypesItsTextThenHoldsTheMenuUntilOkay) {
    MainMenu2* menu = MakeMainMenu();
    menu->IntroString = "Hi!";
    Go();
    Frames(1);
    // Started by hand, since start-up does not show the greeting. The coroutine runs at once up to
    // its first wait, so the panel is open and the text empty before a frame passes.
    menu->StartCoroutine(menu->IntroShow());
    EXPECT_TRUE(menu->IntroPanel->activeSelf());
    EXPECT_EQ(menu->introTxt->text, "");
    Frames(4);  // 0.075 s, then the first letter
    EXPECT_EQ(menu->introTxt->text, "H");
    EXPECT_FALSE(menu->OkayBtn->interactable);
    Frames(10);
    EXPECT_EQ(menu->introTxt->text, "Hi!");
    EXPECT_TRUE(menu->OkayBtn->interactable);
    // The greeting ends by nearly stopping the clock, which holds the menu until OkayBtnPressed
    // sets the scale back to 1.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    menu->OkayBtnPressed();
    EXPECT_FALSE(menu->IntroPanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace menutest
