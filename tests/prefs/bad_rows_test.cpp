// Rows and tables this code could not have written cost only themselves: they are skipped,
// logged and kept aside in the file, and every good key loads.
#include "prefs/PrefsFixture.h"

using engine::PlayerPrefs;
using namespace prefs_test;

namespace {

// Stores one key of each type and closes, so that the next Open has to load them from the file.
// 0.25 has an exact binary form, which lets the tests compare the float with ==.
void writeGoodKeys(const std::string& path) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("Unlocked", 4);
    PlayerPrefs::SetString("TavixId", "abc");
    PlayerPrefs::SetFloat("Volume", 0.25f);
    PlayerPrefs::Close();
}

}  // namespace

TEST_F(PrefsTest, ABadRowIsSkippedAndKeptAsideAndTheGoodKeysLoad) {
    struct Case {
        const char* name;
        const char* sql;
        const char* key;
    };
    // In the type column 0 is an int, 1 a float and 2 a string. The two range cases would load as
    // plausible wrong numbers if simply cut to 32 bits: 5000000000 would become 705032704 and
    // -2147483649 would become 2147483647.
    const Case cases[] = {
        {"an int stored as text", "INSERT INTO prefs VALUES('Unlocked2', 0, '7')", "Unlocked2"},
        {"an int above 2^31", "INSERT INTO prefs VALUES('TotalCoins', 0, 5000000000)", "TotalCoins"},
        {"an int below -2^31", "INSERT INTO prefs VALUES('TotalCoins', 0, -2147483649)", "TotalCoins"},
        {"an int stored as a real", "INSERT INTO prefs VALUES('Mode', 0, 1.5)", "Mode"},
        {"a float stored as text", "INSERT INTO prefs VALUES('Gain', 1, 'loud')", "Gain"},
        {"a string holding a number", "INSERT INTO prefs VALUES('MainBannerId', 2, 12)", "MainBannerId"},
        {"a string holding bytes", "INSERT INTO prefs VALUES('MainBannerId', 2, x'00ff')", "MainBannerId"},
        {"an unknown type", "INSERT INTO prefs VALUES('odd', 9, 1)", "odd"},
        {"a type that is no number", "INSERT INTO prefs VALUES('odd', 'int', 1)", "odd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyDir();
        writeGoodKeys(path);
        rawSql(path, c.sql);
        // Cleared after the setup, so the log checks below see what the Open over the bad row
        // reports.
        engine::Log::ClearRing();

        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_TRUE(movedAside().empty());
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 4);
        EXPECT_EQ(PlayerPrefs::GetString("TavixId"), "abc");
        EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
        EXPECT_FALSE(PlayerPrefs::HasKey(c.key));
        EXPECT_TRUE(engine::Log::Contains("skipped key '" + std::string(c.key) + "'"));
        // A skipped row is reported, but it must not count as an error.
        EXPECT_EQ(engine::Log::ErrorCount(), 0u);
        PlayerPrefs::Close();

        // Out of the table the store reads, into the one kept for a look.
        const std::string where = std::string(" WHERE key = '") + c.key + "'";
        EXPECT_EQ(rawQuery(path, ("SELECT count(*) FROM prefs" + where).c_str()), "0");
        EXPECT_EQ(rawQuery(path, ("SELECT count(*) FROM prefs_skipped" + where).c_str()), "1");
        // rawQuery gives "<error>" when the table or the reason column is missing, so this checks
        // that a reason can be read without fixing its wording.
        EXPECT_NE(rawQuery(path, ("SELECT reason FROM prefs_skipped" + where).c_str()), "<error>");

        // Next start: nothing to skip, and the key can be written again.
        engine::Log::ClearRing();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        // A row still in prefs would be skipped and logged again here, so silence shows that the
        // move was committed.
        EXPECT_FALSE(engine::Log::Contains("skipped"));
        // Written as an int whatever type the bad row claimed, so nothing of the old row may block
        // or retype the key.
        PlayerPrefs::SetInt(c.key, 3);
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 3);
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 4);
    }
}

