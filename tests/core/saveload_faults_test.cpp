// A progress file that cannot be read or written now is no altered file: it is left as it is,
// the run plays on with the record in memory, the player is told once, and the file catches up
// once it can be read and written again.
#include <gmock/gmock.h>

#include <cerrno>

#include "core/saveload_fixture.h"
#include "engine/loop/World.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

std::string recordFor(int level, int coins) {
    SaveData record(level, coins);
    record.hashOfSaveData = SaveLoad::HashGenerator(SaveLoad::ToJSON(SaveData(level, coins)));
    return SaveLoad::ToJSON(record);
}

class SaveLoadFaultTest : public SaveLoadTest {
protected:
    // Fails every `op` on the progress file with `err` (0: no fault).
    void fail(Files::Op op, int err) {
        const std::string file = path();
        if (!err)
            Files::SetFaultHook({});
        else
            Files::SetFaultHook([=](Files::Op o, const std::string& p) { return o == op && p == file ? err : 0; });
    }
};

TEST_F(SaveLoadFaultTest, AnUnreadableFileIsLeftAloneAndMergedOnceItCanBeRead) {
    struct Case {
        const char* name;
        int err;
        int levelThisRun;  // reached while the file could not be read
        int levelAfter;    // once it can: the higher of the file's 5 and this run's
    };
    const Case cases[] = {
        {"no permission, less progress this run", EACCES, 2, 5},
        {"an I/O error, more progress this run", EIO, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Clear();
        SaveData::Replace(SaveData(5, 0));
        SaveLoad::SaveProgress();
        const std::string before = rawText();
        Log::ClearRing();
        Notice::Clear();

        fail(Files::Op::Read, c.err);
        freshLoad();
        EXPECT_EQ(SaveData::Instance->Level, 1) << "nothing could be read: the run starts from the default";
        EXPECT_FALSE(Log::Contains(kResetWarning)) << "nothing altered the file";
        EXPECT_FALSE(Log::Contains("Game Load Successful"));
        EXPECT_TRUE(Log::Contains("Cannot read the progress file " + path()));
        EXPECT_EQ(Log::ErrorCount(), 0u);
        ASSERT_TRUE(Notice::Current().has_value());
        EXPECT_EQ(Notice::Current()->text, Notice::kProgressNotSaved);

        // Winning missions while the file cannot be read must not write over it.
        SaveData::Instance->Level = c.levelThisRun;
        SaveLoad::SaveProgress();
        EXPECT_EQ(rawText(), before);
        EXPECT_THAT(dir.Names(), ElementsAre("SavedGame.json"));
        EXPECT_EQ(Notice::ShownCount(), 1u);

        fail(Files::Op::Read, 0);
        SaveLoad::RetryPending();
        EXPECT_EQ(SaveData::Instance->Level, c.levelAfter);
        EXPECT_EQ(rawText(), recordFor(c.levelAfter, 0));
        EXPECT_FALSE(Log::Contains(kResetWarning));
        EXPECT_FALSE(Notice::Current().has_value());
        EXPECT_TRUE(Log::Contains("Progress file " + path() + ": saving works again"));

        Log::ClearRing();
        freshLoad();
        EXPECT_EQ(SaveData::Instance->Level, c.levelAfter);
        EXPECT_FALSE(Log::Contains(kResetWarning));
    }
}

TEST_F(SaveLoadFaultTest, AFileReadLateGoesAsOnLoadingWhenAlteredOrDamaged) {
    struct Case {
        const char* name;
        std::string text;
        bool keptAside;
    };
    const Case cases[] = {
        {"altered by hand", "{\"Level\": 9, \"Coins\": 0, \"hashOfSaveData\": \"00\"}", false},
        {"not a record", "{\"Level\": ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Clear();
        writeFile(c.text);
        Log::ClearRing();
        fail(Files::Op::Read, EACCES);
        freshLoad();
        SaveData::Instance->Level = 3;  // this run's progress
        SaveLoad::SaveProgress();

        fail(Files::Op::Read, 0);
        SaveLoad::RetryPending();
        EXPECT_TRUE(Log::Contains(kResetWarning)) << "this time the file really does not match its digest";
        EXPECT_EQ(SaveData::Instance->Level, 3) << "the file's content goes, this run's progress stays";
        EXPECT_EQ(rawText(), recordFor(3, 0));
        EXPECT_EQ(dir.Names().size(), c.keptAside ? 2u : 1u);
    }
}

TEST_F(SaveLoadFaultTest, ASaveThatCannotBeWrittenIsKeptAndWrittenLater) {
    SaveData::Replace(SaveData(2, 0));
    SaveLoad::SaveProgress();
    const std::string before = rawText();
    Log::ClearRing();

    fail(Files::Op::Write, ENOSPC);
    SaveData::Instance->Level = 3;
    SaveLoad::SaveProgress();
    SaveData::Instance->Level = 4;
    SaveLoad::SaveProgress();
    EXPECT_EQ(rawText(), before);
    EXPECT_EQ(SaveData::Instance->Level, 4);
    EXPECT_THAT(dir.Names(), ElementsAre("SavedGame.json")) << "no temporary file is left";
    EXPECT_EQ(Log::ErrorCount(), 0u);
    EXPECT_TRUE(Log::Contains("Cannot write the progress file " + path()));
    EXPECT_TRUE(Log::Contains("No space left on device"));
    EXPECT_EQ(Notice::ShownCount(), 1u) << "the player is told once";

    // The frame loop tries again about once a second; the first try after the disk has room
    // writes what memory kept.
    for (int n = 0; n < 120; ++n) World::Get().Frame(1.0 / 60.0);
    EXPECT_EQ(rawText(), before);
    EXPECT_EQ(Notice::ShownCount(), 1u);
    fail(Files::Op::Write, 0);
    for (int n = 0; n < 60; ++n) World::Get().Frame(1.0 / 60.0);
    EXPECT_EQ(rawText(), recordFor(4, 0));
    EXPECT_FALSE(Notice::Current().has_value());
    World::Reset();
}

TEST_F(SaveLoadFaultTest, ADirectoryInPlaceOfTheFileIsKeptAsideAndANewFileStarts) {
    std::filesystem::create_directory(path());
    freshLoad();
    EXPECT_EQ(rawText(), recordFor(1, 0));
    const std::vector<std::string> names = dir.Names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File(names[1]))) << names[1];
    EXPECT_FALSE(Notice::Current().has_value());
}

TEST_F(SaveLoadFaultTest, DeletingAnUnreadableFileStartsOver) {
    SaveData::Replace(SaveData(6, 0));
    SaveLoad::SaveProgress();
    fail(Files::Op::Read, EACCES);
    freshLoad();
    ASSERT_TRUE(Notice::Current().has_value());

    // The main menu's reset: the file goes, whatever it held, and a new one starts.
    SaveData::Instance.reset();
    SaveLoad::DeleteProgress();
    EXPECT_FALSE(Notice::Current().has_value());
    fail(Files::Op::Read, 0);
    Log::ClearRing();
    freshLoad();
    EXPECT_TRUE(Log::Contains("New Game Creation Successful --> " + path()));
    EXPECT_EQ(rawText(), recordFor(1, 0));
}

}  // namespace
