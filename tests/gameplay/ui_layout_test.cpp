// The shipped screens at 1280x720: every text of the menus and of the mission's display,
// shown or waiting hidden, fits its box as the UI drawer lays it out (the same wrapping,
// font size and line height), so no line runs over a button or out of its panel; and the
// level selection's markers never lie over a button other than the one they mark.
#include "GamePlayFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "core/SaveData.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/LevelSelection.h"
#include "engine/render/Font.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "sniper/GameController.h"
#include "sniper/TypingText.h"
#include "sniper/TypingText1.h"

namespace gameplaytest {
namespace {

using namespace engine;

// Climbs from the object to its root, putting each parent's name in front, so a label reads like
// "Canvas/Buy Confirm/Label". TextAt matches the end of such a path and the hunt shop test its
// beginning, so a change to the separator or the order breaks both lookups.
std::string PathOf(const GameObject* go) {
    std::string path = go->name;
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject->name + "/" + path;
    return path;
}

// What does not fit in one text, or "" when it all does.
std::string Overflow(const Text& text, const std::string& words) {
    // The frame gives the box as it lands on the screen together with its scale, so everything
    // below is measured in screen pixels and not in the units of the scene.
    const UIFrame frame = ComputeUIFrame(text.transform);
    const Rect r = frame.screenRect();
    // The font is opened at its scaled size, rounded to whole pixels: size 20 under a scale of 1.5
    // is measured at 30. The absolute value keeps the size positive when the box is mirrored.
    const int px = int(std::lround(float(text.fontSize) * std::abs(frame.scale.y)));
    TTF_Font* font = Fonts::Get(text.font, px, text.fontStyle);
    // A missing font has to come back as a problem, since callers take an empty string to mean
    // that the text fits.
    if (!font) return "no font";
    const std::vector<std::string> lines = WrapText(font, words, int(std::lround(r.width)));
    // Both checks below allow one pixel of slack. The wrap width is rounded, so a box 99.6 wide
    // wraps at 100, and a line of exactly 100 must still pass.
    std::string problems;
    for (const std::string& line : lines)
        if (float(Fonts::Measure(font, line)) > r.width + 1.0f) problems += " line \"" + line + "\" is wider than its box;";
    // The last line needs its full height, while the lines before it count by the line skip times
    // the spacing. Three lines with a skip of 20, a spacing of 1 and a height of 24 need 2 * 20 +
    // 24 = 64 pixels.
    const float block = float(Fonts::LineSkip(font)) * text.lineSpacing * float(lines.size() - 1) + float(Fonts::Height(font));
    if (block > r.height + 1.0f)
        problems += " " + std::to_string(lines.size()) + " lines need " + std::to_string(int(block)) + " px, the box has " +
                    std::to_string(int(r.height)) + ";";
    return problems;
}

// Walks the active scene from its roots, hidden objects included, and measures the words each text
// holds at that moment. Misfits are reported with EXPECT, so one run lists all of them. The scene
// must already be loaded; the name passed in serves the messages alone.
void ExpectEveryTextFits(const std::string& sceneName) {
    int checked = 0;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
        for (Text* text : root->GetComponentsInChildren<Text>(true)) {
            // An empty box has nothing to measure here; the tests that supply run-time words cover
            // such boxes by path.
            if (text->text.empty()) continue;
            ++checked;
            const std::string problems = Overflow(*text, text->text);
            EXPECT_EQ(problems, "") << sceneName << ": " << PathOf(text->gameObject);
        }
    }
    // Without this count a scene that lost its texts would pass, because the loop would have
    // nothing to compare.
    EXPECT_GT(checked, 0) << sceneName << " shows no text at all";
}

TEST_F(GamePlayTest, EveryTextOfTheMenusAndTheMissionDisplayFitsItsBox) {
    for (const char* scene : {"MainMenu", "LevelSelection", "Endless_Selection", "Objective", "Only_de_Training"}) {
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene)) << Complaints();
        ExpectEveryTextFits(scene);
    }
    Load(1);
    ExpectEveryTextFits("GamePlay");
    for (const char* scene : {"CityModeGamePlay", "ForestModeGamePlay"}) {
        // The mode is stored before the load so that the scene starts with the setting that
        // belongs to it. The name is wrapped in a string because comparing two char pointers would
        // compare addresses, not letters.
        PlayerPrefs::SetInt(PrefsKeys::Mode, std::string(scene) == "ForestModeGamePlay" ? 1 : 0);
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene)) << Complaints();
        ExpectEveryTextFits(scene);
    }
}

