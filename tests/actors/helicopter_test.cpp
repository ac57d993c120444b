// The helicopters: mission 3's crash when nobody has been shot yet and the slow, blurred hunt
// after the first kill; mission 1's stops and the wait for the two snipers.
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/ObjectSocut.h"
#include "actors/PlanStop.h"
#include "actors/Roatation.h"
#include "actors/planDestory.h"
#include "core/GameManager.h"
#include "core/TimeHold.h"
#include "engine/loop/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/CameraFilters.h"
#include "kits/character/AI.h"
#include "kits/paths/PathCreator.h"
#include "kits/paths/PathFollower.h"
#include "sniper/LevelManger.h"

namespace actorstest {

using namespace engine;

// The crash zone with every scene object it handles. Two separate behaviours are tested on it:
// what its per-frame check does as kills are counted, and the timed crash that a trigger contact
// starts.
class HeliCrash : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        // The reactions to kills run only in mission 3. It is set before the first frame so that
        // the scene starts out in that mission.
        GameManager::Instance()->CurrentLevel = 3;
        controller = Controller();

        GameObject* holder = Object("objconn");
        auto* socket = holder->AddComponent<ObjectSocut>();
        GameObject* heli = Object("Heli 3");
        // The zone is never given the helicopter directly; it has to reach it through this holder,
        // passed below as objconn.
        socket->pheli3 = heli;
        body = heli->AddComponent<Rigidbody>();
        // Gravity, like the blur further down, starts switched off so that switching it on can be
        // seen.
        body->useGravity = false;
        follower = heli->AddComponent<PathFollower>();
        cruise = Object("Cruise path")->AddComponent<PathCreator>();
        cruise->points = {{0, 50, 0}, {100, 50, 0}};
        // The helicopter starts on the cruise path. The fall path is known only to the zone, which
        // swaps it in during the crash.
        follower->pathCreator = cruise;
        fall = Object("Fall path")->AddComponent<PathCreator>();
        fall->points = {{0, 50, 0}, {10, 0, 0}};

        GameObject* rotorObject = Object("Rotor", heli);
        rotor = rotorObject->AddComponent<Roatation>();
        rotor->speed = 20.0f;

        GameObject* camera = Object("Main Camera");
        blur = camera->AddComponent<FocusBlur>();
        blur->SetEnabled(false);
        GameObject* soldier = Object("Enemy");
        hunter = soldier->AddComponent<AI>();

        GameObject* zone = Object("Heli zone");
        crash = zone->AddComponent<planDestory>();
        // The blast, the fire and the cutscene camera begin hidden and the canvas begins shown,
        // the opposite of how the crash sets them.
        crash->BLast = blast = Object("BLast", nullptr, false);
        crash->Fire = fire = Object("Fire", nullptr, false);
        crash->CUtScenCamera = cutCamera = Object("CutScene Camera", nullptr, false);
        crash->canves = canvas = Object("Canvas");
        crash->path = fall->gameObject;
        crash->objconn = holder;
        crash->rotater = rotorObject;
        crash->enemy = soldier;
        crash->mainCamera = camera;
        // Lets the start-up code run, so each test begins with a scene already in play.
        Frames(1);
    }

    LossRecorder* controller = nullptr;
    Rigidbody* body = nullptr;
    PathFollower* follower = nullptr;
    PathCreator* cruise = nullptr;
    PathCreator* fall = nullptr;
    Roatation* rotor = nullptr;
    FocusBlur* blur = nullptr;
    AI* hunter = nullptr;
    planDestory* crash = nullptr;
    Ref<GameObject> blast, fire, cutCamera, canvas;
};

TEST_F(HeliCrash, TheFirstKillSlowsTheGameAndTheSecondOnlyClearsTheBlur) {
    Frames(5);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(blur->enabled());
    EXPECT_FALSE(hunter->huntPlayer);

    // EnemyLength is the number of enemies down. The test writes it directly in place of a kill,
    // and the zone notices it in the next frame.
    LevelManger::EnemyLength = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
    EXPECT_TRUE(blur->enabled());
    EXPECT_TRUE(hunter->huntPlayer);

    LevelManger::EnemyLength = 2;
    Frames(1);
    // The second kill takes back only the blur; the half speed and the hunt both stay.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
    EXPECT_FALSE(blur->enabled());
    EXPECT_TRUE(hunter->huntPlayer);
}

// The half speed is the pace of play: a pause or the result panel's freeze holds over it, and
// it comes back when they end.
TEST_F(HeliCrash, TheHalfSpeedGivesWayToAPauseAndTheResultFreeze) {
    LevelManger::EnemyLength = 1;
    Frames(1);
    ASSERT_FLOAT_EQ(Time::timeScale, 0.5f);
    GameObject* panel = Object("Pause panel");
    TimeHold::Hold(*panel, TimeHoldReason::Pause, 0.0001f);
    // The kill count stays at 1 throughout, so the zone's reaction is still in force for these 20
    // frames. It must not write 0.5 back over the hold.
    Frames(20);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    EXPECT_TRUE(blur->enabled());
    TimeHold::Release(*panel, TimeHoldReason::Pause);
    // Checked without running a frame: releasing the hold brings the half speed back by itself and
    // does not wait for the zone.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);

    TimeHold::Hold(*panel, TimeHoldReason::Result, 0.001f);
    Frames(20);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
}

