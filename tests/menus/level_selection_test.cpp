// The level selection: which buttons the progress opens and where the markers go, the mode
// choice, the mission numbering of every start with its analytics, and the way back.
#include "MenuFixture.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/platform/Log.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "menus/LevelSelection.h"
#include "menus/NoticePanel.h"
#include "sniper/GlobalScripts.h"

namespace menutest {
namespace {

using namespace engine;

// Builds a level selection by hand, seeds the stored progress and checks what the component shows
// once it has started. Make() fills the component's references while its object is inactive and
// activates it last; Go() then runs start-up, so whatever start-up should read has to be in place
// before Go(). The outcome is read back through Pressable, ModeOpen and MarkedButton, which turn
// buttons and markers into values a table row can hold. PlayerPrefs, SaveData and GameManager live
// outside the scene, so the loops that build a scene per case begin with ResetForCase().
class LevelSelectionTest : public MenuTest {
protected:
    // The scene as an author lays it out: level buttons in a row per panel, all not pressable,
    // locked mode buttons with their overlay, and the markers in a panel of their own.
    LevelSelection* Make(bool locked, int playable) {
        NewScene("LevelSelection");
        auto* go = Object("LevelSelection", nullptr, false);
        sel = go->AddComponent<LevelSelection>();
        sel->Locked = locked;
        sel->PlayableLevels = playable;
        sel->LoadingScreen = Rect("LoadingScreen", canvas, 0, 0);
        sel->FillBar = Rect("FillBar", sel->LoadingScreen.get(), 0, 0)->AddComponent<Slider>();
        sel->FillBar->SetValueWithoutNotify(0.7f);
        // The panels start hidden, so one that is visible after ModeSelection was opened by it.
        // Each has an offset, which makes a button's position in its panel differ from its
        // position on screen.
        auto panel = [&](const char* name, float y) {
            GameObject* p = Rect(name, canvas, 10, y, 1200, 80);
            p->SetActive(false);
            return p;
        };
        sel->seaPanel = panel("SeaPanel", 100);
        sel->cityPanel = panel("CityPanel", 300);
        sel->forestPanel = panel("ForestPanel", 500);
        for (int i = 0; i < 11; ++i)
            sel->LevelButtons.push_back(MakeButton("Sea " + std::to_string(i + 1), sel->seaPanel.get(), 100.0f * i, 10, false));
        for (int i = 0; i < 10; ++i) {
            sel->cityLevels.push_back(MakeButton("City " + std::to_string(i), sel->cityPanel.get(), 100.0f * i, 10, false));
            sel->forestLevels.push_back(MakeButton("Forest " + std::to_string(i), sel->forestPanel.get(), 100.0f * i, 10, false));
        }
        sel->cityModeBtn = MakeButton("City", canvas, 400, 650, false);
        sel->forestModeBtn = MakeButton("Forest", canvas, 600, 650, false);
        Rect("Lock", sel->cityModeBtn->gameObject, 0, 0);
        Rect("Lock", sel->forestModeBtn->gameObject, 0, 0);
        // This offset differs from the panels' own, so copying a button's local position onto a
        // marker would put it in the wrong place; a placement by screen position is needed.
        GameObject* markers = Rect("Markers", canvas, 3, 7, 1280, 720);
        // All six start at the same spot far from the buttons, so a pair that start-up leaves
        // alone is reported as -1.
        auto marker = [&](const char* name) { return Rect(name, markers, 1000, 1000, 20, 20); };
        sel->SpinEffect = marker("SpinEffect");
        sel->SpinEffect1 = marker("SpinEffect1");
        sel->SpinEffect2 = marker("SpinEffect2");
        sel->ArrowIndicator = marker("ArrowIndicator");
        sel->CityMapArrowIndicator = marker("CityMapArrowIndicator");
        sel->ForestMapArrowIndicator = marker("ForestMapArrowIndicator");
        sel->ComingSoon = MakeNotice();
        go->SetActive(true);
        return sel;
    }