// Returns the first text, hidden ones included, whose path ends with the given characters, or null
// when there is none. The match is by plain characters: "Clock/Time" would also find "Old
// Clock/Time", so a new case needs an ending long enough to be unique in its scene.
Text* TextAt(const std::string& pathEnd) {
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        for (Text* t : root->GetComponentsInChildren<Text>(true))
            if (PathOf(t->gameObject).ends_with(pathEnd)) return t;
    return nullptr;
}

// Texts the game writes at run time into boxes the scenes leave empty.
TEST_F(GamePlayTest, TheWordsTheGameWritesFitTheirBoxes) {
    // The words are an owned string because some are built at run time, and those read from the
    // controller must outlive its scene, which later loads replace.
    struct Case {
        const char* scene;
        const char* object;
        std::string words;
    };
    // Cases for the same scene stand next to each other, since the loop at the end loads a scene
    // when the name changes. A case out of its group still works but costs another load.
    std::vector<Case> cases = {
        {"MainMenu", "Coming Soon/Message", "This part of the game is still being built."},
        {"LevelSelection", "Coming Soon/Message", "The Forest levels are still being built."},
        {"Endless_Selection", "Hunt Menu/Coin Counter/Coins", "9999999"},
        {"Endless_Selection", "Map Selection/15/Number", "1020"},
        {"Endless_Selection", "Map Selection/Objective", "Find and Kill all terrorist!"},
        {"Endless_Selection", "Coming Soon/Message", "The training course is still being built."},
        {"Endless_Selection", "Coming Soon/Message", "The hunt missions are still being built."},
        {"Objective", "Objective Box/Objective", "Find and Kill 14 terrorist! in 500 seconds"},
        {"GamePlay", "Reward Note/Message", "Headquarters has your request for the survival pack."},
        {"GamePlay", "Reward Note/Message", "Headquarters has your request for better rifles."},
        {"GamePlay", "Instruction Bar/Instruction", "Mission complete"},
        {"GamePlay", "Instruction Bar/Instruction", "Mission failed"},
    };
    for (int mission = 1; mission <= 10; ++mission)
        cases.push_back({"GamePlay", "Dialogue Panel/Box/Dialogue Text", GameController::BriefingText(mission)});
    // This load serves to reach the live controller and copy the instructions out of its levels;
    // the checking loop loads the mission again when it gets to these cases.
    Load(1);
    Frames(1);
    auto* gc = Find<GameController>();
    ASSERT_NE(gc, nullptr);
    for (const Level_Data& level : gc->Levels)
        for (const Objectives_Info& objective : level.Objectives)
            cases.push_back({"GamePlay", "Instruction Bar/Instruction", objective.Instruction});
    // The task lines of every City and Forest level, on the objective panel and in the HUD.
    for (int index = 0; index < 10; ++index) {
        // City messages are numbered from 15, so index 0 to 9 asks for 15 to 24, while the Forest
        // loop below passes 0 to 9 unchanged.
        const int city = index + 15;
        cases.push_back({"CityModeGamePlay", "Objective Panel/Box/Title Text", TypingText1::Message(city)});
        cases.push_back({"CityModeGamePlay", "Objective Panel/Box/Task Text", TypingText::Message(city)});
        cases.push_back({"CityModeGamePlay", "Gameplay HUD/Task Bar/Task", TypingText1::Message(city)});
    }
    for (int index = 0; index < 10; ++index) {
        cases.push_back({"ForestModeGamePlay", "Objective Panel/Box/Task Text", TypingText::Message(index)});
        cases.push_back({"ForestModeGamePlay", "Gameplay HUD/Task Bar/Task", TypingText::Message(index)});
    }

    std::string loaded;
    for (const Case& c : cases) {
        // Starts out empty, so the first case always loads its scene.
        if (loaded != c.scene) {
            // The level selection stores the mode before it starts a City or Forest level.
            PlayerPrefs::SetInt(PrefsKeys::Mode, std::string(c.scene) == "ForestModeGamePlay" ? 1 : 0);
            if (std::string(c.scene) == "GamePlay")
                Load(1);
            else
                ASSERT_TRUE(SceneManager::LoadSceneNow(c.scene)) << Complaints();
            loaded = c.scene;
        }
        // Looked up afresh for each case, as a pointer from an earlier scene would be stale after
        // a load.
        Text* text = TextAt(c.object);
        ASSERT_NE(text, nullptr) << c.scene << ": " << c.object;
        // The words are measured against the box without being written into it, so one case can't
        // alter the layout seen by the next.
        EXPECT_EQ(Overflow(*text, c.words), "") << c.scene << ": " << c.object << " with \"" << c.words << "\"";
    }
}

