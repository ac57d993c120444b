// The script parser: every command and condition form, quoting, comments, and the messages
// of bad lines.
#include <gtest/gtest.h>

#include "engine/driver/Script.h"

using namespace engine;
using namespace engine::driver;

namespace {

// Parses a single line and hands back its one command for the tests below. The checks are EXPECTs,
// so a bad line is recorded as a failure while the caller goes on. An empty result gives a default
// Command, because front() on an empty vector is undefined; the error text is guarded in the same
// way.
Command ParseOne(const std::string& line) {
    ParseResult r = ParseScript(line);
    EXPECT_TRUE(r.ok()) << line << ": " << (r.errors.empty() ? "" : r.errors.front());
    EXPECT_EQ(r.commands.size(), 1u) << line;
    return r.commands.empty() ? Command{} : r.commands.front();
}

// One row of the round-trip table: the script line, the kind it must parse to, and its normalized
// text. That text is an expected output and also the input of a second parse, so it has to be a
// valid script line itself.
struct Good {
    const char* line;
    CommandKind kind;
    const char* formatted;  // the normalized text the command writes back as
};

// Every command and every condition once, with the odd spellings a script author may use.
const Good kGood[] = {
    {"run 2.5", CommandKind::Run, "run 2.5"},
    {"run   +3   ", CommandKind::Run, "run 3"},
    {"run 0", CommandKind::Run, "run 0"},
    {"frames 10", CommandKind::Frames, "frames 10"},
    {"frames 1e2", CommandKind::Frames, "frames 100"},
    {"until scene MainMenu", CommandKind::Until, "until scene MainMenu"},
    {"until scene MainMenu 60", CommandKind::Until, "until scene MainMenu"},
    {"until active Canvas/PausePanel 2.5", CommandKind::Until, "until active Canvas/PausePanel 2.5"},
    {"expect inactive \"Canvas/Pause Panel\"", CommandKind::Expect, "expect inactive \"Canvas/Pause Panel\""},
    {"expect interactable Canvas/Play", CommandKind::Expect, "expect interactable Canvas/Play"},
    {"expect text Canvas/Coins \"120\"", CommandKind::Expect, "expect text Canvas/Coins \"120\""},
    {"expect text Title Hello", CommandKind::Expect, "expect text Title \"Hello\""},
    {"expect pref int Coins -5", CommandKind::Expect, "expect pref int Coins -5"},
    {"expect pref float Volume 0.5", CommandKind::Expect, "expect pref float Volume 0.5"},
    {"expect pref string Name \"a b\"", CommandKind::Expect, "expect pref string Name \"a b\""},
    {"expect field Gun Gun.zoom 2", CommandKind::Expect, "expect field Gun Gun.zoom 2"},
    {"expect field Gun Gun.offset [0, 1.5,0]", CommandKind::Expect, "expect field Gun Gun.offset [0,1.5,0]"},
    {"expect field Gun Gun.mode Burst", CommandKind::Expect, "expect field Gun Gun.mode \"Burst\""},
    {"expect field Gun Gun.label \"12\"", CommandKind::Expect, "expect field Gun Gun.label \"12\""},
    {"expect field Gun Gun.armed true", CommandKind::Expect, "expect field Gun Gun.armed true"},
    {"expect field Gun Gun.cfg {\"a b\": [1, \"]\"]}", CommandKind::Expect, "expect field Gun Gun.cfg {\"a b\":[1,\"]\"]}"},
    {"expect timescale 0.001", CommandKind::Expect, "expect timescale 0.001"},
    {"until log \"Scene loaded\" 5", CommandKind::Until, "until log \"Scene loaded\" 5"},
    {"expect analytics LevelStart", CommandKind::Expect, "expect analytics \"LevelStart\""},
    {"click Canvas/PausePanel/Resume", CommandKind::Click, "click Canvas/PausePanel/Resume"},
    {"slider Zoom 0.8", CommandKind::Slider, "slider Zoom 0.8"},
    {"toggle Sound off", CommandKind::Toggle, "toggle Sound off"},
    {"toggle Sound on", CommandKind::Toggle, "toggle Sound on"},
    {"hold Fire", CommandKind::Hold, "hold Fire"},
    {"release \"Joystick Fire\"", CommandKind::Release, "release \"Joystick Fire\""},
    {"axis \"Joystick Move X\" -1", CommandKind::Axis, "axis \"Joystick Move X\" -1"},
    {"key Escape", CommandKind::Key, "key Escape"},
    {"key Back", CommandKind::Key, "key Back"},
    {"key F5", CommandKind::Key, "key F5"},
    {"touch 640 360.5", CommandKind::Touch, "touch 640 360.5"},
    {"drag 1168 590 400 300.5", CommandKind::Drag, "drag 1168 590 400 300.5"},
    {"aim Enemy_3", CommandKind::Aim, "aim Enemy_3"},
    {"pref set int Coins 2147483647", CommandKind::PrefSet, "pref set int Coins 2147483647"},
    {"pref set float Sens 1.25", CommandKind::PrefSet, "pref set float Sens 1.25"},
    {"pref set string Name \"say \\\"hi\\\"\\\\\"", CommandKind::PrefSet, "pref set string Name \"say \\\"hi\\\"\\\\\""},
    {"pref set string Empty \"\"", CommandKind::PrefSet, "pref set string Empty \"\""},
    {"dump", CommandKind::Dump, "dump"},
    {"dump Canvas/Panel", CommandKind::Dump, "dump Canvas/Panel"},
    {"screenshot out/shot.png", CommandKind::Screenshot, "screenshot out/shot.png"},
    {"window focus-lost", CommandKind::Window, "window focus-lost"},
    {"window restore", CommandKind::Window, "window restore"},
    {"app background", CommandKind::App, "app background"},
    {"app   lowmemory # the system asks", CommandKind::App, "app lowmemory"},
    {"app terminate", CommandKind::App, "app terminate"},
    {"quit", CommandKind::Quit, "quit"},
    {"\tquit\r", CommandKind::Quit, "quit"},
    {"quit # the end", CommandKind::Quit, "quit"},
};

// Carries one table row as the test parameter. It needs no state of its own, since each row is
// parsed from scratch.
class GoodLine : public ::testing::TestWithParam<Good> {};

// Checks both directions. For "run   +3   " the first parse gives a Run command, which is written
// back as "run 3", and parsing "run 3" must give an equal command. A formatter that lost a quote
// or a digit would fail here even if its text looked plausible. The row "until scene MainMenu 60"
// is written back without the 60, and still compares equal because leaving the time out means the
// same wait.
TEST_P(GoodLine, ParsesAndWritesBackTheSameCommand) {
    const Good& g = GetParam();
    const Command c = ParseOne(g.line);
    EXPECT_EQ(c.kind, g.kind);
    EXPECT_EQ(c.line, 1);
    const std::string text = FormatCommand(c);
    EXPECT_EQ(text, g.formatted);
    // What is written back parses to the very same command.
    EXPECT_EQ(ParseOne(text), c) << text;
}

// Makes one test for each row of the table. Without this line the TEST_P body would run for no
// row, so a new row needs no other change than its entry in the table.
INSTANTIATE_TEST_SUITE_P(Table, GoodLine, ::testing::ValuesIn(kGood));

// One row of the error table: a line that must be refused, and the message it must give. A message
// that ends in a blank is compared as a prefix, which is how a row can leave the tail open, as the
// invalid JSON row does.
struct Bad {
    const char* line;
    const char* error;  // the whole message
};

// The rows pin the exact wording, so a change to a message or a usage text has to be made here
// too. A plain token is shown in single quotes and a quoted one in its own double quotes, which
// tells 'soon' from "2". The limits are tested just past the edge: 2147483648 is refused here,
// while 2147483647 is accepted in the table above.
const Bad kBad[] = {
    {"clik Canvas/Play", "line 1: unknown command 'clik'"},
    {"window away", "line 1: window: expected focus-lost, focus-gained, minimize or restore, got 'away' "
                    "(usage: window focus-lost|focus-gained|minimize|restore)"},
    {"app sleep", "line 1: app: expected background, foreground, lowmemory or terminate, got 'sleep' "
                  "(usage: app background|foreground|lowmemory|terminate)"},
    {"app", "line 1: app: missing EVENT (usage: app background|foreground|lowmemory|terminate)"},
    {"\"run\" 1", "line 1: unknown command \"run\""},
    {"run", "line 1: run: missing SECONDS (usage: run SECONDS)"},
    {"run soon", "line 1: run: expected SECONDS (a number), got 'soon' (usage: run SECONDS)"},
    {"run -1", "line 1: run: SECONDS out of range: -1 (usage: run SECONDS)"},
    {"run inf", "line 1: run: expected SECONDS (a number), got 'inf' (usage: run SECONDS)"},
    {"run \"2\"", "line 1: run: expected SECONDS (a number), got \"2\" (usage: run SECONDS)"},
    {"run 1 2", "line 1: run: unexpected '2' after the command (usage: run SECONDS)"},
    {"frames 2.5", "line 1: frames: expected N (a whole number), got '2.5' (usage: frames N)"},
    {"frames 1e12", "line 1: frames: N out of range: 1e12 (usage: frames N)"},
    {"until", "line 1: until: missing COND (usage: until COND [SECONDS])"},
    {"until sceen Menu", "line 1: until: unknown condition 'sceen'; one of scene, active, inactive, interactable, text, "
                         "pref, field, timescale, log, analytics (usage: until COND [SECONDS])"},
    {"until scene Menu later",
     "line 1: until: expected SECONDS (a number), got 'later' (usage: until COND [SECONDS] with COND = scene NAME)"},
    {"expect text Title", "line 1: expect: missing TEXT (usage: expect COND with COND = text TARGET \"TEXT\")"},
    {"expect pref bool Sound 1",
     "line 1: expect: expected int, float or string, got 'bool' (usage: expect COND with COND = pref int|float|string KEY VALUE)"},
    {"expect pref int Coins 1.5",
     "line 1: expect: expected VALUE (a whole number), got '1.5' (usage: expect COND with COND = pref int|float|string KEY VALUE)"},
    {"expect pref int Coins 2147483648",
     "line 1: expect: VALUE out of range: 2147483648 (usage: expect COND with COND = pref int|float|string KEY VALUE)"},
    {"expect field Gun zoom 2",
     "line 1: expect: expected COMPONENT.FIELD, got 'zoom' (usage: expect COND with COND = field TARGET COMPONENT.FIELD VALUE)"},
    {"expect field Gun Gun. 2",
     "line 1: expect: expected COMPONENT.FIELD, got 'Gun.' (usage: expect COND with COND = field TARGET COMPONENT.FIELD VALUE)"},
    {"expect field Gun Gun.v [1,,2]",
     "line 1: expect: VALUE is not valid JSON: "},
    {"expect field Gun Gun.v [1, 2", "line 1: unclosed '['"},
    {"expect timescale fast", "line 1: expect: expected VALUE (a number), got 'fast' (usage: expect COND with COND = timescale VALUE)"},
    {"toggle Sound yes", "line 1: toggle: expected on or off, got 'yes' (usage: toggle TARGET on|off)"},
    {"touch 10", "line 1: touch: missing Y (usage: touch X Y)"},
    {"drag 10 20 30", "line 1: drag: missing Y2 (usage: drag X1 Y1 X2 Y2)"},
    {"key Escap", "line 1: key: unknown key 'Escap' (keys are named like Escape, Back, F5, Space, Return, A, Alpha1, "
                  "UpArrow) (usage: key KEY)"},
    {"pref int Coins 3", "line 1: pref: expected 'set', got 'int' (pref as a test goes after expect or until) (usage: pref set int|float|string KEY VALUE)"},
    {"pref set int Coins", "line 1: pref: missing VALUE (usage: pref set int|float|string KEY VALUE)"},
    {"dump A B", "line 1: dump: unexpected 'B' after the command (usage: dump [TARGET])"},
    {"screenshot", "line 1: screenshot: missing FILE (usage: screenshot FILE)"},
    {"quit now", "line 1: quit: unexpected 'now' after the command (usage: quit)"},
    {"click \"Canvas/Play", "line 1: unterminated quoted string"},
    {"click \"Canvas\"/Play", "line 1: expected a blank after the closing quote, found '/'"},
    {"click \"bad \\q escape\"", "line 1: unknown escape '\\q' in a quoted string"},
    {"click \"trailing\\", "line 1: unterminated quoted string"},
    {"expect field Gun Gun.v [1]x", "line 1: expected a blank after the closing bracket, found 'x'"},
};

// Carries one row of the error table into the test below, as the fixture for good lines does for
// its own table.
class BadLine : public ::testing::TestWithParam<Bad> {};

// Parses one bad line and compares its message, either whole or as a prefix. Asking for exactly
// one error also shows that a first mistake does not set off further messages about the rest of
// the same line.
TEST_P(BadLine, NamesTheLineAndTheProblem) {
    const Bad& b = GetParam();
    const ParseResult r = ParseScript(b.line);
    // This must be an ASSERT, since errors[0] is read below and would be out of bounds on an empty
    // list.
    ASSERT_EQ(r.errors.size(), 1u) << b.line;
    // A refused line leaves no half-filled command behind that a caller could run.
    EXPECT_TRUE(r.commands.empty());
    const std::string want = b.error;
    // rfind with a start position of 0 can match at the very beginning and nowhere else, so a
    // result of 0 means "starts with". Reading back() needs a message that is not empty, which
    // holds for the rows of the table.
    if (want.back() == ' ') EXPECT_EQ(r.errors[0].rfind(want, 0), 0u) << r.errors[0];
    else EXPECT_EQ(r.errors[0], want);
}

// Makes one test for each bad line, so a failure names its own row and does not hide the rows
// after it.
INSTANTIATE_TEST_SUITE_P(Table, BadLine, ::testing::ValuesIn(kBad));

// A mistake does not end the parse: the commands after it are still read, and a script author sees
// the errors of the whole text in one go. Each result keeps the line number of the source text,
// not its position among the commands.
TEST(Parser, CountsLinesThroughBlanksAndCommentsAndKeepsGoingAfterErrors) {
    // The text has eight lines: 1 is a comment, 2 is empty, 3 is good, 4 is bad, 5 holds blanks
    // and a carriage return, 6 is good, 7 is bad and 8 is good. That gives two errors and three
    // commands.
    const char* script =
        "# a play test\n"
        "\n"
        "frames 2   # settle\n"
        "clik Resume\n"
        "   \r\n"
        "run 1\r\n"
        "frames x\n"
        "quit";
    const ParseResult r = ParseScript(script);
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0], "line 4: unknown command 'clik'");
    EXPECT_EQ(r.errors[1].rfind("line 7: frames:", 0), 0u) << r.errors[1];
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_EQ(r.commands[1].line, 6);
    // The line ends in "\r\n", so the carriage return must not become part of the number.
    EXPECT_EQ(r.commands[1].number, 1.0);
    // The last line has no newline after it and must still be read.
    EXPECT_EQ(r.commands[2].line, 8);
    EXPECT_EQ(r.commands[2].kind, CommandKind::Quit);
}

