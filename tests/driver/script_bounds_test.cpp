// Scripts are outside input: a wrong path, an endless device or a huge line gives a short,
// clear error and exit status 1, never a crash, a run out of memory or a flood on stderr; and
// text that is not UTF-8 (in a script or a scene file) never reaches a dump as it came.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ProgramFixture.h"
#include "app/App.h"
#include "engine/core/Json.h"
#include "engine/core/Utf8.h"
#include "engine/loop/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"

using namespace engine;

namespace {

class ScriptBoundsTest : public ProgramTest {
protected:
    int RunScript(const std::string& script) {
        return Run({"--headless", "--data-dir", data, "--script", script});
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    const std::string data = dir.File("data");
};

TEST_F(ScriptBoundsTest, ScriptsThatCannotBeReadAreAClearErrorBeforeAnythingStarts) {
    const std::string folder = dir.File("folder.play");
    std::filesystem::create_directories(folder);
    const std::string big = Write("big.play", "frames 1\n");
    std::filesystem::resize_file(big, (std::uintmax_t(1) << 20) + 1);
    const std::string notDir = Write("plain", "x") + "/inside.play";
    const std::pair<std::string, std::string> cases[] = {
        {folder, "cannot read script '" + folder + "': it is a directory"},
        {"/dev/zero", "cannot read script '/dev/zero': larger than the 1 MiB allowed"},
        {big, "cannot read script '" + big + "': larger than the 1 MiB allowed"},
        {notDir, "cannot read script '" + notDir + "': Not a directory"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        EXPECT_EQ(RunScript(script), 1);
        EXPECT_EQ(err.str(), "longshot: " + message + "\n");
        EXPECT_FALSE(std::filesystem::exists(data));  // the game never started
    }

    EXPECT_EQ(Run({"--headless", "--data-dir", data, "--script", "-"}, std::string((1 << 20) + 1, '#')), 1);
    EXPECT_EQ(err.str(), "longshot: cannot read the script from standard input: larger than the 1 MiB allowed\n");
}

TEST_F(ScriptBoundsTest, IncludedScriptsAreBoundedOneByOneAndTogether) {
    std::filesystem::create_directories(dir.File("sub.play"));
    const std::string main = Write("main.play", "frames 1\ninclude sub.play\n");
    EXPECT_EQ(RunScript(main), 1);
    EXPECT_EQ(err.str(), main + ": line 2: include sub.play: cannot read script '" + dir.File("sub.play") +
                             "': it is a directory\n");

    // Nine includes of a script just under 1 MiB come to more than the 8 MiB a run may read.
    Write("part.play", "frames 1\n" + std::string((1 << 20) - 100, '#') + "\n");
    std::string nine;
    for (int i = 0; i < 9; ++i) nine += "include part.play\n";
    const std::string campaign = Write("campaign.play", nine);
    EXPECT_EQ(RunScript(campaign), 1);
    EXPECT_NE(err.str().find(campaign + ": line 9: include part.play: cannot read script '" + dir.File("part.play") +
                             "': the script and its includes come to more than the 8 MiB allowed\n"),
              std::string::npos)
        << err.str().substr(0, 500);
    EXPECT_EQ(err.str().find("line 8"), std::string::npos);
}

TEST_F(ScriptBoundsTest, AHugeLineIsQuotedAsAShortPrefix) {
    const std::string longText(300'000, 'x');
    // A command that fails while playing...
    const std::string failing = Write("failing.play", "expect log \"" + longText + "\"\n");
    EXPECT_EQ(RunScript(failing), 1);
    const std::string failed = err.str();
    EXPECT_LT(failed.size(), 3000u);
    EXPECT_EQ(failed.rfind(failing + ":1: expect log \"xxx", 0), 0u) << failed.substr(0, 300);
    EXPECT_NE(failed.find(std::string(utf8::kEllipsis) + ": "), std::string::npos) << failed;
    EXPECT_EQ(failed.back(), '\n');

    // ...and one that does not even parse.
    const std::string broken = Write("broken.play", "frames 1\n" + longText + "\n");
    EXPECT_EQ(RunScript(broken), 1);
    const std::string parsed = err.str();
    EXPECT_LT(parsed.size(), 3000u);
    EXPECT_EQ(parsed.rfind(broken + ": line 2: unknown command 'xxx", 0), 0u) << parsed.substr(0, 300);
    EXPECT_NE(parsed.find(std::string(utf8::kEllipsis)), std::string::npos);
}

TEST_F(ScriptBoundsTest, TextThatIsNotUtf8IsMendedBeforeTheGameSeesIt) {
    // A scene whose object name was saved in Latin-1, and a script that stores Latin-1.
    const std::string assets = dir.File("assets");
    Write("assets/scenes/build.json", R"({"scenes": ["First"]})");
    Write("assets/scenes/First.json", "{\"objects\": [{\"name\": \"Caf\xE9\"}]}");
    const std::string script = Write("mend.play", "pref set string Name \"Jos\xE9\"\ndump\n");
    EXPECT_EQ(Run({"--headless", "--data-dir", data, "--assets", assets, "--script", script}), 0) << err.str();

    const std::string dump = out.str();
    EXPECT_TRUE(utf8::IsValid(dump));
    // Standard JSON: it parses, and writing what was read gives the same text back (so no
    // comment or trailing comma the lenient reader would let through).
    json::Value parsed;
    json::ParseError error;
    ASSERT_TRUE(json::Parse(dump, parsed, error)) << error.message << "\n" << dump;
    EXPECT_EQ(json::Write(parsed, 2) + "\n", dump);
    EXPECT_NE(dump.find("Caf\xEF\xBF\xBD"), std::string::npos) << dump;

    ASSERT_TRUE(PlayerPrefs::Open(data + "/prefs.db"));
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Jos\xEF\xBF\xBD");
}

}  // namespace
