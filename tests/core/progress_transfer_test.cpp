// The whole progress goes out to one file and comes back from it; a damaged, foreign or newer
// file is refused and changes nothing, in memory or on disk.
#include <gmock/gmock.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "core/ProgressTransfer.h"
#include "core/saveload_fixture.h"
#include "engine/platform/Hash.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Fixture with both stores filled and flushed: the preferences and the progress record sit in the
// same data directory, so disk() covers both. Tests compare memory() and disk() before and after a
// call to show what it changed.
class ProgressTransferTest : public SaveLoadTest {
protected:
    void SetUp() override {
        SaveLoadTest::SetUp();
        ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.db")));
        // A player well into the game, with a value of every type and an ad identifier.
        PlayerPrefs::SetInt("Unlocked", 6);
        PlayerPrefs::SetInt("TotalCoins", 12500);
        PlayerPrefs::SetInt("Only_de_dust_level_3", 1);
        PlayerPrefs::SetFloat("look_sensitivity", 0.35f);
        // NaN never equals itself, so memory() prints it as plain "nan" and the round trip checks
        // it with isnan instead of EXPECT_EQ.
        PlayerPrefs::SetFloat("odd", std::numeric_limits<float>::quiet_NaN());
        PlayerPrefs::SetString("name", "Ünïcode \"quoted\"\nline");
        PlayerPrefs::SetString("MainBannerId", "this-install");
        SaveData::Replace(SaveData(7, 3));
        // SaveProgress writes the record and PlayerPrefs::Save the preferences. Both must be on
        // disk here, or a later flush would look like a change made by the import.
        SaveLoad::SaveProgress();
        PlayerPrefs::Save();
    }
    void TearDown() override {
        // Closed first, while the data directory set by the base class is still in force.
        PlayerPrefs::Close();
        SaveLoadTest::TearDown();
    }

    // Every file of the data directory, byte for byte (as digests, to keep a failure readable).
    std::map<std::string, std::string> disk() const {
        // Keyed by file name, so two snapshots compare equal whatever order the directory is
        // listed in.
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            if (e.is_regular_file()) files[e.path().filename().string()] = Sha256Hex(rawFile(e.path().string()));
        return files;
    }
    static std::string rawFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // What the game sees: the store's entries as text, and the record.
    static std::string memory() {
        // Each entry prints its type and all three value fields, so a value that came back under
        // another type shows up as a difference. The record's digest is not part of the text.
        std::string out;
        for (const PlayerPrefs::Item& item : PlayerPrefs::Entries())
            out += item.key + "=" + std::to_string(int(item.type)) + ":" + std::to_string(item.i) + "/" +
                   (std::isnan(item.f) ? "nan" : std::to_string(item.f)) + "/" + item.s + "\n";
        const SaveData& r = *SaveData::Instance;
        return out + "Level=" + std::to_string(r.Level) + " Coins=" + std::to_string(r.Coins);
    }

    std::string exported() const { return outside.File("progress.txt"); }

    // Kept apart from the data directory, so exported and hand-made files do not appear in disk().
    TempDir outside;
};

// A body with its digest line, as a genuine file of another version or content would carry.
std::string sealed(const std::string& body) { return body + "sha256 " + Sha256Hex(body) + "\n"; }
// Searches from the end, so the cut falls at the closing digest line even if the body itself
// contains "sha256 ".
std::string bodyOf(const std::string& text) { return text.substr(0, text.rfind("sha256 ")); }

