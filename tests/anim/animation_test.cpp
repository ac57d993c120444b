// The clip player: time under the global time scale, wrap modes, cross-fades, queues.
#include "AnimFixture.h"

using namespace engine;

namespace animtest {
namespace {

// Most clips here slide the object itself along x, so x() reads the current pose back as one
// number that can be worked out by hand.
class AnimationPlayback : public AnimTest {
protected:
    GameObject* go = nullptr;
    Animation* anim = nullptr;
    void SetUp() override {
        // The base resets the engine state, so it has to run before the objects of this test are
        // made.
        AnimTest::SetUp();
        go = new GameObject("Rifle");
        anim = go->AddComponent<Animation>();
    }
    float x() const { return go->transform()->localPosition().x; }
};

struct ScaleCase {
    float timeScale;
    float speed;
    int frames;
};

class NormalizedTimeUnderTimeScale : public AnimationPlayback, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(NormalizedTimeUnderTimeScale, AdvancesByScaledTimeTimesSpeed) {
    const ScaleCase c = GetParam();
    anim->AddClip(Slide("Bolt", 0, 20, 2.0f, "ClampForever"), "Bolt");
    ASSERT_TRUE(anim->Play("Bolt"));
    (*anim)["Bolt"]->speed = c.speed;
    Time::timeScale = c.timeScale;
    Step(c.frames);
    // Seconds played, times both factors, over the clip's 2 s. With 30 frames, scale 0.5 and speed
    // 3 that is 0.5 * 0.5 * 3 / 2 = 0.375, which puts x at 7.5.
    const float expected = float(c.frames) / 60.0f * c.timeScale * c.speed / 2.0f;
    EXPECT_NEAR((*anim)["Bolt"]->normalizedTime(), expected, 1e-4f);
    // Normalized time is not clamped but the pose is: 150 frames at full speed give 1.25, while x
    // stays at 20.
    EXPECT_NEAR(x(), std::min(expected, 1.0f) * 20.0f, 1e-3f);
    // ClampForever keeps the clip playing even in the row that runs past its end.
    EXPECT_TRUE(anim->IsPlaying("Bolt"));
}

INSTANTIATE_TEST_SUITE_P(Scales, NormalizedTimeUnderTimeScale,
                         ::testing::Values(ScaleCase{1.0f, 1.0f, 60}, ScaleCase{0.5f, 1.0f, 60},
                                           ScaleCase{0.01f, 1.0f, 600}, ScaleCase{0.5f, 3.0f, 30},
                                           ScaleCase{1.0f, 1.0f, 150}));

TEST_F(AnimationPlayback, AStoppedWorldStopsTheClipAndTheLongFrameIsCapped) {
    // The clip lasts 10 s so that an uncapped stall of 5 s would still fall inside it and read 5,
    // instead of ending the clip and rewinding it.
    anim->AddClip(Slide("Idle", 0, 10, 10.0f), "Idle");
    anim->Play("Idle");
    Time::timeScale = 0.0f;
    Step(30);
    EXPECT_FLOAT_EQ((*anim)["Idle"]->time, 0.0f);
    Time::timeScale = 1.0f;
    Step(1, 5.0);  // a stall: the frame counts as a third of a second at most
    EXPECT_NEAR((*anim)["Idle"]->time, 1.0f / 3.0f, 1e-5f);
}

// For the modes that go on, the play head keeps counting past 1 and only the pose is folded: at
// 1.25 Loop poses 0.25 of the way, x = 2.5, and PingPong is on its way back at 0.75, x = 7.5.
struct WrapCase {
    const char* mode;
    bool playingAfter;
    float normalizedAfter;
    float xAfter;
};

class WrapModes : public AnimationPlayback, public ::testing::WithParamInterface<WrapCase> {};

// 1.25 s of a 1 s clip that slides x from 0 to 10.
TEST_P(WrapModes, PlayHeadAndPoseAfterTheEnd) {
    const WrapCase c = GetParam();
    anim->AddClip(Slide("Move", 0, 10, 1.0f, c.mode), "Move");
    anim->Play("Move");
    // Five short frames, because a single one of 1.25 s would be cut to a third of a second.
    Step(5, 0.25);
    const AnimationState* s = (*anim)["Move"];
    EXPECT_EQ(s->enabled, c.playingAfter);
    EXPECT_EQ(anim->isPlaying(), c.playingAfter);
    EXPECT_NEAR(s->normalizedTime(), c.normalizedAfter, 1e-4f);
    EXPECT_NEAR(x(), c.xAfter, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, WrapModes,
                         ::testing::Values(WrapCase{"Once", false, 0.0f, 10.0f},  // stops, rewinds, keeps the end pose
                                           WrapCase{"Loop", true, 1.25f, 2.5f},
                                           WrapCase{"PingPong", true, 1.25f, 7.5f},
                                           WrapCase{"ClampForever", true, 1.25f, 10.0f}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(AnimationPlayback, TheComponentWrapModeAppliesWhereTheStateHasNone) {
    // The state's mode comes first, then the component's, then the clip's own. The clip says Once,
    // yet it still plays after 1.25 s of its 1 s because the component says Loop.
    anim->wrapMode = WrapMode::Loop;
    anim->AddClip(Slide("Move", 0, 10, 1.0f, "Once"), "Move");
    anim->Play("Move");
    Step(5, 0.25);
    EXPECT_TRUE(anim->IsPlaying("Move"));
    (*anim)["Move"]->wrapMode = WrapMode::Once;
    // Takes the time from 1.25 to 2.25.
    Step(4, 0.25);  // crosses 2.0: the state's own mode ends it
    EXPECT_FALSE(anim->IsPlaying("Move"));
}

TEST_F(AnimationPlayback, PlayKeepsARunningClipWhereItIsAndStopRewinds) {
    anim->AddClip(Slide("Shoot", 0, 10, 1.0f), "Shoot");
    anim->Play("Shoot");
    Step(2, 0.25);
    // Play on a clip that is already running must not rewind it, so the time stays at the 0.5 s of
    // the two frames before.
    anim->Play("Shoot");
    EXPECT_NEAR((*anim)["Shoot"]->time, 0.5f, 1e-5f);
    anim->Stop();
    anim->Play("Shoot");
    EXPECT_FLOAT_EQ((*anim)["Shoot"]->time, 0.0f);
    // An unknown name gives false and one warning. The count below covers the whole test, so the
    // calls before it must not have warned.
    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_EQ(Lines(LogLevel::Warning).size(), 1u);
}

// Sway runs on another layer than the two clips being faded: StopAll ends it too, StopSameLayer
// leaves it alone.
struct FadeCase {
    PlayMode mode;
    bool otherLayerStillPlays;
};

class CrossFadeModes : public AnimationPlayback, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(CrossFadeModes, BlendsOverTheFadeThenStopsWhatFadedOut) {
    // Idle holds x at 0 and Bolt at 10, so x is ten times Bolt's share of the blend, wherever the
    // two play heads are.
    anim->AddClip(Slide("Idle", 0, 0, 1.0f, "Loop"), "Idle");
    anim->AddClip(Slide("Bolt", 10, 10, 1.0f, "Loop"), "Bolt");
    // A second layer turns a child, independent of the first.
    anim->AddClip(Clip("Sway", R"({"wrapMode": "Loop", "tracks": [{"path": "Barrel", "property": "scale",
                   "keys": [{"time": 0, "value": [2, 2, 2]}, {"time": 1, "value": [2, 2, 2]}]}]})"),
                  "Sway");
    // The Sway track finds its target by this name, so it has to match the path in the clip.
    auto* barrel = new GameObject("Barrel");
    barrel->transform()->SetParent(go->transform(), false);
    (*anim)["Sway"]->layer = 1;
    anim->Play("Idle");
    // Sway is on layer 1 by now, so starting it leaves Idle running on layer 0, and the fade below
    // has something to fade from.
    anim->Play("Sway");
    Step(1);

    anim->CrossFade("Bolt", 0.5f, GetParam().mode);
    Step(1, 0.25);
    EXPECT_NEAR(x(), 5.0f, 1e-3f);  // half way: half of each
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    // This completes the 0.5 s fade. Only now does the clip that faded out stop; at half way it
    // still counted as playing.
    Step(1, 0.25);
    EXPECT_NEAR(x(), 10.0f, 1e-3f);
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_TRUE(anim->IsPlaying("Bolt"));
    EXPECT_EQ(anim->IsPlaying("Sway"), GetParam().otherLayerStillPlays);
    EXPECT_NEAR((*anim)["Bolt"]->weight, 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Modes, CrossFadeModes,
                         ::testing::Values(FadeCase{PlayMode::StopAll, false}, FadeCase{PlayMode::StopSameLayer, true}));

TEST_F(AnimationPlayback, CrossFadeBackBeforeTheFadeEndsKeepsTheClipWithoutARestart) {
    anim->AddClip(Slide("Idle", 0, 0, 1.0f, "Loop"), "Idle");
    anim->AddClip(Slide("Reload", 0, 10, 2.0f), "Reload");
    anim->Play("Idle");
    anim->CrossFade("Reload", 0.5f, PlayMode::StopAll);
    Step(1, 0.25);
    // Turns back after 0.25 of the 0.5 s, while both clips are still in the blend. Reload is not
    // cut off by the call but has to fade out.
    anim->CrossFade("Idle", 0.5f, PlayMode::StopAll);
    EXPECT_TRUE(anim->IsPlaying("Reload"));  // still leaving
    // Two quarters of a second are the full length of the second fade, after which Reload is gone
    // and Idle has all the weight.
    Step(2, 0.25);
    EXPECT_FALSE(anim->IsPlaying("Reload"));
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_NEAR((*anim)["Idle"]->weight, 1.0f, 1e-6f);
    EXPECT_NEAR(x(), 0.0f, 1e-3f);
}

TEST_F(AnimationPlayback, PlayQueuedWaitsForTheOthersToFinish) {
    anim->AddClip(Slide("Shoot", 0, 10, 0.5f), "Shoot");
    anim->AddClip(Slide("Idle", 20, 20, 1.0f, "Loop"), "Idle");
    anim->AddClip(Slide("Wave", 30, 30, 1.0f, "Loop"), "Wave");
    anim->Play("Shoot");
    // Only queues the clip: the state is handed back at once, but Idle does not play until Shoot
    // is over.
    AnimationState* idle = anim->PlayQueued("Idle");
    ASSERT_NE(idle, nullptr);
    Step(1, 0.25);
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    // 0.25 s is half of Shoot's 0.5 s, so x is half of 10.
    EXPECT_NEAR(x(), 5.0f, 1e-3f);
    Step(1, 0.25);  // Shoot ends: Idle takes over in the same frame
    EXPECT_FALSE(anim->IsPlaying("Shoot"));
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    // Shoot ends at 10 and Idle holds 20, so 20 shows that the pose of this frame already comes
    // from Idle.
    EXPECT_NEAR(x(), 20.0f, 1e-3f);

    // Behind a loop, a queued clip waits for good; with nothing playing it starts at once.
    anim->PlayQueued("Wave");
    // Two full rounds of Idle: coming to the end of a loop does not count as finishing.
    Step(8, 0.25);
    EXPECT_FALSE(anim->IsPlaying("Wave"));
    // Stop ends Idle but leaves the queue as it is, so Wave starts with the next frame.
    anim->Stop();
    Step(1);
    EXPECT_TRUE(anim->IsPlaying("Wave"));
}

TEST_F(AnimationPlayback, PlaysItsDefaultClipWhenEnabledAndStopsWhenDisabled) {
    auto* other = new GameObject("Door");
    // Inactive before the component is added, so the clip can be set before the component is first
    // enabled.
    other->SetActive(false);
    auto* a = other->AddComponent<Animation>();
    a->clip = Asset<AnimationClip>(Slide("Open", 0, 4, 1.0f));
    Step(1);
    EXPECT_FALSE(a->isPlaying());
    other->SetActive(true);
    // No frame has run since SetActive, so enabling the object is itself what starts the clip.
    EXPECT_TRUE(a->IsPlaying("Open"));
    Step(2, 0.25);
    // Half of a 1 s slide from 0 to 4.
    EXPECT_NEAR(other->transform()->localPosition().x, 2.0f, 1e-3f);
    a->SetEnabled(false);
    EXPECT_FALSE(a->isPlaying());
    Step(2, 0.25);
    // Disabling keeps the pose reached so far: x neither goes on to 4 nor returns to 0.
    EXPECT_NEAR(other->transform()->localPosition().x, 2.0f, 1e-3f);
}

TEST_F(AnimationPlayback, KeysPoseChildrenByPathWithRotationScaleAndActive) {
    auto* bolt = new GameObject("Bolt");
    bolt->transform()->SetParent(go->transform(), false);
    auto* cas = new GameObject("Case");
    cas->transform()->SetParent(bolt->transform(), false);
    anim->AddClip(Clip("Cycle", R"({"tracks": [
        {"path": "Bolt", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
        {"path": "Bolt/Case", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]},
        {"path": "Bolt/Case", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.75, "value": false}]},
        {"path": "Gone", "property": "position", "keys": [{"time": 0, "value": [1, 2, 3]}]}
    ]})"),
                  "Cycle");
    anim->Play("Cycle");
    Step(2, 0.25);
    // At 0.5 s the values are half way between their keys: 45 of 90 degrees, and a scale of 2
    // between 1 and 3. The active track does not blend but keeps its last key, so it is still
    // true.
    EXPECT_NEAR(bolt->transform()->localEulerAngles().y, 45.0f, 1e-2f);
    EXPECT_NEAR(cas->transform()->localScale().x, 2.0f, 1e-4f);
    EXPECT_TRUE(cas->activeSelf());
    // Lands on 0.75, the time of the second active key; a key already counts at its own time.
    Step(1, 0.25);
    EXPECT_FALSE(cas->activeSelf());
    Step(3, 0.25);
    // A missing child is reported once, not every frame.
    int missing = 0;
    for (const auto& w : Lines(LogLevel::Warning)) missing += w.find("no child \"Gone\"") != std::string::npos;
    EXPECT_EQ(missing, 1);
}

