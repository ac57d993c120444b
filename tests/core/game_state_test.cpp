// One reset of the whole game: every module's process-wide values dirtied at once come back to
// their start from a single call, objects go, and a value an object's OnDestroy writes while the
// world goes is cleared too.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "actors/Civilian_run_AI.h"
#include "actors/DoorDestory.h"
#include "actors/EnemyBehaviour.h"
#include "actors/ObjectSocut.h"
#include "actors/PlanStop.h"
#include "actors/ShipTrigger.h"
#include "ads/TavixAdLoad.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/SaveData.h"
#include "core/TimeHold.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/LookSettings.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/render/Gui.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "hunt/MyGame_Script.h"
#include "hunt/Objective.h"
#include "kits/character/WeaponBehavior.h"
#include "kits/rifle/DamageManager.h"
#include "menus/EntryAnim.h"
#include "menus/LevelSelection_Script.h"
#include "menus/PlayerSelection_Script.h"
#include "menus/buyPopUP.h"
#include "sniper/GlobalScripts.h"
#include "sniper/LevelManger.h"
#include "sniper/LevelsContoller.h"
#include "weapon/Gun.h"
#include "weapon/Hit_Civilian.h"
#include "weapon/SmoothMouseLook.h"
#include "weapon/bulletRayHit.h"
#include "weapon/follow.h"

using namespace engine;

