// Coroutines and delayed calls: when they resume or fire under each time scale, and what
// stops them.
#include <gtest/gtest.h>

#include <memory>

#include <stdexcept>

#include "core_fixture.h"
#include "engine/loop/AsyncOperation.h"

using namespace engine;
using namespace coretest;
using Lines = std::vector<std::string>;

namespace {

// Writes the number of the frame in which a scaled wait ends. The pointer is copied into the
// coroutine, but the int belongs to the test, so it must live for as long as frames are stepped.
Routine RecordAfterScaled(float seconds, int* frame) {
    co_await WaitForSeconds{seconds};
    *frame = Time::frameCount;
}

// The same probe for the wait that runs on real time, so that the two can be compared under one
// time scale.
Routine RecordAfterRealtime(float seconds, int* frame) {
    co_await WaitForSecondsRealtime{seconds};
    *frame = Time::frameCount;
}

// Counts before it waits, so the count is 1 as soon as the routine starts and 1 + n after n more
// frames. It has no end of its own, which makes it fit for testing what stops a routine from
// outside.
Routine CountFrames(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame{};
    }
}

// Has no wait, so it ends in the same call that starts it. The co_return is what makes this
// function a coroutine at all. The text is taken by value, because a reference to a temporary
// could dangle once a coroutine is suspended.
Routine Note(std::vector<std::string>* log, std::string what) {
    log->push_back(what + "@" + std::to_string(Time::frameCount));
    co_return;
}

// Logs its start and its end with their frame numbers. Started in frame 0 with frames = 2, it logs
// "begins@0" and "ends@2"; with 0 it would not wait.
Routine WaitFrames(std::vector<std::string>* log, std::string who, int frames) {
    log->push_back(who + " begins@" + std::to_string(Time::frameCount));
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    log->push_back(who + " ends@" + std::to_string(Time::frameCount));
}

// Starts itself one level down until depth is 1, and the innermost level alone waits a frame. Any
// extra frame spent on handing control back up would therefore show in the "ends" lines.
Routine Nested(std::vector<std::string>* log, int depth) {
    const std::string who = "level" + std::to_string(depth);
    log->push_back(who + " begins@" + std::to_string(Time::frameCount));
    if (depth > 1) co_await Nested(log, depth - 1);
    else co_await NextFrame{};
    log->push_back(who + " ends@" + std::to_string(Time::frameCount));
}

// Awaits a child that takes two frames, then logs the frame in which it gets control back.
Routine ParentOfWaitFrames(std::vector<std::string>* log) {
    co_await WaitFrames(log, "child", 2);
    log->push_back("parent resumes@" + std::to_string(Time::frameCount));
}

// A waiting frame count of 0 means "still waiting after 240 frames".
struct TimedCase {
    float timeScale;
    float seconds;
    // The frame in which the wait must end, counted from the reset before the case, or kNever.
    int frame;
};
// Zero can serve as the mark because even a wait of 0 s ends in frame 1 at the earliest.
constexpr int kNever = 0;

// Lets the trace name the case by its values, so that a failure inside the loop can be told from
// those of the other rows.
std::ostream& operator<<(std::ostream& os, const TimedCase& c) {
    return os << c.seconds << " s at timeScale " << c.timeScale;
}

// Started before frame 1, at time 0. Frames are 1/60 s: a wait of 0.11 s ends in frame 7.
const TimedCase kScaledCases[] = {
    {1.0f, 0.11f, 7},         {0.5f, 0.11f, 14},  {0.0001f, 0.11f, kNever}, {0.0001f, 0.0000115f, 7},
    {0.0f, 0.11f, kNever},    {0.0f, 0.0f, 1},    {1.0f, 0.0f, 1},
};

using CoroutineTest = CoreTest;

TEST_F(CoroutineTest, ScaledWaitsResumeInTheFrameTheirTimeIsReached) {
    for (const TimedCase& c : kScaledCases) {
        SCOPED_TRACE(testing::Message() << c);
        // The expected frames count from zero, so each case needs a fresh world. The scale is set
        // after the reset and before the routine starts its wait.
        World::Reset();
        Time::timeScale = c.timeScale;
        int frame = kNever;
        MakeProbe("P")->StartCoroutine(RecordAfterScaled(c.seconds, &frame));
        // Stops as soon as the routine has written its frame; the limit of 240 ends the cases that
        // wait without end.
        StepUntil([&] { return frame != kNever; }, 240);
        EXPECT_EQ(frame, c.frame);
    }
}

