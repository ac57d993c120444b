/*
 * Exercises the JSON reader through Parse and ParseFile, from rejected text and nesting limits to
 * numbers, strings and files on disk. Tests that expect success mostly go through parseOk, which
 * hands back the parsed Value for inspection; tests that expect failure call the reader directly
 * and examine the ParseError it fills. Malformed inputs sit in one table that drives a
 * parameterized test, so a new case is a new row. The file tests run in a fixture that gives each
 * test a directory of its own and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "engine/core/Json.h"

namespace {

using engine::json::Parse;
using engine::json::ParseError;
using engine::json::ParseFile;
using engine::json::Type;
using engine::json::Value;

// Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions need a function returning
// void. A failed parse is therefore recorded but the test goes on with whatever v holds, so
// callers guard sizes and pointers themselves before relying on them.
Value parseOk(std::string_view text) {
    Value v;
    ParseError error;
    EXPECT_TRUE(Parse(text, v, error)) << text << "\n-> " << error.line << ":" << error.column
                                       << " " << error.message;
    return v;
}

// ---------------------------------------------------------------------------------------
// Errors: every bad input names the first problem and points at it.

struct BadInput {
    const char* name;
    // Held as a std::string so that a row can carry text built at run time, such as kDeep, next to
    // plain literals.
    std::string text;
    // Lines and columns count from 1, and a column is a byte offset: in "\t[1 2]" the tab is
    // column 1, the bracket column 2 and the stray 2 column 5.
    int line;
    int column;
    const char* message;  // fragment
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name on
// failure; without it the raw bytes of the struct would be dumped.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class JsonBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(JsonBadInput, ReportsPositionAndReason) {
    const BadInput& c = GetParam();
    // A recognisable starting value, so that the last check can tell an output left alone from one
    // that was cleared or half filled.
    Value out("untouched");
    ParseError error;
    // Fatal, because error has no meaningful content to compare once the text has been accepted.
    ASSERT_FALSE(Parse(c.text, out, error));
    EXPECT_EQ(error.line, c.line) << error.message;
    EXPECT_EQ(error.column, c.column) << error.message;
    // A substring search lets a row quote only the part it cares about: the CrLfLines row gives
    // just "expected ':'" while the MissingColon row spells out the rest.
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    // A failed parse loses nothing the caller had.
    EXPECT_EQ(out, Value("untouched"));
}

// One level more than the limit of 256. The brackets balance, so depth is the only thing wrong,
// and the error falls on the 257th opening bracket, at column 257.
const std::string kDeep = std::string(257, '[') + std::string(257, ']');

// The lambda at the end turns each row's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores. Rows for an unclosed string or comment expect the
// position where it opened, whereas a missing comma or colon is reported at the next token, or at
// the end of the text if there is none: in "{\"a\": 1 \"b\": 2}" that is the quote of "b", column
// 9.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonBadInput,
    ::testing::Values(
        BadInput{"Empty", "", 1, 1, "unexpected end of input"},
        BadInput{"OnlyComments", "  \n// nothing here\n", 3, 1, "unexpected end of input"},
        BadInput{"MissingComma", "{\"a\": 1 \"b\": 2}", 1, 9,
                 "expected ',' or '}' after object member"},
        BadInput{"MissingArrayComma", "[1 2]", 1, 4, "expected ',' or ']' after array element"},
        BadInput{"UnclosedArray", "[1,\n 2", 2, 3, "expected ',' or ']' after array element"},
        BadInput{"UnclosedObject", "{\"a\": 1", 1, 8, "expected ',' or '}' after object member"},
        BadInput{"MissingColon", "{\"a\" 1}", 1, 6, "expected ':' after object key"},
        BadInput{"BareKey", "{a: 1}", 1, 2, "expected a string key or '}'"},
        BadInput{"LeadingCommaObject", "{,}", 1, 2, "expected a string key or '}'"},
        BadInput{"LeadingCommaArray", "[,]", 1, 2, "expected a value"},
        BadInput{"DoubleComma", "[1,,]", 1, 4, "expected a value"},
        BadInput{"MissingValue", "{\"a\": }", 1, 7, "expected a value"},
        BadInput{"DuplicateKey", "{\"x\": 1,\n  \"x\": 2}", 2, 3, "duplicate key \"x\""},
        BadInput{"DuplicateEscapedKey", "{\"ab\": 1, \"a\\u0062\": 2}", 1, 11,
                 "duplicate key \"ab\""},
        BadInput{"UnterminatedString", "\"abc", 1, 1, "unterminated string"},
        BadInput{"StringAcrossLines", "[\n  \"abc\n]", 2, 3, "unterminated string"},
        BadInput{"UnterminatedEscape", "\"abc\\", 1, 1, "unterminated string"},
        BadInput{"UnterminatedComment", "/* never closed", 1, 1, "unterminated comment"},
        BadInput{"UnterminatedCommentLater", "[1, /* x\n\n", 1, 5, "unterminated comment"},
        BadInput{"BadEscape", "\"a\\qb\"", 1, 3, "bad escape '\\q'"},
        BadInput{"ControlCharacter", "\"a\tb\"", 1, 3, "control character in string"},
        BadInput{"BadHex", "\"\\u12G4\"", 1, 2, "invalid \\u escape"},
        BadInput{"ShortHex", "\"\\u12\"", 1, 2, "invalid \\u escape"},
        BadInput{"LoneLowSurrogate", "\"\\uDC00\"", 1, 2, "invalid \\u surrogate"},
        BadInput{"LoneHighSurrogate", "\"x\\uD800\"", 1, 3, "invalid \\u surrogate"},
        BadInput{"HighThenNonLow", "\"\\uD800\\u0041\"", 1, 2, "invalid \\u surrogate"},
        BadInput{"HighThenBadHex", "\"\\uD800\\uZZZZ\"", 1, 8, "invalid \\u escape"},
        BadInput{"Overflow", "[1e400]", 1, 2, "number out of range"},
        BadInput{"NegativeOverflow", "-1e400", 1, 1, "number out of range"},
        BadInput{"Underflow", "1e-400", 1, 1, "number out of range"},
        BadInput{"LeadingZero", "01", 1, 1, "invalid number"},
        BadInput{"NoFractionDigits", "1.", 1, 1, "invalid number"},
        BadInput{"NoExponentDigits", "1e+", 1, 1, "invalid number"},
        BadInput{"LoneMinus", "-", 1, 1, "invalid number"},
        BadInput{"LeadingDot", ".5", 1, 1, "expected a value"},
        BadInput{"LeadingPlus", "+1", 1, 1, "expected a value"},
        BadInput{"Hex", "0x10", 1, 2, "unexpected text after the document"},
        BadInput{"Nan", "NaN", 1, 1, "expected a value"},
        BadInput{"ShortLiteral", "[tru]", 1, 2, "expected a value"},
        BadInput{"CapitalLiteral", "True", 1, 1, "expected a value"},
        BadInput{"SingleQuotes", "'a'", 1, 1, "expected a value"},
        BadInput{"LoneSlash", "/ 1", 1, 1, "expected a value"},
        BadInput{"TrailingGarbage", "[1] x", 1, 5, "unexpected text after the document"},
        BadInput{"TwoDocuments", "{}\n{}", 2, 1, "unexpected text after the document"},
        BadInput{"ErrorOnLaterLine", "[1,\n 2,\n x]", 3, 2, "expected a value"},
        BadInput{"ColumnsCountBytes", "\t[1 2]", 1, 5, "expected ',' or ']'"},
        BadInput{"CrLfLines", "{\r\n\"a\" 1}", 2, 5, "expected ':'"},
        BadInput{"CommentCountsLines", "/* a\n b */ [1 2]", 2, 10, "expected ',' or ']'"},
        BadInput{"LineCommentsCountLines", "// a\n\n  // b\n [1 2]", 4, 5, "expected ',' or ']'"},
        BadInput{"LineCommentAfterValue", "[1, // x\n 2 3]", 2, 4, "expected ',' or ']'"},
        BadInput{"CommentToTheEnd", "[1 // x", 1, 8, "expected ',' or ']'"},
        BadInput{"TooDeep", kDeep, 1, 257, "nesting deeper than 256"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(JsonParse, NestingUpToTheLimitIsAccepted) {
    // Exactly 256 pairs, the deepest text that still parses; the TooDeep row covers one more.
    Value v = parseOk(std::string(256, '[') + std::string(256, ']'));
    const Value* innermost = &v;
    int depth = 1;
    // Walks down through the first elements, counting the outermost array as 1. The innermost
    // array has no elements, which ends the loop with depth at 256 if no level was lost.
    while (!innermost->empty()) {
        innermost = &(*innermost)[0];
        ++depth;
    }
    EXPECT_TRUE(innermost->isArray());
    EXPECT_EQ(depth, 256);

    std::string objects;
    // Objects obey the same limit. The 1 inside the 256th object is accepted, so a scalar does not
    // count as a level of its own.
    for (int i = 0; i < 256; ++i) objects += "{\"k\":";
    objects += "1" + std::string(256, '}');
    parseOk(objects);
}

TEST(JsonParse, HostileNestingFailsWithoutExhaustingTheStack) {
    // The third unit alternates arrays and objects, so a limit kept separately for the two kinds
    // would stop later than one shared count.
    for (const std::string unit : {"[", "{\"a\":", "[{\"a\":"}) {
        std::string text;
        // Nothing is ever closed, so the text is also incomplete. The expected message shows that
        // the depth check fires on the way down, long before the end of the input is reached.
        for (int i = 0; i < 200'000; ++i) text += unit;
        Value v;
        ParseError error;
        ASSERT_FALSE(Parse(text, v, error));
        EXPECT_EQ(error.message, "nesting deeper than 256");
    }
}

// Objects past the size where keys are checked through an index must still catch repeats.
TEST(JsonParse, DuplicateKeysFoundInLargeObjects) {
    // The repeated key is in turn the first, the last and several between, with a cluster around
    // 16, so that a key is looked for wherever it was stored in relation to the switch to the
    // index.
    for (int dup : {0, 15, 16, 17, 40, 99}) {
        std::string text = "{";
        for (int i = 0; i < 100; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
        text += "\n\"k" + std::to_string(dup) + "\": 0}";
        Value v;
        ParseError error;
        ASSERT_FALSE(Parse(text, v, error)) << dup;
        EXPECT_EQ(error.message, "duplicate key \"k" + std::to_string(dup) + "\"");
        EXPECT_EQ(error.line, 2);
        EXPECT_EQ(error.column, 1);
    }
    // The counterpart: a hundred different keys must not be mistaken for repeats. The text keeps
    // the comma after the last member, which the default syntax allows.
    std::string distinct = "{";
    for (int i = 0; i < 100; ++i) distinct += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    distinct += "}";
    Value v = parseOk(distinct);
    ASSERT_EQ(v.size(), 100u);
    EXPECT_EQ(v.find("k73")->asInt(), 73);
}

// ---------------------------------------------------------------------------------------
// What hand-written files may contain.

TEST(JsonParse, CommentsAndTrailingCommas) {
    // Slashes and comment marks appear both outside and inside strings, so a reader that stripped
    // comments before looking at quotes would damage "url" and "note".
    const char* text = R"(// scene header
{
  "name": "Sea", /* inline */ "index": 2,
  /* block
     over lines */
  "spawn": [1, 2, 3,],   // trailing comma in an array
  "url": "http://a/b",   // slashes in strings are not comments
  "note": "/* not a comment */",
  "empty": [ /* nothing */ ],
  "nested": {"a": [], "b": {},},
}
// trailing comment)";
    Value v = parseOk(text);
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v.find("name")->asString(), "Sea");
    EXPECT_EQ(v.find("index")->asInt(), 2);
    const Value* spawn = v.find("spawn");
    // Fatal and checked for null first, since the lines below dereference the pointer.
    ASSERT_TRUE(spawn && spawn->isArray());
    ASSERT_EQ(spawn->size(), 3u);
    EXPECT_EQ((*spawn)[2].asInt(), 3);
    EXPECT_EQ(v.find("url")->asString(), "http://a/b");
    EXPECT_EQ(v.find("note")->asString(), "/* not a comment */");
    EXPECT_TRUE(v.find("empty")->isArray());
    EXPECT_TRUE(v.find("empty")->empty());
    // The members are "a" and "b"; the trailing comma after them must not add a third.
    EXPECT_EQ(v.find("nested")->size(), 2u);
}

// Files the game writes itself are read as standard JSON: what a person may type into a scene
// is damage there.
TEST(JsonParse, StrictSyntaxTakesStandardJsonOnly) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // empty: accepted
    };
    const Case cases[] = {
        {"standard", "{\"a\": [1, 2.5, \"x/y\", \"/* no comment */\"], \"b\": {}, \"c\": []}", ""},
        {"byte order mark", "\xEF\xBB\xBF{\"a\": 1}", ""},
        {"UTF-8 text", "[\"Caf\xC3\xA9 \xF0\x9F\x98\x80\"]", ""},
        {"line comment", "{\"a\": 1} // note", "unexpected text after the document"},
        {"block comment", "{/* note */ \"a\": 1}", "expected a string key or '}'"},
        {"trailing comma in an array", "[1, 2,]", "expected a value"},
        {"trailing comma in an object", "{\"a\": 1,}", "expected a string key or '}'"},
        {"bytes that are not UTF-8", "{\"a\": \"Caf\xE9\"}", "text is not UTF-8"},
    };
    for (const Case& c : cases) {
        // Both syntaxes read the same text. The lenient one has to accept each row, which shows
        // that a refusal comes from strictness and not from some other mistake in the row.
        Value lenient, strict;
        ParseError error;
        EXPECT_TRUE(Parse(c.text, lenient, error)) << c.what << ": " << error.message;
        const bool ok = Parse(c.text, strict, error, engine::json::Syntax::Strict);
        EXPECT_EQ(ok, *c.reason == '\0') << c.what;
        if (ok) {
            // Where both accept the text, strictness must not change the result.
            EXPECT_TRUE(strict == lenient) << c.what;
        } else {
            EXPECT_EQ(error.message, c.reason) << c.what;
        }
    }
}

