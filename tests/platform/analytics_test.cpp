#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/services/Analytics.h"
#include "platform/TempDir.h"

using namespace engine::services;
using nlohmann::json;

namespace {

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

    std::vector<json> journalLines() const {
        std::ifstream in(journal);
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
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

    const std::vector<json> lines = journalLines();  // each line parses on its own
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], json::parse(R"({"service":"engine","event":"Level_Complete",
                                        "params":{"Level":3,"Time":-7},"frame":12})"));
    EXPECT_EQ(lines[1]["service"], "mobile");
    EXPECT_EQ(lines[1]["event"], "shop \"open\"\nnow");
    EXPECT_EQ(lines[1]["params"], json({{"item", "rifle \\ \"gold\""}, {"from", "menu"}}));
    EXPECT_EQ(lines[1]["frame"], 13);
    EXPECT_EQ(lines[2]["params"], json::object());
    EXPECT_EQ(lines[3]["service"], "mobile");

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
    const std::vector<json> lines = journalLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "first");
    EXPECT_EQ(lines[1]["event"], "second");
}

}  // namespace
