// Handles to destroyed objects, and named methods reached by message or by name.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/reflect/Register.h"

using namespace engine;
using namespace coretest;
using Lines = std::vector<std::string>;

namespace coretest {

// A script whose named routine waits on a nested routine before its first own step.
class Sequencer : public MonoBehaviour {
    LS_OBJECT(Sequencer, MonoBehaviour)
public:
    int steps = 0;
    // steps stays at 0 until both waits of Pause are over, so a routine stopped before then leaves
    // no trace in it.
    Routine Run() {
        co_await Pause(2);
        ++steps;
    }
    // Counts before it waits: the first step happens during the start call, and each later frame
    // adds one until times is reached.
    Routine RunWithCount(int times) {
        for (int i = 0; i < times; ++i) {
            ++steps;
            co_await NextFrame{};
        }
    }
    // Only awaited by Run and not registered below, so it is not available by name.
    static Routine Pause(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
    }
    // Returns no routine, which makes it the counterexample for starting coroutines by name.
    void Poke() { ++steps; }
};

LS_REGISTER(Sequencer)
void Sequencer::Reflect(TypeBuilder<Sequencer>& t) {
    t.LS_METHOD(Run)
        .LS_METHOD(RunWithCount)
        .LS_METHOD(Poke);
}

}  // namespace coretest

namespace {

using HandleTest = CoreTest;

TEST_F(HandleTest, HandlesTestFalseOnceTheDestroyIsFlushed) {
    GameObject* go = Make("A");
    Probe* p = go->AddComponent<Probe>();
    Ref<GameObject> object(go);
    Ref<Transform> transform(go->transform());
    Ref<Probe> probe(p);
    // Made from another handle and typed as the base class; it has to go false together with the
    // handle it came from.
    Ref<Component> asComponent(probe);
    Object::Destroy(go);
    EXPECT_TRUE(object && transform && probe && asComponent);  // until the end of the frame
    // Destroy only marks the object. The flush at the end of this frame is what turns the handles
    // false, those to its components included.
    Step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(transform);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(asComponent);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_TRUE(object == nullptr);
    EXPECT_TRUE(object.assigned());  // it was set; the target is gone
    EXPECT_FALSE(Ref<GameObject>().assigned());
}

// A slot index alone cannot identify an object, since a later object may get the same index. The
// old handle must not come back to life by pointing at the newcomer.
TEST_F(HandleTest, AHandleStaysFalseWhenItsSlotIsReused) {
    Ref<GameObject> old(Make("Old"));
    const uint32_t slot = old.id().index;
    // Frees the slot at once, without a frame in between.
    Object::DestroyImmediate(old.get());
    GameObject* reuser = nullptr;
    // The freed slot need not go to the very next object, so up to 16 are made until one has the
    // same index.
    for (int i = 0; i < 16 && !reuser; ++i) {
        GameObject* go = Make("New" + std::to_string(i));
        if (go->handleId().index == slot) reuser = go;
    }
    // Without a reused slot the checks below would pass without proving anything, so the test
    // stops here.
    ASSERT_NE(reuser, nullptr) << "no new object took the freed slot";
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(reuser));
    EXPECT_FALSE(old == Ref<GameObject>(reuser));
}

TEST_F(HandleTest, HandlesCompareByTarget) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    EXPECT_TRUE(Ref<GameObject>(a) == Ref<GameObject>(a));
    EXPECT_FALSE(Ref<GameObject>(a) == Ref<GameObject>(b));
    Ref<GameObject> gone(b);
    Object::DestroyImmediate(b);
    EXPECT_TRUE(gone == Ref<GameObject>());  // a dead handle is as good as null
}