// The hunt maps' display, with the longest words the mission writes into it: every map in the
// build list carries the same display, and each is checked as it is listed.
TEST_F(GamePlayTest, TheHuntDisplayFitsTheLongestWordsOnEveryListedMap) {
    const std::vector<std::pair<const char*, std::string>> words = {
        {"ObjectivePanel/Box/Objective", "Find and Kill 14 terrorist!"},
        {"Clock/Time", "10:00"},
        {"Enemies/Count", "14/14"},
        {"Kill Points/Points", "+25"},
        {"Health Kit/Count", "99"},
        {"Grenades/Count", "99"},
        {"Weapon/Name", "Bulldog LMG"},
        {"Weapon/Ammo", "60 / 180"},
        {"PausePanel/Box/Terrorists/Count", "14"},
        {"MissionSummaryPanel/Mission Bonus/Value", "20100"},
        {"MissionSummaryPanel/Total Coins/Value", "20700"},
        {"MissionSummaryPanel/Double/Value", "41400"},
    };
    int maps = 0;
    for (const char* map : {"Endless", "Only_de_dust", "Only_de_desert", "Only_de_city", "Only_de_snow", "Only_de_aztec"}) {
        // A negative index means that the map is not in the build list; it is passed over and not
        // counted.
        if (SceneManager::GetBuildIndexByName(map) < 0) continue;
        ++maps;
        ASSERT_TRUE(SceneManager::LoadSceneNow(map)) << Complaints();
        ExpectEveryTextFits(map);
        for (const auto& [object, text] : words) {
            Text* t = TextAt(object);
            ASSERT_NE(t, nullptr) << map << ": " << object;
            EXPECT_EQ(Overflow(*t, text), "") << map << ": " << object << " with \"" << text << "\"";
        }
    }
    // With no map listed nothing was checked, so the test reports itself as skipped instead of
    // passed.
    if (maps == 0) GTEST_SKIP() << "no hunt map in the build list yet";
}

// The comparisons are strict, so boxes that merely touch do not overlap: one spanning 0 to 100 and
// another 100 to 150 are apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Screen pixels make boxes under different parents comparable.
Rect OnScreen(const GameObject& go) { return ComputeUIFrame(go.transform()).screenRect(); }

// Which buttons of `buttons` other than `marked` the marker lies over.
std::string Covered(const GameObject& marker, const std::vector<Ref<Button>>& buttons, int marked) {
    // Collects the names of the covered buttons, so that an empty result means none and a failure
    // message says which ones.
    std::string out;
    for (int i = 0; i < int(buttons.size()); ++i)
        if (i != marked && Overlap(OnScreen(marker), OnScreen(*buttons[std::size_t(i)]->gameObject)))
            out += " " + buttons[std::size_t(i)]->gameObject->name;
    return out;
}