TEST(JsonParse, PositionsOfValuesAndKeys) {
    // Split so that columns can be counted by eye. On the third line two spaces, the seven bytes
    // of the comment and one more space come before the key, so "bb" starts at column 11.
    const char* text =
        "{\n"
        "  \"a\": 1,\n"
        "  /* x */ \"bb\":\n"
        "     [true, \"s\"]\n"
        "}";
    Value v = parseOk(text);
    EXPECT_EQ(v.line(), 1);
    EXPECT_EQ(v.column(), 1);
    const auto& members = v.members();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].key, "a");
    EXPECT_EQ(members[0].line, 2);
    EXPECT_EQ(members[0].column, 3);
    // A member carries two positions: its own is that of the key, at column 3, and its value's is
    // where the value starts, at column 8.
    EXPECT_EQ(members[0].value.line(), 2);
    EXPECT_EQ(members[0].value.column(), 8);
    EXPECT_EQ(members[1].key, "bb");
    EXPECT_EQ(members[1].line, 3);
    EXPECT_EQ(members[1].column, 11);
    const Value& list = members[1].value;
    EXPECT_EQ(list.line(), 4);
    EXPECT_EQ(list.column(), 6);
    // An element's position is its first byte: the bracket is at column 6, so true begins at 7,
    // and after "true, " the string's opening quote is at 13.
    EXPECT_EQ(list[0].column(), 7);
    EXPECT_EQ(list[1].line(), 4);
    EXPECT_EQ(list[1].column(), 13);
}