TEST_F(HeliCrash, OutsideMissionThreeTheKillsChangeNothing) {
    // Changed after the first frame has already run in mission 3, so the zone has to look at the
    // current level each time and not at one remembered from the start.
    GameManager::Instance()->CurrentLevel = 4;
    // Switched on beforehand, so that clearing it would show as well as setting it.
    blur->SetEnabled(true);
    LevelManger::EnemyLength = 1;
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(blur->enabled());
    EXPECT_FALSE(hunter->huntPlayer);
}

TEST_F(HeliCrash, AContactBeforeAnyKillRunsTheCrashAndLosesWithReasonOne) {
    const double t0 = Now();
    // An untagged object is enough: before the first kill the crash does not ask for a particular
    // tag.
    crash->OnTriggerEnter(Toucher("Untagged"));
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_TRUE(cutCamera->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());

    RunTo(t0 + 0.96);
    EXPECT_TRUE(rotor->enabled());
    EXPECT_FALSE(body->useGravity);
    EXPECT_FALSE(fire->activeSelf());

    // The first wait, one second, ends with the rotor stopped, gravity on and the fire lit. The
    // helicopter is slowed to 5 but still follows the cruise path.
    RunTo(t0 + 1.03);
    EXPECT_FALSE(rotor->enabled());
    EXPECT_TRUE(body->useGravity);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_FLOAT_EQ(follower->speed, 5.0f);
    EXPECT_EQ(follower->pathCreator.get(), cruise);

    // The fire is shown once more with the fall.
    fire->SetActive(false);
    // The second wait ends at 2 s and moves the helicopter onto the fall path at speed 10. The
    // fire was hidden just before, so finding it lit proves that this step lights it again.
    RunTo(t0 + 2.05);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_FLOAT_EQ(follower->speed, 10.0f);
    EXPECT_EQ(follower->pathCreator.get(), fall);

    RunTo(t0 + 6.96);
    EXPECT_TRUE(cutCamera->activeSelf());
    EXPECT_TRUE(controller->reasons.empty());

    // The last wait takes five seconds, 1 + 1 + 5 = 7. The 0.07 s of slack lets each of the three
    // waits end a 0.02 s frame late.
    RunTo(t0 + 7.07);
    EXPECT_FALSE(cutCamera->activeSelf());
    EXPECT_TRUE(canvas->activeSelf());
    // Comparing the whole list also proves that the loss is reported once only.
    EXPECT_EQ(controller->reasons, std::vector<int>{1});
    EXPECT_EQ(GameManager::Instance()->GameStatus, "Loose");
}

TEST_F(HeliCrash, TheCrashWaitsAreGameTime) {
    Time::timeScale = 0.25f;
    const double t0 = Now();
    crash->OnTriggerEnter(Toucher("Untagged"));
    // Seven seconds of real time are not enough at quarter speed.
    Frames(350);
    EXPECT_TRUE(controller->reasons.empty());
    // Frames are 0.005 s of game time here, so 0.02 s of slack is enough for three late waits. The
    // remaining 5.27 s take about 1054 frames, well under RunTo's cap.
    RunTo(t0 + 7.02);
    EXPECT_EQ(controller->reasons, std::vector<int>{1});
}

TEST_F(HeliCrash, NoCrashOnceAnEnemyIsDown) {
    // Both counts share one scene, which works because a refused contact leaves the blast, the
    // rotor and the loss list untouched.
    for (int kills : {1, 2}) {
        SCOPED_TRACE(kills);
        LevelManger::EnemyLength = kills;
        crash->OnTriggerEnter(Toucher("Untagged"));
        // Past the seven seconds of a full crash, so a loss that was only delayed would be caught
        // too.
        RunTo(Now() + 8.0);
        EXPECT_FALSE(blast->activeSelf());
        EXPECT_TRUE(rotor->enabled());
        EXPECT_TRUE(controller->reasons.empty());
    }
}

TEST_F(HeliCrash, MissingSceneObjectsSkipTheirStepsAndTheLossStillComes) {
    auto* bare = Object("Bare zone")->AddComponent<planDestory>();
    // The holder exists but has no ObjectSocut, a different gap from the other fields, which are
    // left empty altogether. The steps are skipped one by one, while their waits still add up to
    // seven seconds.
    bare->objconn = Object("Empty holder");  // no helicopter holder on it
    const double t0 = Now();
    bare->OnTriggerEnter(Toucher("Untagged"));
    RunTo(t0 + 7.07);
    EXPECT_EQ(controller->reasons, std::vector<int>{1});
}

