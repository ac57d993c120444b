// The Sea scene's level manager (weapon, facing, ship, the mission 1 escape, the last
// objective's voice line) and the message sequence.
#include <string>

#include "SeaFixture.h"
#include "actors/ObjectSocut.h"
#include "actors/PlanStop.h"
#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/WeaponBehavior.h"
#include "kits/paths/PathFollower.h"
#include "sniper/GameTutorial.h"
#include "sniper/LevelManger.h"

namespace seatest {

// Stands in for the mission controller to see a completed task arrive.
class CheckRecorder : public engine::MonoBehaviour, public MissionHost {
    LS_OBJECT(CheckRecorder, engine::MonoBehaviour)
public:
    // Counts the calls only; the index passed to OnLevelCheck is ignored, and Objectives is not
    // touched here, so a drop in Objectives must come from the caller's side.
    int checks = 0;
    void OnLevelCheck(int) override { ++checks; }
    void SetTimerPaused(bool) override {}
    void SwitchPlayer(int, bool) override {}
};

LS_REGISTER(CheckRecorder)
void CheckRecorder::Reflect(engine::TypeBuilder<CheckRecorder>&) {}

namespace {

using namespace engine;

// The pointers below stay null until BuildManager has run. A test builds the scene, changes what
// it needs, and only then calls Go(), so the manager starts with the altered set-up.
class LevelMangerTest : public SeaTest {
protected:
    // The manager's scene: the rig with four carried weapons, the ship, the two buttons and
    // the escape helicopter. `rigFirst` puts the player rig before the manager in the scene.
    void BuildManager(int mission, bool rigFirst = true) {
        // Set before the manager exists, so the mission number is in place whenever the manager
        // first reads it.
        GameManager::Instance()->CurrentLevel = mission;
        scene = World::Get().CreateScene("GamePlay");
        World::Get().SetTargetScene(scene);
        // Runs once per build, at one of the two calls below, and fills `rig` and `weapons`. The
        // position in weaponOrder equals the number in the weapon's name, so an expected weapon of
        // 2 means "Weapon 2".
        auto makeRig = [&] {
            rig = Object("FPSMain");
            weapons = Object("Weapons", rig)->AddComponent<PlayerWeapons>();
            for (int i = 0; i < 4; ++i) {
                GameObject* w = Object("Weapon " + std::to_string(i), weapons->gameObject);
                w->AddComponent<WeaponBehavior>();
                weapons->weaponOrder.push_back(w);
            }
        };
        if (rigFirst) makeRig();
        GameObject* managerObject = Object("LevelManger");
        manager = managerObject->AddComponent<LevelManger>();
        if (!rigFirst) makeRig();
        // Linked after both possible makeRig calls, because `rig` is not set for this build until
        // one of them has run.
        manager->FPSMain = rig;
        manager->ship = Object("Ship");
        manager->handbtn = Object("handbtn");
        manager->gunChangeBtn = Object("gunChangeBtn");
        manager->tutorialPanel = Object("tutorialPanel");
        // Starts hidden, so finding it shown later means that the manager switched it on.
        manager->Trackpad = Object("Trackpad", nullptr, false);
        heli = Object("Heli");
        follower = heli->AddComponent<PathFollower>();
        // Starts disabled, because the tests read an enabled follower as the sign that the
        // helicopter was sent off.
        follower->SetEnabled(false);
        GameObject* conn = Object("objconn");
        conn->AddComponent<ObjectSocut>()->Pheli = heli;
        manager->objconn = conn;
        manager->L1VC = Object("Escape voice")->AddComponent<AudioSource>();
        // Without this the voice could start by itself, and isPlaying() would no longer show that
        // the manager had played it.
        manager->L1VC->playOnAwake = false;
        manager->L1VC->clip = AudioClip::Create("escape", 2.0f);
        for (int i = 0; i < 3; ++i) {
            AudioSource* line = Object("Line " + std::to_string(i))->AddComponent<AudioSource>();
            line->playOnAwake = false;
            line->clip = AudioClip::Create("line", 2.0f);
            manager->clips.push_back(line);
        }
        World::Get().SetTargetScene(nullptr);
    }

    // Adds each isPlaying() result as 0 or 1, so the tests can ask for one line without fixing
    // which of the three it is.
    int LinesPlaying() const {
        int n = 0;
        for (const auto& line : manager->clips) n += line->isPlaying();
        return n;
    }