// 0.11 s of real time is 6.6 frames of 1/60 s, so the wait ends in frame 7 whatever the scale,
// even at 0, where a scaled wait would hang.
TEST_F(CoroutineTest, RealtimeWaitsIgnoreTheTimeScale) {
    for (float scale : {1.0f, 0.5f, 0.0001f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "timeScale " << scale);
        World::Reset();
        Time::timeScale = scale;
        int frame = kNever;
        MakeProbe("P")->StartCoroutine(RecordAfterRealtime(0.11f, &frame));
        StepUntil([&] { return frame != kNever; }, 240);
        EXPECT_EQ(frame, 7);
    }
}

// Runs the table of the scaled waits through Invoke, so delayed calls and coroutines must agree on
// the frame for the same delay.
TEST_F(CoroutineTest, DelayedCallsFireInTheFrameTheirTimeIsReached) {
    for (const TimedCase& c : kScaledCases) {
        SCOPED_TRACE(testing::Message() << c);
        World::Reset();
        Time::timeScale = c.timeScale;
        Probe* p = MakeProbe("P");
        p->Invoke("Ping", c.seconds);
        // The call is pending right after Invoke, even with a delay of 0 s: it is queued for a
        // frame and not made on the spot.
        EXPECT_TRUE(p->IsInvoking("Ping"));
        StepUntil([&] { return !p->pingFrames.empty(); }, 240);
        // A call whose time has not come must still be pending, not lost.
        if (c.frame == kNever) {
            EXPECT_TRUE(p->pingFrames.empty());
            EXPECT_TRUE(p->IsInvoking("Ping"));
        } else {
            EXPECT_EQ(p->pingFrames, (std::vector<int>{c.frame}));
            // Thirty more frames give a call that wrongly repeats the chance to show itself.
            Step(30);
            EXPECT_EQ(p->pingFrames.size(), 1u);  // once only
            EXPECT_FALSE(p->IsInvoking());
        }
    }
}

TEST_F(CoroutineTest, RepeatingCallsFireAtTheirRateInScaledTime) {
    struct Case {
        float timeScale;
        std::vector<int> frames;  // over 60 frames, first after 0.11 s, then every 0.25 s
    };
    const Case cases[] = {{1.0f, {7, 22, 37, 52}}, {0.5f, {14, 44}}, {0.0f, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale);
        World::Reset();
        Time::timeScale = c.timeScale;
        Probe* p = MakeProbe("P");
        p->InvokeRepeating("Ping", 0.11f, 0.25f);
        Step(60);
        EXPECT_EQ(p->pingFrames, c.frames);
        EXPECT_TRUE(p->IsInvoking("Ping"));
    }
}

// Each frame here is 0.3 s, six times the period of 0.05 s. One call per frame is expected, so a
// stall does not bring a burst of calls after it.
TEST_F(CoroutineTest, ALongFrameFiresARepeatingCallOnceNotItsBacklog) {
    Probe* p = MakeProbe("P");
    p->InvokeRepeating("Ping", 0.0f, 0.05f);
    for (int i = 0; i < 3; ++i) World::Get().Frame(0.3);
    EXPECT_EQ(p->pingFrames, (std::vector<int>{1, 2, 3}));
}

