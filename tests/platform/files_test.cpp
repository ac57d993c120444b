#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "platform/TempDir.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

void writePlain(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path.empty());
        Log::ClearRing();
    }
    void TearDown() override { Files::SetFaultHook({}); }

    // Fails `op` on `path` with `err`, everything else goes through.
    static void failOn(Files::Op op, const std::string& path, int err) {
        Files::SetFaultHook([=](Files::Op o, const std::string& p) { return o == op && p == path ? err : 0; });
    }

    TempDir dir;
};

TEST_F(FilesTest, WriteAtomicCreatesAndReplacesWithoutLeftovers) {
    const std::string path = dir.File("data.txt");
    ASSERT_TRUE(Files::WriteAtomic(path, "first version, rather long"));
    EXPECT_EQ(Files::ReadAll(path), "first version, rather long");

    // Shorter content must not keep a tail of the old one; embedded NULs survive.
    const std::string second("two\0x", 5);
    ASSERT_TRUE(Files::WriteAtomic(path, second));
    EXPECT_EQ(Files::ReadAll(path), second);

    ASSERT_TRUE(Files::WriteAtomic(path, ""));
    EXPECT_EQ(Files::ReadAll(path), "");
    EXPECT_THAT(dir.Names(), ElementsAre("data.txt"));
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(FilesTest, WriteAtomicFailureKeepsTargetAndRemovesTemporary) {
    // A directory in the way of the rename: the write fails after the temporary file exists.
    const std::string blocked = dir.File("blocked");
    std::filesystem::create_directory(blocked);
    EXPECT_FALSE(Files::WriteAtomic(blocked, "content"));
    EXPECT_THAT(dir.Names(), ElementsAre("blocked"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_TRUE(Log::Contains("Cannot write " + blocked));

    const std::string missingDir = dir.File("no-such-dir/file.txt");
    EXPECT_FALSE(Files::WriteAtomic(missingDir, "content"));
    EXPECT_TRUE(Log::Contains("Cannot write " + missingDir));
    EXPECT_TRUE(Log::Contains("No such file or directory"));
    EXPECT_THAT(dir.Names(), ElementsAre("blocked"));
}

TEST_F(FilesTest, ReadExistsDelete) {
    const std::string path = dir.File("a.txt");
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAll(path), std::nullopt);
    EXPECT_TRUE(Files::Delete(path));  // already gone counts as done
    EXPECT_EQ(Log::ErrorCount(), 0u);

    writePlain(path, "x");
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_TRUE(Files::Delete(path));
    EXPECT_FALSE(Files::Exists(path));

    // Reading a directory is an error, not an empty file.
    EXPECT_EQ(Files::ReadAll(dir.path), std::nullopt);
    EXPECT_EQ(Log::ErrorCount(), 1u);
}

TEST_F(FilesTest, ReadTellsAMissingFileFromOneThatCannotBeRead) {
    const std::string path = dir.File("SavedGame.json");
    struct Case {
        const char* name;
        int injected;  // errno the hook fails the read with, 0 for none
        bool create;
        Files::ReadStatus status;
        const char* error;
    };
    const Case cases[] = {
        {"a file", 0, true, Files::ReadStatus::Ok, ""},
        {"no file", 0, false, Files::ReadStatus::Missing, ""},
        {"no permission", EACCES, true, Files::ReadStatus::Unreadable, "Permission denied"},
        {"an I/O error", EIO, true, Files::ReadStatus::Unreadable, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Clear();
        if (c.create) writePlain(path, "{\"Level\": 5}");
        Files::SetFaultHook({});
        if (c.injected) failOn(Files::Op::Read, path, c.injected);
        const Files::ReadResult r = Files::Read(path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.content, c.status == Files::ReadStatus::Ok ? "{\"Level\": 5}" : "");
    }
    Files::SetFaultHook({});
    const Files::ReadResult folder = Files::Read(dir.path);
    EXPECT_EQ(folder.status, Files::ReadStatus::NotAFile);
    EXPECT_EQ(folder.error, "Is a directory");
    EXPECT_EQ(Log::ErrorCount(), 0u) << "Read itself logs nothing";
}

TEST_F(FilesTest, AWriteThatFailsLeavesTheOldContentAndNoTemporary) {
    const std::string path = dir.File("SavedGame.json");
    ASSERT_TRUE(Files::WriteAtomic(path, "old"));
    for (const Files::Op op : {Files::Op::Write, Files::Op::Rename}) {
        SCOPED_TRACE(op == Files::Op::Write ? "disk full while writing" : "rename refused");
        failOn(op, path, ENOSPC);
        std::string error;
        EXPECT_FALSE(Files::WriteAtomic(path, "new", error));
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_EQ(Log::ErrorCount(), 0u) << "the quiet form leaves the logging to its caller";
        EXPECT_FALSE(Files::WriteAtomic(path, "new"));
        EXPECT_TRUE(Log::Contains("Cannot write " + path + ": "));
        Files::SetFaultHook({});
        EXPECT_EQ(Files::ReadAll(path), "old");
        EXPECT_THAT(dir.Names(), ElementsAre("SavedGame.json"));
        Log::ClearRing();
    }
}

TEST_F(FilesTest, StaleTemporariesAreRemovedAndLiveOnesKept) {
    const std::vector<std::string> stale = {"SavedGame.json.tmp-Ab12Cd", "remote_settings.json.tmp-ZZZZZZ"};
    const std::vector<std::string> others = {"SavedGame.json", "notes.tmp-1", "x.tmp-abcdefg", "x.tmp-ab_cde",
                                             ".tmp-abcdef", "prefs.db"};
    for (const std::string& name : stale) writePlain(dir.File(name), "half a record");
    for (const std::string& name : others) writePlain(dir.File(name), "keep");
    std::filesystem::create_directory(dir.File("folder.tmp-abcdef"));
    // A writer that is still at work holds the lock on its temporary file.
    const std::string live = dir.File("SavedGame.json.tmp-Live01");
    writePlain(live, "being written");
    const int fd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    EXPECT_EQ(Files::RemoveStaleTemporaries(dir.path), 2);
    ::close(fd);
    for (const std::string& name : stale) {
        EXPECT_FALSE(Files::Exists(dir.File(name))) << name;
        EXPECT_TRUE(Log::Contains("Removed a temporary file left by an interrupted save: " + dir.File(name)));
    }
    for (const std::string& name : others) EXPECT_TRUE(Files::Exists(dir.File(name))) << name;
    EXPECT_TRUE(Files::Exists(live));
    EXPECT_TRUE(Files::Exists(dir.File("folder.tmp-abcdef")));
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir.File("no-such-dir")), 0);
}

TEST_F(FilesTest, MoveAsideNamesByTimeAndNeverOverwrites) {
    const std::string path = dir.File("store.db");
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    when.tm_isdst = -1;
    const std::time_t stamp = std::mktime(&when);
    const std::string base = path + ".damaged-20240307-090503";

    writePlain(path, "one");
    EXPECT_EQ(Files::MoveAside(path, "test", stamp), base);
    writePlain(path, "two");
    EXPECT_EQ(Files::MoveAside(path, "test", stamp), base + "-1");
    writePlain(path, "three");
    EXPECT_EQ(Files::MoveAside(path, "test", stamp), base + "-2");

    EXPECT_FALSE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAll(base), "one");
    EXPECT_EQ(Files::ReadAll(base + "-1"), "two");
    EXPECT_EQ(Files::ReadAll(base + "-2"), "three");
    EXPECT_TRUE(Log::Contains("(test)"));

    EXPECT_EQ(Files::MoveAside(path, "test", stamp), "");  // nothing left to move
    EXPECT_TRUE(Log::Contains("Cannot move damaged file " + path));
}

TEST_F(FilesTest, MoveAsideWithCurrentTime) {
    const std::string path = dir.File("SavedGame.json");
    writePlain(path, "{");
    const std::string moved = Files::MoveAside(path, "broken");
    const std::string prefix = path + ".damaged-";
    ASSERT_EQ(moved.substr(0, prefix.size()), prefix);
    const std::string stamp = moved.substr(prefix.size());  // YYYYMMDD-HHMMSS
    ASSERT_EQ(stamp.size(), 15u) << moved;
    for (std::size_t i = 0; i < stamp.size(); ++i)
        EXPECT_TRUE(i == 8 ? stamp[i] == '-' : std::isdigit(static_cast<unsigned char>(stamp[i]))) << moved;
    EXPECT_EQ(Files::ReadAll(moved), "{");
}

}  // namespace
