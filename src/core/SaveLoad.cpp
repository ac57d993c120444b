#include "core/SaveLoad.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/Files.h"
#include "engine/platform/Hash.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

enum class FileState { Intact, Tampered, Damaged };

std::optional<int> readInt(const nlohmann::json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > std::uint64_t(INT_MAX)) return std::nullopt;
        return int(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return int(v);
}

// Fills `record` from the file text: fields the file lacks keep their values, unknown fields
// are ignored. A digest that does not cover the values (or is missing) means tampering; text
// that is not a record at all means damage.
FileState readRecord(const std::string& text, SaveData& record) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return FileState::Damaged;

    SaveData loaded = record;
    if (auto it = doc.find("Level"); it != doc.end()) {
        const std::optional<int> level = readInt(*it);
        if (!level) return FileState::Damaged;
        loaded.Level = *level;
    }
    if (auto it = doc.find("Coins"); it != doc.end()) {
        const std::optional<int> coins = readInt(*it);
        if (!coins) return FileState::Damaged;
        loaded.Coins = *coins;
    }
    bool hasDigest = false;
    if (auto it = doc.find("hashOfSaveData"); it != doc.end()) {
        if (!it->is_string()) return FileState::Damaged;
        loaded.hashOfSaveData = it->get<std::string>();
        hasDigest = true;
    }

    record = loaded;
    const std::string digest = SaveLoad::HashGenerator(SaveLoad::ToJSON(SaveData(loaded.Level, loaded.Coins)));
    return hasDigest && digest == loaded.hashOfSaveData ? FileState::Intact : FileState::Tampered;
}

}  // namespace

std::string SaveLoad::ProgressPath() { return Platform::DataPath("SavedGame.json"); }

std::string SaveLoad::ToJSON(const SaveData& record) {
    nlohmann::ordered_json doc;
    doc["Level"] = record.Level;
    doc["Coins"] = record.Coins;
    doc["hashOfSaveData"] = record.hashOfSaveData;
    return doc.dump(4);
}

std::string SaveLoad::SaveObjectJSON() {
    const SaveData current = SaveData::Instance ? *SaveData::Instance : SaveData();
    return ToJSON(SaveData(current.Level, current.Coins));
}

std::string SaveLoad::HashGenerator(std::string saveContent) { return Sha256Hex(saveContent); }

void SaveLoad::SaveProgress() {
    if (!SaveData::Instance) {
        // Writing a default record here would wipe the player's progress.
        Log::Error("SaveProgress called without a progress record; nothing saved");
        return;
    }
    // The digest goes in first, then the record carrying it is written.
    SaveData::Instance->hashOfSaveData = HashGenerator(SaveObjectJSON());
    Files::WriteAtomic(ProgressPath(), ToJSON(*SaveData::Instance));
}

void SaveLoad::LoadProgress() {
    if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
    const std::string path = ProgressPath();

    if (!Files::Exists(path)) {
        Log::Info("New Game Creation Successful --> " + path);
        SaveProgress();
        return;
    }

    const std::optional<std::string> text = Files::ReadAll(path);
    const FileState state = text ? readRecord(*text, *SaveData::Instance) : FileState::Damaged;
    if (state != FileState::Intact) {
        SaveData::Instance = std::make_unique<SaveData>();
        // An edited file goes; one that is not a record at all is kept aside for a look later.
        if (state == FileState::Damaged)
            Files::MoveAside(path, "not a progress record");
        else
            Files::Delete(path);
        SaveProgress();
        Log::Warning("Save file modification detected, Resetting your progress !");
    }
    Log::Info("Game Load Successful --> " + path);
}

void SaveLoad::DeleteProgress() {
    const std::string path = ProgressPath();
    if (Files::Exists(path)) Files::Delete(path);
}
