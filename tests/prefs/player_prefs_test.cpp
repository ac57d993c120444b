/*
 * Exercises a key-value preference store through its static interface: typed reads with defaults,
 * persistence, and the moment at which writes reach the file. The store is one shared state, so
 * the steps inside a test depend on their order, and Close followed by Open on the same path
 * stands in for a restart of the game. Reads through PlayerPrefs show what memory holds, while the
 * fixture's onDisk shows what the file holds; comparing the two tells a pending change from a
 * committed one. EndOfFrame, Save, Close and a switch to another file are the points where pending
 * changes are expected on disk.
 */
#include <bit>
#include <cstdint>
#include <limits>

#include "prefs/PrefsFixture.h"

using engine::PlayerPrefs;

namespace {

// Comparing bit patterns lets a NaN match itself and tells -0.0f from 0.0f; operator== on floats
// does neither.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Runs `check` once on the memory-only store and once on a store backed by a file, since both
// must answer reads the same way.
template <class Check>
void inBothModes(const std::string& path, Check check) {
    SCOPED_TRACE("memory only");
    check();
    // Close drops what the first pass left in memory. Without it Open would carry those keys over
    // into the file, and the second pass would not start from an empty store.
    PlayerPrefs::Close();
    // A fatal assertion returns only from this helper, so when the file cannot be opened the
    // second pass is skipped and the calling test goes on.
    ASSERT_TRUE(PlayerPrefs::Open(path));
    SCOPED_TRACE("file backed");
    check();
}

}  // namespace

TEST_F(PrefsTest, AbsentKeysReadTheCallersDefault) {
    inBothModes(path, [] {
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked", 7), 7);
        EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetFloat("f", -2.5f), -2.5f);
        EXPECT_EQ(PlayerPrefs::GetString("s"), "");
        EXPECT_EQ(PlayerPrefs::GetString("s", "fallback"), "fallback");
        // Reading must not store the default it hands out: after reads with 0 and 7 the key is
        // still absent.
        EXPECT_FALSE(PlayerPrefs::HasKey("Unlocked"));
    });
}

TEST_F(PrefsTest, ReadingAnotherTypeReturnsTheDefault) {
    inBothModes(path, [] {
        PlayerPrefs::SetInt("k", 5);
        // The stored int 5 is not converted to 5.0f; a mismatch of type reads like a missing key,
        // although HasKey, which ignores the type, still finds it.
        EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
        EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
        EXPECT_TRUE(PlayerPrefs::HasKey("k"));

        // A write of another type replaces both value and type.
        PlayerPrefs::SetString("k", "text");
        EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("k"), "text");
        PlayerPrefs::SetFloat("k", 0.25f);
        EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetFloat("k"), 0.25f);
        PlayerPrefs::DeleteAll();
    });
}

TEST_F(PrefsTest, WritesAreVisibleAtOnceAndKeysAreCaseSensitive) {
    inBothModes(path, [] {
        PlayerPrefs::SetInt("Mode", 1);
        PlayerPrefs::SetInt("mode", 2);
        EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("mode"), 2);
        EXPECT_FALSE(PlayerPrefs::HasKey("MODE"));
        PlayerPrefs::SetInt("Mode", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 3);
        PlayerPrefs::DeleteKey("mode");
        EXPECT_FALSE(PlayerPrefs::HasKey("mode"));
        EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 3);
        PlayerPrefs::DeleteAll();
        EXPECT_FALSE(PlayerPrefs::HasKey("Mode"));
    });
}

