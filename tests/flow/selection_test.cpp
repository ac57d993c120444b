/*
 * Tests the character selection screen from start-up to the launch of a mission. Build assembles
 * the screen while it is inactive and installs the progress record; the first frame then starts
 * it, and the tests step through the characters or press Play or Back. Progress is read from the
 * shared SaveData instance, while the chosen character and mission are handed on through the
 * GameManager singleton. A test that needs other shared state must change it after Build and
 * before that first frame.
 */
#include <memory>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "menus/PlayerSelection.h"

using namespace engine;

namespace {

// A carousel of characters (name, level required) with its bars, texts and buttons.
class Carousel : public FlowTest {
protected:
    // Play and Back really change scene, so both scenes and the build list that names them are
    // written before a test builds its screen.
    void SetUp() override {
        FlowTest::SetUp();
        WriteSmallScene("GamePlay");
        WriteSmallScene("LevelSelection");
        Write("scenes/build.json", R"({"scenes": ["LevelSelection", "GamePlay"]})");
    }

    struct Character {
        const char* name;
        int levelRequired;
    };

    // Builds the screen (not started) for the progress level.
    PlayerSelection* Build(const std::vector<Character>& characters, int progress) {
        // A record in memory together with the Initialized flag keeps start-up from loading
        // progress itself, so the level given here is the one that counts.
        SaveData::Instance = std::make_unique<SaveData>(progress, 0);
        GameManager::Instance()->Initialized = true;
        GameObject* root = Object("Selection", nullptr, false);
        auto* sel = root->AddComponent<PlayerSelection>();
        Selection_Elements& ui = sel->Selection_UI;
        ui.LoadingScreen = Object("Loading Screen");
        ui.FillBar = Object("Fill Bar")->AddComponent<Slider>();
        // Half full, so the reset to zero at start-up is a visible change.
        ui.FillBar->SetValue(0.5f);
        ui.Speed_Bar = Object("Speed")->AddComponent<Image>();
        ui.Handling_Bar = Object("Handling")->AddComponent<Image>();
        ui.Acceleration_Bar = Object("Acceleration")->AddComponent<Image>();
        ui.InfoText = Object("Info")->AddComponent<Text>();
        ui.PlayBtn = Object("Play")->AddComponent<Button>();
        ui.NextBtn = Object("Next");
        ui.PrevBtn = Object("Prev");
        // Every bar gets its own number: the first character has 10, 11 and 12, the second 30, 31
        // and 32. A bar wired to the wrong rating, or left on the previous character, therefore
        // fails.
        int rating = 10;
        for (const Character& s : characters) {
            PlayerAttributes p;
            p.Name = s.name;
            p.Info = std::string("Reach level ") + std::to_string(s.levelRequired);
            // The models all begin active, so showing one character means hiding the others.
            p.PlayerObject = Object(s.name);
            p.Speed = rating;
            p.Handling = rating + 1;
            p.Acceleration = rating + 2;
            p.LevelRequired = s.levelRequired;
            sel->Players.push_back(p);
            rating += 20;
        }
        root->SetActive(true);
        return sel;
    }

