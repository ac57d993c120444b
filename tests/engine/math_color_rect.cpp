/*
 * Checks colour parsing, formatting and arithmetic, then rectangle edges and hit tests, against
 * values worked out by hand. The parsing tests run tables of text through a loop and put the
 * failing text in the message. Nothing is shared between the tests, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

using namespace engine;

namespace {

TEST(Color, ParsesHexFromSceneFiles) {
    struct Case {
        const char* text;
        Color expected;
    };
    // A pair of hex digits becomes one channel divided by 255, so 80 gives 128 / 255. With six
    // digits the alpha must come out as 1.
    const Case cases[] = {
        {"#FF0000", Color::red},
        {"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
        {"#123456", Color(0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1)},
        {"#aBcDeF00", Color(0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 0)},
        {"#000000", Color::black},
    };
    for (const Case& c : cases) {
        // No expected colour is magenta, so a parse that returns true without writing to out still
        // fails below.
        Color out = Color::magenta;
        ASSERT_TRUE(Color::TryParseHex(c.text, out)) << c.text;
        EXPECT_FLOAT_EQ(out.r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(out.g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(out.b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(out.a, c.expected.a) << c.text;
    }
}

TEST(Color, RejectsMalformedHexAndKeepsTheOldValue) {
    // "#12 456" and "#-12345" have a valid length, so a length check alone lets them through, and
    // a lenient number parser would accept the space or the minus sign.
    const char* bad[] = {"", "#", "FF0000", "FF0000FF", "#FF00", "#GG0000", "#FF0000F", "#FF000000FF",
                         "#12 456", "#-12345", " #FF0000"};
    for (const char* text : bad) {
        Color out = Color::cyan;
        EXPECT_FALSE(Color::TryParseHex(text, out)) << "'" << text << "'";
        EXPECT_TRUE(out == Color::cyan) << "'" << text << "' changed the colour";
    }
}

TEST(Color, HexRoundTripsAndClamps) {
    Color back;
    for (const char* text : {"#FF0000FF", "#12345678", "#00000000", "#FFFFFF80"}) {
        ASSERT_TRUE(Color::TryParseHex(text, back));
        EXPECT_EQ(back.ToHex(), text);
    }
    // 2 and -1 clamp to FF and 00, and 0.5 * 255 = 127.5 must round up to 128, which is 80 in hex.
    EXPECT_EQ(Color(2, -1, 0.5f, 1).ToHex(), "#FF0080FF");
}

TEST(Color, ArithmeticAndLerp) {
    EXPECT_EQ(Color().a, 1.0f);  // opaque unless told otherwise
    EXPECT_TRUE(Color::white * Color(0.5f, 0.25f, 1, 0.5f) == Color(0.5f, 0.25f, 1, 0.5f));
    // Addition does not clamp: the two alphas of 1 add up to 2.
    EXPECT_TRUE(Color::red + Color::blue == Color(1, 0, 1, 2));
    EXPECT_TRUE(Color::white * 0.5f == Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 0.25f) == Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 4) == Color::white);
    EXPECT_TRUE(Color::LerpUnclamped(Color::clear, Color::gray, 2) == Color(1, 1, 1, 2));
    EXPECT_TRUE(Color::gray == Color::grey);
    EXPECT_FALSE(Color::yellow == Color(1, 1, 0));
}

TEST(Rect, EdgesContainsAndOverlaps) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMin(), 10.0f);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMin(), 20.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_TRUE(r.center() == Vector2(25, 40));

    struct Point {
        Vector2 p;
        bool inside;
    };
    // The minimum edges belong to the rectangle and the maximum edges do not, so x = 40 and y = 60
    // are outside.
    const Point points[] = {
        {{10, 20}, true}, {{39.9f, 59.9f}, true}, {{40, 30}, false}, {{20, 60}, false},
        {{9.9f, 30}, false}, {{25, 40}, true},
    };
    for (const Point& pt : points) EXPECT_EQ(r.Contains(pt.p), pt.inside) << pt.p.x << "," << pt.p.y;

    // A negative size spans the other way from (x, y).
    const Rect flipped(40, 60, -30, -40);
    EXPECT_EQ(flipped.xMin(), 10.0f);
    EXPECT_EQ(flipped.yMax(), 60.0f);
    EXPECT_TRUE(flipped.Contains(Vector2(15, 25)));

    EXPECT_TRUE(r.Overlaps(Rect(35, 55, 10, 10)));
    EXPECT_TRUE(r.Overlaps(Rect(0, 0, 100, 100)));  // encloses
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));   // touching edge only
    EXPECT_FALSE(r.Overlaps(Rect(0, 0, 5, 5)));
    EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 8) == Rect(1, 2, 3, 6));
}

}  // namespace