    GameObject* rig = nullptr;
    PlayerWeapons* weapons = nullptr;
    LevelManger* manager = nullptr;
    GameObject* heli = nullptr;
    PathFollower* follower = nullptr;
};

TEST_F(LevelMangerTest, EachShipMissionGetsItsWeaponFacingAndShip) {
    struct Case {
        int mission;
        const char* log;  // null: no line
        int weapon;       // -1: left alone
        bool ship, buttons;
        float facing;
    };
    const Case cases[] = {
        {1, "Level1", 1, true, true, 80.0f},    {2, "Level2 3", 1, true, true, 180.0f},
        {3, "Level2 3", 1, true, true, 180.0f}, {4, "Level4", 2, false, true, 180.0f},
        {5, "Level5", 3, false, false, 180.0f}, {6, nullptr, -1, true, true, 15.0f},
    };
    // The table runs once for each scene order, twelve builds in total, since the result must not
    // depend on whether the rig or the manager comes first.
    for (bool rigFirst : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mission " << c.mission << (rigFirst ? "" : ", rig after the manager"));
            // Every pass needs a fresh world and log: a line left from the mission before would
            // break the checks below that the other missions' lines are absent.
            ResetForCase();
            BuildManager(c.mission, rigFirst);
            // A facing of 15 matches none of the angles set for missions 1 to 5. Mission 6 expects
            // exactly 15, which shows that its rig was not turned.
            rig->transform()->SetRotation(Quaternion::Euler(0.0f, 15.0f, 0.0f));
            // A leftover count from an earlier mission; start-up has to bring it back to 0.
            LevelManger::EnemyLength = 7;
            Go();
            Frames(2);
            EXPECT_EQ(LevelManger::EnemyLength, 0);
            EXPECT_EQ(LevelManger::instance.get(), manager);
            if (c.log) {
                EXPECT_TRUE(Logged(c.log));
            }
            // Looks for the lines of the other missions. For mission 6 `log` is null, so all four
            // must be absent; the null test comes first because a std::string must not be compared
            // with a null pointer.
            for (const char* other : {"Level1", "Level2 3", "Level4", "Level5"})
                if (!c.log || std::string(other) != c.log) {
                    EXPECT_FALSE(Logged(other)) << other;
                }
            if (c.weapon >= 0) {
                EXPECT_EQ(weapons->firstWeapon, c.weapon);
                EXPECT_EQ(weapons->currentWeapon, c.weapon);
            } else {
                EXPECT_EQ(weapons->firstWeapon, 0);
            }
            EXPECT_EQ(manager->FPSWeapon.get(), weapons);
            EXPECT_EQ(manager->PlayerWeapon.get(), weapons->gameObject);
            EXPECT_EQ(manager->ship->activeSelf(), c.ship);
            EXPECT_EQ(manager->handbtn->activeSelf(), c.buttons);
            EXPECT_EQ(manager->gunChangeBtn->activeSelf(), c.buttons);
            // The angle is read back from a quaternion, so a small rounding error is allowed.
            EXPECT_NEAR(rig->transform()->eulerAngles().y, c.facing, 0.01f);
        }
    }
}

TEST_F(LevelMangerTest, TheDoneTutorialShowsTheLookPad) {
    for (int done : {0, 1}) {
        SCOPED_TRACE(done);
        ResetForCase();
        PlayerPrefs::SetInt(PrefsKeys::tutorial, done);
        // Held at 1 in both passes, so with `done` at 0 the two logged values can be told apart as
        // "1" and "0".
        PlayerPrefs::SetInt(PrefsKeys::FirstTake, 1);
        BuildManager(2);
        Go();
        Frames(1);
        EXPECT_EQ(manager->Trackpad->activeSelf(), done == 1);
        EXPECT_EQ(manager->tutorialPanel->activeSelf(), done == 0);
        // Both keys are written to the log on creation, "FirstTake" first.
        EXPECT_GE(LogIndex("1"), 0);
        EXPECT_GE(LogIndex(std::to_string(done)), 0);
    }
}

TEST_F(LevelMangerTest, TheHelicopterLeavesAfterTheSecondKillAtItsFirstStop) {
    BuildManager(1);
    Go();
    Frames(1);
    PlanStop::Stop1 = true;
    // Set after start-up, which zeroes the count. One kill is not enough, even with the helicopter
    // already at its first stop.
    LevelManger::EnemyLength = 1;
    Frames(2);
    EXPECT_FALSE(follower->enabled());
    EXPECT_FALSE(PlanStop::Stop2);

    LevelManger::EnemyLength = 2;
    Frames(1);
    EXPECT_TRUE(follower->enabled());
    EXPECT_TRUE(manager->L1VC->isPlaying());
    EXPECT_TRUE(PlanStop::Stop2);

    // Once only: stopped again, it is not sent on a second time.
    follower->SetEnabled(false);
    // Stop1 and the two kills still hold here, so the follower and the voice would start again
    // within these frames if the manager did not remember the first departure.
    manager->L1VC->Stop();
    Frames(3);
    EXPECT_FALSE(follower->enabled());
    EXPECT_FALSE(manager->L1VC->isPlaying());
}

TEST_F(LevelMangerTest, WithoutTheHelicopterLinkTheEscapeIsTriedAgainEachFrame) {
    BuildManager(1);
    Ref<GameObject> conn = manager->objconn;
    // The link is removed before Go() and kept in `conn`, so the manager starts without it and can
    // be given it back while running.
    manager->objconn = nullptr;
    Go();
    PlanStop::Stop1 = true;
    LevelManger::EnemyLength = 2;
    Frames(3);
    // Both conditions are met but the link is missing. Stop2 must stay false, because marking the
    // escape as done now would block the later try that succeeds once the link returns.
    EXPECT_FALSE(PlanStop::Stop2);
    manager->objconn = conn;
    Frames(1);
    EXPECT_TRUE(PlanStop::Stop2);
    EXPECT_TRUE(follower->enabled());
}

TEST_F(LevelMangerTest, OneVoiceLinePlaysWhenOneObjectiveIsLeft) {
    BuildManager(2);
    Go();
    // Three objectives left must bring no line; the drop to one is what sets it off.
    GameManager::Instance()->Objectives = 3;
    Frames(2);
    EXPECT_EQ(LinesPlaying(), 0);
    GameManager::Instance()->Objectives = 1;
    Frames(1);
    EXPECT_EQ(LinesPlaying(), 1);
    EXPECT_TRUE(manager->levelClipCheck);
    // Objectives stays at 1 after the lines are silenced, so the silence over the next three
    // frames shows that the cue is spent and not repeated.
    for (const auto& line : manager->clips) line->Stop();
    Frames(3);
    EXPECT_EQ(LinesPlaying(), 0);
}

TEST_F(LevelMangerTest, MissionFiveKeepsItsTwoButtonsHidden) {
    BuildManager(5);
    Go();
    Frames(1);
    // Switched on by hand after start-up. Being hidden again one frame later shows that mission 5
    // enforces this while it runs, not just at the start.
    manager->handbtn->SetActive(true);
    manager->gunChangeBtn->SetActive(true);
    Frames(1);
    EXPECT_FALSE(manager->handbtn->activeSelf());
    EXPECT_FALSE(manager->gunChangeBtn->activeSelf());
}

class GameTutorialTest : public SeaTest {
protected:
    void SetUp() override {
        SeaTest::SetUp();
        auto* controller = Object("GameController");
        // The tutorial is given no reference to the recorder by this test; the object carries the
        // mission controller's name and tag instead.
        controller->tag = "GameController";
        recorder = controller->AddComponent<CheckRecorder>();
        auto* go = Object("Tutorial");
        panel = Object("MsgPanel", nullptr, false);
        for (int i = 0; i < 3; ++i) messages.push_back(Object("Message " + std::to_string(i), panel, false));
        tutorial = go->AddComponent<GameTutorial>();
        tutorial->MsgPanel = panel;
        for (GameObject* m : messages) tutorial->Instruction.push_back(m);
        GameManager::Instance()->Objectives = 1;
        // The first frame brings up the panel and message 1, the state from which the test starts.
        Frames(1);
    }
    // Packs the state into one string: "panel:010" means the panel is on and only the second
    // message is. The digits use each message's own flag, so they do not depend on the panel being
    // shown.
    std::string Showing() const {
        std::string s = panel->activeSelf() ? "panel:" : "-:";
        for (GameObject* m : messages) s += m->activeSelf() ? '1' : '0';
        return s;
    }

