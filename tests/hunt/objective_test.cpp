/*
 * Checks the briefing shown before a hunt mission: how the stored level picks the enemy count and
 * the clock, how that sentence is typed out, and how the start button leads to a map. Open builds
 * and activates a briefing; the tests then read its results at once or run time forward past its
 * waits. Count, clock and map name are static and outlive a briefing, so tests that depend on an
 * old value set it first.
 */
#include <set>
#include <string>

#include "HuntFixture.h"
#include "engine/platform/Random.h"

using namespace engine;

namespace {

class HuntBriefing : public HuntTest {
protected:
    // The object stays inactive until its fields are set, because activation already draws the
    // count and builds the sentence: callers read both without running a frame. The level must be
    // stored before that too.
    Objective* Open(int level) {
        PlayerPrefs::SetInt("SelectLevel", level);
        GameObject* go = Object("Briefing", nullptr, false);
        auto* brief = go->AddComponent<Objective>();
        brief->letterPause = 0.02f;
        brief->objectiveText = MakeText("Objective Text", nullptr);
        brief->loading = Object("Loading", nullptr, false);
        go->SetActive(true);
        return brief;
    }
};

TEST_F(HuntBriefing, EachLevelBandSetsItsCountRangeClockAndDrawsWithinIt) {
    struct Case {
        int level, minimum, maximum;
        float time;
        int lowest, highest;  // the terrorists that may come out
    };
    // Levels 1 to 3 give a fixed count of 1, 2 and 3 whatever their range says. From level 4 the
    // maximum is exclusive: 4 to 6 yields 4 or 5.
    const Case cases[] = {
        {1, 0, 1, 120, 1, 1},      {2, 1, 3, 120, 2, 2},     {3, 3, 6, 180, 3, 3},     {4, 4, 6, 300, 4, 5},
        {10, 4, 6, 300, 4, 5},     {11, 5, 7, 300, 5, 6},    {30, 5, 7, 300, 5, 6},    {31, 6, 8, 360, 6, 7},
        {50, 6, 8, 360, 6, 7},     {51, 7, 10, 420, 7, 9},   {100, 7, 10, 420, 7, 9},  {101, 10, 15, 500, 10, 14},
        {1000, 10, 15, 500, 10, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::set<int> seen;
        for (int seed = 1; seed <= 60; ++seed) {
            World::Reset();
            // Seeding has to come before Open, which makes the draw. Fixed seeds keep the outcome
            // repeatable.
            Random::InitState(seed);
            Objective* brief = Open(c.level);
            EXPECT_EQ(brief->minimumEnemies, c.minimum);
            EXPECT_EQ(brief->maximumEnemies, c.maximum);
            EXPECT_EQ(MyGame_Script::timeCount, c.time);
            seen.insert(Objective::levelEnemies);
        }
        // Every count of the band comes up, and nothing outside it.
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        // With both ends matched, the size proves there are no gaps: 10 to 14 needs 5 distinct
        // counts.
        EXPECT_EQ(int(seen.size()), c.highest - c.lowest + 1);
    }
}

TEST_F(HuntBriefing, LevelsOutsideTheBandsKeepTheLastMissionsCountAndClock) {
    for (int level : {0, 1001, -3}) {
        SCOPED_TRACE(level);
        World::Reset();
        Objective::levelEnemies = 6;
        MyGame_Script::timeCount = 37.5f;
        Objective* brief = Open(level);
        EXPECT_EQ(Objective::levelEnemies, 6);
        EXPECT_EQ(MyGame_Script::timeCount, 37.5f);
        EXPECT_EQ(brief->minimumEnemies, 0);
        EXPECT_EQ(brief->currentWord, "Find and Kill 6 terrorist! in 37.5 seconds");
    }
    // A fresh game reads zeros.
    ResetGame();
    EXPECT_EQ(Open(1001)->currentWord, "Find and Kill 0 terrorist! in 0 seconds");
}

TEST_F(HuntBriefing, TypesTheCountAndClockOfTheLevelAfterASecond) {
    Random::InitState(3);
    Objective* brief = Open(3);
    const std::string word = "Find and Kill 3 terrorist! in 180 seconds";
    EXPECT_EQ(brief->currentWord, word);
    EXPECT_TRUE(Log::Contains("levelEnemies 3"));
    Run(0.98);
    EXPECT_EQ(brief->objectiveText->text, "");
    Run(0.03);
    EXPECT_EQ(brief->objectiveText->text, "F");
    // The sentence has 41 characters, so 0.82 s of typing at 0.02 s each, plus a margin.
    Run(0.02 * word.size() + 0.2);
    EXPECT_EQ(brief->objectiveText->text, word);
}

TEST_F(HuntBriefing, StartShowsLoadingLogsTheEventAfterThreeSecondsAndLoadsTheMapAfterFour) {
    LevelSelection_Script::loadedLevelName = "Only_de_dust";
    Objective* brief = Open(12);
    Time::timeScale = 0.001f;
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    brief->GameStartBtn();
    EXPECT_TRUE(Log::Contains("level: 12"));
    EXPECT_TRUE(brief->loading->activeSelf());
    Run(2.9);
    EXPECT_FALSE(Log::Contains("Analytics: Only_de_dust_12_Level_Loading!"));
    Run(0.2);
    EXPECT_TRUE(Log::Contains("Analytics: Only_de_dust_12_Level_Loading!"));
    EXPECT_NE(ActiveScene(), "Only_de_dust");
    Run(1.0);
    EXPECT_EQ(ActiveScene(), "Only_de_dust");
}

TEST_F(HuntBriefing, ABriefingStartedDirectlyLeadsToTheStoredMapNeverToAnEmptyName) {
    struct Case {
        int stored;
        const char* map;
    };
    for (const Case& c : {Case{1, "Only_de_dust"}, Case{0, "Endless"}, Case{9, "Endless"}}) {
        SCOPED_TRACE(c.stored);
        // MapName leaves its answer in this static, so without clearing it the next case would not
        // start from an empty name.
        LevelSelection_Script::loadedLevelName.clear();
        PlayerPrefs::SetInt("isScene_Selected", c.stored);
        EXPECT_EQ(Objective::MapName(), c.map);
        EXPECT_EQ(LevelSelection_Script::loadedLevelName, c.map);
    }
    LevelSelection_Script::loadedLevelName.clear();
    PlayerPrefs::SetInt("isScene_Selected", 1);
    Objective* brief = Open(1);
    brief->GameStartBtn();
    Run(4.1);
    EXPECT_EQ(ActiveScene(), "Only_de_dust");
}

TEST_F(HuntBriefing, TheClockIsWrittenInItsShortestForm) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 0.1f is not exactly 0.1, so printing too many digits would show here; whole numbers must
    // carry no decimal point.
    for (const Case& c : {Case{300, "300"}, Case{120, "120"}, Case{0, "0"}, Case{37.5f, "37.5"}, Case{0.1f, "0.1"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Objective::SecondsText(c.seconds), c.text);
    }
}

}  // namespace