TEST_F(PrefsTest, ValuesSurviveARestartExactly) {
    // The explicit length keeps all three characters; built from the literal alone, the string
    // would end at the NUL and hold just "a".
    const std::string nul("a\0b", 3);
    const std::string longText(100000, 'x');
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each value is one that a careless conversion would change: 0.1f needs enough digits, -0.0f
    // can lose its sign, denorm_min can round to zero, and infinity and NaN are not ordinary
    // numbers.
    const float floats[] = {0.1f,
                            -0.0f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            nan};

    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("", 42);  // the empty key is a key like any other
    for (std::size_t n = 0; n < std::size(floats); ++n)
        PlayerPrefs::SetFloat("f" + std::to_string(n), floats[n]);
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString("utf8", "Gewehr \xC3\xBC \xF0\x9F\x8E\xAF");
    PlayerPrefs::SetString(nul, nul);
    PlayerPrefs::SetString("long", longText);
    // No frame has ended since the writes, so Close itself has to commit them.
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt(""), 42);
    // The default 1.0f equals none of the six values, so a lost key cannot pass for a stored one.
    for (std::size_t n = 0; n < std::size(floats); ++n)
        EXPECT_EQ(bits(PlayerPrefs::GetFloat("f" + std::to_string(n), 1.0f)), bits(floats[n]))
            << "float " << n;
    // A stored empty string has to stay distinct from a missing key, hence HasKey here and the
    // default "d" in the next read.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "d"), "");
    EXPECT_EQ(PlayerPrefs::GetString("utf8"), "Gewehr \xC3\xBC \xF0\x9F\x8E\xAF");
    EXPECT_EQ(PlayerPrefs::GetString(nul), nul);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));  // the key was not cut at its NUL
    EXPECT_EQ(PlayerPrefs::GetString("long"), longText);
    // Nothing came back with another type.
    EXPECT_EQ(PlayerPrefs::GetString("min", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f0", -1), -1);
}

TEST_F(PrefsTest, DeletionsSurviveARestart) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::SetInt("gone", 2);
    PlayerPrefs::SetInt("setThenDeleted", 3);
    // Puts the first three keys into the file, so the deletions below have to remove real rows.
    // "newThenDeleted" is set and deleted before the next commit.
    PlayerPrefs::EndOfFrame();
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SetInt("newThenDeleted", 4);
    PlayerPrefs::DeleteKey("newThenDeleted");
    PlayerPrefs::DeleteKey("setThenDeleted");
    PlayerPrefs::SetInt("setThenDeleted", 5);  // deleted and written again in one frame
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_FALSE(PlayerPrefs::HasKey("newThenDeleted"));
    EXPECT_EQ(PlayerPrefs::GetInt("setThenDeleted"), 5);

    // DeleteAll wipes the file too, but keys written after it in the same frame stay.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("afterWipe", 6);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
    EXPECT_FALSE(PlayerPrefs::HasKey("setThenDeleted"));
    EXPECT_EQ(PlayerPrefs::GetInt("afterWipe"), 6);
}

TEST_F(PrefsTest, WritesReachTheFileAtTheEndOfTheFrame) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("Coins", 2000);
    EXPECT_EQ(onDisk("Coins"), std::nullopt);
    PlayerPrefs::EndOfFrame();
    EXPECT_EQ(onDisk("Coins"), "2000");

    PlayerPrefs::SetInt("Coins", 4000);
    // Save commits at once, without waiting for the frame to end.
    PlayerPrefs::Save();
    EXPECT_EQ(onDisk("Coins"), "4000");

    PlayerPrefs::DeleteKey("Coins");
    // Deletions are deferred like writes: the file keeps the old value until the frame ends.
    EXPECT_EQ(onDisk("Coins"), "4000");
    PlayerPrefs::EndOfFrame();
    EXPECT_EQ(onDisk("Coins"), std::nullopt);
}

