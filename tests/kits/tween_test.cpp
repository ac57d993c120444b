// The tween kit: each kind reaches its goal over its time and sends its message once.
#include <functional>

#include "KitsFixture.h"
#include "kits/tween/Tween.h"

using namespace engine;

namespace kitstest {
namespace {

// Drives tweens through a stepped world and reads back where objects end up and which messages
// arrive. Each test builds objects with the fixture, starts a tween from a key/value Hash,
// advances frames with Step, then checks the transform and what a MessageProbe recorded. The cases
// in this table share one test body; the later tests cover time scale, delay, replacement, message
// target, pausing and single-axis turns. The last test calls the easing curves directly, with no
// world.
struct TweenCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only letters, digits or underscores, as GoogleTest requires.
    const char* name;
    std::function<void(GameObject*, GameObject* other)> start;
    int frames;  // at 1/60 s: the tween's time
    // Runs on the frame the message was seen, before any further step, so it proves the goal was
    // reached by then.
    std::function<void(GameObject*)> check;
};

class TweensReachTheirGoal : public KitsTest, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(TweensReachTheirGoal, AndSendTheirMessageOnce) {
    GameObject* go = Make("Panel", {1, 2, 3});
    // Ten units straight ahead of Panel on z, so looking at it gives the forward vector (0, 0, 1).
    GameObject* other = Make("Target", {1, 2, 13});
    auto* probe = go->AddComponent<MessageProbe>();
    GetParam().start(go, other);
    int frames = 0;
    // The cap turns a message that never comes into a failed frame count instead of an endless
    // loop.
    while (probe->doneFrames.empty() && frames < 1000) {
        Step(1);
        ++frames;
    }
    // Sent in the frame the time runs out, with the goal reached.
    EXPECT_NEAR(frames, GetParam().frames, 1);
    GetParam().check(go);
    Step(1);
    EXPECT_EQ(go->GetComponent<Tweener>(), nullptr);
    // A whole further second, so that a message sent again would show up in the count.
    Step(60);
    EXPECT_EQ(probe->doneFrames.size(), 1u);
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweensReachTheirGoal,
    ::testing::Values(
        // The menu's entry pop-in: the kit's default time (1 s) and easing, z left alone.
        TweenCase{"ScaleXY",
                  [](GameObject* go, GameObject*) {
                      Tween::ScaleTo(go, Tween::Hash("x", 1.05, "y", 1.05, "default", 1.0f, "oncomplete", "ScaleDone"));
                  },
                  60,
                  [](GameObject* go) {
                      EXPECT_EQ(go->transform()->localScale(), Vector3(1.05f, 1.05f, 1.0f));
                  }},
        TweenCase{"MoveWhole",
                  [](GameObject* go, GameObject*) {
                      Tween::MoveTo(go, Tween::Hash("position", Vector3(5, 0, 0), "time", 0.5f, "easetype", "linear",
                                                    "oncomplete", "ScaleDone"));
                  },
                  30, [](GameObject* go) { EXPECT_EQ(go->transform()->position(), Vector3(5, 0, 0)); }},
        TweenCase{"MoveOneAxisLocal",
                  [](GameObject* go, GameObject*) {
                      // Only y is given, so x and z must keep the starting 1 and 3. The time of
                      // 0.25 s makes 15 frames.
                      Tween::MoveTo(go, Tween::Hash("y", 7, "islocal", true, "time", 0.25, "oncomplete", "ScaleDone"));
                  },
                  15, [](GameObject* go) { EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 7, 3)); }},
        TweenCase{"LookAtObject",
                  [](GameObject* go, GameObject* other) {
                      Tween::LookTo(go, Tween::Hash("looktarget", other, "time", 0.1f, "oncomplete", "ScaleDone"));
                  },
                  6, [](GameObject* go) { EXPECT_EQ(go->transform()->forward(), Vector3(0, 0, 1)); }},
        TweenCase{"LookAtPoint",
                  [](GameObject* go, GameObject*) {
                      Tween::LookTo(go, Tween::Hash("looktarget", Vector3(11, 2, 3), "time", 0.1f, "oncomplete", "ScaleDone"));
                  },
                  6, [](GameObject* go) { EXPECT_EQ(go->transform()->forward(), Vector3(1, 0, 0)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitsTest, ATweenRunsOnScaledTimeUnlessToldOtherwise) {
    GameObject* slow = Make("Slow");
    GameObject* steady = Make("Steady");
    Tween::MoveTo(slow, Tween::Hash("x", 10, "time", 1, "easetype", "linear"));
    Tween::MoveTo(steady, Tween::Hash("x", 10, "time", 1, "easetype", "linear", "ignoretimescale", true));
    Time::timeScale = 0.5f;
    // Thirty frames are 0.5 s of real time but 0.25 s at half scale, so on a linear path to 10 one
    // object is at 2.5 and the other at 5.
    Step(30);
    EXPECT_NEAR(slow->transform()->position().x, 2.5f, 1e-3f);
    EXPECT_NEAR(steady->transform()->position().x, 5.0f, 1e-3f);
}

TEST_F(KitsTest, ADelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    GameObject* go = Make("Cam");
    Tween::MoveTo(go, Tween::Hash("x", 10, "time", 0.5, "delay", 0.5, "easetype", "linear"));
    Step(15);
    EXPECT_EQ(go->transform()->position().x, 0.0f);
    // Moved halfway through the delay. Had the start been captured at the call, the tween would
    // run from 0 and stand at 5, not 8, halfway through its time.
    go->transform()->SetPosition({6, 0, 0});
    Step(15);  // the delay ends on this frame's last tick
    EXPECT_NEAR(go->transform()->position().x, 6.0f, 1e-3f);
    // Half of the 0.5 s move: 6 + (10 - 6) * 0.5 = 8.
    Step(15);
    EXPECT_NEAR(go->transform()->position().x, 8.0f, 1e-3f);
    // One frame more than the 15 left, so rounding in the summed time cannot leave it short of the
    // goal.
    Step(16);
    EXPECT_NEAR(go->transform()->position().x, 10.0f, 1e-5f);
}

TEST_F(KitsTest, ANewTweenOfTheSameKindReplacesTheOldWithoutItsMessage) {
    GameObject* go = Make("Panel");
    auto* probe = go->AddComponent<MessageProbe>();
    Tween::ScaleTo(go, Tween::Hash("scale", Vector3(2, 2, 2), "time", 1, "oncomplete", "Arrived", "oncompleteparams", "first"));
    Tween::MoveTo(go, Tween::Hash("x", 3, "time", 0.5));  // another kind runs beside it
    Step(10);
    Tween::ScaleTo(go, Tween::Hash("scale", Vector3(0.5f, 0.5f, 0.5f), "time", 0.5, "oncomplete", "Arrived",
                                   "oncompleteparams", "second"));
    // Long enough for the new scale's 30 frames and for the move, which began 10 frames earlier.
    Step(40);
    EXPECT_EQ(probe->args, std::vector<std::string>{"second"});
    EXPECT_EQ(go->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(go->transform()->position(), Vector3(3, 0, 0));
}

TEST_F(KitsTest, TheMessageGoesToTheNamedTargetWithItsArgument) {
    GameObject* boat = Make("Boat");
    GameObject* dock = Make("Dock");
    auto* atDock = dock->AddComponent<MessageProbe>();
    // A second probe on the tweened object, which gets the message when no target is named, shows
    // that naming one redirects it rather than copying it.
    auto* onBoat = boat->AddComponent<MessageProbe>();
    Tween::MoveTo(boat, Tween::Hash("x", 1, "time", 0.1, "oncomplete", "Arrived", "oncompletetarget", dock,
                                    "oncompleteparams", "pier 3"));
    Step(10);
    EXPECT_EQ(atDock->args, std::vector<std::string>{"pier 3"});
    EXPECT_TRUE(onBoat->args.empty());
}

TEST_F(KitsTest, AnInactiveObjectHoldsItsTweenAndStopEndsIt) {
    GameObject* go = Make("Panel");
    auto* probe = go->AddComponent<MessageProbe>();
    Tween::MoveTo(go, Tween::Hash("x", 10, "time", 1, "easetype", "linear", "oncomplete", "ScaleDone"));
    Step(30);
    go->SetActive(false);
    // Long enough to finish the 1 s tween if its clock ran on while the object was inactive; it
    // must still stand at the halfway 5.
    Step(60);
    go->SetActive(true);
    EXPECT_NEAR(go->transform()->position().x, 5.0f, 1e-3f);
    // Brings the tween to 40 of its 60 frames, so Stop meets one that is still under way.
    Step(10);
    Tween::Stop(go);
    const float stoppedAt = go->transform()->position().x;
    Step(60);
    EXPECT_EQ(go->transform()->position().x, stoppedAt);
    EXPECT_TRUE(probe->doneFrames.empty());
}

TEST_F(KitsTest, LookToAboutOneAxisKeepsTheOtherAngles) {
    GameObject* cam = Make("BulletCam");
    cam->transform()->SetEulerAngles({20, 0, 0});
    // The target is also 10 up, so an unrestricted look would change the pitch too. With only y
    // turning, the yaw goes to 90 and the pitch stays at 20.
    Tween::LookTo(cam, Tween::Hash("looktarget", Vector3(10, 10, 0), "time", 0.05, "axis", "y"));
    Step(5);
    const Vector3 e = cam->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 20.0f, 1e-2f);
    EXPECT_NEAR(e.y, 90.0f, 1e-2f);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a curve declared after easeOutBack is not covered until this
    // bound moves.
    for (int i = 0; i <= int(EaseType::easeOutBack); ++i) {
        EXPECT_NEAR(Ease(EaseType(i), 0.0f), 0.0f, 1e-6f) << i;
        EXPECT_NEAR(Ease(EaseType(i), 1.0f), 1.0f, 1e-6f) << i;
    }
    EXPECT_NEAR(Ease(EaseType::linear, 0.3f), 0.3f, 1e-6f);
    EXPECT_GT(Ease(EaseType::easeOutQuad, 0.3f), 0.3f);  // out-eases run ahead, in-eases behind
    EXPECT_LT(Ease(EaseType::easeInQuad, 0.3f), 0.3f);
}

}  // namespace
}  // namespace kitstest