// A cancel by name must leave the other pending call alone, and a cancel without a name must clear
// what is left.
TEST_F(CoroutineTest, CancelInvokeByNameOrAll) {
    Probe* p = MakeProbe("P");
    p->InvokeRepeating("Ping", 0.0f, 0.05f);
    p->Invoke("ApplyDamage", 10.0f);
    EXPECT_TRUE(p->IsInvoking());
    EXPECT_TRUE(p->IsInvoking("Ping"));
    EXPECT_FALSE(p->IsInvoking("Flash"));
    Step();
    // The call has to have fired once before it is cancelled, or the unchanged count below would
    // prove nothing.
    ASSERT_EQ(p->pingFrames.size(), 1u);

    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking("Ping"));
    EXPECT_TRUE(p->IsInvoking("ApplyDamage"));
    Step(10);
    EXPECT_EQ(p->pingFrames.size(), 1u);

    p->CancelInvoke();
    EXPECT_FALSE(p->IsInvoking());
    // 700 frames are about 11.7 s, past the 10 s at which ApplyDamage was due, so hits staying at
    // 0 shows that the cancel held.
    Step(700);
    EXPECT_EQ(p->hits, 0);
}

// The second probe has the same delay and serves as the control: its call fires, so ten frames
// were enough and the missing one was dropped with its owner.
TEST_F(CoroutineTest, DelayedCallsOfADestroyedOwnerAreDropped) {
    Probe* p = MakeProbe("P");
    Probe* other = MakeProbe("Q");
    p->Invoke("Ping", 0.05f);
    other->Invoke("Ping", 0.05f);
    Object::Destroy(p->gameObject);
    Step(10);
    EXPECT_EQ(other->pingFrames.size(), 1u);
    EXPECT_FALSE(Log::Contains("Ping of"));
}

// The name is checked when Invoke is called, so the error is logged without a frame being stepped,
// and nothing is left pending.
TEST_F(CoroutineTest, InvokeOfAnUnknownMethodIsAnError) {
    Probe* p = MakeProbe("P");
    p->Invoke("Nope", 1.0f);
    EXPECT_TRUE(Log::Contains("Trying to Invoke method: LifecycleProbe.Nope couldn't be called."));
    EXPECT_FALSE(p->IsInvoking());
}

