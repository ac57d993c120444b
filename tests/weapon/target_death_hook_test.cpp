// The City and Forest report of a target's death: what it changes, in which scenes, once per
// target; and the level it completes, decided only once whatever comes after.
#include <string>

#include "WeaponFixture.h"
#include "actors/Charactor_Run_AI.h"
#include "core/PrefsKeys.h"
#include "core/TimeHold.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "kits/rifle/DamageManager.h"
#include "sniper/CityForestHooks.h"
#include "sniper/GameLevelsManager.h"
#include "sniper/GamePlayUIManager.h"
#include "sniper/GlobalScripts.h"
#include "weapon/Hit_Civilian.h"

namespace weapontest {
namespace {

using namespace engine;

// These tests kill targets through DamageManager and watch what the installed hook does to the
// count of targets, the gun, the cinematic camera, the time scale and the level's outcome. Enter
// comes first in each test, because it makes the scene active and builds the UI, player and gun
// that a kill acts on. A test then sets totalEnemy, makes its targets and settles before killing.
// Completion and failure both go through GamePlayUIManager, where the first decision holds.
class TargetDeathHook : public WeaponTest {
protected:
    // The caller has to pair scene and mode, as nothing here checks them: the level tests use 0
    // with the City scene and 1 with the Forest scene, and the event names follow suit.
    void Enter(const std::string& scene, int mode = 0) {
        CityForestHooks::Install();  // a second installation adds nothing
        World::Get().ActivateScene(World::Get().CreateScene(scene), true);
        PlayerPrefs::SetInt(PrefsKeys::Mode, mode);
        ui = Make("UI")->AddComponent<GamePlayUIManager>();
        ui->failedPanel = Make("FailedPanel");
        // All three panels start hidden, so a visible one was opened by the code under test.
        ui->failedPanel->SetActive(false);
        ui->successPanel = Make("SuccessPanel");
        ui->successPanel->SetActive(false);
        ui->missionCompletePanel = Make("MissionCompletePanel");
        ui->missionCompletePanel->SetActive(false);
        ui->failedText = UiText("FailedText");
        player = Make("Player");
        player->tag = "Player";
        rifle = Make("Rifle");
        // The gun sits on an inactive object, so the instance is assigned by hand and does not
        // depend on the component waking up.
        rifle->SetActive(false);
        gun = rifle->AddComponent<Gun>();
        Gun::instance = gun;
        // Starts true, and the cinematic camera below starts disabled, so that a reported kill has
        // to flip both.
        gun->Zooming = true;
        GameObject* shot = Make("Cam_Anim");
        cinematic = shot->AddComponent<Camera>();
        cinematic->SetEnabled(false);
        GlobalScripts::GameStarted = true;
    }
    static DamageManager* Target(const std::string& name) {
        auto* t = Make(name)->AddComponent<DamageManager>();
        return t;
    }
    // One more than the health left, so a single call kills whatever HP the target has.
    static void Kill(DamageManager* t) { t->ApplyDamage(t->HP + 1, {}, 30.0f, 0); }
    // Matches the whole event name, so a test has to spell it exactly, underscores included.
    static int Count(const std::string& event) {
        int n = 0;
        for (const auto& e : services::AnalyticsJournal::Events())
            if (e.event == event) ++n;
        return n;
    }
    // Looks only at the lines the log still holds, and compares whole lines.
    static bool Logged(const std::string& line) {
        for (const LogLine& l : Log::Recent())
            if (l.text == line) return true;
        return false;
    }