TEST(JsonParse, ByteOrderMarkIsSkipped) {
    Value v = parseOk("\xEF\xBB\xBF{\"a\": 1}");
    EXPECT_EQ(v.find("a")->asInt(), 1);
}

// Every printable ASCII byte but the quote and the backslash stands for itself in a string;
// every control byte is refused where it stands (a newline as the string's end missing).
TEST(JsonParse, EachAsciiByteInAString) {
    for (int b = 0; b < 0x80; ++b) {
        // These two would end the string or begin an escape, so they cannot stand for themselves.
        if (b == '"' || b == '\\') continue;
        const std::string text = std::string("[\n \"ab") + static_cast<char>(b) + "cd\"]";
        Value v;
        ParseError error;
        const bool ok = Parse(text, v, error);
        if (b >= 0x20) {
            ASSERT_TRUE(ok) << "byte " << b << ": " << error.message;
            EXPECT_EQ(v[0].asString(), std::string("ab") + static_cast<char>(b) + "cd") << "byte " << b;
            EXPECT_EQ(v[0].column(), 2);
        } else if (b == '\n') {
            ASSERT_FALSE(ok);
            EXPECT_EQ(error.message, "unterminated string");
            // The missing end is reported at the opening quote, column 2, not at the line break,
            // unlike the other control bytes, which are reported at column 5.
            EXPECT_EQ(error.line, 2);
            EXPECT_EQ(error.column, 2);
        } else {
            ASSERT_FALSE(ok) << "byte " << b;
            EXPECT_EQ(error.message, "control character in string") << "byte " << b;
            EXPECT_EQ(error.line, 2);
            EXPECT_EQ(error.column, 5) << "byte " << b;
        }
    }
}

