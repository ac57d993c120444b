/*
 * Plays the mission briefing in simulated frames: the task is typed out letter by letter after a
 * pause, and the start button shows a loading panel and later loads the mission scene. Each test
 * opens a briefing for a mission, runs some seconds of frames and looks at the text or the active
 * scene. Checks fall between two events, so a frame of rounding does not matter.
 */
#include <string>

#include "FlowFixture.h"
#include "core/GameManager.h"
#include "engine/ui/Graphic.h"
#include "hunt/ObjectiveShip.h"

using namespace engine;

namespace {

class ShipBriefing : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        WriteSmallScene("GamePlay");
        Write("scenes/build.json", R"({"scenes": ["GamePlay"]})");
    }
    // The object is built inactive, so its references are in place before activation starts the
    // component. The mission is set first because it selects the text.
    ObjectiveShip* Open(int mission, float letterPause = 0.2f) {
        GameManager::Instance()->CurrentLevel = mission;
        GameObject* go = Object("Briefing", nullptr, false);
        auto* brief = go->AddComponent<ObjectiveShip>();
        brief->letterPause = letterPause;
        brief->objectiveText = Object("Objective Text")->AddComponent<Text>();
        brief->loading = Object("Loading", nullptr, false);
        go->SetActive(true);
        return brief;
    }
    static const std::string& Shown(const ObjectiveShip* b) { return b->objectiveText->text; }
};

TEST_F(ShipBriefing, EachMissionTypesItsOwnTaskAndOthersKeepTheConfiguredOne) {
    struct Case {
        int mission;
        const char* text;
    };
    // Texts are compared exactly, with their spacing and spelling. Missions 10 and 0 have no task
    // of their own.
    const Case cases[] = {
        {1, "Enemy has taken a  ship  hostage provide cover to the counter terrorist by killing the two enemy snipers "
            "on the ship must."},
        {2, "Deck is almost clear ,but there are more enemy gaurds on the ship. Jump on the ship and create safe "
            "passage for the counter terrorist forces"},
        {5, "Place a bomb on the lower decks gate , blow it open and plan a counter offensive"},
        {9, "Enemy Drones are carrying bombs, Destroy them before they reach the Ship Radar"},
        {10, "Find and Kill all terrorist!"},
        {0, "Find and Kill all terrorist!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        World::Reset();
        ObjectiveShip* brief = Open(c.mission, 0.02f);
        EXPECT_EQ(brief->currentWord, c.text);
        // The opening second, one frame per letter and half a second to spare: 2.06 s for the 28
        // letters of mission 10.
        Run(1.0 + 0.02 * std::string(c.text).size() + 0.5);
        EXPECT_EQ(Shown(brief), c.text);
    }
}

TEST_F(ShipBriefing, TypingStartsAfterASecondAndAddsALetterEveryPause) {
    ObjectiveShip* brief = Open(4);  // "Kill all the Guards down in the ship."
    Run(0.98);
    EXPECT_EQ(Shown(brief), "");
    Run(0.12);  // between letters, clear of frame rounding
    EXPECT_EQ(Shown(brief), "K");
    Run(0.2);
    EXPECT_EQ(Shown(brief), "Ki");
    // Now at 1.9 s: letters came at 1.0, 1.2, 1.4, 1.6 and 1.8, and the space counts as one.
    Run(0.2 * 3);
    EXPECT_EQ(Shown(brief), "Kill ");
    // Opening it again starts over.
    brief->gameObject->SetActive(false);
    brief->gameObject->SetActive(true);
    EXPECT_EQ(Shown(brief), "");
}

TEST_F(ShipBriefing, StartShowsTheLoadingPanelAndLoadsTheMissionFourSecondsLater) {
    // Nearly stopped time must be set back to 1 by the briefing, or its waits would hardly
    // advance.
    Time::timeScale = 0.001f;
    ObjectiveShip* brief = Open(3);
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    brief->gameObject->SendMessage("GameStartBtn");
    Run(1.0);
    brief->GameStartBtn();  // a second press starts a second sequence; the first load ends both
    EXPECT_TRUE(brief->loading->activeSelf());
    // 3.9 s after the first press, just short of the load; the next 0.2 s pass it.
    Run(2.9);
    EXPECT_NE(ActiveScene(), "GamePlay");
    Run(0.2);
    EXPECT_EQ(ActiveScene(), "GamePlay");
    // Runs to 5.6 s, beyond the 5 s at which the second press would have loaded again.
    Run(1.5);
    EXPECT_EQ(ActiveScene(), "GamePlay");
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

}  // namespace
