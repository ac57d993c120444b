/*
 * Tests the Value type and Write, the way back from values to JSON text. Written text is compared
 * with exact strings, or read again through reparse and compared with the value it came from. A
 * shared sample document with difficult strings and numbers serves both the round trips and the
 * copy tests. The rest covers how a Value answers questions meant for another kind, how set and
 * push_back build content, and what copying, moving and comparing do.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Json.h"

namespace {

using engine::json::Parse;
using engine::json::ParseError;
using engine::json::Type;
using engine::json::Value;
using engine::json::Write;

// The EXPECT does not stop the caller, so after a failed parse the test continues with a null
// Value and its later comparisons fail too.
Value reparse(const std::string& text) {
    Value v;
    ParseError error;
    EXPECT_TRUE(Parse(text, v, error)) << text << "\n-> " << error.message;
    return v;
}

// A document with every kind of value, awkward strings and numbers at the edges.
Value sampleDocument() {
    // Built afresh on each call, so a test can change one copy and compare it with a second call.
    Value root = Value::Object();
    root.set("name", "Sea \"Level\" 1\\2");
    // The length is passed because the text is a run of raw bytes; the same form is needed for
    // "nul" below, where a C string would end at the zero byte.
    root.set("controls", std::string("\x01\x1f\t\n\r\b\f\x7f", 8));
    root.set("unicode", "caf\xC3\xA9 \xF0\x9F\x98\x80");
    root.set("nul", std::string("a\0b", 3));
    root.set("min", std::numeric_limits<std::int64_t>::min());
    root.set("max", std::numeric_limits<std::int64_t>::max());
    root.set("third", 1.0 / 3.0);
    // A whole number stored as a double. It must be written as 100.0, because 100 would read back
    // as an Int and compare unequal.
    root.set("whole", 100.0);
    root.set("tiny", std::numeric_limits<double>::denorm_min());
    root.set("huge", std::numeric_limits<double>::max());
    root.set("negZero", -0.0);
    root.set("flag", false);
    root.set("nothing", Value());
    root.set("emptyList", Value::Array());
    root.set("emptyObject", Value::Object());
    Value objects = Value::Array();
    for (int i = 0; i < 3; ++i) {
        Value obj = Value::Object();
        obj.set("id", i);
        // push_back turns the null Value into an array and returns it, which allows building in
        // one expression.
        obj.set("position", Value().push_back(i * 0.5).push_back(-1.25).push_back(1e-7));
        obj.set("children", Value().push_back(Value().push_back(Value().push_back(true))));
        objects.push_back(obj);
    }
    root.set("objects", objects);
    return root;
}

// ---------------------------------------------------------------------------------------
// Writing

TEST(JsonWrite, CompactForm) {
    Value v = Value::Object();
    v.set("a", 1);
    v.set("b", Value().push_back(true).push_back(Value()).push_back(2.5));
    v.set("c", "x\"y");
    v.set("d", Value::Object());
    // Members come out in the order they were set, without spaces.
    EXPECT_EQ(Write(v), R"({"a":1,"b":[true,null,2.5],"c":"x\"y","d":{}})");
}

TEST(JsonWrite, PrettyForm) {
    Value v = Value::Object();
    v.set("a", 1);
    v.set("list", Value().push_back(1).push_back(Value().set("k", "v")));
    v.set("empty", Value::Array());
    EXPECT_EQ(Write(v, 2),
              "{\n"
              "  \"a\": 1,\n"
              "  \"list\": [\n"
              "    1,\n"
              "    {\n"
              "      \"k\": \"v\"\n"
              "    }\n"
              "  ],\n"
              "  \"empty\": []\n"
              "}");
    // An indent of 0 still breaks lines and merely adds no spaces, so it differs from the compact
    // form.
    EXPECT_EQ(Write(Value().push_back(1), 0), "[\n1\n]");
}

TEST(JsonWrite, StringEscapes) {
    EXPECT_EQ(Write(Value(std::string("q\"b\\s/\x01\x1f\n\t\x7f\xC3\xA9", 13))),
              "\"q\\\"b\\\\s/\\u0001\\u001f\\n\\t\x7f\xC3\xA9\"");
    EXPECT_EQ(Write(Value(std::string("\0", 1))), "\"\\u0000\"");
}

TEST(JsonWrite, FloatsStayFloatsAndShortest) {
    // Whole values keep ".0" or an exponent so that they stay Floats when read. NaN and the
    // infinities have no JSON form and become null. The 0.35f row is widened to double before
    // writing, so its digits show the float's rounding: 0.3499999940395355.
    const std::pair<double, const char*> cases[] = {
        {100.0, "100.0"},        {0.1, "0.1"},       {-0.0, "-0.0"},   {1e300, "1e+300"},
        {2.5e-8, "2.5e-08"},     {1e21, "1e+21"},    {-3.0, "-3.0"},   {123456.5, "123456.5"},
        {std::nan(""), "null"},  {INFINITY, "null"}, {-INFINITY, "null"},
        // Plain decimals from 1e-4 to 1e15, an exponent outside.
        {0.0, "0.0"},            {100000.0, "100000.0"}, {1e14, "100000000000000.0"}, {1e15, "1e+15"},
        {0.0001, "0.0001"},      {0.00012, "0.00012"},   {1e-5, "1e-05"},  {-1.5e-5, "-1.5e-05"},
        {1234567890123456789.0, "1.2345678901234568e+18"}, {5e-324, "5e-324"}, {0.35f, "0.3499999940395355"},
    };
    for (const auto& [d, text] : cases) EXPECT_EQ(Write(Value(d)), text) << d;
}

TEST(JsonWrite, FloatsReadBackBitForBit) {
    // No NaN or infinity here, since those are written as null and cannot come back.
    const double cases[] = {
        0.1, 1.0 / 3.0, 2.0 / 3.0, 1e23, 5e-324, 2.2250738585072014e-308,
        std::numeric_limits<double>::max(), 9007199254740993.0, 123456789012345678.0,
        -2.5e-10, 0.30000000000000004, 1e-7, -0.0, 4294967296.0,
    };
    for (double d : cases) {
        Value back = reparse(Write(Value(d)));
        // Guards whole numbers such as 4294967296.0, which would return as an Int if the fraction
        // were dropped.
        ASSERT_TRUE(back.isFloat()) << d;
        double got = back.asDouble();
        // A byte comparison, so that the sign of -0.0 counts as well.
        EXPECT_EQ(std::memcmp(&got, &d, sizeof d), 0) << Write(Value(d));
    }
}

TEST(JsonWrite, IntegersAtTheEdges) {
    for (std::int64_t i : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max()}) {
        Value back = reparse(Write(Value(i)));
        ASSERT_TRUE(back.isInt());
        EXPECT_EQ(back.asInt(), i);
    }
    // Unsigned values past the int64 range become Floats rather than wrapping negative.
    Value big(std::numeric_limits<std::uint64_t>::max());
    // The largest uint64 is not exact as a double either: both sides round to 2^64,
    // 18446744073709551616.
    EXPECT_TRUE(big.isFloat());
    EXPECT_EQ(big.asDouble(), 18446744073709551615.0);
    // Unsigned types are judged by their value: 5 fits into int64 and stays an Int.
    EXPECT_TRUE(Value(std::uint64_t{5}).isInt());
    EXPECT_TRUE(Value(std::size_t{5}).isInt());
    EXPECT_TRUE(Value(short{-2}).isInt());
}

TEST(JsonWrite, RoundTripNestedDocument) {
    Value doc = sampleDocument();
    for (int indent : {-1, 0, 2, 4}) {
        SCOPED_TRACE(indent);
        std::string text = Write(doc, indent);
        Value back = reparse(text);
        EXPECT_EQ(back, doc);
        // Writing the value that was read must give the same text again, which also catches a
        // change of order or number format.
        EXPECT_EQ(Write(back, indent), text);
    }
}

TEST(JsonWrite, RoundTripOfHandWrittenText) {
    const char* text = R"(
    // spawn table
    {
      "waves": [ {"count": 3, "delay": 1.5,}, {"count": 10, "delay": 0.25} ],
      /* overrides */ "name": "City\u00e9", "escaped": "tab\there",
    })";
    Value first = reparse(text);
    Value second = reparse(Write(first));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second.find("waves")->size(), 2u);
}

