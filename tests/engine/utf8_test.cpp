// Text from outside that is not UTF-8: mended to U+FFFD at the reader, never written out as
// it came; and quotes of long text cut at a character.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "engine/core/Utf8.h"

using namespace engine;

namespace {

const std::string R(utf8::kReplacement);

struct MendCase {
    const char* name;
    std::string in;
    std::string out;
};

// One U+FFFD per maximal ill-formed part, as Unicode recommends.
const MendCase kMends[] = {
    {"ASCII", "Play", "Play"},
    {"two, three and four bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"Latin-1 byte", "caf\xE9!", "caf" + R + "!"},
    {"stray continuation bytes", "a\x80\xBF" "b", "a" + R + R + "b"},
    {"bytes never in UTF-8", "\xC0\xC1\xF5\xFF", R + R + R + R},
    {"overlong slash", "\xC0\xAF", R + R},
    {"overlong three-byte form", "\xE0\x80\xAF", R + R + R},
    {"surrogate", "\xED\xA0\x80", R + R + R},
    {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
    {"cut short at the end", "ok\xE2\x82", "ok" + R},
    {"cut short before ASCII", "\xF0\x9F\x98" "A", R + "A"},
    {"cut short before a lead byte", "\xE2\xC3\xA9", R + "\xC3\xA9"},
    {"NUL is a character", std::string("a\0b", 3), std::string("a\0b", 3)},
};

TEST(Utf8, IllFormedPartsBecomeOneReplacementEach) {
    for (const MendCase& c : kMends) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8::Mended(c.in), c.out);
        EXPECT_EQ(utf8::IsValid(c.in), c.in == c.out);
        EXPECT_TRUE(utf8::IsValid(c.out));
        std::string inPlace = c.in;
        EXPECT_EQ(utf8::Mend(inPlace), c.in != c.out);
        EXPECT_EQ(inPlace, c.out);
    }
}

TEST(Utf8, ClipCutsAtACharacterAndSaysSo) {
    EXPECT_EQ(utf8::Clip("short", 200), "short");
    EXPECT_EQ(utf8::Clip("abcdef", 3), "abc\xE2\x80\xA6");
    // A cut inside a character moves before it.
    const std::string euros = "\xE2\x82\xAC\xE2\x82\xAC";  // two three-byte characters
    for (std::size_t limit : {3u, 4u, 5u}) EXPECT_EQ(utf8::Clip(euros, limit), "\xE2\x82\xAC\xE2\x80\xA6") << limit;
    EXPECT_EQ(utf8::Clip(euros, 2), "\xE2\x80\xA6");
    const std::string huge(100'000'000, 'x');
    EXPECT_EQ(utf8::Clip(huge, 200).size(), 200 + utf8::kEllipsis.size());
}

TEST(Utf8, JsonReadMendsStringsAndKeysAndWriteIsAlwaysValid) {
    json::Value doc;
    json::ParseError error;
    ASSERT_TRUE(json::Parse("{\"na\xFFme\": [\"caf\xE9\", \"\xE2\x82\xAC\"]}", doc, error)) << error.message;
    ASSERT_EQ(doc.members().size(), 1u);
    EXPECT_EQ(doc.members()[0].key, "na" + R + "me");
    const json::Value& list = doc.members()[0].value;
    EXPECT_EQ(list[0].asString(), "caf" + R);
    EXPECT_EQ(list[1].asString(), "\xE2\x82\xAC");
    // Columns still count the bytes of the file.
    ASSERT_FALSE(json::Parse("[\"\xFF\", x]", doc, error));
    EXPECT_EQ(error.column, 7);

    // Strings made in code are mended on the way out, so a strict reader takes the text.
    json::Value made = json::Value::Object();
    made.set("bad\xC0", "\xFF ok \xED\xA0\x80");
    for (int indent : {-1, 2}) {
        const std::string text = json::Write(made, indent);
        EXPECT_TRUE(utf8::IsValid(text)) << text;
        ASSERT_TRUE(json::Parse(text, doc, error)) << error.message;
        EXPECT_EQ(doc.members()[0].key, "bad" + R);
        EXPECT_EQ(doc.find("bad" + R)->asString(), R + " ok " + R + R + R);
    }
}

}  // namespace