TEST_F(AnimationPlayback, RotationKeysChangedAfterAPoseArePosedFromTheirNewValues) {
    auto clip = Clip("Turn", R"({"tracks": [
        {"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}
    ]})");
    // Poses the object directly, without the component: the clip, the time in it and its weight.
    // Half way from 0 to 90 degrees is 45.
    ApplyClips(go->transform(), {{clip.get(), 0.5f, 1.0f}});
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 45.0f, 1e-2f);
    // The arc made for the first pose must not outlive the keys it was made from.
    clip->tracks[0].keys[1].rotation = Quaternion::Euler(0, 30, 0);
    // Half way from 0 to 30 is 15; an arc kept from the first pose would still give 45.
    ApplyClips(go->transform(), {{clip.get(), 0.5f, 1.0f}});
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 15.0f, 1e-2f);
    // The first key is changed on its own as well, since a check of the second key alone would
    // miss it. Half way from 10 to 30 is 20.
    clip->tracks[0].keys[0].rotation = Quaternion::Euler(0, 10, 0);
    ApplyClips(go->transform(), {{clip.get(), 0.5f, 1.0f}});
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 20.0f, 1e-2f);
}

TEST_F(AnimationPlayback, AHeldPoseLeavesThePartUntouchedUntilSomethingElseMovesIt) {
    auto* arm = new GameObject("Arm");
    arm->transform()->SetParent(go->transform(), false);
    // Equal position keys and a single rotation key give the same pose at every time, although the
    // play head moves on.
    auto clip = Clip("Hold", R"({"tracks": [
        {"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 1, 0]}, {"time": 2, "value": [0, 1, 0]}]},
        {"path": "Arm", "property": "rotation", "keys": [{"time": 0, "value": [0, 90, 0]}]}
    ]})");
    Transform* t = arm->transform();
    // Each frame poses the part, then something reads its world values (drawing, physics).
    auto pose = [&](float time) {
        ApplyClips(go->transform(), {{clip.get(), time, 1.0f}});
        (void)t->position();
    };
    pose(0.5f);
    pose(0.75f);
    // Taken only after two poses, because the first one really does move the part into place.
    const uint32_t held = t->changeCount();
    for (const float time : {1.0f, 1.25f, 1.5f}) pose(time);
    EXPECT_EQ(t->changeCount(), held);  // nothing below it has its world values made again
    // Moved by something else, the next pose puts it back.
    t->SetLocalPosition({5, 5, 5});
    // Position and rotation are both moved away from the pose. A held pose must be compared with
    // where the part is now; comparing it with the last pose applied would leave the part at 5, 5,
    // 5.
    t->SetLocalRotation(Quaternion::identity);
    ApplyClips(go->transform(), {{clip.get(), 1.75f, 1.0f}});
    EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-6f);
    EXPECT_NEAR(t->localPosition().x, 0.0f, 1e-6f);
    EXPECT_NEAR(t->localEulerAngles().y, 90.0f, 1e-3f);
    // The parent stays at the origin, so world y equals local y; this shows the world values were
    // made again after the part was put back.
    EXPECT_NEAR(t->position().y, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace animtest