// A dead handle used in any callback is logged with the callback's name; the frame goes on.
TEST_F(HandleTest, UsingADeadHandleIsLoggedAndTheFrameGoesOn) {
    struct Case {
        const char* callback;
        // Returns a reference to the probe's own hook, so that the assignment in the loop changes
        // the probe. This is why the lambdas spell out auto& as their return type; a plain return
        // would yield a copy.
        std::function<std::function<void(Probe&)>&(Probe&)> hook;
    };
    const Case cases[] = {
        {"Start", [](Probe& p) -> auto& { return p.onStart; }},
        {"FixedUpdate", [](Probe& p) -> auto& { return p.onFixedUpdate; }},
        {"Update", [](Probe& p) -> auto& { return p.onUpdate; }},
        {"LateUpdate", [](Probe& p) -> auto& { return p.onLateUpdate; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        // Each row needs an empty world and log: probes of an earlier row would add their own
        // lines, and an old message could satisfy the check.
        World::Reset();
        Log::ClearRing();
        Ref<GameObject> gone(Make("Gone"));
        Object::DestroyImmediate(gone.get());
        Probe* a = MakeProbe("A");
        MakeProbe("B");
        // Using the dead handle ends the callback on its first line, so the second line must never
        // show up in the log.
        c.hook(*a) = [gone](Probe&) {
            gone->SetActive(false);
            CallLog::Add("not reached");
        };
        // Drops the Awake and OnEnable lines that making the probes has logged.
        CallLog::Take();
        // The second frame shows that A goes on receiving callbacks after its failure. The
        // FixedUpdate row also relies on a fixed step falling within the two frames.
        Step(2);
        const std::string expected = std::string(c.callback) +
                                     " of LifecycleProbe on 'A' failed: use of a destroyed or missing object"
                                     " (engine::GameObject)";
        EXPECT_TRUE(Log::Contains(expected)) << expected;
        const Lines log = CallLog::Take();
        EXPECT_EQ(std::count(log.begin(), log.end(), "not reached"), 0);
        // A's line is there even in the row where its hook fails, because the probe logs before it
        // runs the hook. B following A shows that the failure did not cut the frame short.
        EXPECT_EQ(Only(log, {"Update", "LateUpdate"}),
                  (Lines{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.Update", "B.Update",
                         "A.LateUpdate", "B.LateUpdate"}));
    }
}

using MessageTest = CoreTest;

TEST_F(MessageTest, TheArgumentIsConvertedToTheParameterType) {
    struct Case {
        Variant arg;
        float expected;
    };
    // Numbers are converted, text is parsed and true counts as 1. An empty argument becomes 0, but
    // the method is still called, as the hits check confirms.
    const Case cases[] = {
        {35, 35.0f}, {2.5f, 2.5f}, {std::string("12.5"), 12.5f}, {true, 1.0f}, {Variant{}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VariantText(c.arg));
        World::Reset();
        Probe* p = MakeProbe("Target");
        p->gameObject->SendMessage("ApplyDamage", c.arg);
        EXPECT_EQ(p->hits, 1);
        EXPECT_FLOAT_EQ(p->lastDamage, c.expected);
    }
}

TEST_F(MessageTest, EveryComponentWithTheMethodReceivesIt) {
    GameObject* go = Make("Target");
    Probe* first = go->AddComponent<Probe>();
    go->AddComponent<Sequencer>();  // no ApplyDamage
    Probe* off = go->AddComponent<Probe>();
    off->SetEnabled(false);  // disabled scripts still get messages
    // Sent through one component but delivered to the whole object, which is how the disabled
    // probe gets hit too. The Sequencer is passed over without an error, as others took the
    // message.
    first->SendMessage("ApplyDamage", 35);
    EXPECT_EQ(first->hits, 1);
    EXPECT_EQ(off->hits, 1);
    EXPECT_EQ(off->lastDamage, 35.0f);
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(MessageTest, AMessageNobodyTakesIsAnErrorUnlessNoReceiverIsRequired) {
    GameObject* go = Make("Target");
    go->AddComponent<Probe>();
    go->SendMessage("Nope", 1);
    EXPECT_TRUE(Log::Contains("SendMessage Nope has no receiver!"));
    // Resets the error count, so that the zero below speaks for the two optional sends alone.
    Log::ClearRing();
    go->SendMessage("Nope", 1, SendMessageOptions::DontRequireReceiver);
    go->SendMessageUpwards("Nope", 1, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(Log::ErrorCount(), 0u);
    // The upward form must report a missing receiver as well; the ring held no errors just before
    // this call.
    go->SendMessageUpwards("Nope", 1);
    EXPECT_TRUE(Log::Contains("SendMessage Nope has no receiver!"));
}

TEST_F(MessageTest, AnInactiveObjectGetsNoMessages) {
    Probe* p = MakeProbe("Target");
    // Unlike a disabled script, which still gets messages, a script on an inactive object gets
    // none.
    p->gameObject->SetActive(false);
    p->gameObject->SendMessage("ApplyDamage", 5);
    EXPECT_EQ(p->hits, 0);
}

TEST_F(MessageTest, SendMessageUpwardsReachesTheObjectAndEveryParent) {
    Probe* top = MakeProbe("Top");
    GameObject* middle = Make("Middle", top->gameObject);  // no receiver here
    Probe* leaf = MakeProbe("Leaf", middle);
    Probe* sibling = MakeProbe("Sibling", top->gameObject);
    CallLog::Take();
    leaf->SendMessageUpwards("ApplyDamage", 7);
    // The nearest object comes first. Middle has no receiver, yet it neither stops the climb nor
    // causes an error, and Sibling is off the path.
    EXPECT_EQ(CallLog::Take(), (Lines{"Leaf.ApplyDamage", "Top.ApplyDamage"}));
    EXPECT_EQ(top->lastDamage, 7.0f);
    EXPECT_EQ(sibling->hits, 0);
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(MessageTest, ANamedMethodReturningARoutineStartsACoroutine) {
    // Keeps FixedUpdate lines out of the log, which is compared exactly below.
    NoFixedSteps();
    Probe* p = MakeProbe("P");
    // Gets Start and the first frame over with, so that the log then holds only what the message
    // causes.
    Step();
    CallLog::Take();
    p->gameObject->SendMessage("Flash", 2);
    EXPECT_EQ(CallLog::Take(), (Lines{"P.Flash0"}));  // runs at once to its first wait
    // Flash1 and FlashDone need one frame each after the first wait; the third frame leaves a
    // margin.
    Step(3);
    EXPECT_EQ(Only(CallLog::Take(), {"Flash1", "FlashDone"}), (Lines{"P.Flash1", "P.FlashDone"}));
}

TEST_F(MessageTest, StartCoroutineByNameAndStopByName) {
    Sequencer* s = Make("S")->AddComponent<Sequencer>();
    s->StartCoroutine("RunWithCount", 100);
    s->StartCoroutine("RunWithCount", 100);
    // Both starts ran at once to their first wait, one step each. Two frames with two routines
    // then add 4, giving 6.
    EXPECT_EQ(s->steps, 2);
    Step(2);
    EXPECT_EQ(s->steps, 6);
    // One call by name ends both routines, so neither the steps nor the routine count may show a
    // survivor.
    s->StopCoroutine("RunWithCount");
    Step(2);
    EXPECT_EQ(s->steps, 6);
    EXPECT_EQ(World::Get().scheduler().RoutineCount(), 0u);

    EXPECT_FALSE(s->StartCoroutine("Nope"));
    EXPECT_TRUE(Log::Contains("Coroutine 'Nope' couldn't be started: Sequencer has no such method"));
}

TEST_F(MessageTest, TheHandleOfANamedRoutineIsThatRoutine) {
    Sequencer* s = Make("S")->AddComponent<Sequencer>();
    // Run awaits a nested pause first; the handle must still be Run itself.
    const Coroutine run = s->StartCoroutine("Run");
    ASSERT_TRUE(run);
    // A handle to the nested pause would stop the wrong routine here.
    s->StopCoroutine(run);
    // Four frames outlast the pause of two, so a Run that was still alive would have raised steps
    // to 1.
    Step(4);
    EXPECT_EQ(s->steps, 0);
    EXPECT_EQ(World::Get().scheduler().RoutineCount(), 0u);
}

TEST_F(MessageTest, StartCoroutineOfAPlainMethodGivesNoHandle) {
    Sequencer* s = Make("S")->AddComponent<Sequencer>();
    s->StartCoroutine("RunWithCount", 100);
    const Coroutine poke = s->StartCoroutine("Poke");
    EXPECT_FALSE(poke);
    s->StopCoroutine(poke);  // must not stop the routine started before
    Step(2);
    // One step from the start of RunWithCount, one from Poke, which ran although it gave no
    // handle, and two from the frames after the stop.
    EXPECT_EQ(s->steps, 1 + 1 + 2);
}

}  // namespace
