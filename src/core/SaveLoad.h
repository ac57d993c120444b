#pragma once
// Writes the current progress record to "SavedGame.json" in the data directory with a SHA-256
// digest, and reads it back, resetting the progress when the file was altered.
//
// A file that cannot be read is left as it is (nothing proves it altered): the run plays on
// with the record in memory, and the file is read again (and merged, the higher progress
// winning) before anything is written over it. A save that cannot be written keeps the
// record in memory. Either way the player is told once, and the frame loop retries about
// once a second until the file is in step again.
#include <string>

#include "core/SaveData.h"

class SaveLoad {
public:
    static void SaveProgress();
    static void LoadProgress();
    static void DeleteProgress();
    // What the frame loop calls while the file is owed a read or a write (tests call it too).
    static void RetryPending();
    // The JSON text of the current record with an empty digest: the text the digest covers.
    static std::string SaveObjectJSON();
    // SHA-256 of the text, 64 lowercase hexadecimal digits.
    static std::string HashGenerator(std::string saveContent);

    static std::string ProgressPath();
    // The one rule that turns a record into file text; saving and checking both use it.
    static std::string ToJSON(const SaveData& record);
};
