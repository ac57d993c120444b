/*
 * Tests how the progress record is saved, loaded, reset and deleted. A save writes Level, Coins
 * and a SHA-256 digest of the same text with its digest field empty; a load recomputes that digest
 * from the values it read. A mismatch or unreadable text leads back to the default record, and the
 * two differ in whether the old file is kept aside. Tests pass state through SaveData::Instance
 * and the file, so they replace or reset the current record before a load to show where the values
 * came from.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>

#include "core/saveload_fixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Fixed digests of the records (1, 0) and (3, 0). Written out and not computed, they also catch a
// change in the record's layout, which would make existing files fail their check.
constexpr const char* kDefaultDigest = "5e0479c3070f11c84befccf46c554f9bd9894b0e0736d7625783473d53d73909";
constexpr const char* kLevel3Digest = "3f695731993a0aeb277889eb65ea6762e2fdbff93bc4620a9866e11693183bf9";

// Builds the expected file text independently of SaveLoad::ToJSON, down to the four-space indent
// and the missing final newline. An empty digest gives the text that is hashed.
std::string recordText(int level, int coins, const std::string& digest) {
    return "{\n    \"Level\": " + std::to_string(level) + ",\n    \"Coins\": " + std::to_string(coins) +
           ",\n    \"hashOfSaveData\": \"" + digest + "\"\n}";
}

const std::string kDefaultFile = recordText(1, 0, kDefaultDigest);

TEST_F(SaveLoadTest, DigestCoversTheRecordTextWithAnEmptyDigest) {
    // The published SHA-256 test value for "abc", which ties HashGenerator to the standard
    // algorithm.
    EXPECT_EQ(SaveLoad::HashGenerator("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    // The old digest must not reach the hashed text, or the result would depend on what was saved
    // before.
    SaveData::Replace(SaveData(3, 0)).hashOfSaveData = "stale";
    EXPECT_EQ(SaveLoad::SaveObjectJSON(), recordText(3, 0, ""));
    EXPECT_EQ(SaveLoad::HashGenerator(SaveLoad::SaveObjectJSON()), kLevel3Digest);

    SaveLoad::SaveProgress();
    EXPECT_EQ(SaveData::Instance->hashOfSaveData, kLevel3Digest);
    EXPECT_EQ(fileText(), recordText(3, 0, kLevel3Digest));
}

TEST_F(SaveLoadTest, NoFileCreatesADefaultRecord) {
    SaveLoad::LoadProgress();  // no current record yet: one is made first

    ASSERT_NE(SaveData::Instance, nullptr);
    EXPECT_EQ(SaveData::Instance->Level, 1);
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    const std::string& digest = SaveData::Instance->hashOfSaveData;
    EXPECT_EQ(digest.size(), 64u);
    // Lower case matters: the digest is compared as text, and one in capitals counts as tampering
    // further down.
    EXPECT_TRUE(std::all_of(digest.begin(), digest.end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); }));
    EXPECT_TRUE(Log::Contains("New Game Creation Successful --> " + path()));
    EXPECT_FALSE(Log::Contains("Game Load Successful"));
    EXPECT_EQ(fileText(), kDefaultFile);
}

TEST_F(SaveLoadTest, IntactFileLoadsUnchanged) {
    SaveData::Replace(SaveData(7, 12));
    SaveLoad::SaveProgress();
    const std::string saved = fileText();
    SaveData::Instance.reset();
    Log::ClearRing();

    freshLoad();
    EXPECT_EQ(SaveData::Instance->Level, 7);
    EXPECT_EQ(SaveData::Instance->Coins, 12);
    // The record in memory takes over the file's digest, which is the hash of its text with the
    // field empty.
    EXPECT_EQ(SaveData::Instance->hashOfSaveData, SaveLoad::HashGenerator(recordText(7, 12, "")));
    EXPECT_TRUE(Log::Contains("Game Load Successful --> " + path()));
    EXPECT_FALSE(Log::Contains(kResetWarning));
    EXPECT_EQ(fileText(), saved);
}

TEST_F(SaveLoadTest, SaveLoadSaveGivesTheSameBytes) {
    SaveData::Replace(SaveData(4, 2));
    SaveLoad::SaveProgress();
    const std::string first = fileText();
    // The record now carries the digest of the first save, and the second must still hash the text
    // without it.
    SaveLoad::SaveProgress();
    EXPECT_EQ(fileText(), first);

    freshLoad();
    SaveLoad::SaveProgress();
    EXPECT_EQ(fileText(), first);
}

TEST_F(SaveLoadTest, ForeignLayoutWithTheRightDigestLoads) {
    // Whitespace and unknown fields do not matter, only the values the digest covers.
    writeFile(std::string(R"({"Gems": 9, "hashOfSaveData": ")") + kLevel3Digest + R"(", "Coins": 0, "Level": 3})");
    freshLoad();
    EXPECT_EQ(SaveData::Instance->Level, 3);
    EXPECT_FALSE(Log::Contains(kResetWarning));
}

TEST_F(SaveLoadTest, MissingFieldsKeepTheCurrentValues) {
    // Level is left out of the file, but the digest covers Level 3 with Coins 0.
    writeFile(std::string(R"({"Coins": 0, "hashOfSaveData": ")") + kLevel3Digest + "\"}");
    // The load keeps Level 3 from this record and takes Coins 0 from the file over the 50. The
    // result (3, 0) matches the digest.
    SaveData::Replace(SaveData(3, 50));
    SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Level, 3);
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    EXPECT_FALSE(Log::Contains(kResetWarning));

    // The same file under a record with another Level no longer matches its digest.
    freshLoad();
    // A fresh record starts at Level 1, so the merged values are (1, 0), the digest does not fit
    // and the progress is reset.
    EXPECT_EQ(SaveData::Instance->Level, 1);
    EXPECT_TRUE(Log::Contains(kResetWarning));
}

// A parsable record whose digest does not cover its values: the file is replaced by a fresh one.
TEST_F(SaveLoadTest, TamperedFileResetsProgress) {
    const std::string level3 = recordText(3, 0, kLevel3Digest);
    const std::pair<const char*, std::string> cases[] = {
        {"Level edited by hand", recordText(9, 0, kLevel3Digest)},
        {"Coins edited by hand", recordText(3, 1000, kLevel3Digest)},
        {"digest removed", R"({"Level": 3, "Coins": 0})"},
        {"digest emptied", recordText(3, 0, "")},
        {"digest in capitals", recordText(3, 0, "3F695731993A0AEB277889EB65EA6762E2FDBFF93BC4620A9866E11693183BF9")},
        {"digest of the default record", recordText(3, 0, kDefaultDigest)},
        {"digest of the record without its own field", recordText(3, 0, SaveLoad::HashGenerator(level3))},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        Log::ClearRing();
        writeFile(text);
        // Starts from the very values the digest covers, so ending at Level 1 proves a reset and
        // not values left over from before.
        SaveData::Replace(SaveData(3, 0));
        SaveLoad::LoadProgress();

        EXPECT_EQ(SaveData::Instance->Level, 1);
        EXPECT_EQ(SaveData::Instance->Coins, 0);
        EXPECT_TRUE(Log::Contains(kResetWarning));
        // A reset still ends as a successful load, so this message alone does not mean the file
        // was intact.
        EXPECT_TRUE(Log::Contains("Game Load Successful --> " + path()));
        EXPECT_EQ(fileText(), kDefaultFile);
        EXPECT_THAT(dir.Names(), ElementsAre("SavedGame.json"));

        Log::ClearRing();
        // A second load accepts the replacement file, so one alteration causes one reset and not
        // one at every start.
        freshLoad();
        EXPECT_FALSE(Log::Contains(kResetWarning));
    }
}

// Text that is not a progress record at all: reset as for tampering, the old file is kept aside.
TEST_F(SaveLoadTest, DamagedFileResetsAndIsKeptAside) {
    const std::string valid = recordText(3, 0, kLevel3Digest);
    // Wrong types and sizes count as damage, not tampering. 4294967299 is 2^32 + 3 and would turn
    // into a plausible Level 3 if cut to 32 bits. The string "3" comes with the right digest for
    // Level 3, so its type is the only thing wrong.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"one byte short", valid.substr(0, valid.size() - 1)},
        {"trailing garbage", valid + "x"},
        {"garbage", "\x89PNG\r\n\x1a\n not a save"},
        {"not an object", "[3, 0]"},
        {"null", "null"},
        {"Level as a string", R"({"Level": "3", "Coins": 0, "hashOfSaveData": ")" + std::string(kLevel3Digest) + "\"}"},
        {"Level as a fraction", R"({"Level": 3.5, "Coins": 0})"},
        {"Level beyond int", R"({"Level": 4294967299, "Coins": 0})"},
        {"Level far below int", R"({"Level": -9223372036854775808, "Coins": 0})"},
        {"Coins as bool", R"({"Level": 3, "Coins": true})"},
        {"digest as a number", R"({"Level": 3, "Coins": 0, "hashOfSaveData": 5})"},
        {"invalid UTF-8 in a string", "{\"Level\": 3, \"hashOfSaveData\": \"\xff\xfe\"}"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Each case leaves a kept-aside file behind, which would break the count of two names in
        // the next one.
        dir.Clear();
        Log::ClearRing();
        writeFile(text);
        freshLoad();

        EXPECT_EQ(SaveData::Instance->Level, 1);
        EXPECT_TRUE(Log::Contains(kResetWarning));
        EXPECT_EQ(fileText(), kDefaultFile);
        const std::vector<std::string> names = dir.Names();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "SavedGame.json");
        // The file set aside must hold the damaged bytes unchanged.
        EXPECT_EQ(Files::ReadAll(dir.File(names[1])), text) << names[1];

        Log::ClearRing();
        freshLoad();
        EXPECT_FALSE(Log::Contains(kResetWarning));
    }
}

TEST_F(SaveLoadTest, DeleteProgressStartsOver) {
    // Deleting when there is no file is no error.
    SaveLoad::DeleteProgress();  // nothing there: nothing happens
    EXPECT_EQ(Log::ErrorCount(), 0u);

    SaveData::Replace(SaveData(6, 0));
    SaveLoad::SaveProgress();
    SaveLoad::DeleteProgress();
    EXPECT_FALSE(Files::Exists(path()));

    Log::ClearRing();
    freshLoad();
    EXPECT_TRUE(Log::Contains("New Game Creation Successful --> " + path()));
    EXPECT_EQ(fileText(), kDefaultFile);
}

// With no current record there is nothing to write: the save logs one error and leaves the
// existing file untouched, not replaced by a default.
TEST_F(SaveLoadTest, SavingWithoutARecordKeepsTheFile) {
    SaveData::Replace(SaveData(8, 0));
    SaveLoad::SaveProgress();
    const std::string saved = fileText();

    SaveData::Instance.reset();
    SaveLoad::SaveProgress();
    EXPECT_EQ(fileText(), saved);
    EXPECT_EQ(Log::ErrorCount(), 1u);
}

}  // namespace
