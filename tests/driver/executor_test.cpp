// The executor against small worlds built in code: time, targets, every condition, dumps and
// how failures are reported.
#include <gtest/gtest.h>

#include "DriverFixture.h"
#include "TestComponents.h"
#include "engine/driver/Conditions.h"
#include "engine/driver/Targets.h"
#include "engine/loop/Time.h"

using namespace engine;
using namespace engine::driver;

namespace {

// Builds one named object, at the root when no parent is given. The false passed to SetParent
// makes the new object keep its local values instead of its place in the world. The object lands
// in whichever scene is the target at that moment, which OnlyObjectsOfLiveScenesCount uses to fill
// a scene that is not live.
GameObject* Make(const char* name, GameObject* parent = nullptr) {
    auto* go = new GameObject(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// Canvas
//   PausePanel (off)
//     Resume
//   WinPanel
//     Resume
//   Title
// Player (Gadget, Tag; tag "Player")
// Enemy, Enemy
class WorldTest : public DriverTest {
protected:
    // Builds the world drawn above. The order of creation is part of what the tests check: the
    // dump test expects the roots as Canvas, Player, Enemy, Enemy and the children of Canvas as
    // PausePanel, WinPanel, Title, all by index. An object added in the middle shifts those
    // indexes.
    void SetUp() override {
        DriverTest::SetUp();
        canvas = Make("Canvas");
        pause = Make("PausePanel", canvas);
        Make("Resume", pause);
        win = Make("WinPanel", canvas);
        Make("Resume", win);
        title = Make("Title", canvas);
        // Only the panel's own flag goes off. The Resume below it keeps its flag on but is
        // inactive through its parent, which gives the name lookup one active Resume and the
        // inactive message its second wording.
        pause->SetActive(false);
        player = Make("Player");
        player->tag = "Player";
        player->transform()->SetLocalPosition(Vector3(1, 2, 3));
        // Gadget goes on before Tag. The dump reads components by position (Transform 0, Gadget 1,
        // Tag 2) and the "it has Transform, Gadget, Tag" message lists them in the same order.
        gadget = player->AddComponent<Gadget>();
        // A reference to another object, which field checks and dumps show as the path
        // Canvas/Title.
        gadget->buddy = title;
        player->AddComponent<Tag>()->value = 7;
        // Two roots with the same name and both active, so nothing can settle which one "Enemy"
        // means.
        Make("Enemy");
        Make("Enemy");
    }
    GameObject* canvas = nullptr;
    GameObject* pause = nullptr;
    GameObject* win = nullptr;
    GameObject* title = nullptr;
    GameObject* player = nullptr;
    Gadget* gadget = nullptr;
};

// Frame counts add up over the whole test: 5, then 60 for one second at the fixture's 60 frames a
// second, which makes 65, then one more for 0.01 s, which is only 0.6 of a frame. Zero seconds and
// zero frames are valid commands that step nothing.
TEST_F(DriverTest, RunAndFramesAdvanceWholeFramesOfTheFixedTime) {
    EXPECT_EQ(Do("frames 5"), "");
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(Do("run 1"), "");
    EXPECT_EQ(steps, 65);  // exactly 60, not 61 from rounding
    EXPECT_EQ(Do("run 0.01"), "");
    EXPECT_EQ(steps, 66);  // part of a frame is a whole frame
    EXPECT_EQ(Do("run 0"), "");
    EXPECT_EQ(Do("frames 0"), "");
    EXPECT_EQ(steps, 66);
    EXPECT_EQ(Time::frameCount, 66);

    // 0.14 / 0.02 comes out a hair above 7 in doubles; it is still 7 frames.
    Host host = MakeHost();
    host.frameSeconds = 1.0 / 50.0;
    // A second executor with its own frame length. Its framesRun starts from zero, so it reports 7
    // although 66 frames have already passed in this test.
    Executor ex(host, "t.play", out, err);
    EXPECT_EQ(ex.Execute(ParseScript("run 0.14").commands.at(0)), "");
    EXPECT_EQ(ex.framesRun(), 7);
}

// The condition is looked at before the first frame and again after each one. With arming set for
// frame 10 the wait ends at step 10, well inside the 60 frames that one second allows, and
// repeating the command costs no frame at all.
TEST_F(WorldTest, UntilStopsOnTheFrameTheConditionFirstHolds) {
    gadget->armAt = 10;
    EXPECT_EQ(Do("until field Player Gadget.armed true 1"), "");
    EXPECT_EQ(steps, 10);
    // Already true: no frame passes.
    EXPECT_EQ(Do("until field Player Gadget.armed true 1"), "");
    EXPECT_EQ(steps, 10);
}

// Half a second is 30 frames, so arming at frame 100 is out of reach. The message gives both the
// time and the frames, then the value the condition last read, so that a failed wait can be
// understood without running it again.
TEST_F(WorldTest, UntilGivesUpAfterItsTimeWithWhatItLastSaw) {
    gadget->armAt = 100;
    EXPECT_EQ(Do("until field Player Gadget.armed true 0.5"),
              "still not so after 0.5 s (30 frames): Player Gadget.armed is false");
    EXPECT_EQ(steps, 30);
}

TEST_F(WorldTest, AFailingCommandStopsTheScriptAndNamesItsLine) {
    EXPECT_EQ(Play("frames 1\n\n  expect   active Door  # gone?\nframes 5\n"), 1);
    EXPECT_EQ(err.str(), "t.play:3: expect active Door: no object named 'Door'\n");
    EXPECT_EQ(steps, 1);
}

// Reaching the end and running quit both return 0, but only quit sets the request on the platform.
// What follows quit is skipped: neither the five frames nor the check for Door, which would fail,
// is run. The steps are therefore 2 from each script, 4 together.
TEST_F(WorldTest, AScriptThatEndsOrQuitsSucceeds) {
    EXPECT_EQ(Play("frames 2\nexpect active Title\n"), 0);
    EXPECT_FALSE(Platform::QuitRequested());
    EXPECT_EQ(Play("frames 2\nquit\nframes 5\nexpect active Door\n"), 0);
    EXPECT_TRUE(Platform::QuitRequested());
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(err.str(), "");
}

// A quit from the game itself, here in frame 3, cuts a wait short and is reported as a failure,
// unlike the script's own quit command. Afterwards a wait whose condition does not hold fails at
// once without another step, while plain checks go on working.
TEST_F(WorldTest, TimeStopsWhenTheGameQuits) {
    gadget->quitAt = 3;
    EXPECT_EQ(Do("frames 10"), "the game quit after 3 of 10 frames");
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(Do("until active Door 1"), "the game quit while waiting; last seen: no object named 'Door'");
    EXPECT_EQ(steps, 3);
    // Checks that need no time still work.
    EXPECT_EQ(Do("expect active Title"), "");
}

// One lookup and its outcome. Exactly one of found and problem is filled in, and the test decides
// by found which of the two to compare.
struct TargetCase {
    const char* target;
    const char* found;    // the path found, or empty
    const char* problem;  // the message when nothing is found
};

// A name without a slash is searched for in the whole world, while anything with a slash is walked
// from a root, child by child, and a leading slash changes nothing. A path may lead through
// inactive objects. When the walk breaks off, the message names the last object reached:
// Canvas/Missing/Resume stops at Canvas, so Resume is never looked for.
const TargetCase kTargets[] = {
    {"Canvas/Title", "Canvas/Title", ""},
    {"/Canvas/Title", "Canvas/Title", ""},
    {"Title", "Canvas/Title", ""},
    // Of two objects named Resume only one is active: that one.
    {"Resume", "Canvas/WinPanel/Resume", ""},
    {"Canvas/PausePanel/Resume", "Canvas/PausePanel/Resume", ""},
    // Inactive objects are found when no active one has the name.
    {"PausePanel", "Canvas/PausePanel", ""},
    {"Enemy", "", "ambiguous name 'Enemy': 2 objects: Enemy (scene Untitled), Enemy (scene Untitled)"},
    {"Door", "", "no object named 'Door'"},
    {"Canvas/Missing/Resume", "", "no object 'Canvas/Missing/Resume': 'Canvas' has no child 'Missing'"},
    {"Canvas/WinPanel/Quit", "", "no object 'Canvas/WinPanel/Quit': 'Canvas/WinPanel' has no child 'Quit'"},
    {"Nowhere/X", "", "no root object 'Nowhere' in the loaded scenes"},
    {"Canvas//Title", "", "bad path 'Canvas//Title': empty name between slashes"},
    {"Canvas/", "", "bad path 'Canvas/': empty name between slashes"},
};

TEST_F(WorldTest, TargetsResolveByPathOrUniqueName) {
    for (const TargetCase& t : kTargets) {
        const Resolved r = ResolveTarget(t.target);
        if (*t.found) {
            // This has to be an ASSERT because the next line dereferences the object.
            ASSERT_NE(r.object, nullptr) << t.target << ": " << r.problem;
            EXPECT_EQ(r.object->path(), t.found) << t.target;
        } else {
            EXPECT_EQ(r.object, nullptr) << t.target;
            EXPECT_EQ(r.problem, t.problem) << t.target;
        }
    }
}

// Lookup has to agree with what the game regards as present. Objects in a scene still waiting to
// go live are not counted, objects kept across loads are, and objects due for destruction are not.
TEST_F(WorldTest, OnlyObjectsOfLiveScenesCount) {
    World& w = World::Get();
    Scene* loading = w.CreateScene("Loading");
    // From here until the target is set back to null, Make puts its objects into the Loading
    // scene.
    w.SetTargetScene(loading);
    Make("Hidden");
    Make("Title");
    w.SetTargetScene(nullptr);
    EXPECT_EQ(ResolveTarget("Hidden").problem, "no object named 'Hidden'");
    EXPECT_EQ(ResolveTarget("Title").object, title);  // the copy in the waiting scene is not a rival

    GameObject* keeper = Make("Keeper");
    // This takes Keeper out of the ordinary scene, yet a script must still find it by its name.
    Object::DontDestroyOnLoad(keeper);
    EXPECT_EQ(ResolveTarget("Keeper").object, keeper);

    Object::Destroy(win);  // pending until the end of the frame: already gone for scripts
    EXPECT_EQ(ResolveTarget("Canvas/WinPanel").problem, "no object 'Canvas/WinPanel': 'Canvas' has no child 'WinPanel'");
}

// An inactive object is explained by its own flag or by the parent that is switched off, which
// tells the script's author where to look. A missing object fails "expect inactive" too: being
// absent does not count as being inactive.
TEST_F(WorldTest, ActiveAndInactiveSayWhy) {
    EXPECT_EQ(Do("expect active Title"), "");
    EXPECT_EQ(Do("expect inactive PausePanel"), "");
    EXPECT_EQ(Do("expect inactive Title"), "Canvas/Title is active");
    EXPECT_EQ(Do("expect active PausePanel"), "Canvas/PausePanel is inactive (its own active flag is off)");
    EXPECT_EQ(Do("expect active Canvas/PausePanel/Resume"),
              "Canvas/PausePanel/Resume is inactive (its parent Canvas/PausePanel is switched off)");
    EXPECT_EQ(Do("expect inactive Door"), "no object named 'Door'");
    // rfind with position 0 is a starts-with test. The rest of the message lists the objects, and
    // the target table already checks it in full.
    EXPECT_EQ(Do("expect active Enemy").rfind("ambiguous name 'Enemy'", 0), 0u);
}

// One script line and the answer wanted for it. The "..." ending serves messages whose tail is
// long or holds computed numbers, such as the rotation.
struct FieldCase {
    const char* line;
    const char* result;  // empty: holds; ends with "...": a prefix of the message
};

const FieldCase kFields[] = {
    {"expect field Player Gadget.ammo 12", ""},
    {"expect field Player Gadget.ammo 13", "Player Gadget.ammo is 12"},
    {"expect field Player Gadget.ammo \"12\"", "Player Gadget.ammo is 12"},
    {"expect field Player Gadget.speed 1.50001", ""},
    {"expect field Player Gadget.speed 1.51", "Player Gadget.speed is 1.5"},
    {"expect field Player Gadget.label ready", ""},
    {"expect field Player Gadget.label \"ready \"", "Player Gadget.label is \"ready\""},
    {"expect field Player Gadget.armed false", ""},
    {"expect field Player Gadget.armed 0", "Player Gadget.armed is false"},
    {"expect field Player Gadget.offset [0, 1.5, 0]", ""},
    {"expect field Player Gadget.offset [0, 1.5]", "Player Gadget.offset is [0.0,1.5,0.0]"},
    {"expect field Player Gadget.tint \"#FF0000\"", ""},
    {"expect field Player Gadget.tint \"#00FF00\"", "Player Gadget.tint is [1.0,0.0,0.0,1.0]"},
    {"expect field Player Gadget.tint [1, 0, 0, 1]", ""},
    {"expect field Player Gadget.turn [0, 90, 0]", ""},
    {"expect field Player Gadget.turn [0, -270, 0]", ""},
    {"expect field Player Gadget.turn [0, 45, 0]", "Player Gadget.turn is [..."},
    {"expect field Player Gadget.mode Burst", ""},
    {"expect field Player Gadget.mode Single", "Player Gadget.mode is \"Burst\""},
    {"expect field Player Gadget.sight {\"zoom\": 2, \"marks\": [1, 2, 3]}", ""},
    {"expect field Player Gadget.sight.zoom 2", ""},
    {"expect field Player Gadget.sight.marks.1 2", ""},
    {"expect field Player Gadget.sight.marks.5 2", "Gadget.sight.marks on Player has 3 elements; no element '5'"},
    {"expect field Player Gadget.sight.lens 2", "Gadget.sight on Player has no member 'lens'"},
    {"expect field Player Gadget.ammo.x 1", "Gadget.ammo on Player is 12, which has no part 'x'"},
    {"expect field Player Gadget.buddy Canvas/Title", ""},
    {"expect field Player Gadget.armor 1", "Gadget on Player has no field 'armor' (fields: ammo, speed, label, armed, ..."},
    {"expect field Player Rigidbody.mass 1", "Player has no Rigidbody (it has Transform, Gadget, Tag)"},
    {"expect field Player Sight.zoom 1", "no component type 'Sight'"},
    {"expect field Title Gadget.ammo 1", "Canvas/Title has no Gadget (it has Transform)"},
    {"expect field Player Tag.value 7", ""},
    {"expect field Player Gadget.enabled true", ""},
    {"expect field Player Gadget.enabled false", "Player Gadget.enabled is true"},
    {"expect field Player Tag.enabled true", "Tag on Player has no field 'enabled' (fields: value)"},
    {"expect field Player GameObject.tag Player", ""},
    {"expect field Player Transform.localPosition [1, 2, 3]", ""},
    {"expect field Door Gadget.ammo 1", "no object named 'Door'"},
};

// Runs each row in the same world. The rows only read and no frame passes between them, so their
// order does not matter.
TEST_F(WorldTest, FieldComparesTheWrittenValue) {
    for (const FieldCase& f : kFields) {
        const std::string result = Do(f.line);
        const std::string want = f.result;
        // The length check keeps a bare "..." from turning into an empty prefix, which would match
        // any result.
        if (want.size() > 3 && want.ends_with("..."))
            EXPECT_EQ(result.rfind(want.substr(0, want.size() - 3), 0), 0u) << f.line << "\n  got: " << result;
        else
            EXPECT_EQ(result, want) << f.line;
    }
}

// The values are read back through PlayerPrefs as well as through the script, so a mistake made
// alike in setting and checking would still show. 0.25 has an exact float form, which is why plain
// equality is enough for it.
TEST_F(DriverTest, PrefSetWritesTheStoreAndPrefChecksTypeAndValue) {
    EXPECT_EQ(Do("pref set int Coins 5"), "");
    EXPECT_EQ(Do("pref set float Volume 0.25"), "");
    EXPECT_EQ(Do("pref set string Name \"Nick\""), "");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Nick");

    EXPECT_EQ(Do("expect pref int Coins 5"), "");
    EXPECT_EQ(Do("expect pref int Coins 6"), "pref \"Coins\" is int 5");
    EXPECT_EQ(Do("expect pref float Volume 0.25"), "");
    EXPECT_EQ(Do("expect pref float Volume 0.3"), "pref \"Volume\" is float 0.25");
    EXPECT_EQ(Do("expect pref string Name Nick"), "");
    // Another type never matches, even when the text would.
    EXPECT_EQ(Do("expect pref string Coins 5"), "pref \"Coins\" is int 5");
    EXPECT_EQ(Do("expect pref int Name 0"), "pref \"Name\" is string \"Nick\"");
    EXPECT_EQ(Do("expect pref float Coins 5"), "pref \"Coins\" is int 5");
    // An absent key is not its default.
    EXPECT_EQ(Do("expect pref int Missing 0"), "pref \"Missing\" is absent");
    EXPECT_EQ(Do("expect pref string Missing \"\""), "pref \"Missing\" is absent");
}

// A single event seen through every channel. When the gadget arms in frame 4 it writes a log line,
// records an analytics event, halves the timescale and stores the pref Armed. The checks before
// the wait prove that none of this was there from the start.
TEST_F(WorldTest, LogAnalyticsAndTimescaleFollowTheGame) {
    gadget->armAt = 4;
    EXPECT_EQ(Do("expect timescale 1"), "");
    EXPECT_EQ(Do("expect analytics GadgetArmed"), "no analytics event \"GadgetArmed\"; none recorded");
    // Log text is matched by containment and is polled like any other condition, so the wait ends
    // in the very frame that writes the line.
    EXPECT_EQ(Do("until log \"Gadget Player armed\" 1"), "");
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(Do("expect analytics GadgetArmed"), "");
    EXPECT_EQ(Do("expect analytics LevelStart"), "no analytics event \"LevelStart\"; recorded: \"GadgetArmed\"");
    EXPECT_EQ(Do("expect timescale 0.5"), "");
    EXPECT_EQ(Do("expect timescale 1"), "timescale is 0.5");
    EXPECT_EQ(Do("expect pref int Armed 1"), "");
    // Makes the last log line a known one, because the failure message below quotes it.
    Log::Info("last words");
    EXPECT_EQ(Do("expect log \"Gadget Enemy armed\""), "no log line contains \"Gadget Enemy armed\"; last line: last words");
}

// No scene has been loaded here, so the active one is the world's default, Untitled. The failure
// names the scene that is active.
TEST_F(DriverTest, SceneNamesTheActiveScene) {
    EXPECT_EQ(Do("expect scene Untitled"), "");
    EXPECT_EQ(Do("expect scene MainMenu"), "the active scene is \"Untitled\"");
}

// Parses the text of a dump and reports the parser's message with the whole text on failure. It
// uses EXPECT because the ASSERT macros return without a value and cannot be used in a function
// that returns one.
json::Value ParseJson(const std::string& text) {
    json::Value v;
    json::ParseError e;
    EXPECT_TRUE(json::Parse(text, v, e)) << e.message << "\n" << text;
    return v;
}

// Do returns only the problem, and the dump itself goes to the fixture's out stream. find gives
// null for an absent member, which is how the missing enabled on Transform is checked.
TEST_F(WorldTest, DumpWritesAnObjectWithItsFieldsAndChildren) {
    EXPECT_EQ(Do("dump Player"), "");
    const json::Value v = ParseJson(out.str());
    EXPECT_EQ(v.find("name")->asString(), "Player");
    EXPECT_EQ(v.find("tag")->asString(), "Player");
    EXPECT_TRUE(v.find("active")->asBool());
    const json::Value& comps = *v.find("components");
    ASSERT_EQ(comps.size(), 3u);
    EXPECT_EQ(comps[0].find("type")->asString(), "Transform");
    EXPECT_EQ(comps[0].find("enabled"), nullptr);  // a transform cannot be switched off
    // Compared as written text, so the form counts too: floats keep their decimal point, as in
    // 1.0, while the integers in marks below have none.
    EXPECT_EQ(json::Write(*comps[0].find("localPosition")), "[1.0,2.0,3.0]");
    EXPECT_EQ(comps[1].find("type")->asString(), "Gadget");
    EXPECT_TRUE(comps[1].find("enabled")->asBool());
    EXPECT_EQ(comps[1].find("ammo")->asInt(), 12);
    EXPECT_EQ(comps[1].find("mode")->asString(), "Burst");
    EXPECT_EQ(comps[1].find("buddy")->asString(), "Canvas/Title");
    EXPECT_EQ(json::Write(*comps[1].find("sight")), "{\"zoom\":2.0,\"marks\":[1,2,3]}");
    EXPECT_EQ(comps[2].find("value")->asInt(), 7);
    // An object without children still has the member, as an empty array.
    EXPECT_EQ(v.find("children")->size(), 0u);

    EXPECT_EQ(Do("dump Door"), "no object named 'Door'");
}

// The first half checks the shape of a full dump and the second half that it can be repeated, so
// that two dumps can be compared as text.
TEST_F(WorldTest, DumpOfTheWorldListsLiveScenesAndIsTheSameTwice) {
    // Switches off one component so that the dump has a false enabled to show, found below in the
    // second root at component 1.
    gadget->SetEnabled(false);
    EXPECT_EQ(Do("dump"), "");
    const std::string first = out.str();
    const json::Value v = ParseJson(first);
    const json::Value& scenes = *v.find("scenes");
    ASSERT_EQ(scenes.size(), 1u);  // an empty DontDestroyOnLoad is left out
    EXPECT_EQ(scenes[0].find("name")->asString(), "Untitled");
    EXPECT_TRUE(scenes[0].find("active")->asBool());
    const json::Value& objects = *scenes[0].find("objects");
    // Only the roots are listed here: Canvas, Player and both Enemies. Everything else hangs below
    // them under children.
    ASSERT_EQ(objects.size(), 4u);
    const json::Value& kids = *objects[0].find("children");
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].find("name")->asString(), "PausePanel");
    EXPECT_FALSE(kids[0].find("active")->asBool());
    // The children of an inactive object are written as well, so the Resume in the closed panel
    // appears.
    EXPECT_EQ(kids[0].find("children")->size(), 1u);
    EXPECT_FALSE((*objects[1].find("components"))[1].find("enabled")->asBool());

    // The stream collects everything written to it. Without clearing it, two dumps would stand one
    // after the other and not parse as one document.
    out.str("");
    Object::DontDestroyOnLoad(Make("Keeper"));
    EXPECT_EQ(Do("dump"), "");
    const json::Value withKeeper = ParseJson(out.str());
    ASSERT_EQ(withKeeper.find("scenes")->size(), 2u);
    EXPECT_EQ((*withKeeper.find("scenes"))[1].find("name")->asString(), "DontDestroyOnLoad");

    // Keeper has changed the world, so the first dump cannot serve for the comparison. Two new
    // ones are taken with no frame between them and must match to the byte.
    out.str("");
    EXPECT_EQ(Do("dump"), "");
    const std::string again = out.str();
    out.str("");
    EXPECT_EQ(Do("dump"), "");
    EXPECT_EQ(out.str(), again);
}

// The fixture's host has no screenshot function, and the command then fails instead of being
// skipped. With one set, the executor passes on the file name and returns the host's answer as its
// own.
TEST_F(DriverTest, ScreenshotNeedsAWindow) {
    EXPECT_EQ(Do("screenshot shot.png"), "screenshot needs a window run");

    std::string asked;
    Host host = MakeHost();
    // The host answers with an empty string for success or with the problem, the same convention
    // that Execute follows.
    host.screenshot = [&](const std::string& file) {
        asked = file;
        return file.ends_with(".png") ? std::string() : std::string("unknown picture format");
    };
    Executor ex(host, "t.play", out, err);
    EXPECT_EQ(ex.Execute(ParseScript("screenshot \"out dir/a.png\"").commands.at(0)), "");
    // The quotes are gone and the space inside the name is kept.
    EXPECT_EQ(asked, "out dir/a.png");
    EXPECT_EQ(ex.Execute(ParseScript("screenshot a.gif").commands.at(0)), "unknown picture format");
}

// A difference of 0.00001 at 3 and one of 0.0001 at 100000 pass, while 0.001 at 0.3 does not. The
// tolerance also reaches numbers nested in arrays. Types, array lengths and sets of keys must be
// the same, but the order of keys does not matter.
TEST(JsonNear, NumbersWithinToleranceEverythingElseExactly) {
    auto j = [](const char* text) {
        json::Value v;
        json::ParseError e;
        EXPECT_TRUE(json::Parse(text, v, e)) << text;
        return v;
    };
    EXPECT_TRUE(JsonNear(j("1"), j("1.0")));
    EXPECT_TRUE(JsonNear(j("0.30000001"), j("0.3")));
    EXPECT_TRUE(JsonNear(j("100000.5"), j("100000.5001")));
    EXPECT_FALSE(JsonNear(j("0.3"), j("0.301")));
    EXPECT_FALSE(JsonNear(j("1"), j("true")));
    EXPECT_FALSE(JsonNear(j("\"1\""), j("1")));
    EXPECT_TRUE(JsonNear(j("[1, [2, 3]]"), j("[1.0, [2, 3.00001]]")));
    EXPECT_FALSE(JsonNear(j("[1, 2]"), j("[1, 2, 3]")));
    EXPECT_TRUE(JsonNear(j("{\"a\": 1, \"b\": 2}"), j("{\"b\": 2, \"a\": 1}")));
    EXPECT_FALSE(JsonNear(j("{\"a\": 1, \"b\": 2}"), j("{\"a\": 1}")));
    // Both objects have one member, so comparing sizes alone would not tell them apart.
    EXPECT_FALSE(JsonNear(j("{\"a\": 1}"), j("{\"c\": 1}")));
    EXPECT_TRUE(JsonNear(j("null"), j("null")));
}

}  // namespace