TEST(JsonParse, LiteralsAndWhitespace) {
    // Space, tab, carriage return and newline come before the document, and a line break after it,
    // which must not count as trailing text.
    Value v = parseOk(" \t\r\n[true,false,null]\r\n");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_TRUE(v[0].isBool());
    EXPECT_TRUE(v[0].asBool());
    EXPECT_TRUE(v[1].isBool());
    EXPECT_FALSE(v[1].asBool());
    EXPECT_TRUE(v[2].isNull());
}

// ---------------------------------------------------------------------------------------
// Numbers

struct NumberCase {
    const char* text;
    Type type;
    // Zero in the Float rows, because asInt gives 0 for a Float instead of converting it.
    std::int64_t i;
    // Checked for Int rows as well. The largest int64 has no exact double, so its row compares
    // against the nearest one, 9223372036854775808.
    double d;
};

TEST(JsonParse, IntegersAndFloats) {
    const NumberCase cases[] = {
        {"0", Type::Int, 0, 0.0},
        {"-0", Type::Int, 0, 0.0},
        {"42", Type::Int, 42, 42.0},
        {"-17", Type::Int, -17, -17.0},
        {"9223372036854775807", Type::Int, std::numeric_limits<std::int64_t>::max(), 9223372036854775807.0},
        {"-9223372036854775808", Type::Int, std::numeric_limits<std::int64_t>::min(), -9223372036854775808.0},
        // One past the int64 range can only be a Float.
        {"9223372036854775808", Type::Float, 0, 9223372036854775808.0},
        {"-9223372036854775809", Type::Float, 0, -9223372036854775809.0},
        {"123456789012345678901234567890", Type::Float, 0, 123456789012345678901234567890.0},
        {"1.0", Type::Float, 0, 1.0},
        {"-0.0", Type::Float, 0, -0.0},
        {"1e2", Type::Float, 0, 100.0},
        {"1E+2", Type::Float, 0, 100.0},
        {"-1.5e-3", Type::Float, 0, -0.0015},
        {"0.1", Type::Float, 0, 0.1},
        {"1.7976931348623157e308", Type::Float, 0, std::numeric_limits<double>::max()},
        {"4.9406564584124654e-324", Type::Float, 0, std::numeric_limits<double>::denorm_min()},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        Value v = parseOk(c.text);
        EXPECT_EQ(v.type(), c.type);
        EXPECT_TRUE(v.isNumber());
        // A Float is not silently truncated to an Int.
        EXPECT_EQ(v.asInt(), c.type == Type::Int ? c.i : 0);
        // Equality treats 0.0 and -0.0 as the same number, so the sign of zero is checked in
        // DecimalsReadExactly instead.
        EXPECT_EQ(v.asDouble(), c.d);
    }
}

