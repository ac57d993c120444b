/*
 * Puts broken files where the store belongs, opens the store over them, and checks that the old
 * bytes survive in a copy beside it while a fresh store works in their place. The table-driven
 * tests empty the directory for each case, let a maker or the case's bytes build the file, and
 * then call Open. Healthy files go through the same steps and must stay where they are. The last
 * test refuses the rename and expects a later Save to finish the job.
 */
#include <algorithm>
#include <cerrno>
#include <random>

#include "engine/platform/Files.h"
#include "prefs/PrefsFixture.h"

using engine::PlayerPrefs;
using namespace prefs_test;
namespace fs = std::filesystem;

namespace {

// The sequence of mt19937 is fixed by the standard, so equal size and seed give equal bytes. Tests
// can therefore build the expected contents again instead of keeping them.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(rng());
    return bytes;
}

// A real store with enough rows to span many pages, written the way the game writes it.
void writeBigStore(const std::string& path) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // The letter follows the key number, so key7 holds 200 times 'h'. The values alone come to
    // 400,000 bytes, which leaves room for the makers below to cut and overwrite well past the
    // header.
    for (int n = 0; n < 2000; ++n)
        PlayerPrefs::SetString("key" + std::to_string(n), std::string(200, char('a' + n % 26)));
    PlayerPrefs::Close();
}

struct Damage {
    const char* name;
    void (*make)(const std::string& path);
};

const Damage kDamages[] = {
    {"random bytes", [](const std::string& p) { writeFile(p, randomBytes(8192, 1)); }},
    {"random bytes shorter than a header", [](const std::string& p) { writeFile(p, randomBytes(40, 2)); }},
    {"a text file", [](const std::string& p) { writeFile(p, "{\"Coins\": 5}\n"); }},
    {"truncated database",
     [](const std::string& p) {
         writeBigStore(p);
         // The header survives, but the page count it records no longer fits the file's size.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"database cut inside its header",
     [](const std::string& p) {
         writeBigStore(p);
         // An SQLite header is 100 bytes long, so 60 leaves not even that whole.
         fs::resize_file(p, 60);
     }},
    {"overwritten pages",
     [](const std::string& p) {
         writeBigStore(p);
         std::string bytes = readFile(p);
         std::string junk = randomBytes(16384, 3);
         // Replaces bytes 8192 to 24575 and keeps the length. With 4096-byte pages these are pages
         // 3 to 6, so the header looks sound and the damage shows only further in.
         bytes.replace(8192, junk.size(), junk);
         writeFile(p, bytes);
     }},
};

}  // namespace

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // The previous case leaves its store open, so it has to be closed before its files are
        // deleted.
        PlayerPrefs::Close();
        fs::remove_all(dir);
        fs::create_directory(dir);
        damage.make(path);
        const std::string original = readFile(path);
        engine::Log::ClearRing();

        ASSERT_TRUE(PlayerPrefs::Open(path));

        auto aside = movedAside();
        // Must stop the test on failure, as aside[0] is used next.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), original) << "the old file is kept as it was";
        ASSERT_EQ(engine::Log::ErrorCount(), 1u);
        std::vector<engine::LogLine> lines = engine::Log::Recent();
        std::string error;
        for (const auto& line : lines)
            if (line.level == engine::LogLevel::Error) error = line.text;
        const std::string head = "Preferences store " + path + " is damaged (";
        const std::string tail = "); moved aside to " + aside[0].string() + "; starting fresh";
        EXPECT_EQ(error.rfind(head, 0), 0u) << error;
        // The text between head and tail is left open but must not be empty. The strict comparison
        // also keeps the subtraction below from wrapping around.
        ASSERT_GT(error.size(), head.size() + tail.size()) << "the reason is named: " << error;
        EXPECT_EQ(error.substr(error.size() - tail.size()), tail) << error;

        // The fresh store is empty, saves, and opens cleanly next time.
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
        PlayerPrefs::SetInt("Unlocked", 4);
        PlayerPrefs::Close();
        engine::Log::ClearRing();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 4);
        EXPECT_EQ(engine::Log::ErrorCount(), 0u);
        // Still one copy: the second Open took the fresh store as healthy.
        EXPECT_EQ(movedAside().size(), 1u);
    }
}

