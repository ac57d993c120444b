// The state machine: parameters drive its states, triggers are used up by the transition that
// takes them, the current state's clip poses the object.
#include <functional>

#include "AnimFixture.h"

using namespace engine;

namespace animtest {
namespace {

// Each test starts with a live soldier in its default state. State() names the current state, and
// x() shows which clip is posing the object: about 0 in Idle and 10 in Run.
class AnimatorTest : public AnimTest {
protected:
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    EventReceiver* rx = nullptr;
    void SetUp() override {
        AnimTest::SetUp();
        go = new GameObject("Soldier");
        // Assign the controller while the object is inactive, so that the Animator already has it
        // when it first becomes active.
        go->SetActive(false);
        rx = go->AddComponent<EventReceiver>();
        animator = go->AddComponent<Animator>();
        animator->controller = Asset<AnimatorController>(AnimatorController::Load("soldier"));
        go->SetActive(true);
    }
    std::string State() const { return animator->currentStateName(); }
    float x() const { return go->transform()->localPosition().x; }
};

struct DriveCase {
    const char* name;
    std::function<void(Animator&)> act;
    // 40 frames at 60 a second outlast the half-second transition into Run; the other changes are
    // settled within 2.
    int frames;
    const char* expected;
};

class ParametersDriveStates : public AnimatorTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(ParametersDriveStates, ToTheExpectedState) {
    const DriveCase& c = GetParam();
    EXPECT_EQ(State(), "Idle");
    c.act(*animator);
    Step(c.frames);
    EXPECT_EQ(State(), c.expected);
    // During a transition the name is still that of the state being left, so a case must also have
    // finished blending.
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParametersDriveStates,
    ::testing::Values(
        DriveCase{"BoolOn", [](Animator& a) { a.SetBool("Run", true); }, 40, "Run"},
        DriveCase{"IntEquals", [](Animator& a) { a.SetInteger("AnimState", 2); }, 2, "Sit"},
        DriveCase{"IntOther", [](Animator& a) { a.SetInteger("AnimState", 1); }, 2, "Idle"},
        DriveCase{"FloatAndIntTogether",
                  [](Animator& a) {
                      a.SetFloat("Blend", 0.9f);
                      // Lean needs both conditions at once: Blend above 0.75 and AnimState at -1.
                      // The next two cases each miss one of them and stay in Idle.
                      a.SetInteger("AnimState", -1);
                  },
                  2, "Lean"},
        DriveCase{"FloatAlone", [](Animator& a) { a.SetFloat("Blend", 0.9f); }, 2, "Idle"},
        DriveCase{"FloatAtTheThreshold",
                  [](Animator& a) {
                      // 0.75 is exact in binary, so this tests the comparison itself: equal does
                      // not count as greater.
                      a.SetFloat("Blend", 0.75f);
                      a.SetInteger("AnimState", -1);
                  },
                  2, "Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ABoolGoesThereAndBackAndTheExitTimeWaits) {
    animator->SetBool("Run", true);
    Step(1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(State(), "Idle");
    Step(40);
    EXPECT_EQ(State(), "Run");
    animator->SetBool("Run", false);
    // Leaving Run has no blend, unlike entering it, so a single frame is enough.
    Step(1);
    EXPECT_EQ(State(), "Idle");

    animator->SetFloat("Blend", 0.9f);
    animator->SetInteger("AnimState", -1);
    Step(1);
    EXPECT_EQ(State(), "Lean");
    animator->SetFloat("Blend", 0.0f);
    Step(50);  // not yet a second in Lean
    EXPECT_EQ(State(), "Lean");
    // 50 frames are 0.83 s in Lean and 65 are 1.08 s, so the exit time of one second falls between
    // the two checks.
    Step(15);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ATriggerIsUsedUpOnceByTheTransitionThatTakesIt) {
    std::vector<std::string> visited;
    // Steps frame by frame and notes a state only when it differs from the last one noted. The
    // list grows across calls, so later checks include the earlier visits.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(1);
            if (visited.empty() || visited.back() != State()) visited.push_back(State());
        }
    };
    animator->SetTrigger("Hit");
    EXPECT_TRUE(animator->GetBool("Hit"));
    run(1);
    EXPECT_EQ(State(), "Hit");
    EXPECT_FALSE(animator->GetBool("Hit"));
    run(60);  // Hit is 0.5 s long, then back to Idle, and it stays there
    EXPECT_EQ(visited, (std::vector<std::string>{"Hit", "Idle"}));

    // Set while nothing can take it, it waits for the first transition that can.
    animator->SetTrigger("Hit");
    run(1);
    animator->SetTrigger("Hit");
    EXPECT_TRUE(animator->GetBool("Hit"));
    run(100);
    // The second trigger was set during Hit, so it waits until Idle can take it. 100 frames, 1.67
    // s, leave room for both half-second hits.
    EXPECT_EQ(visited, (std::vector<std::string>{"Hit", "Idle", "Hit", "Idle", "Hit", "Idle"}));
    EXPECT_FALSE(animator->GetBool("Hit"));

    animator->SetTrigger("Hit");
    animator->ResetTrigger("Hit");
    run(5);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, StateClipsPoseTheObjectAndCrossFadeOverTheTransition) {
    Step(1);
    EXPECT_NEAR(x(), 0.0f, 1e-4f);
    animator->SetBool("Run", true);
    Step(15);  // a quarter second into the half-second transition
    // Halfway through the blend, 0 and 10 mix to 5. One frame moves x by about 0.33, which the
    // tolerance allows for.
    EXPECT_NEAR(x(), 5.0f, 0.4f);
    Step(30);
    EXPECT_NEAR(x(), 10.0f, 1e-4f);
    // The run clip's event, 0.25 s into every 0.5 s loop, comes from the entering state too.
    EXPECT_GE(rx->marks[7], 1);
    // Compare with a count taken now, since the number so far depends on the blend. 60 frames are
    // two whole loops, so exactly two more events wherever the loop stands.
    const int before = rx->marks[7];
    Step(60);
    EXPECT_EQ(rx->marks[7], before + 2);
}

TEST_F(AnimatorTest, SpeedAndTimeScaleBothSlowTheState) {
    animator->speed = 2.0f;
    Time::timeScale = 0.5f;
    // 30 frames are 0.5 s; halved by the time scale and doubled by the speed they stay 0.5 s.
    // Without the speed the result would be 0.25, without the time scale 1.0.
    Step(30);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsAndEnablingStartsAtTheDefaultState) {
    animator->SetBool("Run", true);
    Step(40);
    ASSERT_EQ(State(), "Run");
    animator->SetEnabled(false);
    const float held = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    Step(20);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, held);
    animator->SetEnabled(true);
    // The restart shows at once, before any frame runs.
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator->GetBool("Run"));  // parameters keep their values
    Step(40);
    EXPECT_EQ(State(), "Run");
}

TEST_F(AnimatorTest, UnknownNamesAndWrongTypesAreReportedOnceAndChangeNothing) {
    animator->SetBool("Runn", true);
    animator->SetBool("Runn", true);
    animator->SetInteger("Run", 1);
    Step(2);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->GetBool("Runn"));
    // One warning for "Runn", however often it is set or read, and one for writing an integer to
    // the bool "Run".
    EXPECT_EQ(Lines(LogLevel::Warning).size(), 2u);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.5f);  // the controller's default

    // Without a controller, whatever the game sets can be read back.
    auto* bare = (new GameObject("Civilian"))->AddComponent<Animator>();
    bare->SetBool("Died", true);
    bare->SetInteger("AnimState", 2);
    Step(1);
    EXPECT_TRUE(bare->GetBool("Died"));
    EXPECT_EQ(bare->GetInteger("AnimState"), 2);
    EXPECT_EQ(Lines(LogLevel::Warning).size(), 2u);
}

TEST_F(AnimatorTest, PlayAndCrossFadeByStateName) {
    animator->Play("Sit");
    EXPECT_EQ(State(), "Sit");
    animator->CrossFade("Lean", 0.25f);
    Step(1);
    EXPECT_TRUE(animator->IsInTransition());
    // 21 frames in all, 0.35 s, are past the 0.25 fade.
    Step(20);
    EXPECT_EQ(State(), "Lean");
    animator->Play("Nowhere");
    EXPECT_EQ(State(), "Lean");
    EXPECT_EQ(Lines(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace animtest