    GamePlayUIManager* ui = nullptr;
    GameObject* player = nullptr;
    GameObject* rifle = nullptr;
    Gun* gun = nullptr;
    Camera* cinematic = nullptr;
};

struct SceneCase {
    const char* scene;
    bool acts;
};

// Joins the fixture with the scene table, so each scene runs as a test of its own with a fresh
// SetUp.
class TargetDeathScenes : public TargetDeathHook, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(TargetDeathScenes, AKillIsReportedOnlyInTheCityAndForestScenes) {
    const SceneCase& c = GetParam();
    Enter(c.scene);
    // With two targets, one kill leaves one, which keeps the level undecided and separates the
    // report of a death from the end of a level.
    GlobalScripts::totalEnemy = 2;
    DamageManager* target = Target("Robber");
    Settle();
    // Cleared after settling, so a line found below was written by the kill.
    Log::ClearRing();
    Kill(target);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);  // the kit counts everywhere
    EXPECT_EQ(GlobalScripts::totalEnemy, c.acts ? 1 : 2);
    EXPECT_EQ(Logged("Dead Counter 1"), c.acts);
    EXPECT_EQ(gun->Zooming, !c.acts);
    EXPECT_EQ(cinematic->enabled(), c.acts);
    EXPECT_FLOAT_EQ(Time::timeScale, c.acts ? 0.3f : 1.0f);
    EXPECT_FALSE(ui->decided());  // one target is still out there
}

// Two scenes where the hook acts and two where it must not. All four run with mode 0, so it is the
// scene and not the stored mode that decides.
INSTANTIATE_TEST_SUITE_P(Cases, TargetDeathScenes,
                         ::testing::Values(SceneCase{"CityModeGamePlay", true}, SceneCase{"ForestModeGamePlay", true},
                                           SceneCase{"GamePlay", false}, SceneCase{"RifleRange", false}));

TEST_F(TargetDeathHook, ASecondHitOnADeadTargetCountsNothing) {
    Enter("ForestModeGamePlay", 1);
    // Three, so a second count would show as 1 and still not end the level.
    GlobalScripts::totalEnemy = 3;
    DamageManager* deer = Target("Deer");
    Settle();
    Kill(deer);
    Kill(deer);
    EXPECT_EQ(GlobalScripts::totalEnemy, 2);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
}

// A City kill starts the level manager's first three chairs; a Forest kill moves none.
TEST_F(TargetDeathHook, ACityKillStartsTheFirstThreeChairs) {
    for (int mode : {0, 1}) {
        Enter(mode == 0 ? "CityModeGamePlay" : "ForestModeGamePlay", mode);
        auto* levels = Make("Levels")->AddComponent<GameLevelsManager>();
        std::vector<Animator*> animators;
        // Four chairs for a limit of three: the last one shows that the start stops there.
        for (int i = 0; i < 4; ++i) {
            GameObject* chair = Make("Chair " + std::to_string(i));
            animators.push_back(chair->AddComponent<Animator>());
            animators.back()->SetEnabled(false);
            levels->Chair.emplace_back(chair);
        }
        // The kill leaves one target, so the chairs must start on any City kill and not just on
        // the last.
        GlobalScripts::totalEnemy = 2;
        DamageManager* target = Target("Target");
        Settle();
        Kill(target);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(animators[std::size_t(i)]->enabled(), mode == 0 && i < 3) << "mode " << mode << " chair " << i;
        // Drops this round's manager before the next round builds its own, so the Forest kill
        // cannot reach the City chairs.
        GameLevelsManager::instance.reset();
    }
}

TEST_F(TargetDeathHook, TheLastCityTargetDecidesTheLevelAndCompletesIt3sLater) {
    Enter("CityModeGamePlay", 0);
    GlobalScripts::CurrLevelIndex = 2;
    // The level played is also the highest one unlocked, so completing it must raise the stored
    // value from 2 to 3.
    PlayerPrefs::SetInt(PrefsKeys::Unlocked, 2);
    GlobalScripts::totalEnemy = 1;
    DamageManager* target = Target("Boss");
    Settle();
    Kill(target);
    // The outcome is fixed inside the killing call, while the panel is still hidden. That gap is
    // what keeps a later failure from overturning it.
    EXPECT_TRUE(ui->decided());
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_FALSE(ui->successPanel->activeSelf());
    // 2.9 s and then 3.1 s enclose the 3 s wait. The unlocking, the near freeze of time and the
    // analytics event are checked only after it.
    GameSeconds(2.9f);
    EXPECT_FALSE(ui->successPanel->activeSelf());
    GameSeconds(0.2f);
    EXPECT_TRUE(ui->successPanel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Unlocked), 3);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    EXPECT_EQ(Count("Completed_City__Level2"), 1);
}