// What ends a routine that counts frames, and what does not.
TEST_F(CoroutineTest, RoutinesStopWithTheirObjectButNotWithTheirComponent) {
    // countsInFrame3 tells whether the routine still runs in the frame right after the action, and
    // keepsRunning whether it goes on from there. Two values are needed because a destroyed owner
    // gives 1 and then stops.
    struct Case {
        const char* what;
        std::function<void(Probe*, Coroutine)> act;  // between frames 2 and 3
        int countsInFrame3;
        bool keepsRunning;
    };
    const Case cases[] = {
        {"deactivating the object", [](Probe* p, Coroutine) { p->gameObject->SetActive(false); }, 0, false},
        {"deactivating the parent",
         [](Probe* p, Coroutine) { p->transform->parent()->gameObject->SetActive(false); }, 0, false},
        {"disabling the component", [](Probe* p, Coroutine) { p->SetEnabled(false); }, 1, true},
        // Destroy waits for the end of the frame, so the routine still runs in it.
        {"destroying the object", [](Probe* p, Coroutine) { Object::Destroy(p->gameObject); }, 1, false},
        {"destroying the component", [](Probe* p, Coroutine) { Object::Destroy(p); }, 1, false},
        {"StopCoroutine", [](Probe* p, Coroutine h) { p->StopCoroutine(h); }, 0, false},
        {"StopAllCoroutines", [](Probe* p, Coroutine) { p->StopAllCoroutines(); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        // The parent is there for the case that deactivates it; the routine's own object is then
        // inactive through its parent alone.
        Probe* p = MakeProbe("P", Make("Parent"));
        int count = 0;
        const Coroutine h = p->StartCoroutine(CountFrames(&count));
        EXPECT_EQ(count, 1);  // runs at once up to its first wait
        Step(2);
        // One count at the start and one for each of two frames. The sums below build on this 3.
        ASSERT_EQ(count, 3);
        c.act(p, h);
        Step();
        EXPECT_EQ(count, 3 + c.countsInFrame3);
        Step(3);
        // Worked through: a disabled component gives 3 + 1 + 3 = 7, a destroyed one 3 + 1 = 4, and
        // a deactivated object stays at 3.
        EXPECT_EQ(count, 3 + c.countsInFrame3 + (c.keepsRunning ? 3 : 0));
        // Asks the scheduler as well, since a routine that is parked but not removed would show
        // the same count as one that has ended.
        EXPECT_EQ(World::Get().scheduler().IsRunning(h.id), c.keepsRunning);
    }
}

// Deactivating ends the routine for good instead of pausing it. The count stays at the 1 from the
// start, and code that wants the routine back after reactivation must start it again.
TEST_F(CoroutineTest, ReactivatingAnObjectDoesNotRestartItsRoutines) {
    Probe* p = MakeProbe("P");
    int count = 0;
    p->StartCoroutine(CountFrames(&count));
    p->gameObject->SetActive(false);
    p->gameObject->SetActive(true);
    Step(3);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(World::Get().scheduler().RoutineCount(), 0u);
}

// The handle is false and the count is 0, so the body did not run up to its first wait either.
// Calling the routine function just creates the coroutine; StartCoroutine is what sets it going.
TEST_F(CoroutineTest, StartingOnAnInactiveObjectIsAnError) {
    Probe* p = MakeProbe("P");
    p->gameObject->SetActive(false);
    int count = 0;
    const Coroutine h = p->StartCoroutine(CountFrames(&count));
    EXPECT_FALSE(h);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Log::Contains("Coroutine couldn't be started because the game object 'P' is inactive!"));
}

// The child begins inside the parent's own start, in frame 0, and its end hands control back
// without waiting for another frame.
TEST_F(CoroutineTest, ANestedRoutineIsAwaitedToItsEnd) {
    Probe* p = MakeProbe("P");
    std::vector<std::string> log;
    p->StartCoroutine(ParentOfWaitFrames(&log));
    Step(4);
    // The parent goes on in the frame its child ends.
    EXPECT_EQ(log, (Lines{"child begins@0", "child ends@2", "parent resumes@2"}));
}

// Only the one wait at the innermost level costs a frame. All three levels then end in frame 1,
// from the inside out.
TEST_F(CoroutineTest, NestingSeveralLevelsAddsNoFrames) {
    Probe* p = MakeProbe("P");
    std::vector<std::string> log;
    p->StartCoroutine(Nested(&log, 3));
    Step(4);
    EXPECT_EQ(log, (Lines{"level3 begins@0", "level2 begins@0", "level1 begins@0", "level1 ends@1", "level2 ends@1",
                          "level3 ends@1"}));
}

TEST_F(CoroutineTest, AChildThatEndsAtOnceLetsItsParentGoOnAtOnce) {
    Probe* p = MakeProbe("P");
    std::vector<std::string> log;
    // The lambda is a temporary that is gone after this statement, and captures would go with it.
    // Parameters are copied into the coroutine and last as long as it does, which is why the
    // routines written in place here take what they need as arguments.
    p->StartCoroutine([](std::vector<std::string>* log) -> Routine {
        co_await Note(log, "child");
        log->push_back("parent@" + std::to_string(Time::frameCount));
    }(&log));
    // No frame has been stepped, so both lines come from the StartCoroutine call itself.
    EXPECT_EQ(log, (Lines{"child@0", "parent@0"}));
}

// Parent and child are two routines to the scheduler. Stopping the parent by its handle must
// remove both, or the child would run on with nobody waiting for it.
TEST_F(CoroutineTest, StoppingAParentStopsItsChild) {
    Probe* p = MakeProbe("P");
    std::vector<std::string> log;
    const Coroutine h = p->StartCoroutine(ParentOfWaitFrames(&log));
    EXPECT_EQ(World::Get().scheduler().RoutineCount(), 2u);
    Step();
    p->StopCoroutine(h);
    EXPECT_EQ(World::Get().scheduler().RoutineCount(), 0u);
    // Goes past frame 2, where the child would have logged its end.
    Step(4);
    EXPECT_EQ(log, (Lines{"child begins@0"}));
}

// A handle can be awaited by a routine that did not start the other one. The waiter goes on in
// frame 3, the same frame in which the other ends.
TEST_F(CoroutineTest, AwaitingAnotherRoutinesHandle) {
    Probe* p = MakeProbe("P");
    std::vector<std::string> log;
    const Coroutine other = p->StartCoroutine(WaitFrames(&log, "other", 3));
    p->StartCoroutine([](std::vector<std::string>* log, Coroutine other) -> Routine {
        co_await other;
        log->push_back("waiter@" + std::to_string(Time::frameCount));
    }(&log, other));
    Step(6);
    EXPECT_EQ(log, (Lines{"other begins@0", "other ends@3", "waiter@3"}));
}

// Both forms watch the same flag, one until it is true and the other while it is not, so they must
// resume together. The flag turns in the Update of frame 5 and is seen in that frame, not in the
// next.
TEST_F(CoroutineTest, WaitUntilResumesInTheFrameItsConditionTurnsTrue) {
    NoFixedSteps();
    Probe* p = MakeProbe("P");
    bool open = false;
    p->onUpdate = [&](Probe&) {
        if (Time::frameCount == 5) open = true;  // Update comes before the coroutines
    };
    int until = kNever, whileFrame = kNever;
    p->StartCoroutine([](bool* open, int* out) -> Routine {
        co_await WaitUntil{[open] { return *open; }};
        *out = Time::frameCount;
    }(&open, &until));
    p->StartCoroutine([](bool* open, int* out) -> Routine {
        co_await WaitWhile{[open] { return !*open; }};
        *out = Time::frameCount;
    }(&open, &whileFrame));
    Step(8);
    EXPECT_EQ(until, 5);
    EXPECT_EQ(whileFrame, 5);
}

// A condition that owns what it tests (a shared load, say) goes with its routine when the
// routine's object is destroyed mid-wait; nothing of it is used after that. The condition is
// named before the wait, as the note on WaitUntil asks.
TEST_F(CoroutineTest, AConditionOwningItsStateIsReleasedWithItsRoutine) {
    NoFixedSteps();
    Probe* p = MakeProbe("P");
    auto state = std::make_shared<bool>(false);
    // Watches the state without keeping it alive, so expired() tells whether anyone else still
    // owns it.
    std::weak_ptr<bool> seen = state;
    p->StartCoroutine([](std::shared_ptr<bool> s) -> Routine {
        const auto opened = [s] { return *s; };
        co_await WaitUntil{opened};
        // Not reached in this test, since the state stays false and the routine is destroyed in
        // its first wait.
        co_await WaitWhile{[] { return false; }};
    }(state));
    // Gives up the test's own share. From here on the routine is the owner that keeps the state
    // alive.
    state.reset();
    Step(3);
    EXPECT_FALSE(seen.expired()) << "the waiting condition keeps its state";
    Object::Destroy(p->gameObject);
    Step(2);
    EXPECT_EQ(World::Get().scheduler().RoutineCount(), 0u);
    EXPECT_TRUE(seen.expired());
}

// The load does not finish here, so the routine is still waiting when its object is destroyed. The
// use count must fall back to 1, the test's own pointer; a higher count would mean that the ended
// routine still holds the load.
TEST_F(CoroutineTest, AnAwaitedLoadIsReleasedWithItsRoutine) {
    NoFixedSteps();
    Probe* p = MakeProbe("P");
    auto op = std::make_shared<AsyncOperation>();
    p->StartCoroutine([](std::shared_ptr<AsyncOperation> load) -> Routine { co_await load; }(op));
    Step(3);
    EXPECT_GT(op.use_count(), 1) << "the waiting routine holds the load";
    Object::Destroy(p->gameObject);
    Step(2);
    EXPECT_EQ(op.use_count(), 1);
}

// An exception from the condition is caught and logged with its text, and the routine is removed.
// Left in place, it would be asked again and fail in every later frame.
TEST_F(CoroutineTest, AFailingConditionIsLoggedAndEndsItsRoutine) {
    Probe* p = MakeProbe("P");
    p->StartCoroutine([]() -> Routine {
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("no door"); }};
    }());
    Step(2);
    EXPECT_TRUE(Log::Contains("WaitUntil condition failed: no door"));
    EXPECT_EQ(World::Get().scheduler().RoutineCount(), 0u);
}