TEST_F(PrefsTest, ManyBadRowsAreLoggedBriefly) {
    writeGoodKeys(path);
    // The recursive query counts from 1 to 500 and inserts keys bad1 to bad500, each marked as an
    // int but holding text.
    rawSql(path,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
           "INSERT INTO prefs SELECT 'bad' || i, 0, 'text' FROM n");
    engine::Log::ClearRing();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 4);
    std::size_t lines = 0;
    for (const engine::LogLine& line : engine::Log::Recent())
        if (line.text.find("skipped") != std::string::npos) ++lines;
    // Ten skipped keys may have a line each, plus one summary line: 10 + 1 = 11, and 500 - 10 =
    // 490 is the number the summary names.
    EXPECT_LE(lines, 11u);
    EXPECT_TRUE(engine::Log::Contains("skipped 490 more keys"));
    PlayerPrefs::Close();
    // The limit is for the log alone; every row is still kept.
    EXPECT_EQ(rawQuery(path, "SELECT count(*) FROM prefs_skipped"), "500");
}

TEST_F(PrefsTest, AForeignSchemaIsKeptAndTheStoreGoesOn) {
    struct Case {
        const char* name;
        const char* sql;
        bool keysLoad;        // its prefs rows can be read as keys
        const char* kept;     // a query on what was there, and its answer afterwards
        const char* keptIs;
    };
    // The first case keeps three rows although just two are valid keys, since the whole old table
    // is kept, bad row included. In the last one prefs has the usual three columns and is still
    // set aside, under the suffix _2 because prefs_foreign is taken.
    const Case cases[] = {
        {"a prefs table with a column more",
         "CREATE TABLE prefs(key TEXT, type INTEGER, value, note TEXT);"
         "INSERT INTO prefs VALUES('Unlocked', 0, 4, 'x'), ('TavixId', 2, 'abc', NULL), ('odd', 0, 'x', NULL)",
         true, "SELECT count(*) FROM prefs_foreign", "3"},
        {"a prefs table without a type column",
         "CREATE TABLE prefs(key TEXT, val TEXT); INSERT INTO prefs VALUES('Unlocked', '4')", false,
         "SELECT val FROM prefs_foreign WHERE key = 'Unlocked'", "4"},
        {"another program's table only",
         "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('ann', 7)", false,
         "SELECT points FROM scores WHERE name = 'ann'", "7"},
        {"a table in the way of the name for the foreign one",
         "CREATE TABLE prefs_foreign(a); CREATE TABLE prefs(key TEXT, type INTEGER, value);"
         "INSERT INTO prefs VALUES('Unlocked', 0, 4), ('TavixId', 2, 'abc')",
         true, "SELECT count(*) FROM prefs_foreign_2", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyDir();
        rawSql(path, c.sql);
        engine::Log::ClearRing();

        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_TRUE(movedAside().empty());
        EXPECT_EQ(engine::Log::ErrorCount(), 0u);
        // The default of -1 tells a missing key from a stored value; the keys that do load give 4.
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked", -1), c.keysLoad ? 4 : -1);
        EXPECT_EQ(PlayerPrefs::GetString("TavixId"), c.keysLoad ? "abc" : "");
        // A new key must be storable beside the foreign tables; it is read back after the reopen
        // below.
        PlayerPrefs::SetInt("Mode", 1);
        PlayerPrefs::Close();

        // Queried after Close, so it shows what opening, writing and closing together left of the
        // old data.
        EXPECT_EQ(rawQuery(path, c.kept), c.keptIs) << "what was there is kept";
        engine::Log::ClearRing();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(engine::Log::ErrorCount(), 0u);
        EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked", -1), c.keysLoad ? 4 : -1) << "now in the store's own table";
        // onDisk looks in the table named prefs over its own connection, so this shows that the
        // keys were copied into the new table and are not just held in memory.
        EXPECT_EQ(onDisk("Unlocked").has_value(), c.keysLoad);
    }
}
