// A store file that cannot be used now (a full disk, a file the game may not read, read errors,
// a read-only directory) is no damaged file: it is left as it is, what can be read of it is
// read, the player is told once, and the changes reach it once it can be written again.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "prefs/PrefsFixture.h"

using engine::PlayerPrefs;
using fault_vfs::Fault;
using namespace prefs_test;
namespace Notice = engine::Notice;

namespace {

// A store as a player leaves it after a clean quit: no write-ahead log beside it.
void writeStore(const std::string& path) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("Unlocked", 4);
    PlayerPrefs::SetString("MainBannerId", "unit-7");
    PlayerPrefs::Close();
}

// Commits frames until the store has its file open for writing again; false when it does not
// within `limit` frames.
bool framesUntilOpen(int limit) {
    for (int n = 0; n < limit && !PlayerPrefs::IsOpen(); ++n) PlayerPrefs::EndOfFrame();
    return PlayerPrefs::IsOpen();
}

}  // namespace

TEST_F(PrefsTest, AStoreThatCannotBeUsedAtStartIsLeftAloneAndSavedLater) {
    struct Case {
        const char* name;
        Fault fault;
        bool keysRead;  // whether the store can still read the file's keys
    };
    const Case cases[] = {
        {"disk full: the shared memory cannot grow", Fault::DiskFull, true},
        {"a file the game may not read", Fault::Unreadable, false},
        {"read errors", Fault::ReadErrors, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyDir();
        writeStore(path);
        const std::string before = readFile(path);
        engine::Log::ClearRing();
        Notice::Clear();

        fault_vfs::Set(c.fault, dir.string());
        EXPECT_FALSE(PlayerPrefs::Open(path));
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked", -1), c.keysRead ? 4 : -1);
        EXPECT_EQ(PlayerPrefs::Path(), path);
        EXPECT_TRUE(movedAside().empty()) << "a healthy file is never moved aside";
        EXPECT_EQ(readFile(path), before);
        EXPECT_EQ(engine::Log::ErrorCount(), 0u);
        EXPECT_TRUE(engine::Log::Contains("Preferences store " + path + " cannot be used ("));
        ASSERT_TRUE(Notice::Current().has_value());
        EXPECT_EQ(Notice::Current()->text, Notice::kProgressNotSaved);

        // The game plays on in memory; the failing tries stay quiet.
        PlayerPrefs::SetInt("Coins", 2000);
        PlayerPrefs::DeleteKey("MainBannerId");
        for (int n = 0; n < 300; ++n) PlayerPrefs::EndOfFrame();
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 2000);
        EXPECT_FALSE(PlayerPrefs::HasKey("MainBannerId"));
        EXPECT_EQ(readFile(path), before);
        EXPECT_EQ(Notice::ShownCount(), 1u) << "the player is told once";
        EXPECT_EQ(engine::Log::ErrorCount(), 0u);

        // The fault is over: a later commit reaches the file, and the file's keys and the
        // changes made meanwhile are both there.
        fault_vfs::Clear();
        ASSERT_TRUE(framesUntilOpen(1000));
        EXPECT_TRUE(engine::Log::Contains("Preferences store " + path + ": saving works again"));
        EXPECT_FALSE(Notice::Current().has_value());
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 4);
        EXPECT_EQ(onDisk("Coins"), "2000");
        EXPECT_EQ(onDisk("Unlocked"), "4");
        EXPECT_EQ(onDisk("MainBannerId"), std::nullopt);

        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 4);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 2000);
        EXPECT_FALSE(PlayerPrefs::HasKey("MainBannerId"));
        EXPECT_TRUE(movedAside().empty());
    }
}

TEST_F(PrefsTest, SaveTriesTheFileAtOnce) {
    writeStore(path);
    fault_vfs::Set(Fault::Unreadable, dir.string());
    EXPECT_FALSE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("Coins", 5);
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    fault_vfs::Clear();
    PlayerPrefs::Save();
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(onDisk("Coins"), "5");
}

TEST_F(PrefsTest, AFileFoundDamagedOnceItCanBeReadIsMovedAsideAndMemoryIsSaved) {
    writeStore(path);
    fault_vfs::Set(Fault::Unreadable, dir.string());
    EXPECT_FALSE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("Coins", 5);

    writeFile(path, "not a database, whatever it was before");
    fault_vfs::Clear();
    PlayerPrefs::Save();
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    auto aside = movedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), "not a database, whatever it was before");
    EXPECT_EQ(onDisk("Coins"), "5");
}