// Plain decimals (what scene files are full of) read to exactly the double from_chars gives,
// bit for bit, whatever their length: a table of edges, then a seeded sweep of digit counts.
TEST(JsonParse, DecimalsReadExactly) {
    // Takes from_chars as the reference. The ASSERT inside leaves only the lambda, so one bad text
    // does not keep the following ones from being tried.
    auto expectExact = [](const std::string& text) {
        double want = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), want);
        Value v = parseOk(text);
        ASSERT_TRUE(v.isFloat()) << text;
        const double got = v.asDouble();
        // Comparing bytes also tells -0.0 from 0.0, which == would not.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << ": " << got << " against " << want;
    };
    // Some entries lie where rounding is delicate: 9007199254740993.0 is 2^53 + 1, halfway between
    // two doubles, and must become 9007199254740992. Others have more digits than a double can
    // hold.
    for (const char* text : {"0.0", "-0.0", "0.1", "-0.32", "0.3", "2.675", "1.005", "-36.87", "0.000000000000001",
                             "999999999999999.0", "99999999999999.9", "0.999999999999999", "9007199254740.993",
                             "9007199254740993.0", "0.1000000000000000055511151231257827", "123456789.123456789",
                             "100000000000000000000000.5"})
        expectExact(text);
    EXPECT_TRUE(std::signbit(parseOk("-0.0").asDouble()));
    EXPECT_FALSE(std::signbit(parseOk("0.0").asDouble()));

    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing text
    // comes up again on the next run.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Zero to nine digits before the point and one to sixteen after it, so the texts run from
        // two digits to twenty-five.
        const int whole = static_cast<int>(rng() % 10), fraction = 1 + static_cast<int>(rng() % 16);
        std::string text = rng() % 2 ? "-" : "";
        // With no whole digits a single 0 is written, since ".5" is not accepted. Otherwise the
        // first digit is drawn from 1 to 9, because a leading zero such as "01" is an invalid
        // number.
        if (whole == 0) text += '0';
        for (int d = 0; d < whole; ++d) text += static_cast<char>((d == 0 ? '1' + rng() % 9 : '0' + rng() % 10));
        text += '.';
        for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + rng() % 10);
        expectExact(text);
    }
}