    CheckRecorder* recorder = nullptr;
    GameTutorial* tutorial = nullptr;
    GameObject* panel = nullptr;
    std::vector<GameObject*> messages;
};

TEST_F(GameTutorialTest, MessagesFollowEachOtherThreeSecondsApartAndTheLastCompletesATask) {
    EXPECT_EQ(Showing(), "panel:100");
    EXPECT_EQ(tutorial->x, 1);

    // The argument is the one-based number of the message being dismissed. Message 1 is up, so a
    // call for 2 must be ignored.
    tutorial->ShowInstruction(2);  // not the one showing
    EXPECT_EQ(Showing(), "panel:100");

    // Nearly stops the game clock, as a message may do. Dismissing it has to restore the scale to
    // 1, or the three-second wait that follows would hardly advance.
    Time::timeScale = 0.0001f;
    tutorial->ShowInstruction(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Showing(), "-:000");
    tutorial->ShowInstruction(2);  // too early: the next one is not up yet
    // 2.9 seconds is just short of the wait and the next 0.2 takes it to 3.1, so message 2 must
    // appear between the two checks. The early call above must neither skip it nor restart the
    // wait.
    Run(2.9);
    EXPECT_EQ(Showing(), "-:000");
    Run(0.2);
    EXPECT_EQ(Showing(), "panel:010");

    tutorial->ShowInstruction(2);
    Run(3.1);
    EXPECT_EQ(Showing(), "panel:001");
    EXPECT_EQ(recorder->checks, 0);

    // No message follows the third one. After the same wait the task is reported instead: one
    // check reaches the recorder and Objectives falls from 1 to 0.
    tutorial->ShowInstruction(3);
    Run(2.9);
    EXPECT_EQ(recorder->checks, 0);
    Run(0.2);
    EXPECT_EQ(recorder->checks, 1);
    EXPECT_EQ(GameManager::Instance()->Objectives, 0);
    EXPECT_EQ(Showing(), "-:000");
}

}  // namespace
}  // namespace seatest