    // One flag per character in list order, so a comparison catches a second model left showing as
    // well as a wrong one.
    static std::vector<bool> ModelsShown(const PlayerSelection* sel) {
        std::vector<bool> out;
        for (const PlayerAttributes& p : sel->Players) out.push_back(p.PlayerObject->activeSelf());
        return out;
    }
};

TEST_F(Carousel, ShowsOneCharacterWithItsRatingsAndArrowsTowardTheOthers) {
    PlayerSelection* sel = Build({{"A", 1}, {"B", 1}, {"C", 1}}, 1);
    Frames(1);
    EXPECT_EQ(ModelsShown(sel), (std::vector<bool>{true, false, false}));
    // Ratings are out of 100, so a speed of 10 fills a tenth of the bar.
    EXPECT_FLOAT_EQ(sel->Selection_UI.Speed_Bar->fillAmount(), 0.10f);
    EXPECT_FLOAT_EQ(sel->Selection_UI.Handling_Bar->fillAmount(), 0.11f);
    EXPECT_FLOAT_EQ(sel->Selection_UI.Acceleration_Bar->fillAmount(), 0.12f);
    EXPECT_FALSE(sel->Selection_UI.PrevBtn->activeSelf());
    EXPECT_TRUE(sel->Selection_UI.NextBtn->activeSelf());

    // Next and Previous update the models, bars and arrows within the call; no frame is needed
    // before the checks.
    sel->Next();
    EXPECT_EQ(sel->current, 1);
    EXPECT_EQ(ModelsShown(sel), (std::vector<bool>{false, true, false}));
    EXPECT_FLOAT_EQ(sel->Selection_UI.Speed_Bar->fillAmount(), 0.30f);
    EXPECT_TRUE(sel->Selection_UI.PrevBtn->activeSelf());
    EXPECT_TRUE(sel->Selection_UI.NextBtn->activeSelf());

    sel->Next();
    EXPECT_EQ(ModelsShown(sel), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(sel->Selection_UI.NextBtn->activeSelf());
    sel->Next();  // a stray press at the end stays on the last character
    EXPECT_EQ(sel->current, 2);

    sel->Previous();
    sel->Previous();
    EXPECT_EQ(sel->current, 0);
    EXPECT_FALSE(sel->Selection_UI.PrevBtn->activeSelf());
}

TEST_F(Carousel, WithASingleCharacterNoArrowShows) {
    PlayerSelection* sel = Build({{"Solo", 1}}, 1);
    Frames(1);
    EXPECT_FALSE(sel->Selection_UI.PrevBtn->activeSelf());
    EXPECT_FALSE(sel->Selection_UI.NextBtn->activeSelf());
}

TEST_F(Carousel, ACharacterIsLockedUntilTheProgressReachesItsLevel) {
    struct Case {
        int progress;
        bool locked;
    };
    // The required level itself is enough: with 5 required, progress 4 is locked while 5 and 9 are
    // open.
    for (const Case c : {Case{4, true}, Case{5, false}, Case{9, false}}) {
        SCOPED_TRACE(c.progress);
        World::Reset();
        PlayerSelection* sel = Build({{"Free", 1}, {"Elite", 5}}, c.progress);
        Frames(1);
        EXPECT_TRUE(sel->Selection_UI.PlayBtn->interactable);
        sel->Next();
        EXPECT_EQ(sel->Players[1].Locked, c.locked);
        EXPECT_EQ(sel->Selection_UI.InfoText->text, c.locked ? "Reach level 5" : "");
        EXPECT_EQ(sel->Selection_UI.PlayBtn->interactable, !c.locked);
        // Back to a free character: the note goes and Play works again.
        sel->Previous();
        EXPECT_EQ(sel->Selection_UI.InfoText->text, "");
        EXPECT_TRUE(sel->Selection_UI.PlayBtn->interactable);
    }
}

TEST_F(Carousel, StartUpResetsTheScreenAndLoadsTheProgressOnce) {
    // The game is left almost stopped and muted, as a pause would leave it, so start-up has
    // something to undo.
    Time::timeScale = 0.001f;
    AudioListener::pause = true;
    PlayerSelection* sel = Build({{"A", 1}, {"B", 2}}, 7);
    // Undoes what Build prepared, so start-up must create the progress itself. Had the level 7
    // given above survived, B would be open.
    GameManager::Instance()->Initialized = false;
    SaveData::Instance.reset();
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_FLOAT_EQ(sel->Selection_UI.FillBar->value(), 0.0f);
    EXPECT_FALSE(sel->Selection_UI.LoadingScreen->activeSelf());
    // A fresh install: the progress file is created at level 1, so B is locked.
    EXPECT_TRUE(GameManager::Instance()->Initialized);
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Level, 1);
    EXPECT_TRUE(Log::Contains("New Game Creation Successful --> "));
    sel->Next();
    EXPECT_TRUE(sel->Players[1].Locked);
}

TEST_F(Carousel, PlayStartsTheMissionWithTheChosenCharacterBehindTheLoadingBar) {
    PlayerSelection* sel = Build({{"A", 1}, {"B", 1}}, 1);
    GameManager::Instance()->SessionStatus = 0;
    Frames(1);
    sel->Next();
    // One object per frame stretches the load over several frames, so that partly filled states of
    // the bar can be seen.
    SceneManager::asyncObjectsPerFrame = 1;
    sel->PlayLevel();
    EXPECT_EQ(GameManager::Instance()->SessionStatus, 1);
    // CurrentPlayer counts from 1 while the carousel's index counts from 0: the second character,
    // index 1, is stored as 2.
    EXPECT_EQ(GameManager::Instance()->CurrentPlayer, 2);
    EXPECT_TRUE(sel->Selection_UI.LoadingScreen->activeSelf());
    // The bar follows the load (as it stood when the frame began), and shows full once only
    // the switch is left.
    bool sawPart = false;
    for (int i = 0; i < 40; ++i) {
        const float progress = sel->async->progress;
        Frames(1);
        // The selection screen goes away with its scene, so the loop must leave before it touches
        // the bar again.
        if (ActiveScene() == "GamePlay") break;
        EXPECT_FLOAT_EQ(sel->Selection_UI.FillBar->value(), progress >= 0.9f ? 1.0f : progress);
        // Remembers that a value strictly between empty and 0.9 was met. A load finishing in one
        // step would otherwise pass without testing the partial bar.
        sawPart = sawPart || (progress > 0.0f && progress < 0.9f);
    }
    // The setting is static and would slow the loads of later tests.
    SceneManager::asyncObjectsPerFrame = 200;
    EXPECT_TRUE(sawPart);
    EXPECT_EQ(ActiveScene(), "GamePlay");
}

// Nothing on the screen picks the mission: Play keeps the one chosen before when the
// progress has opened it, else it starts the furthest open one - never a locked mission.
TEST_F(Carousel, PlayStartsOnlyAMissionTheProgressHasOpened) {
    struct Case {
        int chosen, progress, started;
    };
    const Case cases[] = {
        {5, 1, 1},    // a fresh install: the manager's default is locked
        {2, 3, 2},    {3, 3, 3}, {4, 3, 3},
        {0, 2, 2},    // nothing chosen yet
        {7, 11, 7},   // every mission done: all open
        {11, 11, 10}, // one past the last is no Sea mission
        {25, 11, 10}, // a Forest level's number
        {1, 0, 1},    // a record below 1 still opens mission 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chosen) + " at progress " + std::to_string(c.progress));
        // The cases follow one rule. The furthest open mission is the progress held within 1 to
        // 10; a choice from 1 up to that is kept and any other choice gives the furthest. So 4 at
        // progress 3 gives 3, and 25 at progress 11 gives 10.
        EXPECT_EQ(PlayerSelection::PlayableMission(c.chosen, c.progress), c.started);
    }

    PlayerSelection* sel = Build({{"A", 1}}, 1);
    GameManager::Instance()->CurrentLevel = 5;
    Frames(1);
    // The same rule through the real button path: mission 5 at progress 1 is replaced by 1, and
    // the result is written back to the manager.
    sel->PlayLevel();
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 1);
}

TEST_F(Carousel, BackGoesToThePreviousScene) {
    PlayerSelection* sel = Build({{"A", 1}}, 1);
    sel->PreviousScene = Scenes::LevelSelection;
    Frames(1);
    sel->gameObject->SendMessage("BackBtn");
    // The scene change is requested by the message and has taken place after one more frame.
    Frames(1);
    EXPECT_EQ(ActiveScene(), "LevelSelection");
}

}  // namespace
