// The program: its command line, start-up and the end of a run, played in this process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ProgramFixture.h"
#include "../platform/TempDir.h"
#include "TestComponents.h"
#include "app/App.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/services/Analytics.h"

using namespace engine;

// Writes the store from Update and from OnDestroy, and reports analytics, so the frame hooks
// and the end of the run can be seen.
class AppRecorder : public MonoBehaviour {
    LS_OBJECT(AppRecorder, MonoBehaviour)
public:
    void Update() override {
        // Writing in one frame only lets the test tell a frame that has something to commit from
        // those that have not.
        if (Time::frameCount == 2) {
            PlayerPrefs::SetInt("Seen", 2);
            services::EngineAnalytics::CustomEvent("Frame2");
        }
    }
    // Runs at the end of the run, when a write can still be kept only if the store is open.
    void OnDestroy() override { PlayerPrefs::SetString("Bye", "done"); }
};

LS_REGISTER(AppRecorder)
void AppRecorder::Reflect(TypeBuilder<AppRecorder>&) {}

namespace {

// One command line and what parsing must make of it, without starting anything.
struct LineCase {
    std::vector<std::string> args;
    app::Action action;
    // Compared for the other actions too, where it must be empty.
    const char* error;  // for Action::Error
};

// Covers both ways of giving a value, "--fps=30" and "--seed -4", where the leading dash does not
// make the value an option. Number rows sit just outside a limit, such as 0 for a range from 1, or
// have trailing letters as in "640x", which must be refused and not read as 640.
const LineCase kLines[] = {
    {{}, app::Action::Run, ""},
    {{"--help"}, app::Action::Help, ""},
    {{"-h"}, app::Action::Help, ""},
    {{"--headless", "--version"}, app::Action::Version, ""},
    {{"--headless", "--scene", "CityLevel", "--seed", "-4", "--fps=30", "--data-dir", "/tmp/x"}, app::Action::Run, ""},
    {{"--bogus"}, app::Action::Error, "unknown option '--bogus'"},
    {{"-x"}, app::Action::Error, "unknown option '-x'"},
    {{"level1"}, app::Action::Error, "unexpected argument 'level1'"},
    {{"--seed"}, app::Action::Error, "option --seed needs a value"},
    {{"--seed", "abc"}, app::Action::Error, "option --seed needs a whole number from -2147483648 to 2147483647, got 'abc'"},
    {{"--seed", "99999999999"}, app::Action::Error,
     "option --seed needs a whole number from -2147483648 to 2147483647, got '99999999999'"},
    {{"--fps", "0"}, app::Action::Error, "option --fps needs a whole number from 1 to 1000, got '0'"},
    {{"--mission", "0"}, app::Action::Error, "option --mission needs a whole number from 1 to 99, got '0'"},
    {{"--level", "10"}, app::Action::Error, "option --level needs a whole number from 0 to 9, got '10'"},
    {{"--width", "640x"}, app::Action::Error, "option --width needs a whole number from 1 to 16384, got '640x'"},
    {{"--scene"}, app::Action::Error, "option --scene needs a value"},
    {{"--script="}, app::Action::Error, "option --script needs a non-empty value"},
    {{"--headless=yes"}, app::Action::Error, "option --headless takes no value"},
    {{"--headless", "--frames", "10", "--script", "a.play"}, app::Action::Error,
     "--frames is for headless play without --script"},
    {{"--frames", "10"}, app::Action::Error, "--frames needs --headless"},
    {{"--gles", "--scene", "Gallery"}, app::Action::Run, ""},
    {{"--gles=1"}, app::Action::Error, "option --gles takes no value"},
    {{"--headless", "--gles"}, app::Action::Error, "--gles is for the window; --headless draws nothing"},
    {{"--headless", "--touch-only", "--scene", "GamePlay"}, app::Action::Run, ""},
    {{"--touch-only=yes"}, app::Action::Error, "option --touch-only takes no value"},
};

TEST(CommandLine, TableOfArguments) {
    for (const LineCase& c : kLines) {
        const app::CommandLine cl = app::ParseCommandLine(c.args);
        // Used in failure messages only, to tell which row went wrong.
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(cl.action, c.action) << joined;
        EXPECT_EQ(cl.error, c.error) << joined;
    }
}

// Mixes both spellings in one line, so a value that swallowed its neighbour would show up in a
// later option.
TEST(CommandLine, ValuesReachTheOptions) {
    const app::CommandLine cl = app::ParseCommandLine({"--headless", "--scene", "CityLevel", "--seed", "-4", "--fps=30",
                                                       "--data-dir", "/tmp/x", "--script", "-", "--width", "800",
                                                       "--height=600", "--fullscreen", "--mission", "3", "--level", "7"});
    ASSERT_EQ(cl.action, app::Action::Run);
    const app::Options& o = cl.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "CityLevel");
    EXPECT_EQ(o.seed, -4);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_FALSE(o.gles);
    EXPECT_TRUE(app::ParseCommandLine({"--gles"}).options.gles);
    EXPECT_FALSE(o.touchOnly);
    EXPECT_TRUE(app::ParseCommandLine({"--touch-only"}).options.touchOnly);
    EXPECT_EQ(o.mission, 3);
    EXPECT_EQ(o.level, 7);
    // A seed that was not given must differ from a seed of 0, so the option is empty and not a
    // default number.
    EXPECT_FALSE(app::ParseCommandLine({}).options.seed.has_value());
    EXPECT_FALSE(app::ParseCommandLine({}).options.mission.has_value());
}