// After the C++ escapes are resolved, the script holds a backslash followed by t and by n, and the
// parser turns these into a tab and a newline. The first hash is inside the quotes and stays; the
// one after the closing quote starts a comment. If that comment were read as a token, ParseOne
// would report an error.
TEST(Parser, QuotedTokensKeepBlanksHashesAndEscapes) {
    const Command c = ParseOne("expect text \"Canvas/Score Panel/Value\" \"# 1: \\\"best\\\"\\tnow\\n\"  # comment");
    EXPECT_EQ(c.condition.kind, ConditionKind::Text);
    EXPECT_EQ(c.condition.target, "Canvas/Score Panel/Value");
    EXPECT_EQ(c.condition.text, "# 1: \"best\"\tnow\n");
}

// A hash opens a comment where a new token would begin, as in "quit # the end". In the middle of a
// word it belongs to the word, so object names such as Item#2 need no quotes.
TEST(Parser, HashInsideAWordIsNotAComment) {
    const Command c = ParseOne("click Canvas/Item#2");
    EXPECT_EQ(c.target, "Canvas/Item#2");
}

// The value of a field condition keeps its JSON type, so a number, a truth value, null and a
// string stay apart. A bare word that is not JSON becomes a string.
TEST(Parser, FieldValuesAreJsonOrStrings) {
    const Command list = ParseOne("expect field Gun Gun.offset [0, 1.5, -2]");
    ASSERT_TRUE(list.condition.value.isArray());
    // Stops the test here if the size is wrong, because element 1 is read next. The blanks inside
    // the brackets must not split the list into several tokens.
    ASSERT_EQ(list.condition.value.size(), 3u);
    EXPECT_DOUBLE_EQ(list.condition.value[1].asDouble(), 1.5);
    // For a field condition, text holds the COMPONENT.FIELD name; for a text condition the same
    // member holds the expected text.
    EXPECT_EQ(list.condition.text, "Gun.offset");

    EXPECT_TRUE(ParseOne("expect field Gun Gun.ammo 12").condition.value.isInt());
    EXPECT_TRUE(ParseOne("expect field Gun Gun.armed false").condition.value.isBool());
    EXPECT_TRUE(ParseOne("expect field Gun Gun.target null").condition.value.isNull());
    const Command word = ParseOne("expect field Gun Gun.mode Burst");
    EXPECT_EQ(word.condition.value.asString(), "Burst");
    // The quotes decide the type: "12" is a string, while the bare 12 above is an int.
    const Command quoted = ParseOne("expect field Gun Gun.ammo \"12\"");
    EXPECT_TRUE(quoted.condition.value.isString());
}

