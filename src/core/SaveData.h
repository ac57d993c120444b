#pragma once
// The progress record: the highest Sea mission the player may play.
#include <memory>
#include <string>

class SaveData {
public:
    // The current record, read as SaveData::Instance->Level. It owns the record, so putting a
    // new one in place (Instance = std::make_unique<SaveData>(), or Replace) frees the old one.
    static inline std::unique_ptr<SaveData> Instance;

    int Level = 1;
    int Coins = 0;
    std::string hashOfSaveData;

    SaveData();
    SaveData(int level, int coins);

    // Makes a copy of `record` the current record and returns it.
    static SaveData& Replace(const SaveData& record = SaveData());
};
