// Animation events: each one calls its named method once per pass of the play head over it,
// whatever the frame length, and a receiver that changes the animation is safe.
#include "AnimFixture.h"

using namespace engine;

namespace animtest {
namespace {

// Events 0, 1 and 2 at the start, a quarter and the end of a 1 s clip.
std::string MarkedClip(const char* wrap) {
    return std::string(R"({"wrapMode": ")") + wrap + R"(", "length": 1, "events": [
        {"time": 0, "method": "Mark", "arg": 0},
        {"time": 0.25, "method": "Mark", "arg": 1},
        {"time": 1.0, "method": "Mark", "arg": 2}]})";
}

struct EventCase {
    const char* wrap;
    double frame;     // seconds per frame
    float speed;
    int frames;       // frames * frame * speed = 2.5 s of play
    int expected[3];  // calls of events 0, 1, 2
};

class EventsPerPass : public AnimTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventsPerPass, EveryEventFiresOncePerPassOverIt) {
    const EventCase c = GetParam();
    auto* go = new GameObject("Cutscene");
    auto* rx = go->AddComponent<EventReceiver>();
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(Clip("Marks", MarkedClip(c.wrap)), "Marks");
    anim->Play("Marks");
    (*anim)["Marks"]->speed = c.speed;
    Step(c.frames, c.frame);
    for (int id = 0; id < 3; ++id) EXPECT_EQ(rx->marks[id], c.expected[id]) << "event " << id;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EventsPerPass,
    ::testing::Values(
        // Once and ClampForever: one pass, the end event included, however far the step jumps.
        EventCase{"Once", 1.0 / 60, 1.0f, 150, {1, 1, 1}}, EventCase{"Once", 0.25, 10.0f, 1, {1, 1, 1}},
        EventCase{"ClampForever", 0.25, 1.0f, 10, {1, 1, 1}}, EventCase{"ClampForever", 0.25, 10.0f, 1, {1, 1, 1}},
        // Loop: passes start at 0, 1, 2 and end at 1, 2.
        EventCase{"Loop", 1.0 / 60, 1.0f, 150, {3, 3, 2}}, EventCase{"Loop", 0.25, 1.0f, 10, {3, 3, 2}},
        EventCase{"Loop", 0.25, 5.0f, 2, {3, 3, 2}}, EventCase{"Loop", 0.25, 10.0f, 1, {3, 3, 2}},
        // PingPong: out to the end at 1, back to the start at 2, out again to 2.5.
        EventCase{"PingPong", 1.0 / 60, 1.0f, 150, {2, 3, 1}}, EventCase{"PingPong", 0.25, 1.0f, 10, {2, 3, 1}},
        EventCase{"PingPong", 0.25, 10.0f, 1, {2, 3, 1}}),
    [](const auto& info) { return std::string(info.param.wrap) + "_" + std::to_string(info.index); });

TEST_F(AnimTest, TheEndEventOfAClipFiresOnceInTheFrameItEnds) {
    auto* go = new GameObject("cutScene");
    auto* rx = go->AddComponent<EventReceiver>();
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(Clip("Heli", R"({"length": 2, "events": [{"time": 2, "method": "CutsceneEnd"}]})"), "Heli");
    anim->Play("Heli");
    Step(7, 0.25);
    EXPECT_EQ(rx->cutsceneEnds, 0);
    Step(1, 0.25);
    EXPECT_EQ(rx->cutsceneEnds, 1);
    EXPECT_FALSE(anim->isPlaying());
    Step(20, 0.25);
    EXPECT_EQ(rx->cutsceneEnds, 1);
}

TEST_F(AnimTest, AReceiverThatSwitchesClipsEndsTheOldClipsEventsForThatFrame) {
    auto* go = new GameObject("Rifle");
    auto* rx = go->AddComponent<EventReceiver>();
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(Clip("Shoot", R"({"length": 1, "events": [
        {"time": 0.1, "method": "Mark", "arg": 1}, {"time": 0.2, "method": "Mark", "arg": 2}]})"),
                  "Shoot");
    anim->AddClip(Clip("Idle", R"({"wrapMode": "Loop", "length": 1, "events": [{"time": 0.5, "method": "Mark", "arg": 9}]})"),
                  "Idle");
    rx->onMark = [&](EventReceiver&, int id) {
        if (id == 1) anim->Play("Idle", PlayMode::StopAll);
    };
    anim->Play("Shoot");
    Step(1, 0.25);
    EXPECT_EQ(rx->marks[1], 1);
    EXPECT_EQ(rx->marks[2], 0);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_FALSE(anim->IsPlaying("Shoot"));
    Step(2, 0.25);
    EXPECT_EQ(rx->marks[9], 1);
}

TEST_F(AnimTest, AReceiverThatDestroysItsObjectStopsTheFiring) {
    auto* go = new GameObject("Drone");
    auto* rx = go->AddComponent<EventReceiver>();
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(Clip("Blast", R"({"length": 1, "events": [
        {"time": 0.1, "method": "Mark", "arg": 1}, {"time": 0.2, "method": "Mark", "arg": 2}]})"),
                  "Blast");
    int calls = 0;
    rx->onMark = [&](EventReceiver& r, int) {
        ++calls;
        Object::DestroyImmediate(r.gameObject);
    };
    anim->Play("Blast");
    Step(2, 0.25);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(AnimTest, AnEventWithoutAReceiverOnTheObjectIsAnError) {
    auto* go = new GameObject("Heli");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(Clip("Fly", R"({"length": 1, "events": [{"time": 0.5, "method": "CutsceneEnd"}]})"), "Fly");
    anim->Play("Fly");
    Step(3, 0.25);
    const auto errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("CutsceneEnd"), std::string::npos);
    EXPECT_NE(errors[0].find("\"Fly\""), std::string::npos);
    EXPECT_NE(errors[0].find("Heli"), std::string::npos);
}

TEST_F(AnimTest, AClipFadingOutCallsNoMoreEvents) {
    auto* go = new GameObject("Soldier");
    auto* rx = go->AddComponent<EventReceiver>();
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(Clip("Run", R"({"wrapMode": "Loop", "length": 1, "events": [{"time": 0.3, "method": "Mark", "arg": 1}]})"),
                  "Run");
    anim->AddClip(Clip("Idle", R"({"wrapMode": "Loop", "length": 1})"), "Idle");
    anim->Play("Run");
    Step(1, 0.25);
    anim->CrossFade("Idle", 0.3f);
    Step(1, 0.25);  // Run's play head passes 0.3 while it fades
    EXPECT_EQ(rx->marks[1], 0);
}

}  // namespace
}  // namespace animtest
