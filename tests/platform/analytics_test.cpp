#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Json.h"
#include "engine/services/Analytics.h"
#include "platform/TempDir.h"

using namespace engine::services;
namespace json = engine::json;

namespace {

json::Value Parsed(const std::string& text) {
    json::Value v;
    json::ParseError error;
    EXPECT_TRUE(json::Parse(text, v, error)) << error.message << " in " << text;
    return v;
}

// A member of a journal line, null when it has none.
json::Value Field(const json::Value& line, const char* key) {
    const json::Value* v = line.find(key);
    return v ? *v : json::Value();
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsJournal::Clear();
        AnalyticsJournal::SetFrame(0);
    }
    void TearDown() override {
        AnalyticsJournal::Close();
        AnalyticsJournal::Clear();
    }

    std::vector<json::Value> journalLines() const {
        std::ifstream in(journal);
        std::vector<json::Value> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(Parsed(line));
        return lines;
    }

    TempDir dir;
    std::string journal = dir.File("analytics.jsonl");
};

TEST_F(AnalyticsTest, BothServicesWriteOneParsableLineEach) {
    ASSERT_TRUE(AnalyticsJournal::Open(journal));
    AnalyticsJournal::SetFrame(12);
    EngineAnalytics::CustomEvent("Level_Complete", {{"Level", 3}, {"Time", -7}});
    AnalyticsJournal::SetFrame(13);
    MobileAnalytics::LogEvent("shop \"open\"\nnow", {{"item", "rifle \\ \"gold\""}, {"from", "menu"}});
    EngineAnalytics::CustomEvent("GameStart");
    MobileAnalytics::LogEvent("bad utf8 \xff");

    const std::vector<json::Value> lines = journalLines();  // each line parses on its own
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0] == Parsed(R"({"service":"engine","event":"Level_Complete",
                                       "params":{"Level":3,"Time":-7},"frame":12})"))
        << json::Write(lines[0]);
    EXPECT_EQ(Field(lines[1], "service").asString(), "mobile");
    EXPECT_EQ(Field(lines[1], "event").asString(), "shop \"open\"\nnow");
    EXPECT_TRUE(Field(lines[1], "params") == Parsed(R"({"item": "rifle \\ \"gold\"", "from": "menu"})"))
        << json::Write(lines[1]);
    EXPECT_TRUE(Field(lines[1], "frame") == json::Value(13));
    EXPECT_TRUE(Field(lines[2], "params") == json::Value::Object());
    EXPECT_EQ(Field(lines[3], "service").asString(), "mobile");

    const auto& events = AnalyticsJournal::Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].service, "engine");
    EXPECT_EQ(events[0].params, (std::vector<std::pair<std::string, std::string>>{{"Level", "3"}, {"Time", "-7"}}));
    EXPECT_EQ(events[1].params[0], (std::pair<std::string, std::string>{"item", "rifle \\ \"gold\""}));
    EXPECT_TRUE(AnalyticsJournal::Contains("GameStart"));
    EXPECT_FALSE(AnalyticsJournal::Contains("GameSt"));
}

TEST_F(AnalyticsTest, JournalAppendsAcrossOpensAndClearKeepsFile) {
    ASSERT_TRUE(AnalyticsJournal::Open(journal));
    EngineAnalytics::CustomEvent("first");
    AnalyticsJournal::Close();
    AnalyticsJournal::Clear();
    EXPECT_FALSE(AnalyticsJournal::Contains("first"));

    // Without a file only memory keeps the event.
    MobileAnalytics::LogEvent("memory_only");
    EXPECT_TRUE(AnalyticsJournal::Contains("memory_only"));

    ASSERT_TRUE(AnalyticsJournal::Open(journal));
    EngineAnalytics::CustomEvent("second");
    const std::vector<json::Value> lines = journalLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Field(lines[0], "event").asString(), "first");
    EXPECT_EQ(Field(lines[1], "event").asString(), "second");
}

}  // namespace
