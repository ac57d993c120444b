// `include FILE`: a script built of others (the campaign of the Sea missions plays each
// mission's own script in turn). Files come from an in-memory folder here.
#include <gtest/gtest.h>

#include <map>

#include "engine/driver/Script.h"

using namespace engine::driver;

namespace {

// Stands in for the disk: files maps a full path to its text, and reads records every path asked
// for, missing ones included. The main script is handed to LoadScript as text, so it does not
// appear in reads.
struct Folder {
    std::map<std::string, std::string> files;
    std::vector<std::string> reads;

    ScriptReader reader() {
        // The function keeps a pointer to this Folder, so the Folder must outlive it and stay
        // where it is.
        return [this](const std::string& path, std::string& text, std::string& error) {
            reads.push_back(path);
            auto it = files.find(path);
            if (it == files.end()) {
                error = "cannot read script '" + path + "'";
                return false;
            }
            text = it->second;
            return true;
        };
    }
};

// Writes each command as file:line and its text, with "main" for commands whose file is empty. The
// begin and end markers are left out, as they have a test of their own.
std::vector<std::string> Lines(const ParseResult& r) {
    std::vector<std::string> out;
    for (const Command& c : r.commands)
        if (c.kind != CommandKind::IncludeBegin && c.kind != CommandKind::IncludeEnd)
            out.push_back((c.file.empty() ? std::string("main") : c.file) + ":" + std::to_string(c.line) + " " + FormatCommand(c));
    return out;
}

}  // namespace

TEST(Include, PutsTheIncludedCommandsInPlaceWithTheirOwnFileAndLines) {
    Folder f;
    f.files["e2e/mission1.play"] = "# args: --scene GamePlay --mission 1\nclick Okay\n\ninclude shared/aim.play\nrun 2\n";
    f.files["e2e/shared/aim.play"] = "aim Target\n";
    const std::string main = "frames 1\ninclude mission1.play\nquit\n";
    const ParseResult r = LoadScript("e2e/campaign.play", main, f.reader());
    ASSERT_TRUE(r.ok()) << r.errors.front();
    const std::vector<std::string> want = {
        "main:1 frames 1", "e2e/mission1.play:2 click Okay", "e2e/shared/aim.play:1 aim Target",
        "e2e/mission1.play:5 run 2", "main:3 quit",
    };
    EXPECT_EQ(Lines(r), want);
}

// Each level of nesting puts "line N: in FILE:" before the problem, so the message reads from the
// main script inward. The main script counts as being read too, which is why including itself is
// caught with an empty folder.
TEST(Include, ProblemsNameTheIncludeLineAndTheFile) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        const char* main;
        const char* error;
    };
    const Case cases[] = {
        {"missing file", {}, "include gone.play", "line 1: include gone.play: cannot read script 'dir/gone.play'"},
        {"bad line inside", {{"dir/a.play", "run\nfly away"}}, "frames 1\ninclude a.play",
         "line 2: in dir/a.play: line 1:"},
        {"loop through another", {{"dir/a.play", "include b.play"}, {"dir/b.play", "include a.play"}}, "include a.play",
         "line 1: in dir/a.play: line 1: in dir/b.play: line 1: include a.play: dir/a.play is already being read"},
        {"itself", {}, "include main.play", "line 1: include main.play: dir/main.play is already being read"},
    };
    for (const Case& c : cases) {
        Folder f;
        f.files = c.files;
        const ParseResult r = LoadScript("dir/main.play", c.main, f.reader());
        // Stops here when there is no error, because front() on an empty list is undefined.
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.errors.front().find(c.error), std::string::npos) << c.name << ": " << r.errors.front();
    }
}

// Every script includes the next and none repeats, so the loop check cannot be what stops them.
// The chain is longer than the limit, so the limit is met before the missing file at its end. The
// bound on reads shows that loading stopped there.
TEST(Include, RefusesToNestPastTheLimit) {
    Folder f;
    for (int i = 0; i < kMaxIncludeDepth + 2; ++i)
        f.files["d/s" + std::to_string(i) + ".play"] = "include s" + std::to_string(i + 1) + ".play";
    const ParseResult r = LoadScript("d/s0.play", f.files["d/s0.play"], f.reader());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.errors.front().find("nest more than 8 deep"), std::string::npos) << r.errors.front();
    EXPECT_LE(f.reads.size(), std::size_t(kMaxIncludeDepth));
}

// The markers nest like brackets: b ends before a does, and each carries the full path in target.
// The main script gets none. The executor needs these pairs to know which log lines belong to an
// included script.
TEST(Include, MarksWhereEachIncludedScriptBeginsAndEnds) {
    Folder f;
    f.files["d/a.play"] = "frames 1\ninclude b.play\n";
    f.files["d/b.play"] = "frames 2\n";
    const ParseResult r = LoadScript("d/main.play", "include a.play\nquit\n", f.reader());
    ASSERT_TRUE(r.ok()) << r.errors.front();
    std::vector<std::string> kinds;
    for (const Command& c : r.commands)
        kinds.push_back(c.kind == CommandKind::IncludeBegin ? "begin " + c.target
                        : c.kind == CommandKind::IncludeEnd ? "end " + c.target
                                                            : FormatCommand(c));
    const std::vector<std::string> want = {"begin d/a.play", "frames 1", "begin d/b.play", "frames 2",
                                           "end d/b.play", "end d/a.play", "quit"};
    EXPECT_EQ(kinds, want);
}
