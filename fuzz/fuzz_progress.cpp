// Any bytes as the progress file: loading must not crash, and whatever it leaves behind must
// load cleanly the next time, with the same values.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/SaveLoad.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

const char* const kResetWarning = "Save file modification detected, Resetting your progress !";

std::string& dataDir() {
    static std::string dir;
    return dir;
}

void removeDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(dataDir(), ec);
}

// One data directory for the whole run, made on the first input.
void setUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "longshot-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    dataDir() = pattern;
    std::atexit(removeDataDir);
    Platform::SetDataDir(pattern);
    Log::SetStderrEnabled(false);
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_progress: %s\n", what);
    std::abort();
}

// Damaged inputs are kept aside beside the file; drop them so the directory stays small.
void removeAsideCopies() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir(), ec))
        if (entry.path().filename() != "SavedGame.json") std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;

    const std::string path = SaveLoad::ProgressPath();
    if (!Files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        fail("cannot write the input file");

    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    if (!Files::Exists(path)) fail("no progress file after loading");
    const SaveData first = *SaveData::Instance;

    Log::ClearRing();
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    if (Log::Contains(kResetWarning)) fail("the file left by loading was reset on the next load");
    if (SaveData::Instance->Level != first.Level || SaveData::Instance->Coins != first.Coins)
        fail("the second load read other values");

    removeAsideCopies();
    Log::ClearRing();
    return 0;
}
