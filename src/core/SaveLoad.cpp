#include "core/SaveLoad.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "core/JsonInt.h"
#include "engine/core/Json.h"
#include "engine/loop/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Hash.h"
#include "engine/platform/Log.h"
#include "engine/platform/Notice.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

enum class FileState { Intact, Tampered, Damaged };

// Fills `record` from the file text: fields the file lacks keep their values, unknown fields
// are ignored. A digest that does not cover the values (or is missing) means tampering; text
// that is not a record at all means damage.
FileState readRecord(const std::string& text, SaveData& record) {
    json::Value doc;
    json::ParseError error;
    if (!json::Parse(text, doc, error, json::Syntax::Strict) || !doc.isObject()) return FileState::Damaged;

    SaveData loaded = record;
    if (const json::Value* v = doc.find("Level")) {
        const std::optional<int> level = ReadJsonInt(*v);
        if (!level) return FileState::Damaged;
        loaded.Level = *level;
    }
    if (const json::Value* v = doc.find("Coins")) {
        const std::optional<int> coins = ReadJsonInt(*v);
        if (!coins) return FileState::Damaged;
        loaded.Coins = *coins;
    }
    bool hasDigest = false;
    if (const json::Value* v = doc.find("hashOfSaveData")) {
        if (!v->isString()) return FileState::Damaged;
        loaded.hashOfSaveData = v->asString();
        hasDigest = true;
    }

    record = loaded;
    const std::string digest = SaveLoad::HashGenerator(SaveLoad::ToJSON(SaveData(loaded.Level, loaded.Coins)));
    return hasDigest && digest == loaded.hashOfSaveData ? FileState::Intact : FileState::Tampered;
}

constexpr const char* kResetWarning = "Save file modification detected, Resetting your progress !";

// When the progress file cannot be read or written, the record in memory is the player's
// progress until it can be: this is what is still owed to the file.
struct Pending {
    std::string path;      // the file this is about
    bool unread = false;   // the file is there but could not be read: never overwrite it unread
    bool unsaved = false;  // the record in memory has not reached the file
    bool told = false;     // the player was told in this outage
};

Pending& pending() {
    static Pending p;
    return p;
}

// The pending state of the current progress file (another data directory starts clean).
Pending& pendingHere() {
    Pending& p = pending();
    const std::string path = SaveLoad::ProgressPath();
    if (p.path != path) p = Pending{path};
    return p;
}

// Tries what is pending about once a second of frames; idle otherwise. Registered with the
// frame loop at the first fault and kept there.
class PendingRetry final : public EngineSystem {
public:
    static constexpr int kFrames = 60;
    void EndOfFrame() override {
        const Pending& p = pending();
        if (!p.unread && !p.unsaved) return;
        if (++frames_ < kFrames) return;
        frames_ = 0;
        SaveLoad::RetryPending();
    }

private:
    int frames_ = 0;
};

void retryLater() {
    static PendingRetry retry;
    World::Get().AddSystem(&retry, SystemSlot::Game);  // once: adding it again changes nothing
}

void tellNotSaved(Pending& p, const std::string& details) {
    retryLater();
    if (p.told) return;
    p.told = true;
    Log::Warning(details);
    Notice::Show(Notice::kProgressNotSaved);
}

void tellSavedAgain(Pending& p) {
    if (!p.told || p.unread || p.unsaved) return;
    p.told = false;
    Log::Info("Progress file " + p.path + ": saving works again");
    Notice::Withdraw(Notice::kProgressNotSaved);
}

