// The links file: good links load, every mistake is named by file, line and field, and a
// button whose link is broken opens nothing.
#include <fstream>

#include "MenuFixture.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Assets.h"
#include "menus/MenuLinks.h"

namespace menutest {
namespace {

using namespace engine;

// Writes small link files, loads them through MenuLinks and compares both the links and the
// problems logged on the way. Read() clears the log just before loading, so Problems() gives what
// that load alone reported, as long as nothing else logs in between.
class LinksTest : public MenuTest {
protected:
    MenuLinks Read(const std::string& text) {
        const std::string path = dir.File("links.json");
        // The stream is a temporary, closed at the end of this statement, so the whole text is
        // written out before LoadFile reads it.
        std::ofstream(path) << text;
        Log::ClearRing();
        return MenuLinks::LoadFile(path, "links.json");
    }
    static std::vector<std::string> Problems() {
        std::vector<std::string> out;
        for (const auto& l : Log::Recent())
            if (l.level != LogLevel::Info) out.push_back(l.text);
        return out;
    }
};

TEST_F(LinksTest, AGoodFileGivesEveryLink) {
    // The text has a comment line and a comma after the last link, and both are accepted without a
    // warning.
    const MenuLinks links = Read(
        "// pages\n{\n  \"store\": \"https://a.example/x\",\n  \"publisher\": \"https://b.example\",\n"
        "  \"privacy\": \"https://c.example/p?q=1\",\n}\n");
    EXPECT_EQ(links.store, "https://a.example/x");
    EXPECT_EQ(links.publisher, "https://b.example");
    EXPECT_EQ(links.privacy, "https://c.example/p?q=1");
    EXPECT_TRUE(Problems().empty());
}

TEST_F(LinksTest, EachMistakeIsNamedWhereItIsAndLeavesOnlyThatLinkEmpty) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> problems;
        bool storeKept;
    };
    // Each row breaks only the publisher link, so the other two must survive. A missing field is
    // reported at the line where the object opens, which is 2 in the last row because of the
    // leading line break.
    const Case cases[] = {
        {"plain http", "{\n\"store\": \"https://a.example\",\n\"publisher\": \"http://b.example\",\n\"privacy\": \"https://c.example\"}",
         {"links.json:3: field 'publisher': only https links are allowed"}, true},
        {"a shell trick", "{\"store\": \"https://a.example\",\n\"publisher\": \"https://b.example/`reboot`\",\n\"privacy\": \"https://c.example\"}",
         {"links.json:2: field 'publisher': quote in link"}, true},
        {"not a string", "{\"store\": \"https://a.example\",\n\"publisher\": 7,\n\"privacy\": \"https://c.example\"}",
         {"links.json:2: field 'publisher': expected a string, found int"}, true},
        {"missing", "\n{\"store\": \"https://a.example\", \"privacy\": \"https://c.example\",\n\"extra\": 1}",
         {"links.json:2: field 'publisher': missing", "links.json:3: unknown field 'extra' ignored"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MenuLinks links = Read(c.text);
        EXPECT_EQ(Problems(), c.problems);
        EXPECT_EQ(links.publisher, "");
        EXPECT_EQ(!links.store.empty(), c.storeKept);
        EXPECT_EQ(links.privacy, "https://c.example");
    }
}

TEST_F(LinksTest, AFileThatDoesNotParseGivesNoLinksAndSaysWhere) {
    const MenuLinks links = Read("{\n  \"store\": \"https://a.example\"\n  \"publisher\": 1\n}");
    EXPECT_TRUE(links.store.empty() && links.publisher.empty() && links.privacy.empty());
    const auto problems = Problems();
    ASSERT_EQ(problems.size(), 1u);
    // Only the start is compared, so the parser's own wording does not matter here.
    EXPECT_EQ(problems[0].rfind("links.json:3: ", 0), 0u) << problems[0];

    // Opening an empty link must not reach the platform; the second argument names the link in the
    // log line.
    MenuLinks::Open(links.store, "store");
    EXPECT_TRUE(Platform::OpenedLinks().empty());
    EXPECT_TRUE(Log::Contains("No store link is configured; nothing to open"));
}

TEST_F(LinksTest, TheShippedFileHasEveryLink) {
    Assets::SetRoot("");
    Log::ClearRing();
    const MenuLinks links = MenuLinks::Load();
    EXPECT_TRUE(Problems().empty());
    // LinkProblem returns an empty text for a link it accepts, so on failure the comparison prints
    // the reason.
    for (const std::string* link : {&links.store, &links.publisher, &links.privacy})
        EXPECT_EQ(Platform::LinkProblem(*link), "") << *link;
}

}  // namespace
}  // namespace menutest
