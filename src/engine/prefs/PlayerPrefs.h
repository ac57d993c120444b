#pragma once
// The persistent key-value store the game remembers things in: 32-bit ints, floats and
// strings under case-sensitive keys.
//
// Every value lives in an in-memory hash map, so a read is one lookup and a write is visible
// at once. Open() backs the map with an SQLite file: it loads everything, and from then on
// each write marks its key dirty; EndOfFrame() (called by the frame loop) or Save() writes all
// dirty keys in one transaction, and Close() does the same at quit. Without Open() the store
// works in memory only.
//
// Only a file proven damaged (SQLite's own check, or no database at all) is moved aside,
// logged, and replaced by a fresh one. A file that merely cannot be used now (not readable,
// a full disk, a read-only directory) is left as it is: what can be read of it is read
// (read-only, or as an immutable file), changes stay in memory, the player is told once that
// progress is not being saved, and later commits try the file again until the changes reach
// it. Rows this code could not have written are skipped and kept aside in the file; the good
// keys load.
//
// Main thread only, like everything the game does with it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlayerPrefs {
public:
    // Reading a key that is absent, or that holds another type, returns the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // A write replaces the key's value and type.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);

    // One stored value with its type, as Entries lists them.
    struct Item {
        enum class Type { Int, Float, String };
        std::string key;
        Type type = Type::Int;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };
    // Every key in the store with its value, sorted by key (for copying the store whole).
    static std::vector<Item> Entries();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every pending change now (what EndOfFrame does, for callers outside the loop).
    static void Save();

    // Backs the store with the SQLite file at `path` (created when missing). Closes any file
    // open before. Writes made while no file was open are kept and saved into this one.
    // Returns false when the file cannot be written now; the store then holds what could be
    // read of it, keeps changes in memory and tries the file again at later commits.
    static bool Open(const std::string& path);
    // Saves pending changes, closes the file and empties the store.
    static void Close();
    // Commits the frame's changes, if any, in one transaction. Called once per frame.
    static void EndOfFrame();

    static bool IsOpen();              // the file is open for writing
    static const std::string& Path();  // the store's file (also while it cannot be written); empty in memory only

    // What the database connection has done since Open: transactions committed and rows
    // inserted, replaced or deleted. Lets tests and tools see how much a frame costs.
    struct Stats {
        std::uint64_t commits = 0;
        std::int64_t rowChanges = 0;
    };
    static Stats GetStats();
};

}  // namespace engine
