#pragma once
// A hunt map built in code: the mission controller on the hunt UI object with every panel and
// text set, the commando ("FPS Player") and terrorists of the character kit. The scenes the
// buttons load are small stand-ins in a temporary assets folder. Frames are 0.02 s.
#include <string>
#include <utility>
#include <vector>

#include "flow/FlowFixture.h"
#include "hunt/HuntHooks.h"
#include "hunt/MyGame_Script.h"
#include "hunt/Objective.h"
#include "kits/character/CharacterDamage.h"
#include "kits/character/FPSPlayer.h"
#include "menus/LevelSelection_Script.h"
#include "sniper/SeaHooks.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Graphic.h"

class HuntTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        for (const char* name : {"Endless", "Only_de_dust", "Objective", "MainMenu"}) WriteSmallScene(name);
        Write("scenes/build.json", R"({"scenes": ["MainMenu", "Objective", "Endless", "Only_de_dust"]})");
        SeaHooks::Install();
        HuntHooks::Install();
    }

    // An active scene named `name` that new objects go into.
    static void Scene(const std::string& name) {
        engine::Scene* s = engine::World::Get().CreateScene(name);
        engine::World::Get().ActivateScene(s, true);
    }

    static engine::Text* MakeText(const std::string& name, engine::GameObject* parent) {
        return Object(name, parent)->AddComponent<engine::Text>();
    }

    // A mission of `enemies` soldiers with `seconds` on the clock, at level `level` of `map`.
    MyGame_Script* Mission(int enemies, float seconds, int level = 7, const std::string& map = "Only_de_dust") {
        Scene(map);
        LevelSelection_Script::loadedLevelName = map;
        engine::PlayerPrefs::SetInt("SelectLevel", level);
        MyGame_Script::TotalEnemies = enemies;
        MyGame_Script::timeCount = seconds;

        engine::GameObject* commando = Object("FPS Player");
        commando->AddComponent<engine::CharacterController>();
        player = commando->AddComponent<FPSPlayer>();
        Object("Main Camera");
        engine::GameObject* ui = Object(std::string(MyGame_Script::UiObjectName));
        auto* m = ui->AddComponent<MyGame_Script>();
        m->letterPause = 0.02f;
        // No reward offers unless a test asks for them: an offer holds the mission.
        m->healthOfferAt = -1.0f;
        m->timeOfferAt = -1.0f;
        m->loadingPanel = Object("loadingPanel", ui, false);
        m->GamePlayPanel = Object("GamePlayPanel", ui);
        m->ObjectivePanel = Object("ObjectivePanel", ui, false);
        m->PausePanel = Object("PausePanel", ui, false);
        m->GameOverPanel = Object("GameOverPanel", ui, false);
        m->MissionCompletePanel = Object("MissionCompletePanel", ui, false);
        m->MissionSummaryPanel = Object("MissionSummaryPanel", ui, false);
        m->HealthRewardedPanel = Object("HealthRewardedPanel", ui, false);
        m->TimeRewardedPanel = Object("TimeRewardedPanel", ui, false);
        m->killPoints = Object("killPoints", ui, false);
        engine::GameObject* texts = Object("Texts", ui);
        for (auto [field, name] : std::vector<std::pair<engine::Ref<engine::Text> MyGame_Script::*, const char*>>{
                 {&MyGame_Script::objectiveText, "objectiveText"},
                 {&MyGame_Script::objectivePauseText, "objectivePauseText"},
                 {&MyGame_Script::objectiveFailText, "objectiveFailText"},
                 {&MyGame_Script::objectiveSuccessText, "objectiveSuccessText"},
                 {&MyGame_Script::missionBonusText, "missionBonusText"},
                 {&MyGame_Script::timeBonusText, "timeBonusText"},
                 {&MyGame_Script::totalScoreText, "totalScoreText"},
                 {&MyGame_Script::killPointBonusText, "killPointBonusText"},
                 {&MyGame_Script::timeText, "timeText"},
                 {&MyGame_Script::enemiesText, "enemiesText"},
                 {&MyGame_Script::killPointText, "killPointText"},
                 {&MyGame_Script::doubleScoreText, "doubleScoreText"},
                 {&MyGame_Script::healthText, "healthText"},
                 {&MyGame_Script::grenadeAmmo, "grenadeAmmo"}})
            (m->*field) = MakeText(name, texts);
        m->healthImage = Object("healthImage", ui)->AddComponent<engine::Image>();
        for (int i = 0; i < enemies; ++i) terrorists.push_back(Object("Terrorist")->AddComponent<CharacterDamage>());
        return m;
    }

    // Shoots terrorist `i` dead.
    void Kill(std::size_t i) { terrorists.at(i)->ApplyDamage(1000.0f); }

    static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    static bool Logged(const std::string& line) {
        for (const auto& l : engine::Log::Recent())
            if (l.text == line) return true;
        return false;
    }
    static int Coins() { return engine::PlayerPrefs::GetInt("TotalCoins"); }

    FPSPlayer* player = nullptr;
    std::vector<CharacterDamage*> terrorists;
};