namespace gamestatetest {

// Marks a module's flag as it is destroyed, as the game's components do on their way out.
class LateWriter : public MonoBehaviour {
    LS_OBJECT(LateWriter, MonoBehaviour)
public:
    // Runs while the reset destroys the object. A reset that cleared these three values first and
    // destroyed objects afterwards would leave true, 9 and 4 behind.
    void OnDestroy() override {
        SmoothMouseLook::EnemyLocked = true;
        GlobalScripts::totalEnemy = 9;
        MyGame_Script::EnemyDie = 4;
    }
};

LS_REGISTER(LateWriter)
void LateWriter::Reflect(TypeBuilder<LateWriter>&) {}

namespace {

// Kept at namespace scope so that the listener, a lambda without captures, can raise it. It is not
// set back to 0, so the check compares it before and after a call and not with a fixed number.
int heardRewards = 0;  // by a listener the reset must drop

// A row pairs a change with a check of the start value. The check runs three times: before the
// change, after it and after the reset, so it must give a true answer each time, even where it has
// to trigger something to find out.
struct Value {
    const char* name;
    std::function<void()> dirty;
    std::function<bool()> atStart;
};

// One row per kind of state, from every module; each dirties a value and knows its start.
std::vector<Value> Values() {
    // The lambdas capture nothing and work on static values, so the same list serves before and
    // after the reset. A new static value needs a row here, or an existing row extended, to be
    // covered.
    return {
        // engine
        {"Time::timeScale", [] { Time::timeScale = 0.25f; }, [] { return Time::timeScale == 1.0f; }},
        {"Time::frameCount", [] { Time::frameCount = 77; }, [] { return Time::frameCount == 0; }},
        {"Input key", [] { Input::SetKey(KeyCode::Space, true); Input::Roll(); }, [] { return !Input::GetKey(KeyCode::Space); }},
        {"TouchControls button", [] { TouchControls::SetButton("Fire", true); TouchControls::Roll(); },
         [] { return !TouchControls::GetButton("Fire"); }},
        {"Cursor", [] { Cursor::lockState = CursorLockMode::Locked; Cursor::visible = false; },
         [] { return Cursor::lockState == CursorLockMode::None && Cursor::visible; }},
        {"EventSystem", [] { EventSystem::readDeviceInput = false; EventSystem::pixelDragThreshold = 3.0f; },
         [] { return EventSystem::readDeviceInput && EventSystem::pixelDragThreshold == 10.0f; }},
        {"LookSettings",
         [] {
             // Written directly and not through GameSettings, so the store holds no value that
             // could come back after the reset.
             LookSettings::sensitivity = 2.0f;
             LookSettings::invertY = true;
             LookSettings::zoomSensitivity[3] = 0.5f;
             LookSettings::fieldOfView = 75.0f;
         },
         [] {
             // Sensitivity and zoom scales start at 1 and the field of view at 60, so a reset that
             // only zeroed memory would fail this row.
             return LookSettings::sensitivity == 1.0f && !LookSettings::invertY &&
                    LookSettings::zoomSensitivity[3] == 1.0f && LookSettings::fieldOfView == 60.0f;
         }},
        {"GUI::color", [] { GUI::color = Color::red; }, [] { return GUI::color == Color::white; }},
        {"RenderSettings", [] { RenderSettings::fog = true; RenderSettings::fogDensity = 0.5f; },
         [] { return !RenderSettings::fog && RenderSettings::fogDensity == 0.01f; }},
        {"Renderer resolution scale", [] { Renderer::SetResolutionScale(0.5f); },
         [] { return Renderer::resolutionScale() == 1.0f; }},
        {"AudioListener", [] { AudioListener::pause = true; AudioListener::volume = 0.3f; },
         [] { return !AudioListener::pause && AudioListener::volume == 1.0f; }},
        {"audio group volumes",
         [] {
             // The two groups are separate values, and the check below needs both back at 1.
             AudioSource::SetGroupVolume(AudioGroup::Music, 0.2f);
             AudioSource::SetGroupVolume(AudioGroup::Effects, 0.4f);
         },
         [] {
             return AudioSource::GroupVolume(AudioGroup::Music) == 1.0f &&
                    AudioSource::GroupVolume(AudioGroup::Effects) == 1.0f;
         }},
        {"Physics::queriesHitTriggers", [] { Physics::queriesHitTriggers = false; },
         [] { return Physics::queriesHitTriggers; }},
        {"Physics gravity", [] { Physics::SetGravity({0.0f, -1.6f, 0.0f}); },
         [] { return Physics::gravity() == Vector3(0.0f, -9.81f, 0.0f); }},
        {"NavMeshAgent::planner", [] { NavMeshAgent::planner = NavMeshAgent::Planner::Grid; },
         [] { return NavMeshAgent::planner == NavMeshAgent::Planner::NavMesh; }},
        {"Screen", [] { Screen::width = 640; Screen::height = 480; Screen::fullScreen = true; },
         [] { return Screen::width == 1280 && Screen::height == 720 && !Screen::fullScreen; }},
        {"AppFocus", [] { AppFocus::Apply(AppFocus::Change::FocusLost); }, [] { return !AppFocus::InBackground(); }},
        // kits
        {"DamageManager", [] { DamageManager::KilledAnimal = 3; DamageManager::isDead = true; },
         [] { return DamageManager::KilledAnimal == 0 && !DamageManager::isDead; }},
        {"WeaponBehavior::isShoot", [] { WeaponBehavior::isShoot = true; }, [] { return !WeaponBehavior::isShoot; }},
        // core
        {"GameManager::instance", [] { GameManager::Instance()->CurrentLevel = 5; },
         [] { return GameManager::instance == nullptr; }},
        {"SaveData::Instance", [] { SaveData::Instance = std::make_unique<SaveData>(); },
         [] { return SaveData::Instance == nullptr; }},
        {"TimeHold", [] { TimeHold::Hold(*new GameObject("Holder"), TimeHoldReason::Pause, 0.0f); },
         [] { return !TimeHold::Held(); }},
        // sniper
        {"GlobalScripts",
         [] {
             // CurrLevelIndex starts at 1 and not at 0, so 4 is away from both the real start and
             // a plain zero.
             GlobalScripts::CurrLevelIndex = 4;
             GlobalScripts::GameStarted = true;
             GlobalScripts::timeOver = true;
         },
         [] {
             // totalEnemy is checked although this row does not change it. LateWriter is what
             // writes it, in the test of objects on their way out.
             return GlobalScripts::CurrLevelIndex == 1 && !GlobalScripts::GameStarted && !GlobalScripts::timeOver &&
                    GlobalScripts::totalEnemy == 0;
         }},
        {"LevelManger::EnemyLength", [] { LevelManger::EnemyLength = 6; }, [] { return LevelManger::EnemyLength == 0; }},
        {"LevelsContoller", [] { LevelsContoller::isInfrared = true; LevelsContoller::ClockTime = 30.0f; },
         [] { return !LevelsContoller::isInfrared && LevelsContoller::ClockTime == -1.0f; }},
        // weapon
        {"SmoothMouseLook", [] { SmoothMouseLook::UICheck = true; },
         [] { return !SmoothMouseLook::EnemyLocked && !SmoothMouseLook::UICheck; }},
        {"weapon flags",
         [] {
             // One row covers flags of four classes. After the reset a single flag left set fails
             // it, and the message then gives only the row's name, so the flag has to be found by
             // hand.
             Gun::camDetachChk = true;
             Hit_Civilian::CivilianDead = true;
             bulletRayHit::Bullet_hitted = true;
             follow::followChk = true;
         },
         [] {
             // This turns false as soon as one flag is set. The check after dirtying therefore
             // proves that at least one of the four changed, not that each did.
             return !Gun::camDetachChk && !Hit_Civilian::CivilianDead && !bulletRayHit::Bullet_hitted &&
                    !follow::followChk;
         }},
        // actors
        {"actor flags",
         [] {
             // The chained assignments run from right to left, so each flag in the chain receives
             // the same true.
             Civilian_run_AI::isRunning = DoorDestory::play = EnemyBehaviour::isReached = true;
             EnemyBehaviour::isSitting = ObjectSocut::PmanMove = PlanStop::Stop1 = PlanStop::Stop2 = true;
             ShipTrigger::levelCheck = true;
         },
         [] {
             return !Civilian_run_AI::isRunning && !DoorDestory::play && !EnemyBehaviour::isReached &&
                    !EnemyBehaviour::isSitting && !ObjectSocut::PmanMove && !PlanStop::Stop1 && !PlanStop::Stop2 &&
                    !ShipTrigger::levelCheck;
         }},
        // menus
        {"menu choices",
         [] {
             // The values have different starts: the flag goes back to false, the level name to an
             // empty string and the numbers to 0.
             EntryAnim::ScaleDone = true;
             LevelSelection_Script::loadedLevelName = "Only_de_dust";
             LevelSelection_Script::levelno = 3;
             PlayerSelection_Script::BIKEIndex = 2;
             buyPopUP::BIKECost = 500;
         },
         [] {
             return !EntryAnim::ScaleDone && LevelSelection_Script::loadedLevelName.empty() &&
                    LevelSelection_Script::levelno == 0 && PlayerSelection_Script::BIKEIndex == 0 &&
                    buyPopUP::BIKECost == 0;
         }},
        // hunt
        {"MyGame_Script",
         [] {
             // healthValue starts full at 1, so it is lowered to 0.3, while the counters and the
             // time start at 0 and are raised.
             MyGame_Script::TotalEnemies = 8;
             MyGame_Script::timeCount = 12.0f;
             MyGame_Script::healthValue = 0.3f;
             MyGame_Script::adRewardHealth = MyGame_Script::adRewardCoins = MyGame_Script::adRewardTime = true;
         },
         [] {
             // EnemyDie is part of the start although this row leaves it alone; LateWriter writes
             // it in a later test.
             return MyGame_Script::TotalEnemies == 0 && MyGame_Script::EnemyDie == 0 &&
                    MyGame_Script::timeCount == 0.0f && MyGame_Script::healthValue == 1.0f &&
                    !MyGame_Script::adRewardHealth && !MyGame_Script::adRewardCoins && !MyGame_Script::adRewardTime;
         }},
        {"Objective::levelEnemies", [] { Objective::levelEnemies = 5; }, [] { return Objective::levelEnemies == 0; }},
        // ads
        {"rewarded video listeners",
         [] { TavixAdLoad::onRewardedVideoAdCompletedEvent3.Add([] { ++heardRewards; }); },
         [] {
             // The listeners are checked by invoking the event and watching the count. With the
             // listener added, the count goes from 0 to 1 and the row is dirty. After the reset it
             // stays at 1, which equals the number taken just before, so the row is at its start.
             const int before = heardRewards;
             TavixAdLoad::onRewardedVideoAdCompletedEvent3.Invoke();
             return heardRewards == before;
         }},
    };
}

class GameStateTest : public ::testing::Test {
protected:
    // Statics may still hold what an earlier test in the same process left, and the first check of
    // each row needs them at their start.
    void SetUp() override { GameState::ResetAll(); }
    // The reset leaves the stored preferences in place, so the store is emptied separately.
    // Otherwise a setting saved by one test would be read by the next.
    void TearDown() override {
        GameState::ResetAll();
        PlayerPrefs::DeleteAll();
    }
};

TEST_F(GameStateTest, EveryModuleComesBackToItsStartFromOneCall) {
    const std::vector<Value> values = Values();
    for (const Value& v : values) {
        // Earlier rows are already dirty when this runs, so a row's change must not disturb the
        // start value of a later row. A row that begins dirty would prove nothing, hence the
        // assert that ends the test.
        ASSERT_TRUE(v.atStart()) << v.name << " is not at its start before the test";
        v.dirty();
        // A change that happens to equal the start value would let the row pass without any reset,
        // so each row has to show that its check can fail.
        EXPECT_FALSE(v.atStart()) << v.name << ": dirtying it changed nothing, so this row shows nothing";
    }
    // All rows are dirty at this point. One call has to restore them together, which also catches
    // a module whose reset upsets a value that another module has already restored. The object
    // created for the TimeHold row goes here too.
    GameState::ResetAll();
    for (const Value& v : values) EXPECT_TRUE(v.atStart()) << v.name;
}

TEST_F(GameStateTest, ObjectsGoAndWhatTheyWriteOnTheWayOutIsCleared) {
    // The test does not delete the object; the reset destroys it, which is what makes OnDestroy
    // run.
    auto* go = new GameObject("Writer");
    go->AddComponent<LateWriter>();
    // The raw pointer dangles once the object is destroyed. The Ref can still be tested afterwards
    // and then reads as false.
    Ref<GameObject> kept = go;
    GameState::ResetAll();
    EXPECT_FALSE(kept);
    // OnDestroy set these to true, 9 and 4, and they belong to three different modules. Each of
    // those modules must be cleared after the object has gone.
    EXPECT_FALSE(SmoothMouseLook::EnemyLocked);
    EXPECT_EQ(GlobalScripts::totalEnemy, 0);
    EXPECT_EQ(MyGame_Script::EnemyDie, 0);
}

TEST_F(GameStateTest, SettingsInEffectAreReadAgainFromTheStore) {
    // The store outlives the reset; what was read from it does not.
    ASSERT_TRUE(GameSettings::Set(GameSettings::Id::LookSensitivity, 1.5f));
    ASSERT_EQ(LookSettings::sensitivity, 1.5f);
    GameState::ResetAll();
    // The applied value is back at 1 although the store still holds 1.5, so right after a reset
    // the two differ until the settings are read again.
    EXPECT_EQ(LookSettings::sensitivity, 1.0f);
    // Get finds the stored 1.5 again, which shows that the reset did not touch the store.
    EXPECT_EQ(GameSettings::Get(GameSettings::Id::LookSensitivity), 1.5f);
    // Get has just read 1.5, so emptying the store is followed by another reset to drop that value
    // as well.
    PlayerPrefs::DeleteAll();
    GameState::ResetAll();
    // Compared with the described default and not with a number, so a changed default needs no
    // edit here.
    EXPECT_EQ(GameSettings::Get(GameSettings::Id::LookSensitivity),
              GameSettings::Describe(GameSettings::Id::LookSensitivity).defaultValue);
}

TEST_F(GameStateTest, TheListNamesEachModuleOnceWithTheEngineFirst) {
    // Filled by the first loop and used again by the last one, so the search for missing modules
    // has to come after it.
    std::set<std::string> seen;
    for (const GameState::Reset& r : GameState::Resets()) {
        EXPECT_NE(r.run, nullptr) << r.module;
        // insert returns false in second when the name is already in the set, which is how a
        // duplicate is found.
        EXPECT_TRUE(seen.insert(std::string(r.module)).second) << r.module << " is listed twice";
    }
    // front() on an empty list is undefined behaviour, so the test stops here if nothing is
    // listed.
    ASSERT_FALSE(GameState::Resets().empty());
    // The order of the list matters: a value cleared before the objects go can be written again by
    // an OnDestroy, as LateWriter does.
    EXPECT_EQ(GameState::Resets().front().module, "engine");
    // These names are written out by hand. A listed module that loses its reset fails here, but a
    // new module is not missed until its name is added.
    for (const char* module : {"kits", "core", "sniper", "weapon", "actors", "menus", "hunt", "ads"})
        EXPECT_TRUE(seen.count(module)) << module << " has no reset";
}

}  // namespace
}  // namespace gamestatetest
