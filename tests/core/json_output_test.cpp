// The save file, the progress export and the analytics journal are written byte for byte as
// earlier versions of the game wrote them: the save's digest covers its text, an export's last
// line covers the rest, and outside tools read the journal. The expected texts were written by
// the game before it changed JSON writers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/ProgressTransfer.h"
#include "core/SaveData.h"
#include "core/saveload_fixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"

using namespace engine;
using namespace engine::services;

namespace {

std::string ReadRaw(const std::string& file) {
    // Binary mode keeps the line endings as they are on disk, since text mode may translate them
    // on some platforms and the comparison is byte for byte.
    std::ifstream in(file, std::ios::binary);
    // These iterators do not skip white space. A file that cannot be opened gives an empty string,
    // which then fails the comparison.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(JsonOutput, SaveRecordsKeepTheirText) {
    const std::string hash = "q\"b\\s/\x01\x1f\n\t\x7f\xC3\xA9";  // every kind of escape
    struct Case {
        SaveData record;
        std::string hash;
        const char* text;
    };
    // The rows include both ends of int, to show that no digit or sign is lost, and an empty hash,
    // which is still written as a field.
    const Case cases[] = {
        {SaveData(1, 0), hash,
         "{\n"
         "    \"Level\": 1,\n"
         "    \"Coins\": 0,\n"
         "    \"hashOfSaveData\": \"q\\\"b\\\\s/\\u0001\\u001f\\n\\t\x7f""\xc3""\xa9""\"\n"
         "}"},
        {SaveData(37, 123456), hash,
         "{\n"
         "    \"Level\": 37,\n"
         "    \"Coins\": 123456,\n"
         "    \"hashOfSaveData\": \"q\\\"b\\\\s/\\u0001\\u001f\\n\\t\x7f""\xc3""\xa9""\"\n"
         "}"},
        {SaveData(INT_MAX, INT_MIN), hash,
         "{\n"
         "    \"Level\": 2147483647,\n"
         "    \"Coins\": -2147483648,\n"
         "    \"hashOfSaveData\": \"q\\\"b\\\\s/\\u0001\\u001f\\n\\t\x7f""\xc3""\xa9""\"\n"
         "}"},
        {SaveData(4, 2), "",
         "{\n"
         "    \"Level\": 4,\n"
         "    \"Coins\": 2,\n"
         "    \"hashOfSaveData\": \"\"\n"
         "}"},
    };
    // Each case is copied, because the array is const and the hash has to be put into the record,
    // whose constructor takes only level and coins.
    for (Case c : cases) {
        c.record.hashOfSaveData = c.hash;
        EXPECT_EQ(SaveLoad::ToJSON(c.record), c.text) << c.record.Level;
    }
}

class JsonOutputFiles : public SaveLoadTest {
protected:
    // The stores use files in the base fixture's directory, so they are closed before its
    // TearDown. gtest runs this after a failed assert too, and both are closed even when a test
    // opened just one.
    void TearDown() override {
        PlayerPrefs::Close();
        AnalyticsJournal::Close();
        SaveLoadTest::TearDown();
    }
};

TEST_F(JsonOutputFiles, AProgressExportKeepsItsText) {
    ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.db")));
    // The keys are set out of order on purpose or not, but the export sorts them: Max, TotalCoins,
    // Unlocked.
    PlayerPrefs::SetInt("Unlocked", 6);
    PlayerPrefs::SetInt("TotalCoins", -12500);
    PlayerPrefs::SetInt("Max", INT_MAX);
    // The values sit around the points where the notation changes: 1e15 is written in full and
    // 1e16 with an exponent, and 0.0001 already has one. A float is widened to double first, so
    // 0.35 appears as 0.3499999940395355. NaN and the infinities have no JSON number and become
    // strings.
    const std::pair<const char*, float> floats[] = {
        {"f_a", 0.35f},     {"f_b", 100000.0f}, {"f_c", 0.0001f},   {"f_d", 1e-5f},    {"f_e", 3.0f},
        {"f_f", 1e20f},     {"f_g", 123456789.0f}, {"f_h", 1.5e-7f}, {"f_i", 0.0f},     {"f_j", -0.0f},
        {"f_k", 1e15f},     {"f_l", 1e16f},     {"f_m", std::numeric_limits<float>::quiet_NaN()},
        {"f_n", INFINITY},  {"f_o", -INFINITY}, {"f_p", std::numeric_limits<float>::max()},
        {"f_q", std::numeric_limits<float>::denorm_min()}, {"f_r", -2.5f}, {"f_s", 0.001f}, {"f_t", 65536.0f},
    };
    for (const auto& [key, value] : floats) PlayerPrefs::SetFloat(key, value);
    // The literal is split after \xAF because a hex escape takes every hex digit that follows, and
    // the c of "code" is one.
    PlayerPrefs::SetString("name", "\xC3\x9cn\xC3\xAF" "code \"quoted\"\nline");
    PlayerPrefs::SetString("controls", std::string("\x01\x1f\x7f\t/\\", 6));
    PlayerPrefs::SetString("empty", "");
    // These two numbers become the SavedGame block of the export, which has no hashOfSaveData
    // field, unlike the save record itself.
    SaveData::Replace(SaveData(7, 3));
    SaveLoad::SaveProgress();
    PlayerPrefs::Save();
    const ProgressTransfer::Result out = ProgressTransfer::Export(dir.File("progress.txt"));
    ASSERT_TRUE(out.ok) << out.message;
    // The export indents by two spaces and the save record by four. Changing any value above also
    // changes the digest in the last line.
    EXPECT_EQ(ReadRaw(dir.File("progress.txt")),
              "LONGSHOT-PROGRESS 1\n"
              "{\n"
              "  \"prefs\": {\n"
              "    \"int\": {\n"
              "      \"Max\": 2147483647,\n"
              "      \"TotalCoins\": -12500,\n"
              "      \"Unlocked\": 6\n"
              "    },\n"
              "    \"float\": {\n"
              "      \"f_a\": 0.3499999940395355,\n"
              "      \"f_b\": 100000.0,\n"
              "      \"f_c\": 9.999999747378752e-05,\n"
              "      \"f_d\": 9.999999747378752e-06,\n"
              "      \"f_e\": 3.0,\n"
              "      \"f_f\": 1.0000000200408773e+20,\n"
              "      \"f_g\": 123456792.0,\n"
              "      \"f_h\": 1.500000053056283e-07,\n"
              "      \"f_i\": 0.0,\n"
              "      \"f_j\": -0.0,\n"
              "      \"f_k\": 999999986991104.0,\n"
              "      \"f_l\": 1.0000000272564224e+16,\n"
              "      \"f_m\": \"nan\",\n"
              "      \"f_n\": \"inf\",\n"
              "      \"f_o\": \"-inf\",\n"
              "      \"f_p\": 3.4028234663852886e+38,\n"
              "      \"f_q\": 1.401298464324817e-45,\n"
              "      \"f_r\": -2.5,\n"
              "      \"f_s\": 0.0010000000474974513,\n"
              "      \"f_t\": 65536.0\n"
              "    },\n"
              "    \"string\": {\n"
              "      \"controls\": \"\\u0001\\u001f\x7f""\\t/\\\\\",\n"
              "      \"empty\": \"\",\n"
              "      \"name\": \"\xc3""\x9c""n\xc3""\xaf""code \\\"quoted\\\"\\nline\"\n"
              "    }\n"
              "  },\n"
              "  \"SavedGame\": {\n"
              "    \"Level\": 7,\n"
              "    \"Coins\": 3\n"
              "  }\n"
              "}\n"
              "sha256 b035949ebbed007048c45611d58f6550ab49969e4e0415e0a0572d3bafb0da9a\n");

    // And every value comes back bit for bit.
    PlayerPrefs::DeleteAll();
    const ProgressTransfer::Result in = ProgressTransfer::Import(dir.File("progress.txt"));
    ASSERT_TRUE(in.ok) << in.message;
    for (const auto& [key, value] : floats) {
        // The fallback of 12 is not among the values, so a key the import left out cannot pass.
        const float back = PlayerPrefs::GetFloat(key, 12.0f);
        // Compared as bytes, because NaN is not equal to itself and -0.0 == 0.0 would hide a lost
        // sign.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof back), 0) << key << ": " << back;
    }
    EXPECT_EQ(PlayerPrefs::GetString("controls", ""), std::string("\x01\x1f\x7f\t/\\", 6));
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins", 0), -12500);
}

TEST_F(JsonOutputFiles, JournalLinesKeepTheirText) {
    ASSERT_TRUE(AnalyticsJournal::Open(dir.File("analytics.jsonl")));
    AnalyticsJournal::SetFrame(42);
    // Parameters keep the order they are given in, where the export sorts its keys.
    EngineAnalytics::CustomEvent("level_start", {{"level", 3}, {"coins", -7}, {"max", INT_MIN}});
    // The cast makes the shift happen in 64 bits. The result, 1099511627776, does not fit in 32
    // bits, and it stays in force for both events that follow.
    AnalyticsJournal::SetFrame(std::int64_t(1) << 40);
    EngineAnalytics::CustomEvent("plain");
    const std::vector<std::pair<std::string, int>> ints{{"a", 1}, {"b", 2}};
    // Texts come after the ints, but a name already present keeps its place: "a" stays ahead of
    // "b" and only its value changes. In "bad", the cut-off \xF0\x9F\x98 gives one replacement,
    // while \xED\xA0\x80 gives three, as \xA0 may not follow \xED. The last string starts with a
    // zero byte, so its length is passed explicitly.
    const std::vector<std::pair<std::string, std::string>> texts{
        {"where", "Caf\xC3\xA9\n\"x\"\\"},
        {"a", "replaces the int in place"},
        {"bad", "\xC3(\xFF|\xED\xA0\x80|\xF0\x9F\x98|\xC0\xAF|\x80\x80|\xE2\x82"},
        {"key \xFE", std::string("\x00\x1f\x7f", 3)},
    };
    AnalyticsJournal::Record("mobile", "name \"quoted\" \xF0\x9F\x98\x80", &ints, &texts);
    // Closed before the file is read back, so the comparison does not depend on lines still held
    // in a buffer.
    AnalyticsJournal::Close();
    // Bad UTF-8 becomes U+FFFD, one for each piece that cannot start or continue a character.
    EXPECT_EQ(ReadRaw(dir.File("analytics.jsonl")),
              "{\"service\":\"engine\",\"event\":\"level_start\",\"params\":{\"level\":3,\"coins\":-7,\"max\":-2147483648},\"frame\":42}\n"
              "{\"service\":\"engine\",\"event\":\"plain\",\"params\":{},\"frame\":1099511627776}\n"
              "{\"service\":\"mobile\",\"event\":\"name \\\"quoted\\\" \xf0""\x9f""\x98""\x80""\",\"params\":{\"a\":\"replaces the int in place\",\"b\":2,\"where\":\"Caf\xc3""\xa9""\\n\\\"x\\\"\\\\\",\"bad\":\"\xef""\xbf""\xbd""(\xef""\xbf""\xbd""|\xef""\xbf""\xbd""\xef""\xbf""\xbd""\xef""\xbf""\xbd""|\xef""\xbf""\xbd""|\xef""\xbf""\xbd""\xef""\xbf""\xbd""|\xef""\xbf""\xbd""\xef""\xbf""\xbd""|\xef""\xbf""\xbd""\",\"key \xef""\xbf""\xbd""\":\"\\u0000\\u001f\x7f""\"},\"frame\":1099511627776}\n");
}

}  // namespace