// Exports, wipes both stores, imports, then reopens everything from disk. Values are checked once
// in memory and once after the reopening.
TEST_F(ProgressTransferTest, ARoundTripRestoresEveryGameKeyAndTheSeaProgress) {
    // Taken while MainBannerId is still "this-install"; the comparison near the end depends on
    // that.
    const std::string before = memory();
    const ProgressTransfer::Result out = ProgressTransfer::Export(exported());
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_THAT(out.message, HasSubstr(exported()));

    // The player starts over on this device, and the install's ad identifier is renewed.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("Unlocked", 0);
    PlayerPrefs::SetInt("FirstTake", 1);  // not in the file: goes
    PlayerPrefs::SetString("MainBannerId", "renewed");
    SaveLoad::DeleteProgress();
    SaveData::Replace(SaveData());
    SaveLoad::SaveProgress();

    const ProgressTransfer::Result in = ProgressTransfer::Import(exported());
    ASSERT_TRUE(in.ok) << in.message;
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 12500);
    EXPECT_EQ(PlayerPrefs::GetInt("Only_de_dust_level_3"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("look_sensitivity"), 0.35f);
    // The default of 1.0 is not NaN, so a lost key fails here instead of passing by accident.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("odd", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ünïcode \"quoted\"\nline");
    EXPECT_FALSE(PlayerPrefs::HasKey("FirstTake"));
    // The identifier belongs to the install: the import neither brings back the old one nor
    // removes the renewed one.
    EXPECT_EQ(PlayerPrefs::GetString("MainBannerId"), "renewed");
    EXPECT_EQ(SaveData::Instance->Level, 7);
    EXPECT_EQ(SaveData::Instance->Coins, 3);

    // Both reached the disk: a restart reads the same progress, the record's digest intact.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.db")));
    // Emptied so that the check for the reset warning sees only the load that follows.
    Log::ClearRing();
    freshLoad();
    EXPECT_FALSE(Log::Contains(kResetWarning));
    // The identifier is the one entry meant to differ, so it is set back to its old value before
    // everything is compared as text.
    PlayerPrefs::SetString("MainBannerId", "this-install");
    EXPECT_EQ(memory(), before);

    // Exporting what was imported gives the same file.
    const std::string first = rawFile(exported());
    ASSERT_TRUE(ProgressTransfer::Export(exported()).ok);
    EXPECT_EQ(rawFile(exported()), first);
    EXPECT_THAT(first, ::testing::Not(HasSubstr("MainBannerId")));
}

// Each case writes one bad file, imports it, and expects a message naming the fault with memory
// and disk as they were. The good file is imported last, to show that the refusals came from the
// files' content.
TEST_F(ProgressTransferTest, ARefusedImportNamesTheFaultAndChangesNothing) {
    ASSERT_TRUE(ProgressTransfer::Export(exported()).ok);
    const std::string good = rawFile(exported());
    // The progress moves on after the export: a refused import must not take it back.
    PlayerPrefs::SetInt("Unlocked", 8);
    // Now 8 and 9 are current while the export holds 6 and 7, so even a partly applied import
    // would be noticed.
    SaveData::Instance->Level = 9;
    SaveLoad::SaveProgress();
    PlayerPrefs::Save();

    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;  // writes the file to import
        const char* message;
    };
    // Captures the text by value, because the writer runs in the loop below, after the temporary
    // strings in the table are gone.
    auto text = [](std::string t) { return [t](const std::string& p) { std::ofstream(p, std::ios::binary) << t; }; };
    // Has the length of the real first line, so substr(header.size()) on a good body drops exactly
    // that line and another can take its place.
    const std::string header = std::string(ProgressTransfer::kTag) + " 1\n";
    std::string flipped = good;
    // Turns the '2' of 12500 (0x32) into '3' (0x33). The result, 13500, is still a valid number
    // and the length is unchanged, so only the digest can tell.
    flipped[good.find("12500") + 1] ^= 0x01;
    // The sealed cases carry a correct digest, so they get past that check and are refused for
    // their content. 4294967296 is 2^32, which would become 0 if cut down to 32 bits, so it must
    // be refused and not narrowed.
    const Case cases[] = {
        {"truncated", text(good.substr(0, good.size() / 2)), "is damaged: it is cut short"},
        {"digest line cut", text(good.substr(0, good.size() - 10)), "is damaged"},
        {"flipped byte", text(flipped), "its digest does not match"},
        {"foreign tag", text(sealed("OTHERGAME-SAVE 1\n" + bodyOf(good).substr(header.size()))),
         "is not a Longshot progress file"},
        {"the progress record itself", text(fileText()), "is not a Longshot progress file"},
        {"empty", text(""), "is not a Longshot progress file"},
        {"newer version", text(sealed(std::string(ProgressTransfer::kTag) + " 2\n" + bodyOf(good).substr(header.size()))),
         "comes from a newer version of the game (format 2"},
        {"version not a number", text(sealed(std::string(ProgressTransfer::kTag) + " one\n{}\n")),
         "format version is unreadable"},
        {"sealed but not JSON", text(sealed(header + "{ \"prefs\": \n")), "its content is not JSON"},
        {"sealed, an ad key", text(sealed(header + R"({"prefs":{"string":{"TavixId":"x"}},"SavedGame":{"Level":2,"Coins":0}})" + "\n")),
         "\"TavixId\""},
        {"sealed, a key twice", text(sealed(header + R"({"prefs":{"int":{"Gun":1},"string":{"Gun":"x"}},"SavedGame":{"Level":2,"Coins":0}})" + "\n")),
         "\"Gun\" twice"},
        {"sealed, a float as int", text(sealed(header + R"({"prefs":{"int":{"Unlocked":1.5}},"SavedGame":{"Level":2,"Coins":0}})" + "\n")),
         "\"Unlocked\" is not an int"},
        {"sealed, int out of range", text(sealed(header + R"({"prefs":{"int":{"Unlocked":4294967296}},"SavedGame":{"Level":2,"Coins":0}})" + "\n")),
         "\"Unlocked\""},
        {"sealed, level 0", text(sealed(header + R"({"prefs":{},"SavedGame":{"Level":0,"Coins":0}})" + "\n")),
         "Sea progress"},
        {"sealed, no record", text(sealed(header + R"({"prefs":{}})" + "\n")), "Sea progress"},
        {"not a file", [](const std::string& p) { std::filesystem::create_directory(p); }, "is not a file"},
        {"missing", [](const std::string&) {}, "There is no file"},
    };

    const auto diskBefore = disk();
    const std::string memoryBefore = memory();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new path for each case: one of them creates a directory, and the "missing" case needs
        // a name nothing was written to.
        const std::string path = outside.File("import-" + std::to_string(n++));
        c.make(path);
        const ProgressTransfer::Result r = ProgressTransfer::Import(path);
        EXPECT_FALSE(r.ok);
        EXPECT_THAT(r.message, HasSubstr(c.message));
        EXPECT_THAT(r.message, HasSubstr("nothing was changed"));
        EXPECT_EQ(memory(), memoryBefore);
        // Flushes whatever a refused import might have left pending in the preferences, so the
        // disk comparison would catch that too.
        PlayerPrefs::Save();
        EXPECT_EQ(disk(), diskBefore);
    }
    // The file that was good all along still imports.
    std::ofstream(exported(), std::ios::binary | std::ios::trunc) << good;
    ASSERT_TRUE(ProgressTransfer::Import(exported()).ok);
    // 6 and 7 come from the export, replacing the 8 and 9 set after it.
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), 6);
    EXPECT_EQ(SaveData::Instance->Level, 7);
}