TEST_F(PrefsTest, AFailedCommitKeepsTheChangesAndIsRetried) {
    struct Case {
        const char* name;
        void (*start)(const std::string& path, const std::string& dir, sqlite3** other);
        void (*stop)(sqlite3* other);
    };
    const Case cases[] = {
        {"another connection holds the write lock",
         [](const std::string& path, const std::string&, sqlite3** other) {
             ASSERT_EQ(sqlite3_open(path.c_str(), other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(*other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [](sqlite3* other) {
             sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         }},
        {"the disk fills up", [](const std::string&, const std::string& dir,
                                 sqlite3**) { fault_vfs::Set(Fault::DiskFull, dir); },
         [](sqlite3*) { fault_vfs::Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyDir();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        PlayerPrefs::SetInt("Unlocked", 1);
        PlayerPrefs::EndOfFrame();
        engine::Log::ClearRing();
        Notice::Clear();

        sqlite3* other = nullptr;
        c.start(path, dir.string(), &other);
        PlayerPrefs::SetInt("Unlocked", 2);
        PlayerPrefs::SetInt("Unlocked2", 3);
        PlayerPrefs::EndOfFrame();
        PlayerPrefs::EndOfFrame();
        EXPECT_TRUE(engine::Log::Contains("could not save 2 changed keys"));
        EXPECT_EQ(engine::Log::ErrorCount(), 0u);
        EXPECT_EQ(Notice::ShownCount(), 1u) << "a failing store tells once, not every frame";
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 2);
        c.stop(other);

        EXPECT_EQ(onDisk("Unlocked"), "1");
        PlayerPrefs::EndOfFrame();
        EXPECT_EQ(onDisk("Unlocked"), "2");
        EXPECT_EQ(onDisk("Unlocked2"), "3");
        EXPECT_TRUE(engine::Log::Contains("saving works again"));
        EXPECT_FALSE(Notice::Current().has_value());
    }
}

// The real thing, not the shim: a data directory and store the game may only read. Root may
// write anywhere, so as root the check runs in a child that has dropped to "nobody".
TEST_F(PrefsTest, AReadOnlyDataDirectoryIsReadAndLeftAsItIs) {
    writeStore(path);
    const std::string before = readFile(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);

    enum : int { kOpened = 1, kNoInt = 2, kNoString = 4, kNoNotice = 8, kErrors = 16, kWrote = 32, kNoUser = 64 };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(kNoUser);
        engine::Log::SetStderrEnabled(false);
        engine::Log::ClearRing();
        int code = 0;
        if (PlayerPrefs::Open(path)) code |= kOpened;
        if (PlayerPrefs::GetInt("Unlocked") != 4) code |= kNoInt;
        if (PlayerPrefs::GetString("MainBannerId") != "unit-7") code |= kNoString;
        if (!Notice::Current()) code |= kNoNotice;
        if (engine::Log::ErrorCount() != 0) code |= kErrors;
        PlayerPrefs::SetInt("Coins", 5);
        PlayerPrefs::Save();
        if (PlayerPrefs::IsOpen()) code |= kWrote;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(dir.c_str(), 0755);
    ::chmod(path.c_str(), 0644);
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
    const int code = WEXITSTATUS(status);
    if (code == kNoUser) GTEST_SKIP() << "cannot drop root to check a read-only directory";
    EXPECT_FALSE(code & kOpened) << "a read-only store cannot be open for writing";
    EXPECT_FALSE(code & kNoInt) << "the int key was not read";
    EXPECT_FALSE(code & kNoString) << "the string key was not read";
    EXPECT_FALSE(code & kNoNotice) << "the player was not told";
    EXPECT_FALSE(code & kErrors) << "a read-only store is no error";
    EXPECT_FALSE(code & kWrote);
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(PrefsTest, AFileThatWentAwayMeanwhileGetsEverythingMemoryHolds) {
    writeStore(path);
    fault_vfs::Set(Fault::DiskFull, dir.string());
    EXPECT_FALSE(PlayerPrefs::Open(path));
    ASSERT_EQ(PlayerPrefs::GetInt("Unlocked"), 4);
    PlayerPrefs::SetInt("Coins", 5);

    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    fault_vfs::Clear();
    PlayerPrefs::Save();
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(onDisk("Coins"), "5");
    EXPECT_EQ(onDisk("Unlocked"), "4") << "the keys read before are written too";
    EXPECT_EQ(onDisk("MainBannerId"), "unit-7");
}