// A missing file gives an empty string, so a search for expected text then fails in the check
// itself.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Requested help goes to the output with status 0. A bad option gives status 2, with the message
// and the same usage text on the error stream; failures later in a run give 1.
TEST_F(ProgramTest, HelpVersionAndBadOptions) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_EQ(out.str(), app::Usage());
    EXPECT_NE(out.str().find("--script FILE|-"), std::string::npos);
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_EQ(out.str(), std::string("longshot ") + LONGSHOT_VERSION + "\n");
    EXPECT_EQ(Run({"--headless", "--nope"}), 2);
    EXPECT_EQ(err.str(), "longshot: unknown option '--nope'\n" + app::Usage());
}

TEST_F(ProgramTest, HeadlessRunStartsTheStoreJournalAndLogInTheDataDir) {
    EXPECT_EQ(Run({"--headless", "--frames", "3", "--seed", "7", "--data-dir", dir.path}), 0);
    const std::string log = ReadFile(dir.File("longshot.log"));
    // The version is joined at compile time, so the macro has to be a string literal.
    EXPECT_NE(log.find("Longshot " LONGSHOT_VERSION " starting: headless, seed 7"), std::string::npos) << log;
    EXPECT_NE(log.find("quitting after 3 frames"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(dir.File("prefs.db")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("analytics.jsonl")));
    EXPECT_FALSE(PlayerPrefs::IsOpen());  // closed at quit
}

// Zero frames are played, so the state compared is what start-up left and no game code has drawn
// from it.
TEST_F(ProgramTest, TheSeedMakesRandomNumbersRepeat) {
    EXPECT_EQ(Run({"--headless", "--frames", "0", "--seed", "42", "--data-dir", dir.path}), 0);
    const RandomStream::State seeded = Random::state();
    // Moves the generator elsewhere in between. Otherwise the second run could match merely
    // because the state was left over from the first.
    Random::InitState(1);
    EXPECT_EQ(Run({"--headless", "--frames", "0", "--seed", "42", "--data-dir", dir.path}), 0);
    EXPECT_EQ(Random::state(), seeded);
    // Headless runs without a seed are deterministic too.
    EXPECT_EQ(Run({"--headless", "--frames", "0", "--data-dir", dir.path}), 0);
    // Without a seed a headless run starts from 0, not from the clock.
    EXPECT_EQ(Random::state(), RandomStream(0).state());
}

// The three runs share one data folder and nothing else, so the 40 that the second run finds must
// have come from disk. The third expects 41 to show that a failed check gives status 1 and names
// the line of the input.
TEST_F(ProgramTest, ScriptFromStdinWritesPrefsThatOutliveTheRun) {
    EXPECT_EQ(Run({"--headless", "--data-dir", dir.path, "--script", "-"}, "frames 2\npref set int Coins 40\n"), 0)
        << err.str();
    EXPECT_EQ(Run({"--headless", "--data-dir", dir.path, "--script", "-"}, "expect pref int Coins 40\n"), 0)
        << err.str();
    EXPECT_EQ(Run({"--headless", "--data-dir", dir.path, "--script", "-"}, "frames 1\nexpect pref int Coins 41\n"), 1);
    EXPECT_EQ(err.str(), "<stdin>:2: expect pref int Coins 41: pref \"Coins\" is int 40\n");
}

TEST_F(ProgramTest, ScriptFileWithSyntaxErrorsDoesNotStartTheGame) {
    const std::string script = dir.File("bad.play");
    std::ofstream(script) << "frames 1\nclik Play\n";
    const std::string data = dir.File("data");
    EXPECT_EQ(Run({"--headless", "--data-dir", data, "--script", script}), 1);
    EXPECT_EQ(err.str(), script + ": line 2: unknown command 'clik'\n");
    // The data folder was never made, which shows that the script is parsed before start-up
    // touches the disk.
    EXPECT_FALSE(std::filesystem::exists(data));

    EXPECT_EQ(Run({"--headless", "--data-dir", data, "--script", dir.File("missing.play")}), 1);
    EXPECT_EQ(err.str(), "longshot: cannot read script '" + dir.File("missing.play") + "': No such file or directory\n");
}

// "run 1" plays one second of game time, which at 20 frames a second is 20 frames; the log line
// gives the count.
TEST_F(ProgramTest, ScriptRunsAtTheFpsGiven) {
    EXPECT_EQ(Run({"--headless", "--fps", "20", "--data-dir", dir.path, "--script", "-"},
                  "run 1\n"),
              0);
    EXPECT_NE(ReadFile(dir.File("longshot.log")).find("quitting after 20 frames"), std::string::npos);
}

TEST_F(ProgramTest, StartsInTheFirstSceneOfTheBuildListOrTheOneAsked) {
    // With neither a scene nor an assets folder given, the game's own build list decides.
    EXPECT_EQ(Run({"--headless", "--data-dir", dir.path, "--script", "-"}, "expect scene SplashScreen\n"), 0)
        << err.str();

    // A folder of our own: two scenes, the second asked for by name.
    const std::string assets = dir.File("assets");
    // Needed before the writes below, which do not create folders.
    std::filesystem::create_directories(assets + "/scenes");
    std::ofstream(assets + "/scenes/build.json") << R"({"scenes": ["First", "Second"]})";
    std::ofstream(assets + "/scenes/First.json") << R"({"objects": [{"name": "One"}]})";
    std::ofstream(assets + "/scenes/Second.json") << R"({"objects": [{"name": "Two"}]})";
    EXPECT_EQ(Run({"--headless", "--data-dir", dir.path, "--assets", assets, "--script", "-"},
                  "expect scene First\nexpect active One\n"),
              0)
        << err.str();
    // Same folder and list as before, so the scene option alone makes the difference.
    EXPECT_EQ(Run({"--headless", "--data-dir", dir.path, "--assets", assets, "--scene", "Second", "--script", "-"},
                  "expect scene Second\nexpect active Two\n"),
              0)
        << err.str();

    // Third is in neither the list nor the folder, and the run ends with status 1 before a frame
    // is played.
    EXPECT_EQ(Run({"--headless", "--data-dir", dir.path, "--assets", assets, "--scene", "Third", "--frames", "1"}), 1);
    EXPECT_EQ(err.str(), "longshot: cannot start in scene 'Third' (the log says why)\n");
    EXPECT_EQ(Run({"--headless", "--data-dir", dir.path, "--assets", dir.File("none"), "--frames", "1"}), 1);
    EXPECT_EQ(err.str(), "longshot: cannot use assets folder '" + dir.File("none") + "'\n");
    // Replaces the list from above, so the folder is usable and the scene files are still there,
    // but no scene comes first.
    std::ofstream(assets + "/scenes/build.json") << R"({"scenes": []})";
    EXPECT_EQ(Run({"--headless", "--data-dir", dir.path, "--assets", assets, "--frames", "1"}), 1);
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // message begins and leaves its end open.
    EXPECT_EQ(err.str().rfind("longshot: no start-up scene: the build list ", 0), 0u) << err.str();
    // The game's own assets are back for whoever runs next.
    EXPECT_EQ(Run({"--headless", "--data-dir", dir.path, "--script", "-"}, "expect scene SplashScreen\n"), 0);
}

TEST_F(ProgramTest, WithoutADisplayAWindowRunRefusesToStart) {
    // Under xvfb-run the display exists; take it away for this case only.
    struct NoDisplay {
        // Copies, because the text getenv points to may not survive the unsetenv calls.
        std::string x11, wayland;
        // Keep a variable that was unset apart from one set to an empty string, so each is
        // restored as it was found.
        bool hadX11 = false, hadWayland = false;
        NoDisplay() {
            if (const char* v = std::getenv("DISPLAY")) x11 = v, hadX11 = true;
            if (const char* v = std::getenv("WAYLAND_DISPLAY")) wayland = v, hadWayland = true;
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        // As a destructor it runs however the test ends, so later tests in this process get their
        // display back.
        ~NoDisplay() {
            if (hadX11) setenv("DISPLAY", x11.c_str(), 1);
            if (hadWayland) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
        }
    } noDisplay;
    // No --headless here, so the run needs a window.
    EXPECT_EQ(Run({"--data-dir", dir.path}), 1);
    EXPECT_NE(err.str().find("run with --headless"), std::string::npos) << err.str();
}

// Drives App directly instead of through Run, since it has to add a component after start-up and
// look at the store between two frames.
TEST_F(ProgramTest, FramesCommitTheStoreStampTheJournalAndQuitRunsOnDestroy) {
    app::Options o;
    o.headless = true;
    o.dataDir = dir.path;
    app::App program(o);
    std::string error;
    ASSERT_TRUE(program.Start(error)) << error;
    (new GameObject("AppRecorder"))->AddComponent<AppRecorder>();
    // Frame 1 writes nothing, so the count read after it is the starting point for frame 2.
    program.Step();
    const auto commitsBefore = PlayerPrefs::GetStats().commits;
    program.Step();  // frame 2 writes; its end commits
    // The write itself does not ask for a commit; the end of the frame makes exactly one.
    EXPECT_EQ(PlayerPrefs::GetStats().commits, commitsBefore + 1);
    program.Step();
    EXPECT_EQ(PlayerPrefs::GetStats().commits, commitsBefore + 1);  // nothing new to commit
    // Destroys the objects and closes the store, in that order, or the write from OnDestroy would
    // be lost.
    program.Shutdown();
    program.Shutdown();  // twice is harmless

    const std::string journal = ReadFile(dir.File("analytics.jsonl"));
    EXPECT_NE(journal.find("\"event\":\"Frame2\""), std::string::npos) << journal;
    // The event carries the number of the frame that sent it.
    EXPECT_NE(journal.find("\"frame\":2"), std::string::npos) << journal;

    // Opened anew after the shutdown, so the values come from the file and not from memory. The
    // fixture's TearDown closes it again.
    ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.db")));
    EXPECT_EQ(PlayerPrefs::GetInt("Seen"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("Bye"), "done");  // OnDestroy ran before the store closed
}

}  // namespace