TEST_F(TargetDeathHook, AfterAFailureTheLastKillCompletesNothing) {
    Enter("ForestModeGamePlay", 1);
    GlobalScripts::CurrLevelIndex = 4;
    PlayerPrefs::SetInt(PrefsKeys::Unlocked2, 4);
    // This kill would complete the level if the failure had not come first.
    GlobalScripts::totalEnemy = 1;
    DamageManager* target = Target("Bear");
    Settle();
    ui->Level_Failed();
    Kill(target);
    // Even with the failure's freeze lifted, no completion comes.
    TimeHold::Clear();
    // Longer than the 3 s a completion takes, so one that was merely delayed would show up by now.
    GameSeconds(4.0f);
    EXPECT_FALSE(ui->successPanel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::Unlocked2), 4);
    // The two names differ in form: a completion has two underscores before "Level", a failure has
    // one.
    EXPECT_EQ(Count("Completed_Forest__Level4"), 0);
    EXPECT_EQ(Count("Failed_Forest_Level4"), 1);
}

// After a completion, each late cause of failure changes nothing.
TEST_F(TargetDeathHook, AfterTheLastKillNoLateCauseFailsTheLevel) {
    Enter("CityModeGamePlay", 0);
    GlobalScripts::totalEnemy = 1;
    DamageManager* target = Target("Boss");
    GameObject* runner = Make("Runner");
    auto* flee = runner->AddComponent<Charactor_Run_AI>();
    // Only passed by hand to OnTriggerExit below; the runner never has to move through it.
    Collider* exit = Box("Exit", {0, 0, 50}, {4, 4, 4}, "Fail")->GetComponent<Collider>();
    Settle();
    Kill(target);

    // A shot civilian's delayed end, a target leaving through a "Fail" volume, the failure
    // panel asked for again.
    auto* civilian = Make("Civilian")->AddComponent<Hit_Civilian>();
    // The level is already decided but its success panel is still to come, which is the time when
    // a late failure could do harm.
    civilian->CivilianKilled();
    flee->OnTriggerExit(exit);
    ui->Level_Failed();
    EXPECT_FALSE(ui->failedPanel->activeSelf());
    // The text matters as well as the panel: a refused failure must not leave its reason behind.
    EXPECT_EQ(ui->failedText->text, "");
    EXPECT_EQ(Count("Failed_City_Level0"), 0);
    // Past the 3 s wait: the refused failures must not have cancelled the completion either.
    GameSeconds(3.2f);
    EXPECT_TRUE(ui->successPanel->activeSelf());
}

TEST_F(TargetDeathHook, ALevelFailsOnlyOnceWhateverFailsItAgain) {
    Enter("CityModeGamePlay", 0);
    Settle();
    auto* civilian = Make("Civilian")->AddComponent<Hit_Civilian>();
    civilian->CivilianKilled();
    // The reason is written within the call, so it can be read before any time passes.
    EXPECT_EQ(ui->failedText->text, "You Killed the Civilian\u2026!");
    ui->Level_Failed();
    // The same cause again, after a failure without a reason of its own. The first text must stay,
    // and the journal must hold one failure for the three requests.
    civilian->CivilianKilled();
    EXPECT_EQ(ui->failedText->text, "You Killed the Civilian\u2026!");
    EXPECT_EQ(Count("Failed_City_Level0"), 1);
}

}  // namespace
}  // namespace weapontest