// The file is good but the record cannot be stored. The preferences must then stay at 8 as well,
// since taking over only one of the two stores would mix two states of progress.
TEST_F(ProgressTransferTest, AnImportWhoseRecordCannotBeWrittenChangesNothing) {
    ASSERT_TRUE(ProgressTransfer::Export(exported()).ok);
    PlayerPrefs::SetInt("Unlocked", 8);
    SaveData::Instance->Level = 9;
    SaveLoad::SaveProgress();
    PlayerPrefs::Save();
    const auto diskBefore = disk();
    const std::string memoryBefore = memory();

    const std::string record = path();
    Files::SetFaultHook([=](Files::Op op, const std::string& p) {
        // rfind(record, 0) == 0 means "starts with", so a temporary file named after the record is
        // hit too. The preferences file has another name and stays writable.
        return (op == Files::Op::Write || op == Files::Op::Rename) && p.rfind(record, 0) == 0 ? ENOSPC : 0;
    });
    const ProgressTransfer::Result r = ProgressTransfer::Import(exported());
    // An empty hook removes the fault before the results are checked.
    Files::SetFaultHook({});
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.message, HasSubstr("Cannot write the Sea progress"));
    EXPECT_EQ(memory(), memoryBefore);
    PlayerPrefs::Save();
    EXPECT_EQ(disk(), diskBefore);
}

TEST_F(ProgressTransferTest, AnExportThatCannotBeWrittenSaysSo) {
    // A directory already holds the target name, so no file can be put there.
    std::filesystem::create_directory(exported());
    const ProgressTransfer::Result r = ProgressTransfer::Export(exported());
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.message, HasSubstr("Could not write the progress to " + exported()));
}

}  // namespace