TEST_F(GamePlayTest, TheSelectionMarkersOnTheFurthestLevelCoverNoOtherButton) {
    // Every furthest Sea mission (Endless last), and every furthest City and Forest level.
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(testing::Message() << "furthest level " << n);
        // The save takes the furthest level counted from 1, the two prefs take it counted from 0.
        // All of it is set before the load because no frame runs between the load and the checks,
        // so the markers must already be in place by then.
        SaveData::Replace(SaveData(n, 0));
        GameManager::Instance()->Initialized = true;
        PlayerPrefs::SetInt(PrefsKeys::Unlocked, n - 1);
        PlayerPrefs::SetInt(PrefsKeys::Unlocked2, n - 1);
        ASSERT_TRUE(SceneManager::LoadSceneNow("LevelSelection")) << Complaints();
        auto* sel = Find<LevelSelection>();
        ASSERT_NE(sel, nullptr);
        // Holds a reference to the screen's own button list, so a panel is valid only while this
        // round's scene is loaded.
        struct Panel {
            const std::vector<Ref<Button>>& buttons;
            Ref<GameObject> spin, arrow;
            int marked;
        };
        // The Sea list has an eleventh entry for Endless, while City and Forest end at ten: for n
        // = 11 the Sea index is 10 and the other two are held at 9.
        const Panel panels[] = {
            {sel->LevelButtons, sel->SpinEffect, sel->ArrowIndicator, n - 1},
            {sel->cityLevels, sel->SpinEffect1, sel->CityMapArrowIndicator, std::min(n - 1, 9)},
            {sel->forestLevels, sel->SpinEffect2, sel->ForestMapArrowIndicator, std::min(n - 1, 9)},
        };
        for (const Panel& p : panels) {
            ASSERT_TRUE(p.spin && p.arrow);
            const GameObject& target = *p.buttons[std::size_t(p.marked)]->gameObject;
            EXPECT_TRUE(Overlap(OnScreen(*p.spin), OnScreen(target))) << "the ring is not on " << target.name;
            // Screen y grows upwards here, so the arrow's lower edge has to be beyond the button's
            // upper edge; touching is not enough.
            EXPECT_GT(OnScreen(*p.arrow).yMin(), OnScreen(target).yMax()) << "the arrow is not above " << target.name;
            EXPECT_EQ(Covered(*p.spin, p.buttons, p.marked), "") << "ring on " << target.name;
            EXPECT_EQ(Covered(*p.arrow, p.buttons, p.marked), "") << "arrow on " << target.name;
        }
    }
}

// The hunt shop's panels and dialogs, as shipped and with every word the shop and the
// companion panel write into them at run time.
TEST_F(GamePlayTest, TheHuntShopsTextsAndTheWordsItWritesFitTheirBoxes) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Endless_Selection")) << Complaints();
    // The closing slash keeps a prefix from matching a sibling whose name merely begins the same
    // way.
    const std::string panels[] = {"Canvas/Weapon Shop/", "Canvas/Companion Panel/", "Canvas/Reward Dialog/",
                                  "Canvas/No Video Dialog/", "Canvas/Buy Confirm/", "Canvas/Not Enough Coins/"};
    // One flag per panel, so a renamed or emptied panel fails by name instead of going unchecked
    // behind the others.
    std::vector<bool> seen(std::size(panels));
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        for (Text* text : root->GetComponentsInChildren<Text>(true)) {
            const std::string path = PathOf(text->gameObject);
            for (std::size_t p = 0; p < std::size(panels); ++p) {
                if (!path.starts_with(panels[p]) || text->text.empty()) continue;
                seen[p] = true;
                EXPECT_EQ(Overflow(*text, text->text), "") << path;
            }
        }
    for (std::size_t p = 0; p < std::size(panels); ++p) EXPECT_TRUE(seen[p]) << panels[p] << " shows no text";

    // No scene is named here, because these cases all use the shop scene loaded at the top of the
    // test.
    struct Case {
        const char* object;
        const char* words;
    };
    const Case cases[] = {
        {"Weapon Shop/Alert", "Buy Successfully!"},
        {"Weapon Shop/Alert", "Not Enough Cash!"},
        {"Weapon Shop/Shop Coins/Count", "9999999"},
        {"Weapon 3/Equip/Label", "Equiped"},
        {"Weapon 7/Price", "Purchased"},
        {"Item 2/Buy/Label", "Purchased"},
        {"Item 1/Price", "Purchased"},
        {"Companion Panel/Heading", "De_Aztec"},
        {"Companion Panel/Price", "10000"},
        {"Companion Panel/Dog Coins/Count", "9999999"},
        {"Industrial Map/Sub", "Selected"},
        {"Aztec Map/Sub", "Locked"},
    };
    for (const Case& c : cases) {
        Text* text = TextAt(c.object);
        ASSERT_NE(text, nullptr) << c.object;
        EXPECT_EQ(Overflow(*text, c.words), "") << c.object << " with \"" << c.words << "\"";
    }
}

}  // namespace
}  // namespace gameplaytest
