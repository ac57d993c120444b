// The hunt flow's map and level selection: which maps and levels are open and marked, as a
// table over the per-map keys; choosing maps (never a locked one), paging by fifteen, starting
// a level, and one numbering of the maps from the companion panel to the level that starts.
#include <array>

#include "MenuFixture.h"
#include "core/PrefsKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/LevelSelection_Script.h"
#include "menus/PlayerSelection_Script.h"

namespace menutest {
namespace {

using namespace engine;

// Checks the map and level selection of the hunt flow against the PlayerPrefs keys it reads and
// writes. A map's number is its place in this list; the scene buttons, the scene_unlock_ keys and
// PrefsKeys::HuntMapNames follow the same order. Make() builds the panel hidden and Open() shows
// it, which is when the component takes in the stored progress; hiding and showing the panel makes
// it do so again. Level buttons go by position, 0 to 14, and the page start, kept per map, turns a
// position into a level number.
constexpr const char* kMaps[] = {"industrial", "dust", "desert", "city", "snow", "aztec"};

class MapSelectionTest : public MenuTest {
protected:
    // The two statics outlast a scene. Giving them a map and page other than the defaults makes a
    // value that opening fails to replace show up.
    void SetUp() override {
        MenuTest::SetUp();
        LevelSelection_Script::loadedLevelName = "Only_de_snow";  // what an earlier visit left
        LevelSelection_Script::levelno = 45;
    }

    LevelSelection_Script* Make() {
        NewScene("Endless_Selection");
        panel = Rect("Map Selection", canvas, 0, 0, 1280, 720);
        // Hidden before the component is added, so that it does not start working while its lists
        // are still empty.
        panel->SetActive(false);
        ls = panel->AddComponent<LevelSelection_Script>();
        for (int q = 0; q < 6; ++q) {
            Button* b = MakeButton(kMaps[q], panel, 100.0f * q, 600);
            ls->scene.push_back(b);
            ls->SelectedSprite.push_back(Rect("Frame", b->gameObject, 0, 0)->AddComponent<Image>());
            ls->locked.push_back(Rect("Lock", b->gameObject, 0, 0));
        }
        ls->sceneButtonSelect = {"thin", "thick"};
        for (int i = 0; i < 15; ++i) {
            // Three rows of five: i = 7 lands in column 2 of row 1, at 200, 100.
            Button* b = MakeButton(std::to_string(i + 1), panel, 100.0f * (i % 5), 100.0f * (i / 5));
            b->interactable = false;
            ls->de_scene_level.push_back(b);
            ls->de__level_number.push_back(Rect("Number", b->gameObject, 0, 0)->AddComponent<Text>());
        }
        ls->curlevelSprite = {"open", "next"};
        ls->loading = Rect("Loading", canvas, 0, 0);
        ls->loading->SetActive(false);
        ls->btnSound = Object("Click")->AddComponent<AudioSource>();
        ls->btnSound->playOnAwake = false;
        ls->btnSound->clip = AudioClip::Create("ui_click", 0.1f);
        return ls;
    }

    void Open() {
        Go();
        panel->SetActive(true);
        Frames(1);
    }

    // Also checks that a map shows its lock exactly when its button cannot be pressed, so the two
    // signs cannot drift apart.
    std::array<bool, 6> MapsOpen() const {
        std::array<bool, 6> out{};
        for (int q = 0; q < 6; ++q) {
            out[q] = ls->scene[q]->interactable;
            EXPECT_EQ(ls->locked[q]->activeSelf(), !out[q]) << kMaps[q];
        }
        return out;
    }
    int FramedMap() const {
        int framed = -1;
        for (int q = 0; q < 6; ++q)
            if (ls->SelectedSprite[q]->sprite == "thick") framed = framed < 0 ? q : -2;
        return framed;
    }
    std::array<bool, 15> LevelsOpen() const {
        std::array<bool, 15> out{};
        for (int i = 0; i < 15; ++i) out[i] = ls->de_scene_level[i]->interactable;
        return out;
    }
    // The position of the one button with the next-level mark, -1 for none, -2 for several.
    int Marked() const {
        int marked = -1;
        for (int i = 0; i < 15; ++i)
            if (ls->de_scene_level[i]->gameObject->GetComponent<Image>()->sprite == "next")
                marked = marked < 0 ? i : -2;
        return marked;
    }
    std::string FirstLabel() const { return ls->de__level_number[0]->text; }