// A campaign script plays one mission's script after another: each waits for its own log
// lines ("1HEHE" is written in every mission), not for those of the mission before it.
TEST_F(DriverTest, AnIncludedScriptSeesOnlyTheLogLinesWrittenSinceItBegan) {
    // This line contains HEHE, so the check in the included script would pass if the whole log
    // counted. Only the limit to newer lines makes it fail.
    Log::Info("1HEHE from the last mission");
    // Gives the same text for any path, as only one file is included.
    const ScriptReader read = [](const std::string&, std::string& text, std::string&) {
        text = "expect log \"HEHE\"\n";
        return true;
    };
    const ParseResult included = LoadScript("main.play", "include mission.play\n", read);
    ASSERT_TRUE(included.ok());
    Executor ex(MakeHost(), "main.play", out, err);
    EXPECT_EQ(ex.Run(included.commands), 1);
    // The failure is reported under the included file and its own line number, not under the
    // include line of main.play.
    EXPECT_NE(err.str().find("mission.play:1: expect log \"HEHE\": no log line contains"), std::string::npos) << err.str();

    // Back in the including script, and in the next run, the whole log counts again.
    const ParseResult after = LoadScript("main.play", "include mission.play\nexpect log \"last mission\"\n",
                                         [](const std::string&, std::string& text, std::string&) {
                                             text = "frames 1\n";
                                             return true;
                                         });
    // A fresh executor, since the first run stopped at a failure inside the included script and
    // never reached its end. The script passes only if the old line is visible again once the
    // include has ended.
    Executor again(MakeHost(), "main.play", out, err);
    EXPECT_EQ(again.Run(after.commands), 0) << err.str();
}
