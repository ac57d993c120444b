#pragma once
// Moves the player's whole progress to another device: one file holding the store's game keys
// and the Sea progress record, and reading such a file back.
//
// The file is text: a first line with the game tag and the format version, the progress as
// JSON, and a last line with the SHA-256 of everything before it:
//
//   LONGSHOT-PROGRESS 1
//   { "prefs": {...}, "SavedGame": { "Level": 4, "Coins": 0 } }
//   sha256 <64 lowercase hexadecimal digits>
//
// Import checks the tag, the version and the digest, then every value, before it changes
// anything: a refused file leaves the store and the progress record as they were. An accepted
// one replaces both (the record through a temporary file and a rename, the store in one
// transaction). The advertising keys are configuration of this install, not progress: they
// are neither written nor replaced.
#include <string>
#include <string_view>

class ProgressTransfer {
public:
    static constexpr const char* kTag = "LONGSHOT-PROGRESS";
    static constexpr int kVersion = 1;

    struct Result {
        bool ok = false;
        std::string message;  // what to tell the player, success or refusal
    };

    static Result Export(const std::string& path);
    static Result Import(const std::string& path);

    // True for the store keys a progress file carries.
    static bool IsProgressKey(std::string_view key);
};
