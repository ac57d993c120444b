#include <string>

#include "FlowFixture.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "sniper/CutSceneManager.h"

using namespace engine;

namespace {

// "CutScenes" as a scene file: every film its own length, so a mix-up of entries shows.
class CutScenes : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        Write("anim/Film4s.json", R"({"length": 4})");
        Write("anim/Film3s.json", R"({"length": 3})");
        Write("anim/Film6s.json", R"({"length": 6})");
        WriteSmallScene("Mission");
        WriteBuildList();
    }

    void WriteBuildList() const { Write("scenes/build.json", R"({"scenes": ["Cuts", "Mission"]})"); }

    void WriteCuts(const std::string& cutscenes, const std::string& timelines) const {
        Write("scenes/Cuts.json", R"({"objects": [
  {"id": "ship", "name": "Ship", "active": false},
  {"id": "fade", "name": "Fade", "active": false},
  {"id": "load", "name": "Loading", "active": false},
  {"id": "c1", "name": "Cut 1", "active": false},
  {"id": "c2", "name": "Cut 2", "active": false},
  {"id": "c4", "name": "Cut 4", "active": false},
  {"name": "Manager", "components": [{"type": "CutSceneManager", "shipEnv": "ship", "fadein": "fade",
    "loadingCanvas": "load", "levelName": "Mission", "cutscenes": )" + cutscenes + R"(, "timelines": )" + timelines +
                                       R"(}]}
]})");
    }
    void WriteCuts() const { WriteCuts(R"(["c1", "c2", null, "c4"])", R"(["Film4s", "Film3s", null, "Film6s"])"); }

    // Loads the cut-scene scene for the mission and runs its first frame.
    void Enter(int mission) {
        GameManager::Instance()->CurrentLevel = mission;
        ASSERT_TRUE(SceneManager::LoadSceneNow("Cuts"));
        Frames(1);
    }
    // Seconds until the mission scene is the active one (-1 if it never came within 20 s).
    double SecondsUntilMission() {
        for (int i = 1; i <= 1000; ++i) {
            Frames(1);
            if (ActiveScene() == "Mission") return i * 0.02;
        }
        return -1;
    }
    static bool Shown(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeSelf();
    }
};

TEST_F(CutScenes, EachMissionShowsItsFilmOrTheLoadingScreenAndTheShipOnlyForOneAndTwo) {
    WriteCuts();
    struct Case {
        int mission;
        const char* film;  // null: the loading screen
        bool ship;
    };
    const Case cases[] = {
        {1, "Cut 1", true}, {2, "Cut 2", true}, {3, nullptr, false}, {4, "Cut 4", false}, {5, nullptr, false},
        {6, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        Enter(c.mission);
        EXPECT_EQ(ActiveScene(), "Cuts");
        for (const char* film : {"Cut 1", "Cut 2", "Cut 4"})
            EXPECT_EQ(Shown(film), c.film && std::string(film) == c.film) << film;
        EXPECT_EQ(Shown("Fade"), c.film != nullptr);
        EXPECT_EQ(Shown("Loading"), c.film == nullptr);
        EXPECT_EQ(Shown("Ship"), c.ship);
        auto* manager = GameObject::Find("Manager")->GetComponent<CutSceneManager>();
        ASSERT_TRUE(manager->async);
        EXPECT_EQ(manager->async->allowSceneActivation, c.film == nullptr);
        EXPECT_TRUE(Log::Contains("Async load started: Mission"));
        Log::ClearRing();
    }
}

TEST_F(CutScenes, TheMissionTakesOverWhenItsFilmHasRunItsCourse) {
    WriteCuts();
    struct Case {
        int mission;
        double seconds;  // after the first frame
    };
    // Films of 4, 3 and 6 s: missions 1 and 4 cut in a second before the end, mission 2 seven
    // seconds after it; the others as soon as the load is ready.
    const Case cases[] = {{1, 3.0}, {2, 10.0}, {4, 5.0}, {3, 0.0}, {7, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        Enter(c.mission);
        const double took = SecondsUntilMission();
        ASSERT_GT(took, 0.0);
        if (c.seconds == 0.0)
            EXPECT_LE(took, 0.2);  // a few frames of background loading
        else
            EXPECT_NEAR(took, c.seconds, 0.03);
    }
}

TEST_F(CutScenes, TheHoldStretchesWithTheTimeScale) {
    WriteCuts();
    Enter(1);
    Time::timeScale = 0.5f;
    Run(5.9);
    EXPECT_EQ(ActiveScene(), "Cuts");
    EXPECT_TRUE(Shown("Cut 1"));
    Run(0.2);
    EXPECT_EQ(ActiveScene(), "Mission");
    // Every scene change puts the clock back to normal speed.
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(CutScenes, AMissingFilmFallsBackToTheLoadingScreen) {
    WriteCuts(R"(["c1", "c2"])", R"(["Film4s", "Film3s"])");
    Enter(4);
    EXPECT_TRUE(Log::Contains("Cut-scene or timeline of mission 4 is missing in the inspector !"));
    EXPECT_TRUE(Shown("Loading"));
    EXPECT_GT(SecondsUntilMission(), 0.0);
}

TEST_F(CutScenes, AMissionSceneOutsideTheBuildListLeavesTheLoadingScreenUp) {
    Write("scenes/build.json", R"({"scenes": ["Cuts"]})");
    WriteCuts();
    Enter(3);
    Run(1);
    EXPECT_EQ(ActiveScene(), "Cuts");
    EXPECT_TRUE(Shown("Loading"));
}

}  // namespace