// ---------------------------------------------------------------------------------------
// Values: access and building

TEST(JsonValue, WrongKindGivesNeutralAnswers) {
    // One value of each kind, with the containers empty so that the size and iteration checks
    // below hold for them too.
    const Value values[] = {Value(), Value(true), Value(3), Value(2.5), Value("s"),
                            Value::Array(), Value::Object()};
    for (const Value& v : values) {
        SCOPED_TRACE(engine::json::TypeName(v.type()));
        if (!v.isString()) {
            EXPECT_EQ(v.asString(), "");
        }
        if (!v.isBool()) {
            EXPECT_FALSE(v.asBool());
        }
        if (!v.isInt()) {
            EXPECT_EQ(v.asInt(), 0);
        }
        // Guarded by isNumber and not by isFloat, because an Int does answer asDouble, as the last
        // line of the test shows. The reverse does not hold: asInt of 2.5 is 0.
        if (!v.isNumber()) {
            EXPECT_EQ(v.asDouble(), 0.0);
        }
        EXPECT_EQ(v.size(), 0u);
        EXPECT_TRUE(v[0].isNull());
        EXPECT_EQ(v.find("x"), nullptr);
        EXPECT_TRUE(v.members().empty());
        EXPECT_EQ(v.begin(), v.end());
    }
    EXPECT_EQ(Value(3).asDouble(), 3.0);
}