// Mission 1's helicopter with its path follower. Stops are made per test, because a stop goes by
// the name of its object; whether the follower is enabled tells if the helicopter is flying.
class HeliStops : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        GameObject* holder = Object("objconn");
        auto* socket = holder->AddComponent<ObjectSocut>();
        GameObject* heli = Object("Heli 1");
        socket->Pheli = heli;
        follower = heli->AddComponent<PathFollower>();
        // The local variable hides the member of the same name, hence the explicit this.
        this->holder = holder;
    }
    PlanStop* Stop(const std::string& name) {
        auto* stop = Object(name)->AddComponent<PlanStop>();
        stop->objconn = holder;
        return stop;
    }

    PathFollower* follower = nullptr;
    Ref<GameObject> holder;
};

// The names must match exactly: "Stop2" without the space and the numbered copy "Stopp1 (1)" do
// nothing, even for the helicopter.
TEST_F(HeliStops, TheStopsReactToTheHelicopterByTheirNames) {
    struct Case {
        const char* stop;
        const char* tag;
        const char* line;  // null: nothing happens
        bool stop1, stop2;
    };
    const Case cases[] = {
        {"Stopp1", "Heli", "HeliColl", true, false},
        {"Stop 2", "Heli", "HeliColl2", false, true},
        {"Stopp1", "Player", nullptr, false, false},
        {"Stop 2", "Untagged", nullptr, false, false},
        {"Stop2", "Heli", nullptr, false, false},
        {"Stopp1 (1)", "Heli", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stop) + " / " + c.tag);
        // Without this, a line logged by an earlier case could satisfy or spoil the checks of this
        // one.
        Log::ClearRing();
        follower->SetEnabled(true);
        // The opposite of what a stop sets, so every flag it writes shows.
        PlanStop::Stop1 = !c.stop1;
        // For "Stopp1" the flags start as false and true and must end as true and false, so each
        // stop is seen to write both flags and not just its own.
        PlanStop::Stop2 = !c.stop2;
        const bool before1 = PlanStop::Stop1, before2 = PlanStop::Stop2;
        Stop(c.stop)->OnTriggerEnter(Toucher(c.tag));
        if (c.line) {
            EXPECT_TRUE(Logged(c.line));
            EXPECT_FALSE(follower->enabled());
            EXPECT_EQ(PlanStop::Stop1, c.stop1);
            EXPECT_EQ(PlanStop::Stop2, c.stop2);
        } else {
            // An ignored contact must be silent as well: no line of any kind may be logged.
            EXPECT_TRUE(Log::Recent().empty());
            EXPECT_TRUE(follower->enabled());
            EXPECT_EQ(PlanStop::Stop1, before1);
            EXPECT_EQ(PlanStop::Stop2, before2);
        }
    }
}

TEST_F(HeliStops, AtTheFirstStopTheHelicopterGoesOnAt2Or8SecondsOnceTwoAreDown) {
    struct Case {
        double secondKillAt;  // after the stop; negative: before it
        double resumesAt;     // 0: never
        int waits;            // each wait may end up to a frame late
    };
    // The kills are looked at twice, 2 s and 8 s after the stop. A second kill at 1.5 s makes the
    // first look, those at 2.5 s and 7.5 s have to wait for the second, and one at 8.5 s comes too
    // late, so the helicopter stays.
    const Case cases[] = {{-1.0, 2.0, 1}, {1.5, 2.0, 1}, {2.5, 8.0, 2}, {7.5, 8.0, 2}, {8.5, 0.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondKillAt);
        // Each case needs its own scene and shared flags, so the world is emptied and SetUp is
        // called again by hand. The reset comes first because SetUp creates the new helicopter.
        World::Reset();
        SetUp();
        LevelManger::EnemyLength = c.secondKillAt < 0 ? 2 : 1;
        PlanStop* stop = Stop("Stopp1");
        const double t0 = Now();
        stop->OnTriggerEnter(Toucher("Heli"));
        if (c.secondKillAt >= 0) {
            RunTo(t0 + c.secondKillAt);
            LevelManger::EnemyLength = 2;
        }
        if (c.resumesAt > 0) {
            RunTo(t0 + c.resumesAt - 0.04);
            EXPECT_FALSE(follower->enabled());
            // The slack grows with the waits passed: after two of them the check for 8 s is made
            // at 8 + 0.04 + 0.01 = 8.05 s.
            RunTo(t0 + c.resumesAt + 0.02 * c.waits + 0.01);
            EXPECT_TRUE(follower->enabled());
        } else {
            // Well past the second look at 8 s, so "never" is tested with twelve seconds to spare.
            RunTo(t0 + 20.0);
            EXPECT_FALSE(follower->enabled());
        }
    }
}

TEST_F(HeliStops, TheSecondStopDoesNotSendTheHelicopterOn) {
    // With two enemies already down the first stop would let the helicopter go after two seconds,
    // so its staying here is down to the stop and not to the kills.
    LevelManger::EnemyLength = 2;
    const double t0 = Now();
    Stop("Stop 2")->OnTriggerEnter(Toucher("Heli"));
    RunTo(t0 + 20.0);
    EXPECT_FALSE(follower->enabled());
}

}  // namespace actorstest
