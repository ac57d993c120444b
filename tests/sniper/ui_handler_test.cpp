// The older City/Forest UI variant: its differences from the main one.
#include <string>

#include "CityForestFixture.h"
#include "core/PrefsKeys.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/GamePlay_UI_Handler.h"
#include "sniper/GlobalScripts.h"

namespace cftest {
namespace {

using namespace engine;

class UiHandlerTest : public CityForestTest {
protected:
    void TearDown() override {
        // Both are static and would outlive the scene, so they are cleared before the base class
        // tears the world down. Otherwise the next test could reach objects of this one.
        GamePlay_UI_Handler::instance.reset();
        GamePlay_UI_Handler::helycopters = nullptr;
        CityForestTest::TearDown();
    }

    // Leaves the handler in play: the level is chosen first, the scene starts, one frame runs, and
    // the objective panel is then confirmed. Mode 1 is Forest and other values use the City scene;
    // levelIndex counts from 0.
    void BuildHandler(int mode, int levelIndex) {
        PlayerPrefs::SetInt(PrefsKeys::Mode, mode);
        GlobalScripts::CurrLevelIndex = levelIndex;
        World& world = World::Get();
        scene = world.CreateScene(mode == 1 ? "ForestModeGamePlay" : "CityModeGamePlay");
        world.SetTargetScene(scene);
        handler = Object("UIHandler")->AddComponent<GamePlay_UI_Handler>();
        GameObject* canvas = Object("Canvas");
        // Panels start hidden unless asked otherwise. Only ad_icons and gameplay are on, so a
        // result panel that shows up later was opened by the handler.
        auto panel = [&](const char* name, bool active = false) { return Object(name, canvas, active); };
        handler->successPanel = panel("successPanel");
        handler->failedPanel = panel("failedPanel");
        handler->pausedPanel = panel("pausedPanel");
        handler->loadingPanel = panel("loadingPanel");
        handler->ObjectivePanel = panel("ObjectivePanel");
        handler->everything_panels = panel("everything_panels");
        handler->crossbutton = panel("crossbutton");
        handler->ad_icons = panel("ad_icons", true);
        handler->gameplay = panel("gameplay", true);
        for (int i = 0; i < 2; ++i) {
            handler->GunsModel.push_back(Object("Gun " + std::to_string(i)));
            handler->GunsBolt.push_back(Object("Bolt " + std::to_string(i)));
            handler->DummyGuns.push_back(Object("Dummy " + std::to_string(i)));
        }
        // One entry for each level index from 0 to 14, the highest that the tests use.
        handler->kills.assign(15, 1);
        player = Object("Player");
        // The list is reached through a lambda that captures nothing, so it has static storage and
        // keeps its contents between cases. Without clearing, the pointers of the previous scene
        // would come first.
        helicopters.clear();
        for (int i = 0; i < 15; ++i) {
            GameObject* heli = Object("Helycopter " + std::to_string(i));
            // Animation and sound start disabled, so an enabled Animation marks the helicopter
            // picked for the intro.
            heli->AddComponent<Animation>()->SetEnabled(false);
            heli->AddComponent<AudioSource>()->SetEnabled(false);
            helicopters.push_back(heli);
        }
        GamePlay_UI_Handler::helycopters = [] { return &helicopters; };
        world.SetTargetScene(nullptr);
        Go();
        Frames(1);
        handler->OnObjectiveOk();
    }

    // Clears the enemy count before reporting completion, then runs just over three seconds so
    // that the delayed part of the result has happened when the checks follow.
    void Win() {
        GlobalScripts::totalEnemy = 0;
        handler->Complete_level();
        Run(3.1);
    }

