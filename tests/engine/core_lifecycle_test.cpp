// The frame order and the lifecycle callbacks, checked against a log of every call.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/reflect/Register.h"

using namespace engine;
using namespace coretest;
using Lines = std::vector<std::string>;

namespace {

// Runs small trees of probes through the world frame by frame and checks the lines they log, or
// counts their fixed steps. The probes, the system probe and this coroutine all write to one
// CallLog. Take returns what has gathered and empties it, so a bare Take drops the setup lines
// before the frame under test. Tests that call NoFixedSteps expect no FixedUpdate lines. The table
// tests reset the world first and set Time afterwards, because the clock and frame count start
// again with the reset.
Routine LogAfterNextFrameAndAtEndOfFrame(std::string who) {
    co_await NextFrame{};
    CallLog::Add(who + ".routine");
    co_await EndOfFrame{};
    CallLog::Add(who + ".endOfFrame");
}

// Adds the probe system for one test and takes it out again, even when the test fails.
struct SystemInFrame {
    // The world is handed the address of this member. A destructor body runs before the members
    // are destroyed, so the system has left the world by the time its memory goes.
    SystemProbe probe;
    SystemInFrame() { World::Get().AddSystem(&probe, SystemSlot::Game); }
    ~SystemInFrame() { World::Get().RemoveSystem(&probe); }
};

using LifecycleTest = CoreTest;

TEST_F(LifecycleTest, OneFrameRunsEveryPhaseInOrder) {
    SystemInFrame sys;
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    EXPECT_EQ(CallLog::Take(), (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

    Step();  // 1/60 s is less than one fixed step
    // Awake and OnEnable already ran inside MakeProbe, so the scripts' first line in a frame is
    // Start, and both Starts come before the first Update.
    EXPECT_EQ(CallLog::Take(), (Lines{"sys.BeginFrame", "A.Start", "B.Start", "A.Update", "B.Update", "sys.Animate",
                                      "A.LateUpdate", "B.LateUpdate", "sys.Render", "sys.EndOfFrame"}));

    // Frame 2 has one fixed step, a due delayed call, a coroutine and a destroy.
    a->Invoke("Ping", 0.01f);
    // Started between frames, the coroutine resumes from NextFrame in frame 2, after the Updates
    // and the due Ping. EndOfFrame then holds it until the drawing is done.
    a->StartCoroutine(LogAfterNextFrameAndAtEndOfFrame("A"));
    Object::Destroy(b->gameObject);
    // Two frames add up to 0.0333 s, enough for one fixed step of 0.02 s. Ping is due because 0.01
    // s is shorter than one frame. B was marked for destruction before this frame, yet it gets all
    // its updates and goes after the end-of-frame coroutine.
    Step();
    EXPECT_EQ(CallLog::Take(),
              (Lines{"sys.BeginFrame", "A.FixedUpdate", "B.FixedUpdate", "sys.FixedStep", "A.Update", "B.Update",
                     "A.Ping", "A.routine", "sys.Animate", "A.LateUpdate", "B.LateUpdate", "sys.Render",
                     "A.endOfFrame", "B.OnDisable", "B.OnDestroy", "sys.EndOfFrame"}));
}

TEST_F(LifecycleTest, ComponentsOfOneObjectWakeInTheOrderTheyWereAdded) {
    GameObject* go = Make("Hero");
    // While the object is inactive, AddComponent wakes nothing, so the labels are in place before
    // Awake logs. Without them both probes would log under the name of their object.
    go->SetActive(false);
    go->AddComponent<Probe>()->label = "first";
    go->AddComponent<Probe>()->label = "second";
    EXPECT_TRUE(CallLog::Take().empty());
    go->SetActive(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartTheNextFrame) {
    NoFixedSteps();
    Probe* spawner = MakeProbe("S");
    spawner->onUpdate = [](Probe&) {
        // The test on frame 3 keeps the spawner from making another N in frame 4, which would add
        // lines to the second list.
        if (Time::frameCount == 3) MakeProbe("N");
    };
    Step(2);
    CallLog::Take();
    Step();
    // N wakes inside the call that makes it, but gets no Start, Update or LateUpdate in frame 3.
    // In frame 4 its Start comes even before the Update of S, which is older.
    EXPECT_EQ(CallLog::Take(), (Lines{"S.Update", "N.Awake", "N.OnEnable", "S.LateUpdate"}));
    Step();
    EXPECT_EQ(CallLog::Take(), (Lines{"N.Start", "S.Update", "N.Update", "S.LateUpdate", "N.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringFixedUpdateStartBeforeThatFramesUpdate) {
    Probe* spawner = MakeProbe("S");
    spawner->onFixedUpdate = [](Probe&) {
        // The lookup limits the spawner to one N, however many fixed steps run.
        if (!GameObject::Find("N")) MakeProbe("N");
    };
    Step();  // no fixed step in the first frame
    CallLog::Take();
    Step();
    // Starts run between the fixed steps and the Updates, so N catches this frame's Start and
    // everything after it. It gets no FixedUpdate from the step that made it.
    EXPECT_EQ(CallLog::Take(), (Lines{"S.FixedUpdate", "N.Awake", "N.OnEnable", "N.Start", "S.Update", "N.Update",
                                      "S.LateUpdate", "N.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsComeFromAccumulatedScaledTime) {
    struct Case {
        float timeScale;
        float fixedDeltaTime;
        int expectedSteps;  // over 60 frames of 1/60 s
    };
    // Sixty frames are one second of real time, so the count is timeScale / fixedDeltaTime: 0.5 /
    // 0.02 = 25. The last step falls due right at the end of frame 60, so time lost to rounding
    // would show as one step too few. At timeScale 0.0001 only 0.0001 s gathers, short of a step.
    const Case cases[] = {
        {1.0f, 0.02f, 50}, {0.5f, 0.02f, 25}, {2.0f, 0.02f, 100},
        {1.0f, 0.01f, 100}, {0.0001f, 0.02f, 0}, {0.0f, 0.02f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale << ", fixedDeltaTime " << c.fixedDeltaTime);
        // The callbacks below hold references to locals of one pass of the loop, so the old probe
        // must be gone before the world is stepped again.
        World::Reset();
        Time::timeScale = c.timeScale;
        Time::fixedDeltaTime = c.fixedDeltaTime;
        int steps = 0;
        // One wrong step turns this false for good. It starts true so that the cases with no steps
        // pass.
        bool deltaWasTheStep = true;
        Probe* p = MakeProbe("P");
        p->onFixedUpdate = [&](Probe&) {
            ++steps;
            deltaWasTheStep = deltaWasTheStep && Time::deltaTime == c.fixedDeltaTime && Time::inFixedTimeStep;
        };
        // No frame has a negative delta, so -1 left here would mean that Update never ran.
        // Starting from 0 would hide that at timeScale 0.
        float updateDelta = -1.0f;
        p->onUpdate = [&](Probe&) { updateDelta = Time::deltaTime; };
        Step(60);
        EXPECT_EQ(steps, c.expectedSteps);
        EXPECT_TRUE(deltaWasTheStep);
        EXPECT_FLOAT_EQ(updateDelta, c.timeScale / 60.0f);  // put back after the fixed steps
        EXPECT_FALSE(Time::inFixedTimeStep);
    }
}

TEST_F(LifecycleTest, FrameTimeIsCappedThenScaled) {
    struct Case {
        double frame;
        float timeScale;
        float deltaTime;
        int fixedStepsOverTwoFrames;
    };
    // The steps are the whole multiples of 0.02 s in two capped and scaled frames. A 1 s frame at
    // half speed gives 1/3 * 0.5 = 1/6 s, and two of them 0.333 s, so 16 steps; at full speed
    // 0.667 s gives 33. Two normal frames at half speed reach 0.0167 s and give none.
    const Case cases[] = {
        {1.0 / 60, 1.0f, 1.0f / 60, 1},
        {1.0 / 60, 0.5f, 0.5f / 60, 0},
        {0.25, 1.0f, 0.25f, 25},
        {1.0, 1.0f, 1.0f / 3, 33},     // a hitch counts as a third of a second at most
        {1.0, 0.5f, 1.0f / 6, 16},
        {0.5, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " s at timeScale " << c.timeScale);
        World::Reset();
        Time::timeScale = c.timeScale;
        int steps = 0;
        MakeProbe("P")->onFixedUpdate = [&](Probe&) { ++steps; };
        World::Get().Frame(c.frame);
        World::Get().Frame(c.frame);
        EXPECT_NEAR(Time::deltaTime, c.deltaTime, 1e-6f);
        // The cap and the scale apply to deltaTime and time. The unscaled values keep the full
        // length, so a 1 s frame still counts as 1 s here.
        EXPECT_NEAR(Time::unscaledDeltaTime, c.frame, 1e-6);
        EXPECT_NEAR(Time::time, 2 * c.deltaTime, 1e-6f);
        EXPECT_NEAR(Time::unscaledTime, 2 * c.frame, 1e-6);
        EXPECT_EQ(Time::frameCount, 2);
        EXPECT_EQ(steps, c.fixedStepsOverTwoFrames);
    }
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
    NoFixedSteps();
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    // The Ref can be tested after B is gone, while the plain pointer b would dangle.
    Ref<Probe> bRef(b);
    bool aliveRightAfterDestroy = false;
    a->onUpdate = [&](Probe&) {
        // Frame 3 must not get past this line, because b then points to a destroyed probe.
        if (Time::frameCount != 2) return;
        Object::Destroy(b->gameObject);
        // The flag starts false, so a true value proves both that this branch ran and that Destroy
        // left B alive.
        aliveRightAfterDestroy = bool(bRef);
    };
    Step();
    CallLog::Take();
    Step();
    // B still gets this frame's Update and LateUpdate; it goes after the drawing.
    EXPECT_EQ(CallLog::Take(),
              (Lines{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_TRUE(aliveRightAfterDestroy);
    EXPECT_FALSE(bRef);
    Step();
    EXPECT_EQ(CallLog::Take(), (Lines{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, AnObjectMadeAndDestroyedInOneUpdateNeverStarts) {
    NoFixedSteps();
    Probe* a = MakeProbe("A");
    a->onUpdate = [](Probe&) {
        if (Time::frameCount == 2) Object::Destroy(MakeProbe("N")->gameObject);
    };
    Step();
    CallLog::Take();
    Step(2);
    // N wakes in frame 2 but its Start would wait for frame 3, and the end of frame 2 takes it
    // first. OnDisable and OnDestroy still come, because it was awake and enabled.
    EXPECT_EQ(CallLog::Take(), (Lines{"A.Update", "N.Awake", "N.OnEnable", "A.LateUpdate", "N.OnDisable",
                                      "N.OnDestroy", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    NoFixedSteps();
    GameObject* go = Make("A");
    Probe* p = go->AddComponent<Probe>();
    Step();
    CallLog::Take();
    Object::Destroy(p);
    // Destroy hides the component from GetComponent at once, although it still gets its Update and
    // LateUpdate in the next frame.
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);  // already out of lookups
    Step();
    EXPECT_EQ(CallLog::Take(), (Lines{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    // The transform counts as a component, so one is left. The assert stops the test before the
    // next line could index an empty list.
    ASSERT_EQ(go->components().size(), 1u);
    EXPECT_EQ(go->components()[0], go->transform());
    EXPECT_TRUE(go->activeInHierarchy());
}

TEST_F(LifecycleTest, AComponentEnabledDuringFrameFiveStartsBeforeItsFirstUpdateInFrameSix) {
    NoFixedSteps();
    GameObject* go = Make("L");
    go->SetActive(false);
    Probe* late = go->AddComponent<Probe>();
    // Switched off while its object is inactive, the probe later gets Awake from the activation
    // but no OnEnable.
    late->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"L.Awake"}));  // awake, but not enabled

    Probe* a = MakeProbe("A");
    a->onUpdate = [&](Probe&) {
        if (Time::frameCount == 5) late->SetEnabled(true);
    };
    Step(4);
    for (const std::string& line : CallLog::Take()) EXPECT_FALSE(line.starts_with("L.")) << line;
    Step();
    // OnEnable runs inside SetEnabled, in the middle of A's Update. L gets neither Update nor
    // LateUpdate in this frame, as it has not started yet.
    EXPECT_EQ(CallLog::Take(), (Lines{"A.Update", "L.OnEnable", "A.LateUpdate"}));
    Step();
    // L updates after A although its object was made first: the place in the order comes from when
    // a script was enabled.
    EXPECT_EQ(CallLog::Take(), (Lines{"L.Start", "A.Update", "L.Update", "A.LateUpdate", "L.LateUpdate"}));

    // Switching it off and on again neither wakes nor starts it a second time.
    late->SetEnabled(false);
    Step();
    late->SetEnabled(true);
    Step();
    // The first line was logged by SetEnabled itself, before any frame ran, and L.OnEnable
    // likewise falls between the two frames.
    EXPECT_EQ(CallLog::Take(), (Lines{"L.OnDisable", "A.Update", "A.LateUpdate", "L.OnEnable", "A.Update", "L.Update",
                                      "A.LateUpdate", "L.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdatesKeepTheirOrderAsScriptsLeaveAndComeBack) {
    NoFixedSteps();
    std::vector<Probe*> p;
    for (const char* name : {"A", "B", "C", "D", "E"}) p.push_back(MakeProbe(name));
    Step();
    // Each call empties the log, so a result covers just the frames since the last call. The bare
    // call below drops the first frame.
    auto updates = [] { return Only(CallLog::Take(), {"Update"}); };
    updates();

    p[1]->SetEnabled(false);
    p[3]->gameObject->SetActive(false);
    Step();
    EXPECT_EQ(updates(), (Lines{"A.Update", "C.Update", "E.Update"}));
    p[1]->SetEnabled(true);  // back at the end of the order
    Object::Destroy(p[2]->gameObject);
    Step();
    // C is marked for destruction but still gets this frame's Update. B comes after E, not back in
    // its old place after A.
    EXPECT_EQ(updates(), (Lines{"A.Update", "C.Update", "E.Update", "B.Update"}));
    p[3]->gameObject->SetActive(true);
    p[0]->SetEnabled(false);
    Step();
    EXPECT_EQ(updates(), (Lines{"E.Update", "B.Update", "D.Update"}));
    // Leaving and coming back between two frames must give A one place at the end. A second entry
    // would show as a doubled A.Update in the two frames below.
    p[0]->SetEnabled(true);
    p[0]->SetEnabled(false);
    p[0]->SetEnabled(true);
    Step(2);
    EXPECT_EQ(updates(), (Lines{"E.Update", "B.Update", "D.Update", "A.Update", "E.Update", "B.Update", "D.Update",
                                "A.Update"}));
}

TEST_F(LifecycleTest, ChildrenOfAnInactiveParentWakeWhenItActivates) {
    NoFixedSteps();
    GameObject* parent = Make("P");
    parent->SetActive(false);
    parent->AddComponent<Probe>();
    GameObject* child = Make("C", parent);
    child->AddComponent<Probe>();
    Make("G", child)->AddComponent<Probe>();
    Step(3);
    EXPECT_TRUE(CallLog::Take().empty());
    // The child's own switch is on, but a parent that is off keeps it inactive in the hierarchy,
    // so three frames log nothing.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "G.Awake", "G.OnEnable"}));
    Step();
    EXPECT_EQ(Only(CallLog::Take(), {"Start", "Update"}),
              (Lines{"P.Start", "C.Start", "G.Start", "P.Update", "C.Update", "G.Update"}));

    parent->SetActive(false);
    EXPECT_EQ(CallLog::Take(), (Lines{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    // C and G are already disabled through P, so this logs nothing. It is remembered, though:
    // activating P next reaches P alone.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(CallLog::Take(), (Lines{"P.OnEnable"}));
    child->SetActive(true);
    Step();
    // C and G come back with OnEnable but no second Awake or Start.
    EXPECT_EQ(CallLog::Take(), (Lines{"C.OnEnable", "G.OnEnable", "P.Update", "C.Update", "G.Update", "P.LateUpdate",
                                      "C.LateUpdate", "G.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsOfASceneWakeInTreeOrderWhenItGoesLive) {
    World& w = World::Get();
    Scene* level = w.CreateScene("Level");
    // Objects made from here on go into the level, which is not live yet, so their probes stay
    // asleep even while frames run.
    w.SetTargetScene(level);
    GameObject* a = Make("A");
    a->AddComponent<Probe>();
    Make("A1", a)->AddComponent<Probe>();
    Make("B")->AddComponent<Probe>();
    w.SetTargetScene(nullptr);
    Step();
    EXPECT_TRUE(CallLog::Take().empty());
    EXPECT_FALSE(a->activeInHierarchy());

    w.ActivateScene(level, true);
    // Each root is followed by its children before the next root, so A1 wakes before B although it
    // lies deeper.
    EXPECT_EQ(CallLog::Take(), (Lines{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable"}));
    EXPECT_EQ(w.activeScene(), level);
}

TEST_F(LifecycleTest, DestroyingATreeDisablesEverythingThenDestroysEverything) {
    NoFixedSteps();
    GameObject* p = Make("P");
    p->AddComponent<Probe>();
    GameObject* c1 = Make("C1", p);
    c1->AddComponent<Probe>();
    Make("G", c1)->AddComponent<Probe>();
    GameObject* c2 = Make("C2", p);
    c2->AddComponent<Probe>();
    Probe* off = c2->AddComponent<Probe>();
    off->label = "C2off";
    // Its object was active, so this probe has been awake and is now disabled. It therefore gets
    // OnDestroy without OnDisable, while the probe on D, never awake, gets neither.
    off->SetEnabled(false);
    GameObject* asleep = Make("D", p);  // inactive from the start: never awake
    asleep->SetActive(false);
    asleep->AddComponent<Probe>();
    Ref<GameObject> grandchild(GameObject::Find("G"));
    Step();
    CallLog::Take();

    Object::Destroy(p);
    Step();
    // Two passes walk the tree, parents before children: when the first OnDestroy runs, every
    // script has had its OnDisable.
    EXPECT_EQ(Only(CallLog::Take(), {"OnDisable", "OnDestroy"}),
              (Lines{"P.OnDisable", "C1.OnDisable", "G.OnDisable", "C2.OnDisable", "P.OnDestroy", "C1.OnDestroy",
                     "G.OnDestroy", "C2.OnDestroy", "C2off.OnDestroy"}));
    EXPECT_FALSE(grandchild);
    EXPECT_TRUE(World::Get().activeScene()->roots.empty());
}

TEST_F(LifecycleTest, DestroyWithADelayCountsScaledTime) {
    struct Case {
        float timeScale;
        float delay;
        int frame;  // the frame that destroys it; 0: still there after 240 frames
    };
    // At full speed six frames reach 0.1 s and the seventh 0.1167 s, past the delay of 0.11 s. At
    // half speed 13 frames reach 0.1083 s, so it takes 14. With time stopped the delay never runs
    // out, and with no delay the object goes at the end of the first frame.
    const Case cases[] = {{1.0f, 0.11f, 7}, {0.5f, 0.11f, 14}, {0.0f, 0.11f, 0}, {1.0f, 0.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " at timeScale " << c.timeScale);
        World::Reset();
        Time::timeScale = c.timeScale;
        Ref<Probe> p(MakeProbe("P"));
        Object::Destroy(p->gameObject, c.delay);
        const int frame = StepUntil([&] { return !p; }, 240);
        if (c.frame == 0) {
            EXPECT_TRUE(p);
            EXPECT_FALSE(p->gameObject->destroyPending());  // found by lookups until it goes
        } else {
            EXPECT_EQ(frame, c.frame);
        }
    }
}

TEST_F(LifecycleTest, DestroyImmediateRunsTheCallbacksAtOnce) {
    GameObject* go = Make("A");
    go->AddComponent<Probe>();
    Make("A1", go)->AddComponent<Probe>();
    Ref<GameObject> ref(go);
    CallLog::Take();
    Object::DestroyImmediate(go);
    EXPECT_FALSE(ref);
    // The order is the same as for Destroy at the end of a frame, but no frame has run. The step
    // below shows that nothing was left queued.
    EXPECT_EQ(CallLog::Take(), (Lines{"A.OnDisable", "A1.OnDisable", "A.OnDestroy", "A1.OnDestroy"}));
    Step();
    EXPECT_TRUE(CallLog::Take().empty());
}

TEST_F(LifecycleTest, TheTransformCannotBeDestroyedAlone) {
    GameObject* go = Make("A");
    Object::Destroy(go->transform());
    Step();
    // The request is refused with a log line and leaves no mark on the transform, so a frame later
    // it is still there and not pending.
    EXPECT_TRUE(Log::Contains("Destroying the transform of 'A' is not permitted"));
    ASSERT_NE(go->transform(), nullptr);
    EXPECT_FALSE(go->transform()->destroyPending());
}

}  // namespace
