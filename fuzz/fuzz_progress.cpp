// Any bytes as the progress file: loading must not crash, and whatever it leaves behind must
// load cleanly the next time, with the same values.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "core/SaveLoad.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

using namespace engine;
using fuzzsupport::Fail;

namespace {

const char* const kResetWarning = "Save file modification detected, Resetting your progress !";

// The data directory lives on a memory file system where there is one, so the syncs of the
// game's own writes cost little; the input file itself is written plainly.
const std::string& dataDir() {
    static const std::string dir = [] {
        const std::string d = fuzzsupport::ScratchDir() + "/data";
        std::filesystem::create_directories(d);
        Platform::SetDataDir(d);
        return d;
    }();
    return dir;
}

// Damaged inputs are kept aside beside the file; drop them so the directory stays small.
void removeAsideCopies() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir(), ec))
        if (entry.path().filename() != "SavedGame.json") std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dataDir();
    const std::string path = SaveLoad::ProgressPath();
    fuzzsupport::WriteScratch("data/SavedGame.json", fuzzsupport::Text(data, size));
    if (path != dataDir() + "/SavedGame.json") Fail("the progress file is not where the input was written");

    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    if (!Files::Exists(path)) Fail("no progress file after loading");
    const SaveData first = *SaveData::Instance;

    Log::ClearRing();
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    if (Log::Contains(kResetWarning)) Fail("the file left by loading was reset on the next load");
    if (SaveData::Instance->Level != first.Level || SaveData::Instance->Coins != first.Coins)
        Fail("the second load read other values");

    removeAsideCopies();
    Log::ClearRing();
    return 0;
}