    GamePlay_UI_Handler* handler = nullptr;
};

TEST_F(UiHandlerTest, CityProgressGoesToUnlockedAndForestProgressToUnlocked2) {
    struct Case {
        int mode, index, unlocked, unlocked2;  // stored before; after: the mode's key + 1 when allowed
        int wantUnlocked, wantUnlocked2;
    };
    // The stored number rises only when the level just won equals it: index 2 with 2 stored gives
    // 3, while replaying index 1 with 4 stored leaves 4. City stops at 9 and Forest at 14, so a
    // win on the last level changes nothing. The other mode's key keeps its value in each row.
    const Case cases[] = {
        {0, 2, 2, 2, 3, 2},  {1, 2, 2, 2, 2, 3},   {0, 8, 8, 0, 9, 0},    {0, 9, 9, 0, 9, 0},
        {1, 13, 0, 13, 0, 14}, {1, 14, 0, 14, 0, 14}, {0, 1, 4, 1, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.index));
        ResetForCase();
        PlayerPrefs::SetInt(PrefsKeys::Unlocked, c.unlocked);
        PlayerPrefs::SetInt(PrefsKeys::Unlocked2, c.unlocked2);
        BuildHandler(c.mode, c.index);
        Win();
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Unlocked), c.wantUnlocked);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Unlocked2), c.wantUnlocked2);
        // The player leaves in either mode; no level analytics in this variant.
        EXPECT_FALSE(player->activeSelf());
        EXPECT_TRUE(services::AnalyticsJournal::Events().empty());
    }
}

TEST_F(UiHandlerTest, TheResultScreenGetsItsCrossAfterThreeSeconds) {
    // Level index 3 lies beyond the two guns of each list, so no model or dummy may be shown and
    // no list may be read past its end.
    BuildHandler(0, 3);
    // No rifle of its own; the ad icons come with play.
    for (const auto& gun : handler->GunsModel) EXPECT_FALSE(Shown(gun));
    for (const auto& gun : handler->DummyGuns) EXPECT_FALSE(Shown(gun));
    EXPECT_TRUE(Shown(handler->ad_icons));
    handler->OnTapPause();
    EXPECT_FALSE(Shown(handler->ad_icons));
    handler->OnTapResume();
    EXPECT_TRUE(Shown(handler->ad_icons));

    Win();
    EXPECT_TRUE(Shown(handler->everything_panels));
    EXPECT_FALSE(Shown(handler->successPanel));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    // Three seconds of the frozen game are a long wait in real time; the cross comes by its call.
    EXPECT_FALSE(Shown(handler->crossbutton));
    // Called directly because at a scale of 0.001 three game seconds would take about 3000 real
    // ones.
    handler->Waitcross();
    EXPECT_TRUE(Shown(handler->crossbutton));
    // Closing the cross swaps the panels: everything_panels goes and successPanel takes its place.
    handler->cross();
    EXPECT_TRUE(Shown(handler->successPanel));
    EXPECT_FALSE(Shown(handler->everything_panels));
    // A late failure changes nothing.
    handler->Level_Failed();
    EXPECT_FALSE(Shown(handler->failedPanel));

    // A nonzero count, so the reset to 0 on leaving can be seen. The 4 stored next is the number
    // expected at the end of the log line.
    DamageManager::KilledAnimal = 1;
    PlayerPrefs::SetInt(PrefsKeys::Unlocked, 4);
    handler->OnTapNext();
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    // The result screen left the game almost frozen; the scale must be back at 1 before the menu
    // loads, as it carries over between scenes.
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(LogCount("Unlock Levevels NO Main End4"), 1);
    Frames(1);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(UiHandlerTest, TheIntroUsesItsOwnSlotsInEveryMode) {
    struct Case {
        // `slot` is a position in the helicopter list, with -1 for a level that has no intro.
        int mode, index, slot;
    };
    // The slot is not the level index: level 0 uses 12, level 2 uses 14 and level 3 uses 0. Both
    // modes appear in the table, because the choice must follow the index alone.
    const Case cases[] = {{0, 0, 12}, {1, 2, 14}, {0, 3, 0}, {1, 5, -1}, {0, 14, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ResetForCase();
        BuildHandler(c.mode, c.index);
        Run(1.6);
        for (int i = 0; i < int(helicopters.size()); ++i)
            EXPECT_EQ(helicopters[i]->GetComponent<Animation>()->enabled(), i == c.slot) << i;
        // The intro and the play controls exclude each other: while a helicopter flies, gameplay
        // is hidden, and at index 5, which has none, it stays up.
        EXPECT_EQ(Shown(handler->gameplay), c.slot < 0);
        // A level without an intro is a normal case, so it must not be reported as a configuration
        // mistake.
        EXPECT_EQ(LogCount("in the inspector !"), 0);
    }
}

}  // namespace
}  // namespace cftest
