// Clip and controller files: mistakes name the file, the line and the field; good files load
// through scene fields and play.
#include "AnimFixture.h"

#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace animtest {
namespace {

// One faulty file for either suite below. The name becomes part of the test's name, so it must be
// unique within its suite and hold only letters, digits or underscores.
struct BadFile {
    const char* name;
    const char* text;
    const char* expected;  // the first error, in full
};

class ClipFileErrors : public AnimTest, public ::testing::WithParamInterface<BadFile> {};

// The text is parsed directly from the string, and the path given here is the one the messages
// must begin with. A faulty file gives null, and only the first error is compared, so further
// errors may follow it.
TEST_P(ClipFileErrors, NameFileLineAndField) {
    std::vector<std::string> errors;
    EXPECT_EQ(AnimationClip::FromText(GetParam().text, "bad", "assets/anim/bad.json", errors), nullptr);
    // Stops the test here when there are no errors, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipFileErrors,
    ::testing::Values(
        BadFile{"Syntax", "{\n  \"tracks\": [,]\n}", "assets/anim/bad.json:2: expected a value"},
        BadFile{"UnknownKey", "{\n  \"wrap\": \"Loop\"\n}", "assets/anim/bad.json:2: unknown key \"wrap\""},
        BadFile{"WrapMode", "{\n  \"wrapMode\": \"Bounce\"\n}",
                "assets/anim/bad.json:2: wrapMode: expected Once, Loop, PingPong or ClampForever"},
        BadFile{"Property", "{\"tracks\": [\n  {\"property\": \"colour\", \"keys\": [{\"time\": 0, \"value\": 1}]}]}",
                "assets/anim/bad.json:2: tracks[0].property: expected position, rotation, scale or active"},
        BadFile{"KeyOrder",
                "{\"tracks\": [{\"property\": \"position\", \"keys\": [\n"
                "  {\"time\": 1, \"value\": [0, 0, 0]},\n  {\"time\": 0.5, \"value\": [1, 0, 0]}]}]}",
                "assets/anim/bad.json:3: tracks[0].keys[1].time: keys must come in increasing time"},
        BadFile{"RotationSize",
                "{\"tracks\": [{\"property\": \"rotation\", \"keys\": [\n  {\"time\": 0, \"value\": [0, 90]}]}]}",
                "assets/anim/bad.json:2: tracks[0].keys[0].value: expected a list of 3 or 4 numbers"},
        BadFile{"ActiveValue",
                "{\"tracks\": [{\"property\": \"active\", \"keys\": [\n  {\"time\": 0, \"value\": 1}]}]}",
                "assets/anim/bad.json:2: tracks[0].keys[0].value: expected true or false"},
        BadFile{"NoKeys", "{\"tracks\": [\n  {\"property\": \"scale\", \"keys\": []}]}",
                "assets/anim/bad.json:2: tracks[0].keys: expected a list of one or more keys"},
        BadFile{"UnknownMethod", "{\"events\": [\n  {\"time\": 0, \"method\": \"Explode\"}]}",
                "assets/anim/bad.json:2: events[0].method: no component has a method \"Explode\""},
        BadFile{"EventArg", "{\"events\": [\n  {\"time\": 0, \"method\": \"Mark\", \"arg\": [1]}]}",
                "assets/anim/bad.json:2: events[0].arg: expected a bool, number or string"},
        BadFile{"NegativeTime", "{\"events\": [\n  {\"time\": -1, \"method\": \"Mark\"}]}",
                "assets/anim/bad.json:2: events[0].time: a time is 0 or more"},
        BadFile{"ShortLength", "{\"events\": [{\"time\": 2, \"method\": \"Mark\"}],\n \"length\": 1}",
                "assets/anim/bad.json:2: length: shorter than the last key or event (2.000000)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same check as for clips, run on the controller parser.
class ControllerFileErrors : public AnimTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ControllerFileErrors, NameFileLineAndField) {
    std::vector<std::string> errors;
    EXPECT_EQ(AnimatorController::FromText(GetParam().text, "bad", "assets/anim/bad.controller.json", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), GetParam().expected);
}

#define STATES "\"states\": [{\"name\": \"Idle\"}, {\"name\": \"Run\"}],\n"
// One bool and one int, so that the operator and operand cases each have a parameter of the type
// they misuse. "Run" is the name of both a state and a parameter.
#define PARAMS "\"parameters\": [{\"name\": \"Run\", \"type\": \"bool\"}, {\"name\": \"N\", \"type\": \"int\"}],\n"

// Each text holds a single mistake: UnknownTarget, for instance, has an exitTime so that only its
// target is wrong. When something is missing there is no field to point at, so NoStates gives the
// line of the enclosing object and NothingToWaitFor names the whole transition.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerFileErrors,
    ::testing::Values(
        BadFile{"NoStates", "{\n}", "assets/anim/bad.controller.json:1: states: a controller needs at least one state"},
        BadFile{"DuplicateState", "{\"states\": [{\"name\": \"Idle\"},\n {\"name\": \"Idle\"}]}",
                "assets/anim/bad.controller.json:2: states[1].name: state \"Idle\" named twice"},
        BadFile{"ParamType", "{" STATES "\"parameters\": [{\"name\": \"Run\", \"type\": \"boolean\"}]}",
                "assets/anim/bad.controller.json:2: parameters[0].type: expected float, int, bool or trigger"},
        BadFile{"TriggerDefault", "{" STATES "\"parameters\": [{\"name\": \"Hit\", \"type\": \"trigger\", \"default\": true}]}",
                "assets/anim/bad.controller.json:2: parameters[0].default: a trigger has no default"},
        BadFile{"UnknownTarget", "{" STATES PARAMS "\"transitions\": [{\"from\": \"Idle\", \"to\": \"Fly\", \"exitTime\": 1}]}",
                "assets/anim/bad.controller.json:3: transitions[0].to: unknown state \"Fly\""},
        BadFile{"UnknownParam",
                "{" STATES PARAMS "\"transitions\": [{\"from\": \"Idle\", \"to\": \"Run\", \"when\": [{\"param\": \"Walk\", \"is\": true}]}]}",
                "assets/anim/bad.controller.json:3: transitions[0].when[0].param: unknown parameter \"Walk\""},
        BadFile{"BoolOperator",
                "{" STATES PARAMS "\"transitions\": [{\"from\": \"Idle\", \"to\": \"Run\", \"when\": [{\"param\": \"Run\", \"equals\": 1}]}]}",
                "assets/anim/bad.controller.json:3: transitions[0].when[0].equals: a bool condition is {\"is\": true|false}"},
        BadFile{"IntOperand",
                "{" STATES PARAMS "\"transitions\": [{\"from\": \"Idle\", \"to\": \"Run\", \"when\": [{\"param\": \"N\", \"greater\": 1.5}]}]}",
                "assets/anim/bad.controller.json:3: transitions[0].when[0].greater: expected a whole number"},
        BadFile{"NothingToWaitFor", "{" STATES PARAMS "\"transitions\": [{\"from\": \"Idle\", \"to\": \"Run\"}]}",
                "assets/anim/bad.controller.json:3: transitions[0]: a transition needs conditions (\"when\") or an \"exitTime\""},
        BadFile{"Default", "{" STATES "\"default\": \"Fly\"}",
                "assets/anim/bad.controller.json:2: default: expected the name of a state"}),
    [](const auto& info) { return std::string(info.param.name); });

// Load differs from FromText: on failure it returns an empty clip instead of null, and logs the
// reason. Bad content, a missing file and a bad name give one error each, in the order of the
// calls.
TEST_F(AnimTest, ABrokenOrMissingClipFileIsLoggedAndGivesAnEmptyClip) {
    const auto broken = AnimationClip::Load("broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->tracks.empty());
    EXPECT_FLOAT_EQ(broken->length, 0.0f);
    const auto missing = AnimationClip::Load("nowhere");
    EXPECT_TRUE(missing->tracks.empty());
    // A name that climbs out of its folder is refused as a name, not reported as a missing file.
    const auto unsafe = AnimationClip::Load("../anim/door_open");
    EXPECT_TRUE(unsafe->tracks.empty());
    const auto errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "assets/anim/broken.json:3: tracks[0].keys[0].value: expected a list of 3 or 4 numbers");
    EXPECT_NE(errors[1].find("assets/anim/nowhere.json"), std::string::npos);
    EXPECT_NE(errors[2].find("not a valid asset name"), std::string::npos);
    // Loaded once: asking again logs nothing new.
    EXPECT_EQ(AnimationClip::Load("broken"), broken);
    // The failed load is kept as well: the second request returns the same clip, without a fourth
    // error.
    EXPECT_EQ(Lines(LogLevel::Error).size(), 3u);
}

// Runs the whole path from names in scene text to clips and controllers at work on live objects.
TEST_F(AnimTest, SceneFieldsNameClipsAndControllersThatThenPlay) {
    Scene* scene = SceneFiles::LoadText(R"({"objects": [
        {"name": "Door", "components": [
            {"type": "EventReceiver"},
            {"type": "Animation", "clip": "door_open", "clips": ["door_open"], "wrapMode": "Default"}],
         "children": [{"name": "Hinge"}]},
        {"name": "Soldier", "components": [{"type": "Animator", "controller": "soldier"}]}
    ]})",
                                        "scenes/AnimTest.json", "AnimTest");
    ASSERT_NE(scene, nullptr);
    World::Get().ActivateScene(scene, true);
    GameObject* door = GameObject::Find("Door");
    ASSERT_NE(door, nullptr);
    // Nothing here calls Play: the Animation starts its "clip" by itself. 1.25 s take it past its
    // end, so the hinge must keep the last pose, the event must have come once and playing must
    // have stopped.
    Step(5, 0.25);
    EXPECT_NEAR(door->transform()->Find("Hinge")->localEulerAngles().y, 90.0f, 1e-2f);
    EXPECT_EQ(door->GetComponent<EventReceiver>()->cutsceneEnds, 1);
    EXPECT_FALSE(door->GetComponent<Animation>()->isPlaying());

    auto* animator = GameObject::Find("Soldier")->GetComponent<Animator>();
    animator->SetInteger("AnimState", 2);
    Step(1);
    EXPECT_EQ(animator->currentStateName(), "Sit");
    // Covers the scene load too, so a clip or controller name that failed to load would show up
    // here.
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

}  // namespace
}  // namespace animtest