    // Writes one digit per button, so a failed comparison shows the whole row at once. It
    // dereferences each entry, so a list with an empty reference has to be checked button by
    // button instead.
    static std::string Pressable(const std::vector<Ref<Button>>& buttons) {
        std::string s;
        for (const auto& b : buttons) s += b->interactable ? '1' : '0';
        return s;
    }
    // Buttons and markers have different parents, so their positions can only be compared in
    // screen coordinates.
    static Vector2 OnScreen(const Ref<GameObject>& go) { return ComputeUIFrame(go->transform()).pivotOnScreen; }
    static bool ModeOpen(const Ref<Button>& b) {
        return b->interactable && !b->transform->GetChild(0)->gameObject->activeSelf();
    }
    // Index of the button the spin marker and its arrow (50 above) sit on; -1 for neither,
    // -2 when they disagree.
    static int MarkedButton(const std::vector<Ref<Button>>& buttons, const Ref<GameObject>& spin,
                            const Ref<GameObject>& arrow) {
        for (int i = 0; i < int(buttons.size()); ++i) {
            const Vector2 at = OnScreen(buttons[std::size_t(i)]->gameObject);
            const bool spinHere = (OnScreen(spin) - at).magnitude() < 0.01f;
            const bool arrowHere = (OnScreen(arrow) - (at + Vector2{0, 50})).magnitude() < 0.01f;
            if (spinHere && arrowHere) return i;
            // One of the pair alone settles it: with the spin marker on button 2 and the arrow
            // above button 4, the loop stops at 2 and returns -2.
            if (spinHere || arrowHere) return -2;
        }
        return -1;
    }
    LevelSelection* sel = nullptr;
};

// Sea opens as many buttons as the level says, at most PlayableLevels; City and Forest open one
// more than their stored number, because that number is an index. City mode is closed at level 5
// and open at 11 and 12; Forest mode is closed at an Unlocked of 8 and open at 9.
TEST_F(LevelSelectionTest, TheProgressDecidesTheButtonsAndTheMarkers) {
    struct Case {
        const char* what;
        // The level goes into the save record, the other two into PlayerPrefs. An unlocked of 8
        // means indexes 0 to 8, so nine City buttons are open and the marker sits on index 8.
        int level, unlocked, unlocked2;
        // With this off, the progress no longer limits the Sea buttons: level 1 with three
        // playable gives three open ones, while the marker stays on index 0.
        bool locked;
        // Caps the open buttons but not the marker: level 11 with five playable opens indexes 0 to
        // 4 and still marks index 10.
        int playable;
        const char* sea;
        bool cityMode, forestMode;
        const char* city;
        const char* forest;
        int seaMark, cityMark, forestMark;
    };
    const Case cases[] = {
        {"fresh install", 1, 0, 0, true, 11, "10000000000", false, false, "1000000000", "1000000000", 0, 0, 0},
        {"mission 5", 5, 0, 0, true, 11, "11111000000", false, false, "1000000000", "1000000000", 4, 0, 0},
        {"level 11", 11, 0, 0, true, 11, "11111111111", true, false, "1000000000", "1000000000", 10, 0, 0},
        {"level 11, five playable", 11, 0, 0, true, 5, "11111000000", true, false, "1000000000", "1000000000", 10, 0, 0},
        {"unlocked 8", 3, 8, 0, true, 11, "11100000000", false, false, "1111111110", "1000000000", 2, 8, 0},
        {"unlocked 9", 3, 9, 2, true, 11, "11100000000", false, true, "1111111111", "1110000000", 2, 9, 2},
        {"unlocked 15 acts as 9", 3, 15, 20, true, 11, "11100000000", false, true, "1111111111", "1111111111", 2, 9, 9},
        {"open by count", 1, 0, 0, false, 3, "11100000000", false, false, "1000000000", "1000000000", 0, 0, 0},
        // The Sea block gives up on a progress outside its list; the rest goes on.
        {"level 0", 0, 4, 0, true, 11, "00000000000", false, false, "1111100000", "1000000000", -1, 4, 0},
        {"level 12", 12, 0, 0, true, 11, "11111111111", true, false, "1000000000", "1000000000", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetForCase();
        SaveData::Replace(SaveData(c.level, 0));
        // Set together with the record above, so that start-up works with this record; the
        // start-up test leaves the flag alone and gets its record from the store.
        GameManager::Instance()->Initialized = true;
        PlayerPrefs::SetInt("Unlocked", c.unlocked);
        PlayerPrefs::SetInt("Unlocked2", c.unlocked2);
        Make(c.locked, c.playable);
        Go();
        EXPECT_EQ(Pressable(sel->LevelButtons), c.sea);
        EXPECT_EQ(ModeOpen(sel->cityModeBtn), c.cityMode);
        EXPECT_EQ(ModeOpen(sel->forestModeBtn), c.forestMode);
        EXPECT_EQ(Pressable(sel->cityLevels), c.city);
        EXPECT_EQ(Pressable(sel->forestLevels), c.forest);
        EXPECT_EQ(MarkedButton(sel->LevelButtons, sel->SpinEffect, sel->ArrowIndicator), c.seaMark);
        EXPECT_EQ(MarkedButton(sel->cityLevels, sel->SpinEffect1, sel->CityMapArrowIndicator), c.cityMark);
        EXPECT_EQ(MarkedButton(sel->forestLevels, sel->SpinEffect2, sel->ForestMapArrowIndicator), c.forestMark);
        EXPECT_EQ(Log::ErrorCount(), 0u);
    }
}

// Level 6 would open indexes 0 to 5, but index 3 is empty, so only 0 to 2 open. City must still
// open three buttons for an Unlocked of 2, which means the gap may end the Sea part but not
// start-up as a whole.
TEST_F(LevelSelectionTest, AMissingSeaButtonEndsTheSeaPartOnlyAndSaysNothing) {
    SaveData::Replace(SaveData(6, 0));
    GameManager::Instance()->Initialized = true;
    PlayerPrefs::SetInt("Unlocked", 2);
    Make(true, 11);
    sel->LevelButtons[3] = Ref<Button>();
    // Read before start-up, as the reference for the checks that the Sea markers were not moved.
    // MarkedButton cannot be used for them, since it dereferences the buttons one after another
    // and would meet the gap.
    const Vector2 markersAt = OnScreen(sel->SpinEffect);
    ASSERT_EQ(OnScreen(sel->ArrowIndicator), markersAt);
    Go();
    EXPECT_TRUE(sel->LevelButtons[2]->interactable);
    EXPECT_FALSE(sel->LevelButtons[4]->interactable) << "the buttons after the gap stay as the scene has them";
    EXPECT_EQ(OnScreen(sel->SpinEffect), markersAt) << "the Sea markers stay where they were";
    EXPECT_EQ(OnScreen(sel->ArrowIndicator), markersAt);
    EXPECT_EQ(Pressable(sel->cityLevels), "1110000000");
    EXPECT_EQ(MarkedButton(sel->cityLevels, sel->SpinEffect1, sel->CityMapArrowIndicator), 2);
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

// The values checked here are first set to something start-up has to change. Nothing marks
// GameManager as initialized, so start-up has to load the stored level 4 itself and set the flag.
TEST_F(LevelSelectionTest, StartUpClearsTheBarTimeAndPauseAndLoadsTheProgress) {
    StoreProgress(4);
    Time::timeScale = 0.001f;
    AudioListener::pause = true;
    Make(true, 11);
    sel->LoadingScreen->SetActive(true);
    Go();
    EXPECT_EQ(sel->FillBar->value(), 0.0f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_FALSE(sel->LoadingScreen->activeSelf());
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Level, 4);
    EXPECT_TRUE(GameManager::Instance()->Initialized);
    EXPECT_EQ(Pressable(sel->LevelButtons), "11110000000");
}

// ModeSelection compares the name exactly, case included: "sea" and an empty name open no panel,
// store nothing and report nothing. Sea opens its panel but leaves the stored mode alone.
TEST_F(LevelSelectionTest, EachModeOpensItsPanelAndCityAndForestAreRemembered) {
    struct Case {
        const char* mode;
        const char* panel;  // shown afterwards, or null
        int storedMode;     // "Mode" afterwards; it starts at 7
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"Sea", "SeaPanel", 7, {"engine Sea Mode", "mobile Sea Mode"}},
        {"City", "CityPanel", 0, {"engine City Mode", "mobile City Mode"}},
        {"Forest", "ForestPanel", 1, {"engine Forest Mode", "mobile Forest Mode"}},
        {"sea", nullptr, 7, {}},
        {"", nullptr, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ResetForCase();
        // None of the modes stores a 7, so an untouched key can be told from City's 0.
        PlayerPrefs::SetInt("Mode", 7);
        Make(true, 11);
        Go();
        sel->ModeSelection(c.mode);
        for (const auto& p : {sel->seaPanel, sel->cityPanel, sel->forestPanel})
            EXPECT_EQ(p->activeSelf(), c.panel && p->name == c.panel) << p->name;
        EXPECT_EQ(PlayerPrefs::GetInt("Mode"), c.storedMode);
        EXPECT_EQ(Journal(), c.journal);
    }
}

// The three modes share one mission numbering: Sea passes its number through, City adds 10 and
// Forest adds 20, so City 4 becomes mission 14 and Forest 9 becomes 29. CurrentLevel holds that
// number, while CurrLevelIndex gets the number within the mode.
TEST_F(LevelSelectionTest, EveryStartNumbersItsMissionReportsItAndLoadsItsScene) {
    enum Kind { Sea, City, Forest };
    struct Case {
        Kind kind;
        int arg;
        int currentLevel;
        int levelIndex;  // CurrLevelIndex afterwards; it starts at 42
        // The two services count differently. Forest 0 goes to the engine service as Level1=0 and
        // to the mobile one as level 20 with the value Level1; Sea 11 is not reported at all.
        std::vector<std::string> journal;
        const char* scene;    // switched to, or null when the scene is not in the game
        const char* missing;  // the scene the log says is missing
        const char* told;     // what the player is told then
    };
    const Case cases[] = {
        {Sea, 3, 3, 42, {"engine SelectLevel3 Level3=3", "mobile SelectLevel_3 SelectLevel=Level3"}, "CutScenes", nullptr, nullptr},
        {Sea, 10, 10, 42, {"engine SelectLevel10 Level10=10", "mobile SelectLevel_10 SelectLevel=Level10"}, "CutScenes", nullptr, nullptr},
        {Sea, 11, 11, 42, {}, nullptr, "Endless_Selection", "The endless mode is still being built."},
        {City, 0, 10, 0, {"engine Select_City_Level0 Level0=0", "mobile Select_City_Level_10 Select_City_Level=Level0"}, nullptr, "CityModeGamePlay", "The City levels are still being built."},
        {City, 4, 14, 4, {"engine Select_City_Level4 Level4=4", "mobile Select_City_Level_14 Select_City_Level=Level4"}, nullptr, "CityModeGamePlay", "The City levels are still being built."},
        {Forest, 0, 20, 0, {"engine Select_Forest_Level1 Level1=0", "mobile Select_Forest_Level_20 Select_Forest_Level=Level1"}, nullptr, "ForestModeGamePlay", "The Forest levels are still being built."},
        {Forest, 9, 29, 9, {"engine Select_Forest_Level10 Level10=9", "mobile Select_Forest_Level_29 Select_Forest_Level=Level10"}, nullptr, "ForestModeGamePlay", "The Forest levels are still being built."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.kind << " level " << c.arg);
        ResetForCase();
        Make(true, 11);
        Go();
        // Lets start-up finish, so that clearing the journal leaves only what the level start
        // reports.
        Frames(1);
        services::AnalyticsJournal::Clear();
        GlobalScripts::CurrLevelIndex = 42;
        GameManager::Instance()->SessionStatus = 0;
        switch (c.kind) {
        case Sea: sel->PlayLevel(c.arg); break;
        case City: sel->PlayCityLevel(c.arg); break;
        case Forest: sel->PlayForestLevel(c.arg); break;
        }
        EXPECT_EQ(GameManager::Instance()->CurrentLevel, c.currentLevel);
        EXPECT_EQ(GameManager::Instance()->SessionStatus, 1);
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.levelIndex);
        EXPECT_EQ(Journal(), c.journal);
        if (c.scene) {
            EXPECT_FALSE(sel->ComingSoon->gameObject->activeSelf());
            EXPECT_TRUE(sel->LoadingScreen->activeSelf());
            EXPECT_TRUE(sel->async);
            // The limit of 20 frames turns a load that never ends into a failed check instead of
            // an endless loop.
            for (int i = 0; i < 20 && ActiveScene() != c.scene; ++i) Frames(1);
            EXPECT_EQ(ActiveScene(), c.scene);
        } else {
            Frames(2);
            EXPECT_TRUE(Logged(std::string("Scene '") + c.missing +
                               "' couldn't be loaded because it has not been added to the build settings"));
            EXPECT_EQ(ActiveScene(), "LevelSelection");
            EXPECT_FALSE(sel->LoadingScreen->activeSelf()) << "the player can choose again";
            EXPECT_TRUE(sel->ComingSoon->gameObject->activeSelf()) << "the player is told";
            EXPECT_EQ(sel->ComingSoon->message->text, c.told);
        }
    }
}

// Both ways must lead to the same scene. After BackBtn the loading screen is checked before a
// frame runs, because the scene, and sel with it, is replaced soon after.
TEST_F(LevelSelectionTest, BackAndTheBackKeyReturnToTheMainMenu) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        ResetForCase();
        Make(true, 11);
        Go();
        Frames(1);
        if (key) {
            Input::SetKey(kBackKey, true);
        } else {
            sel->BackBtn();
            EXPECT_TRUE(sel->LoadingScreen->activeSelf());
        }
        Frames(2);
        EXPECT_EQ(ActiveScene(), "MainMenu");
    }
}

TEST_F(LevelSelectionTest, TheLoadingBarIsFullFromNinetyPercent) {
    Make(true, 11);
    Go();
    Frames(1);
    sel->async = std::make_shared<AsyncOperation>();
    // Below the limit the bar shows the progress itself, 0.5 as 0.5; beyond it the bar jumps to
    // full, so 0.95 shows 1.
    for (auto [progress, shown] : {std::pair{0.5f, 0.5f}, std::pair{0.95f, 1.0f}}) {
        sel->async->progress = progress;
        Frames(1);
        EXPECT_FLOAT_EQ(sel->FillBar->value(), shown);
    }
}

}  // namespace
}  // namespace menutest