TEST_F(PrefsTest, TheWriteAheadLogIsMovedAsideWithItsFile) {
    struct Case {
        const char* name;
        std::string main;
    };
    // An empty file alone passes as healthy in a later test; here the stray log beside it is what
    // makes it count as damaged.
    const Case cases[] = {{"random file", randomBytes(4096, 4)}, {"empty file", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        fs::remove_all(dir);
        fs::create_directory(dir);
        writeFile(path, c.main);
        const std::string wal = randomBytes(4096, 5);
        writeFile(path + "-wal", wal);

        ASSERT_TRUE(PlayerPrefs::Open(path));
        auto aside = movedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), c.main);
        // The log's copy is named after the main copy plus -wal, the name under which SQLite looks
        // for it, so the two stay a pair.
        EXPECT_EQ(readFile(aside[0].string() + "-wal"), wal);
    }
}

TEST_F(PrefsTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    // The directory is not emptied between rounds, so each copy has to find a name the earlier
    // ones have not taken. Seeds 10, 11 and 12 make the three files differ.
    for (unsigned round = 0; round < 3; ++round) {
        PlayerPrefs::Close();
        writeFile(path, randomBytes(4096, 10 + round));
        ASSERT_TRUE(PlayerPrefs::Open(path));
    }
    PlayerPrefs::Close();
    auto aside = movedAside();
    ASSERT_EQ(aside.size(), 3u);
    // Directory order is unspecified, so the copies are matched by content and not by position.
    std::vector<std::string> contents;
    for (const auto& file : aside) contents.push_back(readFile(file));
    for (unsigned round = 0; round < 3; ++round)
        EXPECT_NE(std::find(contents.begin(), contents.end(), randomBytes(4096, 10 + round)), contents.end());
}

TEST_F(PrefsTest, HealthyFilesAreNotMovedAside) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"no file yet", [](const std::string&) {}},
        {"empty file", [](const std::string& p) { writeFile(p, ""); }},
        {"empty database", [](const std::string& p) { rawSql(p, "PRAGMA user_version = 3"); }},
        {"store written before", [](const std::string& p) { writeBigStore(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.make(path);
        engine::Log::ClearRing();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(engine::Log::ErrorCount(), 0u);
        EXPECT_TRUE(movedAside().empty());
        PlayerPrefs::SetInt("Mode", 1);
        // Commits the change while the store stays open, so the separate connection in onDisk can
        // see it.
        PlayerPrefs::EndOfFrame();
        EXPECT_EQ(onDisk("Mode"), "1");
    }
    // Relies on the last case's store still being open after the loop, so \"store written before\"
    // has to stay last in the table.
    EXPECT_EQ(PlayerPrefs::GetString("key7"), std::string(200, 'h')) << "the old store's values loaded";
}

TEST_F(PrefsTest, ADamagedFileThatCannotBeMovedAsideIsLeftAndMovedLater) {
    const std::string junk = randomBytes(4096, 20);
    writeFile(path, junk);
    // Refuses renames alone; returning 0 lets the other operations go ahead.
    engine::Files::SetFaultHook([](engine::Files::Op op, const std::string&) {
        return op == engine::Files::Op::Rename ? EACCES : 0;
    });
    EXPECT_FALSE(PlayerPrefs::Open(path));
    EXPECT_TRUE(engine::Log::Contains("Preferences store " + path + " is damaged ("));
    EXPECT_TRUE(engine::Log::Contains("could not be moved aside; it is left as it is"));
    EXPECT_EQ(readFile(path), junk);
    EXPECT_TRUE(engine::Notice::Current().has_value());
    // Set while no store is open: the value has to wait in memory until the store can be opened.
    PlayerPrefs::SetInt("Unlocked", 2);

    engine::Files::SetFaultHook({});
    // With renames allowed again, Save retries the open, moves the junk aside and writes the
    // waiting value, after which the notice is gone.
    PlayerPrefs::Save();
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    auto aside = movedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), junk);
    EXPECT_EQ(onDisk("Unlocked"), "2");
    EXPECT_FALSE(engine::Notice::Current().has_value());
}