    // The expected row of level buttons: FirstOpen(4) has its first four values true, FirstOpen(0)
    // none, and a count above 15 is cut to the page.
    static std::array<bool, 15> FirstOpen(int n) {
        std::array<bool, 15> out{};
        for (int i = 0; i < n && i < 15; ++i) out[i] = true;
        return out;
    }
    static void CompleteLevels(const std::string& map, int upTo) {
        // Level n is done when the key ending in _level_n is 1, and that opens level n + 1. Three
        // done levels therefore leave four open.
        for (int n = 1; n <= upTo; ++n) PlayerPrefs::SetInt(map + "_level_" + std::to_string(n), 1);
        // The last level is a key of its own, and it places the next-level mark: 19 on the page
        // that starts at 15 gives position 4.
        PlayerPrefs::SetInt(map + "_level", upTo);
    }

    GameObject* panel = nullptr;
    LevelSelection_Script* ls = nullptr;
};

TEST_F(MapSelectionTest, OpenMapsAndLevelsAndTheNextLevelMarkFollowTheStoredProgress) {
    struct Case {
        const char* what;
        void (*prefs)();
        std::array<bool, 6> maps;
        int selected;
        const char* name;
        const char* firstLabel;
        std::array<bool, 15> levels;
        int marked;
    };
    // Twenty levels open the next map by number, even past a locked one: twenty levels of snow,
    // number 4, open aztec, number 5, while snow itself stays locked.
    const Case cases[] = {
        {"fresh install", [] {}, {true, false, false, false, false, false}, 0, "Endless", "1", FirstOpen(1), 0},
        {"levels 1 to 3 done",
         [] { CompleteLevels("Endless", 3); },
         {true, false, false, false, false, false}, 0, "Endless", "1", FirstOpen(4), 3},
        {"level 19 of the first map done",
         [] { CompleteLevels("Endless", 19); },
         {true, false, false, false, false, false}, 0, "Endless", "1", FirstOpen(15), -1},
        // Twenty levels of a map open the map after it, whatever map is chosen.
        {"level 20 of the dust map done",
         [] {
             // The map has to be open for the stored choice below to count; a locked one would
             // fall back to the first map.
             PlayerPrefs::SetInt("scene_unlock_1", 1);
             PlayerPrefs::SetInt("isScene_Selected", 1);
             CompleteLevels("Only_de_dust", 20);
         },
         {true, true, true, false, false, false}, 1, "Only_de_dust", "1", FirstOpen(15), -1},
        // The map opened by twenty levels stays open when a low level is replayed later and
        // the map's last level drops back.
        {"level 20 of the dust map done, then level 3 replayed",
         [] {
             PlayerPrefs::SetInt("scene_unlock_1", 1);
             PlayerPrefs::SetInt("isScene_Selected", 1);
             CompleteLevels("Only_de_dust", 20);
             PlayerPrefs::SetInt("scene_unlock_2", 1);
             // Only the last level drops to 3, so the mark moves to position 3. The keys of the
             // single levels stay, so all 15 buttons remain open.
             PlayerPrefs::SetInt("Only_de_dust_level", 3);
         },
         {true, true, true, false, false, false}, 1, "Only_de_dust", "1", FirstOpen(15), 3},
        {"levels 16 to 30 of the dust map",
         [] {
             PlayerPrefs::SetInt("scene_unlock_1", 1);
             PlayerPrefs::SetInt("isScene_Selected", 1);
             CompleteLevels("Only_de_dust", 19);
             // The page starts after level 15. Levels up to 20 are open, which are positions 0 to
             // 4 here.
             PlayerPrefs::SetInt("Only_de_dust_levelno", 15);
         },
         {true, true, false, false, false, false}, 1, "Only_de_dust", "16", FirstOpen(5), 4},
        {"level 20 of the snow map done, the city map still locked",
         [] { CompleteLevels("Only_de_snow", 20); },
         {true, false, false, false, false, true}, 0, "Endless", "1", FirstOpen(1), 0},
        {"the aztec map, chosen last",
         [] {
             for (int q = 1; q <= 5; ++q) PlayerPrefs::SetInt("scene_unlock_" + std::to_string(q), 1);
             PlayerPrefs::SetInt("isScene_Selected", 5);
             CompleteLevels("Only_de_aztec", 2);
         },
         {true, true, true, true, true, true}, 5, "Only_de_aztec", "1", FirstOpen(3), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetForCase();
        LevelSelection_Script::loadedLevelName = "Only_de_snow";
        c.prefs();
        Make();
        Open();
        EXPECT_EQ(MapsOpen(), c.maps);
        EXPECT_EQ(FramedMap(), c.selected);
        EXPECT_EQ(LevelSelection_Script::loadedLevelName, c.name);
        EXPECT_EQ(FirstLabel(), c.firstLabel);
        EXPECT_EQ(ls->de__level_number[14]->text, std::to_string(std::stoi(c.firstLabel) + 14));
        EXPECT_EQ(LevelsOpen(), c.levels);
        EXPECT_EQ(Marked(), c.marked);
        // Opening the panel stores these two keys itself. The level-0 key acts as a done level
        // before the first, so level 1 is open on a map without progress.
        EXPECT_EQ(PlayerPrefs::GetInt("scene_unlock_0"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(c.name) + "_level_0"), 1);
        EXPECT_EQ(Time::timeScale, 1.0f);
    }
}

TEST_F(MapSelectionTest, AMapButtonChoosesOnlyAnOpenMapAndNeverOpensOne) {
    // Only aztec is opened beside the first map; seven done levels there give eight open ones and
    // the mark on position 7.
    PlayerPrefs::SetInt("scene_unlock_5", 1);
    CompleteLevels("Only_de_aztec", 7);
    PlayerPrefs::SetInt("sound", 1);
    Make();
    Open();

    ls->BtnController("dust");  // locked: nothing changes, nothing opens
    EXPECT_EQ(PlayerPrefs::GetInt("isScene_Selected"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("scene_unlock_1"), 0);
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Endless");

    ls->BtnController("aztec");
    EXPECT_EQ(PlayerPrefs::GetInt("isScene_Selected"), 5);
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Only_de_aztec");
    EXPECT_EQ(FramedMap(), 5);
    EXPECT_EQ(LevelsOpen(), FirstOpen(8));
    EXPECT_EQ(Marked(), 7);
    EXPECT_FALSE(ls->btnSound->isPlaying());  // map buttons are silent

    // The next opening comes back to the same map.
    panel->SetActive(false);
    LevelSelection_Script::loadedLevelName.clear();
    panel->SetActive(true);
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Only_de_aztec");
    EXPECT_EQ(FramedMap(), 5);

    // None of these names a map, since the capital letter counts too, so the choice stays at 5.
    for (const char* other : {"Industrial", "nuke", "", "Play"}) {
        SCOPED_TRACE(other);
        ls->BtnController(other);
        EXPECT_EQ(PlayerPrefs::GetInt("isScene_Selected"), 5);
        EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Only_de_aztec");
    }
    EXPECT_TRUE(Logged("ddd"));
    EXPECT_TRUE(ls->btnSound->isPlaying());  // "Play" clicks, and does nothing else

    ls->BtnController("Back");
    EXPECT_EQ(PlayerPrefs::GetInt("FromLevel"), 1);
    Frames(1);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(MapSelectionTest, AStoredChoiceOfALockedOrUnknownMapFallsBackToTheFirstMap) {
    // 3 is a real map that is locked; 6, -1 and 99 lie outside the six. All four have to be caught
    // before they serve as an index, and the stored choice is set back to 0.
    for (int stored : {3, 6, -1, 99}) {
        SCOPED_TRACE(stored);
        ResetForCase();
        LevelSelection_Script::loadedLevelName.clear();
        PlayerPrefs::SetInt("isScene_Selected", stored);
        Make();
        Open();
        EXPECT_EQ(PlayerPrefs::GetInt("isScene_Selected"), 0);
        EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Endless");
        EXPECT_EQ(FramedMap(), 0);
        EXPECT_EQ(LevelsOpen(), FirstOpen(1));
        EXPECT_GE(LogIndex("stored map " + std::to_string(stored) + " is not an open map"), 0);
        // The map name is empty until a map is settled, so writing the level-0 key too early would
        // create one with no map in front.
        EXPECT_FALSE(PlayerPrefs::HasKey("_level_0"));
    }
}

TEST_F(MapSelectionTest, PagesTurnByFifteenBetweenTheFirstPageAndTheOneAt1005) {
    PlayerPrefs::SetInt("sound", 1);
    Make();
    Open();
    // levelno counts the levels before the page, so the first label is levelno + 1: a levelno of
    // 15 shows 16 to 30.
    ls->btnNext();
    EXPECT_EQ(LevelSelection_Script::levelno, 15);
    EXPECT_EQ(PlayerPrefs::GetInt("Endless_levelno"), 15);
    EXPECT_EQ(FirstLabel(), "16");
    EXPECT_EQ(ls->de__level_number[14]->text, "30");
    EXPECT_EQ(LevelsOpen(), FirstOpen(0));
    EXPECT_EQ(Marked(), -1);
    EXPECT_TRUE(ls->btnSound->isPlaying());

    ls->btnPrevious();
    EXPECT_EQ(LevelSelection_Script::levelno, 0);
    EXPECT_EQ(FirstLabel(), "1");
    EXPECT_EQ(LevelsOpen(), FirstOpen(1));
    EXPECT_EQ(Marked(), 0);
    ls->btnPrevious();  // at the first page it only refreshes
    EXPECT_EQ(LevelSelection_Script::levelno, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Endless_levelno"), 0);
    EXPECT_EQ(FirstLabel(), "1");

    // The page is kept per map: back from another map, the map's own page shows.
    ls->btnNext();
    ls->btnNext();
    PlayerPrefs::SetInt("scene_unlock_1", 1);
    panel->SetActive(false);
    panel->SetActive(true);
    ls->BtnController("dust");
    EXPECT_EQ(FirstLabel(), "1");
    ls->BtnController("industrial");
    EXPECT_EQ(FirstLabel(), "31");

    // 990 is one page before the last: the first turn gives 1005 and the second changes nothing.
    PlayerPrefs::SetInt("Endless_levelno", 990);
    panel->SetActive(false);
    panel->SetActive(true);
    ls->btnNext();
    EXPECT_EQ(LevelSelection_Script::levelno, 1005);
    EXPECT_EQ(FirstLabel(), "1006");
    ls->btnNext();
    EXPECT_EQ(LevelSelection_Script::levelno, 1005);
    EXPECT_EQ(PlayerPrefs::GetInt("Endless_levelno"), 1005);
}

TEST_F(MapSelectionTest, AnOpenLevelIsStoredAndItsBriefingLoadsFiveAndAHalfSecondsLater) {
    CompleteLevels("Endless", 3);
    Make();
    Open();
    // This is the position, not the level. The level number is read from the button's label, 4
    // here, and it is open because level 3 is done.
    ls->BtnLevelController("3");
    EXPECT_EQ(PlayerPrefs::GetInt("SelectLevel"), 4);
    EXPECT_TRUE(Logged("level: 4"));
    EXPECT_TRUE(Logged("Analytics: Endless_4_Level_Objective_Loading!"));
    EXPECT_TRUE(ls->loading->activeSelf());
    // Nothing else starts or changes the map while the briefing is on its way.
    ls->BtnLevelController("0");
    ls->btnNext();
    PlayerPrefs::SetInt("scene_unlock_1", 1);
    ls->BtnController("dust");
    EXPECT_EQ(PlayerPrefs::GetInt("SelectLevel"), 4);
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Endless");
    EXPECT_EQ(FirstLabel(), "1");
    // 5.4 s is just short of the wait of 5.5 s; the next 0.2 s bring it to 5.6 and the scene
    // changes.
    Run(5.4);
    EXPECT_EQ(ActiveScene(), "Endless_Selection");
    Run(0.2);
    EXPECT_EQ(ActiveScene(), "Objective");
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Endless");
}

TEST_F(MapSelectionTest, LockedLevelsAndPositionsThatAreNoNumberStartNothing) {
    Make();
    Open();
    ls->de__level_number[2]->text = "three";
    // "1" is level 2, which is locked; "x" and the empty text are no numbers; "15" and "-1" lie
    // off the page; "2" is the button whose label was changed above.
    for (const char* position : {"1", "x", "", "15", "-1", "2"}) {
        SCOPED_TRACE(position);
        ls->BtnLevelController(position);
        EXPECT_FALSE(PlayerPrefs::HasKey("SelectLevel"));
        EXPECT_FALSE(ls->InTransition());
        EXPECT_FALSE(ls->loading->activeSelf());
    }
    EXPECT_GE(LogIndex("LevelSelection_Script: level button 'x' is not a number"), 0);
    EXPECT_GE(LogIndex("LevelSelection_Script: level label 'three' is not a number"), 0);
    EXPECT_GE(LogIndex("level 2 of Endless is locked"), 0);
}

TEST_F(MapSelectionTest, TheObjectiveLineIsTypedALetterAtATime) {
    Make();
    ls->objectiveText = Rect("Objective", panel, 0, 0)->AddComponent<Text>();
    ls->objectiveText->text = "old";
    ls->currentWord = "Go!";
    // The first letter comes at once on opening and another after each 0.2 s: G at 0.1, Go at 0.3,
    // Go! at 0.5, after which nothing is added.
    ls->letterPause = 0.2f;
    Open();
    EXPECT_EQ(ls->objectiveText->text, "G");
    Run(0.1);
    EXPECT_EQ(ls->objectiveText->text, "G");
    Run(0.2);
    EXPECT_EQ(ls->objectiveText->text, "Go");
    Run(0.2);
    EXPECT_EQ(ls->objectiveText->text, "Go!");
    Run(1);
    EXPECT_EQ(ls->objectiveText->text, "Go!");
}

// A map chosen on the companion panel is the one the map selection opens on, and the level
// started there belongs to it.
TEST_F(MapSelectionTest, TheCompanionPanelAndTheMapSelectionNumberTheMapsAlike) {
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(kMaps[k]);
        ResetForCase();
        for (int q = 1; q < 6; ++q) PlayerPrefs::SetInt("scene_unlock_" + std::to_string(q), 1);
        Make();
        GameObject* dogs = Rect("Companions", canvas, 0, 0, 1280, 720);
        auto* ps = dogs->AddComponent<PlayerSelection_Script>();
        ps->levelSelection = panel;
        Go();
        Frames(1);
        // The choice is made while the map panel is hidden, and the panels are then swapped by
        // hand. The map selection can only learn of it from what this call stored, so a different
        // numbering on either side would frame the wrong map.
        ps->BtnController(kMaps[k]);
        dogs->SetActive(false);
        panel->SetActive(true);
        Frames(1);
        EXPECT_EQ(LevelSelection_Script::loadedLevelName, PrefsKeys::HuntMapNames[k]);
        EXPECT_EQ(FramedMap(), k);
        // Position 0 is level 1, which is open even on a map without progress, so the start goes
        // through and its log line names the map.
        ls->BtnLevelController("0");
        EXPECT_TRUE(Logged("Analytics: " + std::string(PrefsKeys::HuntMapNames[k]) + "_1_Level_Objective_Loading!"));
    }
}

}  // namespace
}  // namespace menutest