// The number of an until command is its time limit in seconds. Left out, it takes the default.
TEST(Parser, UntilWaitsSixtySecondsUnlessTold) {
    EXPECT_EQ(ParseOne("until scene Menu").number, kDefaultUntilSeconds);
    EXPECT_EQ(ParseOne("until text Title \"Go\" 0.5").number, 0.5);
    // The list has a blank in it but counts as one token, so the 3 after the bracket is the time
    // limit and not a part of the value.
    EXPECT_EQ(ParseOne("until field A B.c [1, 2] 3").number, 3.0);
}

// The type word in the command decides how the value is read, not how the value looks. The same
// kind of digits gives an int, a floating-point number or a string.
TEST(Parser, PrefValuesHaveTheirType) {
    const Command i = ParseOne("pref set int Coins -7");
    EXPECT_EQ(i.prefType, PrefType::Int);
    EXPECT_TRUE(i.value.isInt());
    EXPECT_EQ(i.value.asInt(), -7);
    // A whole number is accepted for a float, so an author need not write 3.0.
    const Command f = ParseOne("pref set float Volume 3");
    EXPECT_EQ(f.prefType, PrefType::Float);
    EXPECT_DOUBLE_EQ(f.value.asDouble(), 3.0);
    // The digits stay text under the string type, and they need no quotes for that.
    const Command s = ParseOne("pref set string Level 12");
    EXPECT_EQ(s.value.asString(), "12");
}

// A text with nothing to do is a valid script and not an error. The cases cover no text at all,
// bare newlines, a comment without a newline after it, and blanks alone.
TEST(Parser, EmptyScriptHasNoCommands) {
    for (const char* text : {"", "\n\n", "# only a comment", "  \t  "}) {
        const ParseResult r = ParseScript(text);
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(r.commands.empty());
    }
}

}  // namespace