// ---------------------------------------------------------------------------------------
// Strings

TEST(JsonParse, EscapesBecomeUtf8) {
    // The expected side is a std::string so that it can hold a NUL byte, given with its length.
    // For the surrogate pair, D83D contributes 0x3D * 0x400 = 0xF400 and DE00 adds 0x200; with the
    // base 0x10000 that makes U+1F600, four bytes in UTF-8.
    const std::pair<const char*, std::string> cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9")", "A\xC3\xA9"},
        {R"("\u20AC")", "\xE2\x82\xAC"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},            // surrogate pair
        {R"("\udbff\udfff")", "\xF4\x8F\xBF\xBF"},            // highest code point
        {R"("a\u0000b")", std::string("a\0b", 3)},
        {"\"caf\xC3\xA9 \xE2\x82\xAC\"", "caf\xC3\xA9 \xE2\x82\xAC"},  // raw UTF-8 as is
        {"\"\xFF\xFE\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // bytes that are not UTF-8: U+FFFD each
        {"\"\x7F\"", "\x7F"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        Value v = parseOk(text);
        ASSERT_TRUE(v.isString());
        EXPECT_EQ(v.asString(), expected);
    }
}

// ---------------------------------------------------------------------------------------
// Reading files

class JsonFile : public ::testing::Test {
protected:
    // The directory is named after the running test, so tests of this fixture do not touch one
    // another's files.
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("json_file_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left behind, as TearDown would not have run
        // then.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text) {
        std::filesystem::path path = dir_ / name;
        // Binary mode keeps "\n" as one byte on platforms that would otherwise write "\r\n". The
        // stream is a temporary, so the file is flushed and closed at the end of this statement,
        // before the caller reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(JsonFile, ReadsDocument) {
    std::string path = write("ok.json", "// settings\n{\"volume\": 0.5}\n");
    Value v;
    ParseError error;
    ASSERT_TRUE(ParseFile(path, v, error)) << error.message;
    EXPECT_EQ(v.find("volume")->asDouble(), 0.5);
}

TEST_F(JsonFile, ErrorsInsideTheFileHavePositions) {
    std::string path = write("bad.json", "{\n  \"a\": 1\n  \"b\": 2\n}\n");
    Value v;
    ParseError error;
    ASSERT_FALSE(ParseFile(path, v, error));
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.column, 3);
}

TEST_F(JsonFile, UnreadablePathsSayWhy) {
    // A file past the limit for asset files (sparse: it takes no room on the disk).
    const std::string huge = write("huge.json", "{}");
    // 16 << 20 is 16777216 bytes, so the file is one byte over the limit. The content still begins
    // with a complete document, but size alone must refuse it.
    std::filesystem::resize_file(huge, (std::uintmax_t(16) << 20) + 1);
    const std::pair<std::string, std::string> cases[] = {
        {(dir_ / "missing.json").string(), "cannot read file: No such file or directory"},
        {dir_.string(), "cannot read file: it is a directory"},
        {huge, "cannot read file: larger than the 16 MiB allowed"},
    };
    for (const auto& [path, message] : cases) {
        // A value that no failed read may replace; it is compared again at the end of the round.
        Value v(7);
        ParseError error;
        ASSERT_FALSE(ParseFile(path, v, error)) << path;
        EXPECT_EQ(error.message, message);
        EXPECT_EQ(error.line, 0);
        EXPECT_EQ(v, Value(7));
    }
}

}  // namespace