TEST_F(PrefsTest, EachFrameCommitsOnlyItsDirtyKeysInOneTransaction) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // With 200 keys stored, a commit that rewrote the whole store would show about 200 row changes
    // instead of the few expected below.
    for (int n = 0; n < 200; ++n) PlayerPrefs::SetInt("key" + std::to_string(n), n);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path));

    struct Frame {
        const char* what;
        void (*writes)();
        std::uint64_t commits;
        std::int64_t rows;
    };
    // The frames run in this order and build on each other: the third repeats the values the
    // second wrote, and "key3" still holds the 3 from the loop above.
    const Frame frames[] = {
        {"nothing written", [] {}, 0, 0},
        {"three keys, one of them twice",
         [] {
             // Two writes to one key in a frame cost one row, so "key1", "key2" and "new" make 3.
             PlayerPrefs::SetInt("key1", 100);
             PlayerPrefs::SetInt("key1", 101);
             PlayerPrefs::SetFloat("key2", 1.0f);
             PlayerPrefs::SetString("new", "x");
         },
         1, 3},
        {"values equal to the stored ones",
         [] {
             // Writing the value a key already holds does not mark it dirty, so the frame needs no
             // transaction at all.
             PlayerPrefs::SetInt("key1", 101);
             PlayerPrefs::SetFloat("key2", 1.0f);
             PlayerPrefs::SetString("new", "x");
         },
         0, 0},
        {"changed and changed back",
         [] {
             // The 9 marks the key dirty and going back to 3 does not undo that, so one row is
             // still written.
             PlayerPrefs::SetInt("key3", 9);
             PlayerPrefs::SetInt("key3", 3);
         },
         1, 1},
        {"deleting an absent key", [] { PlayerPrefs::DeleteKey("absent"); }, 0, 0},
        {"one deletion", [] { PlayerPrefs::DeleteKey("key4"); }, 1, 1},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        // The counters run on from frame to frame, so only the difference across a single frame is
        // compared.
        PlayerPrefs::Stats before = PlayerPrefs::GetStats();
        frame.writes();
        PlayerPrefs::EndOfFrame();
        PlayerPrefs::Stats after = PlayerPrefs::GetStats();
        EXPECT_EQ(after.commits - before.commits, frame.commits);
        EXPECT_EQ(after.rowChanges - before.rowChanges, frame.rows);
    }
    EXPECT_EQ(onDisk("key1"), "101");
    EXPECT_EQ(onDisk("key4"), std::nullopt);
    EXPECT_EQ(onDisk("key5"), "5");
}

TEST_F(PrefsTest, WritesMadeBeforeOpenAreKeptAndSaved) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("music", 1);
    PlayerPrefs::SetInt("sound", 1);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("music")) << "Close empties the store";

    // When both sides know a key, the value set in memory wins over the file's 1; "music", known
    // only to the file, is loaded from it.
    PlayerPrefs::SetInt("sound", 0);  // memory only
    PlayerPrefs::SetString("TavixId", "abc");
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
    // The default is the file's old value, so neither a lost key nor a stale read can give the
    // expected 0.
    EXPECT_EQ(PlayerPrefs::GetInt("sound", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("TavixId"), "abc");
    PlayerPrefs::EndOfFrame();
    EXPECT_EQ(onDisk("sound"), "0");
    EXPECT_EQ(onDisk("TavixId"), "abc");
}

TEST_F(PrefsTest, OpeningAnotherFileSavesAndLeavesTheFirst) {
    const std::string second = (dir / "second.db").string();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("Mode", 1);
    // Neither Close nor EndOfFrame came first, so switching files has to commit "Mode" to the
    // first file and then drop it from memory.
    ASSERT_TRUE(PlayerPrefs::Open(second));
    EXPECT_FALSE(PlayerPrefs::HasKey("Mode"));
    EXPECT_EQ(PlayerPrefs::Path(), second);
    EXPECT_EQ(onDisk("Mode"), "1");
}

TEST_F(PrefsTest, AStoreThatCannotBeCreatedWorksInMemory) {
    // The parent directory does not exist, which makes creating the file fail. The store must not
    // create that directory either, as the last check confirms.
    const std::string nowhere = (dir / "missing-dir" / "prefs.db").string();
    PlayerPrefs::SetInt("Coins", 5);
    EXPECT_FALSE(PlayerPrefs::Open(nowhere));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(engine::Log::Contains("Preferences store " + nowhere + " cannot be used"));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5) << "nothing written so far is lost";
    PlayerPrefs::SetInt("Coins", 6);
    PlayerPrefs::EndOfFrame();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 6);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-dir"));
}