// The loop waits again right after each note, so one note per frame shows that a new wait made at
// the end of a frame is not met in that same frame.
TEST_F(CoroutineTest, EndOfFrameResumesAfterLateUpdateOncePerFrame) {
    NoFixedSteps();
    Probe* p = MakeProbe("P");
    p->StartCoroutine([](Probe* p) -> Routine {
        for (;;) {
            co_await EndOfFrame{};
            p->Note("endOfFrame");
        }
    }(p));
    Step(2);
    EXPECT_EQ(CallLog::Take(), (Lines{"P.Awake", "P.OnEnable", "P.Start", "P.Update", "P.LateUpdate", "P.endOfFrame",
                                      "P.Update", "P.LateUpdate", "P.endOfFrame"}));
}

TEST_F(CoroutineTest, WaitForFixedUpdateResumesAfterTheNextFixedStep) {
    Probe* p = MakeProbe("P");
    Step();  // frame 1 has no fixed step
    // Drops the calls of the start and of frame 1, so the list below holds the second frame alone.
    CallLog::Take();
    p->StartCoroutine([](Probe* p) -> Routine {
        co_await WaitForFixedUpdate{};
        p->Note("afterFixed");
    }(p));
    Step();
    // The routine goes on between FixedUpdate and Update, not with the waits that are resumed
    // after Update.
    EXPECT_EQ(CallLog::Take(), (Lines{"P.FixedUpdate", "P.afterFixed", "P.Update", "P.LateUpdate"}));
}

