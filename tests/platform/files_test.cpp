#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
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