TEST(JsonValue, ArrayAccess) {
    Value v = reparse("[10, 20, 30]");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].asInt(), 20);
    // Reading past the end yields a null Value instead of failing.
    EXPECT_TRUE(v[3].isNull());
    std::int64_t sum = 0;
    for (const Value& e : v) sum += e.asInt();
    EXPECT_EQ(sum, 60);
}

TEST(JsonValue, SetReplacesInPlaceAndKeepsOrder) {
    Value v;
    // The first set turns the null Value into an object, and returning the object itself allows
    // the chain.
    v.set("b", 1).set("a", 2).set("c", 3);
    // Setting an existing key keeps its place: "a" stays second and the size stays 3.
    v.set("a", "two");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v.members()[0].key, "b");
    EXPECT_EQ(v.members()[1].key, "a");
    EXPECT_EQ(v.members()[1].value.asString(), "two");
    EXPECT_EQ(v.members()[2].key, "c");

    Value number(5);
    number.set("x", 1);
    number.push_back(2);
    EXPECT_EQ(number, Value(5));  // builders leave other kinds alone
}

TEST(JsonValue, CopiesAreDeepAndMovesEmptyTheSource) {
    Value original = sampleDocument();
    Value copy = original;
    // Changes an array nested inside the copy; a copy that shared its children would change the
    // original too.
    copy.find("objects")->push_back(1);
    copy.set("name", "changed");
    EXPECT_EQ(original, sampleDocument());
    EXPECT_NE(copy, original);

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): moved-from is null by design
    EXPECT_EQ(moved.find("name")->asString(), "changed");

    copy = moved;
    EXPECT_EQ(copy, moved);
    // An assignment that freed the old content before copying would lose it here.
    copy = copy;  // self assignment keeps the content
    EXPECT_EQ(copy, moved);
}

TEST(JsonValue, AssignFromOwnChild) {
    Value v = reparse(R"({"inner": {"deep": [1, 2]}, "other": 1})");
    // The source lives inside the target, so its content has to be taken out before the target's
    // old content is destroyed, or the move would read freed memory.
    v = std::move(*v.find("inner"));
    EXPECT_EQ(v, reparse(R"({"deep": [1, 2]})"));

    Value w = reparse(R"([[1, [2]], 3])");
    // Here the child is first copied into a temporary, so the assignment no longer depends on
    // anything inside w.
    w = Value(w[0]);
    EXPECT_EQ(w, reparse("[1, [2]]"));
}

// A move into a value of any kind takes the content and the position and leaves the source
// null; what the target held before is gone (ASan finds a leak or a double free).
TEST(JsonValue, MoveAssignIntoEveryKind) {
    const Value targets[] = {Value(), Value(true), Value(7), Value(2.5), Value("long enough to own a buffer"),
                             reparse("[1, [2]]"), reparse(R"({"a": {"b": 1}})")};
    const Value sources[] = {Value(), Value(false), Value(-3), Value(0.25), Value("s"), reparse("[[], {}]"),
                             reparse(R"({"k": "v"})")};
    for (const Value& target : targets) {
        for (const Value& source : sources) {
            // Works on copies, since the tables serve all 49 pairs and the originals are needed
            // for the comparison and the message.
            Value to = target;
            Value from = source;
            // Set by hand because the sources made directly and those parsed from text would
            // otherwise carry different positions.
            from.setPosition(4, 9);
            to = std::move(from);
            EXPECT_EQ(to, source) << engine::json::Write(target) << " <- " << engine::json::Write(source);
            // Checked on its own, because equality ignores positions and the comparison above
            // would not notice a lost one.
            EXPECT_EQ(to.line(), 4);
            EXPECT_EQ(to.column(), 9);
            EXPECT_TRUE(from.isNull());  // NOLINT(bugprone-use-after-move)
        }
    }
}

TEST(JsonValue, EqualityComparesKindAndContentNotPosition) {
    // An Int and a Float with the same numeric value are different, which is why the writer has to
    // keep the two apart in text.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(0), Value(false));
    EXPECT_NE(Value(), Value(false));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(reparse("\n\n  [1, {\"a\": null}]"), reparse("[1,{\"a\":null}]"));
    EXPECT_NE(reparse(R"({"a": 1, "b": 2})"), reparse(R"({"b": 2, "a": 1})"));  // order counts
    EXPECT_NE(reparse("[1, 2]"), reparse("[1, 2, 3]"));
}

}  // namespace