// Destroy takes effect at the end of the frame, so the routine can still use its object up to its
// next wait. That second wait is where it ends: "never" is not logged, and the reference turns
// false.
TEST_F(CoroutineTest, ARoutineThatDestroysItsOwnObjectEndsWithIt) {
    NoFixedSteps();
    Probe* p = MakeProbe("P");
    Ref<Probe> ref(p);
    Step();
    CallLog::Take();
    p->StartCoroutine([](Probe* self) -> Routine {
        co_await NextFrame{};
        Object::Destroy(self->gameObject);
        self->Note("destroy asked");
        co_await NextFrame{};
        self->Note("never");
    }(p));
    Step(3);
    // The order shows the delay: LateUpdate still comes after the request, and OnDisable and
    // OnDestroy follow it. The two later frames add nothing.
    EXPECT_EQ(CallLog::Take(), (Lines{"P.Update", "P.destroy asked", "P.LateUpdate", "P.OnDisable", "P.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(World::Get().scheduler().RoutineCount(), 0u);
}

// An exception must be handled on both paths, inside StartCoroutine itself and inside a later
// frame. Either way it ends the routine that threw and no other.
TEST_F(CoroutineTest, AnExceptionInARoutineIsLoggedAndTheGameGoesOn) {
    for (bool afterAWait : {false, true}) {
        SCOPED_TRACE(afterAWait ? "after a wait" : "before the first wait");
        World::Reset();
        // Without this the message of the first pass would still be in the log and would satisfy
        // the check in the second.
        Log::ClearRing();
        Probe* p = MakeProbe("P");
        int frames = 0;
        p->onUpdate = [&](Probe&) { ++frames; };
        int count = 0;
        p->StartCoroutine(CountFrames(&count));
        p->StartCoroutine([](bool afterAWait) -> Routine {
            if (afterAWait) co_await NextFrame{};
            throw std::runtime_error("jammed");
        }(afterAWait));
        Step(3);
        EXPECT_TRUE(Log::Contains("Coroutine failed: jammed"));
        EXPECT_EQ(frames, 3);
        // One count at the start plus one for each of the three frames.
        EXPECT_EQ(count, 4);  // the other routine of the same owner is untouched
        EXPECT_EQ(World::Get().scheduler().RoutineCount(), 1u);
    }
}

// The object is gone before the routine starts, and using the reference after the wait throws
// instead of reaching freed memory. The error takes the same way as any other exception in a
// routine.
TEST_F(CoroutineTest, ADeadReferenceInARoutineIsLogged) {
    Probe* p = MakeProbe("P");
    Ref<GameObject> gone(Make("Gone"));
    Object::DestroyImmediate(gone.get());
    p->StartCoroutine([](Ref<GameObject> gone) -> Routine {
        co_await NextFrame{};
        gone->SetActive(false);
    }(gone));
    Step(2);
    EXPECT_TRUE(Log::Contains("Coroutine failed: use of a destroyed or missing object"));
}

}  // namespace
