#pragma once
// Writes the current progress record to "SavedGame.json" in the data directory with a SHA-256
// digest, and reads it back, resetting the progress when the file was altered.
#include <string>

#include "core/SaveData.h"

class SaveLoad {
public:
    static void SaveProgress();
    static void LoadProgress();
    static void DeleteProgress();
    // The JSON text of the current record with an empty digest: the text the digest covers.
    static std::string SaveObjectJSON();
    // SHA-256 of the text, 64 lowercase hexadecimal digits.
    static std::string HashGenerator(std::string saveContent);

    static std::string ProgressPath();
    // The one rule that turns a record into file text; saving and checking both use it.
    static std::string ToJSON(const SaveData& record);
};