// Reads the file that could not be read before. An intact record is merged with the one in
// memory (the higher progress wins: both are the player's); an altered or damaged file goes as
// on loading, and the record in memory (this run's progress) replaces it. False while the
// file still cannot be read.
bool readLateFile(Pending& p) {
    const Files::ReadResult r = Files::Read(p.path);
    if (r.status == Files::ReadStatus::Unreadable) return false;
    p.unread = false;
    if (r.status == Files::ReadStatus::Missing) {
        p.unsaved = true;
        return true;
    }
    SaveData fromFile;
    SaveData& current = *SaveData::Instance;
    const FileState state =
        r.status == Files::ReadStatus::NotAFile ? FileState::Damaged : readRecord(r.content, fromFile);
    switch (state) {
        case FileState::Intact: {
            const int level = current.Level;
            current.Level = std::max(current.Level, fromFile.Level);
            current.Coins = std::max(current.Coins, fromFile.Coins);
            Log::Info("Progress file " + p.path + " can be read again: Level " + std::to_string(fromFile.Level) +
                      " in the file, " + std::to_string(level) + " in this run; going on with Level " +
                      std::to_string(current.Level));
            if (current.Level != fromFile.Level || current.Coins != fromFile.Coins) p.unsaved = true;
            break;
        }
        case FileState::Tampered:
            Files::Delete(p.path);
            Log::Warning(kResetWarning);
            p.unsaved = true;
            break;
        case FileState::Damaged:
            Files::MoveAside(p.path, "not a progress record");
            Log::Warning(kResetWarning);
            p.unsaved = true;
            break;
    }
    return true;
}

}  // namespace

std::string SaveLoad::ProgressPath() { return Platform::DataPath("SavedGame.json"); }

std::string SaveLoad::ToJSON(const SaveData& record) {
    json::Value doc = json::Value::Object();
    doc.set("Level", record.Level);
    doc.set("Coins", record.Coins);
    doc.set("hashOfSaveData", record.hashOfSaveData);
    return json::Write(doc, 4);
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
    Pending& p = pendingHere();
    // A file that could not be read may hold more progress than this run: it is read (and
    // merged) before anything is written over it.
    if (p.unread && !readLateFile(p)) {
        p.unsaved = true;
        retryLater();
        return;
    }
    // The digest goes in first, then the record carrying it is written.
    SaveData::Instance->hashOfSaveData = HashGenerator(SaveObjectJSON());
    std::string error;
    if (!Files::WriteAtomic(p.path, ToJSON(*SaveData::Instance), error)) {
        p.unsaved = true;
        tellNotSaved(p, "Cannot write the progress file " + p.path + " (" + error +
                            "); this run's progress stays in memory and is saved once the file can be written");
        return;
    }
    p.unsaved = false;
    tellSavedAgain(p);
}

void SaveLoad::LoadProgress() {
    if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
    Pending& p = pendingHere();
    // The file is read afresh: nothing is owed to it from before, and a fault is told anew.
    if (p.told) Notice::Withdraw(Notice::kProgressNotSaved);
    p = Pending{p.path};
    const std::string path = p.path;

    const Files::ReadResult r = Files::Read(path);
    if (r.status == Files::ReadStatus::Missing) {
        Log::Info("New Game Creation Successful --> " + path);
        SaveProgress();
        return;
    }
    if (r.status == Files::ReadStatus::Unreadable) {
        // Nothing proves the file altered or damaged: it stays as it is, and is read later.
        p.unread = true;
        tellNotSaved(p, "Cannot read the progress file " + path + " (" + r.error +
                            "); it is left as it is, and this run's progress stays in memory until it can be read");
        return;
    }

    // Something that is no file at all (a directory) is no progress record either.
    const FileState state =
        r.status == Files::ReadStatus::NotAFile ? FileState::Damaged : readRecord(r.content, *SaveData::Instance);
    if (state != FileState::Intact) {
        SaveData::Instance = std::make_unique<SaveData>();
        // An edited file goes; one that is not a record at all is kept aside for a look later.
        if (state == FileState::Damaged)
            Files::MoveAside(path, "not a progress record");
        else
            Files::Delete(path);
        SaveProgress();
        Log::Warning(kResetWarning);
    }
    Log::Info("Game Load Successful --> " + path);
}

void SaveLoad::RetryPending() {
    if (!SaveData::Instance) return;
    Pending& p = pendingHere();
    if (p.unread && !readLateFile(p)) return;
    if (p.unsaved)
        SaveProgress();
    else
        tellSavedAgain(p);
}

void SaveLoad::DeleteProgress() {
    Pending& p = pendingHere();
    if (Files::Exists(p.path) && !Files::Delete(p.path)) return;
    // Nothing is owed to a file that is gone.
    if (p.told) Notice::Withdraw(Notice::kProgressNotSaved);
    p = Pending{p.path};
}
