#pragma once
// The SQLite file behind PlayerPrefs: opening, checking and loading it, and telling a file
// that is damaged (moved aside) from one that merely cannot be used now (left alone). Only
// PlayerPrefs.cpp uses this.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::prefs_file {

// Stored in the table's type column; the numbers are part of the file format.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

struct Entry {
    ValueType type = ValueType::Int;
    std::int32_t i = 0;
    float f = 0.0f;
    std::string s;
    bool present = false;  // false: deleted, kept as a marker until the deletion is committed
    bool dirty = false;    // listed in the store's dirty list
};

// Transparent hashing lets reads look up a string_view without building a std::string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

struct Statements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    void finalize();
};

enum class OpenStatus {
    Ok,
    Damaged,      // read and proven damaged: SQLite's own check, or a file that is no database
    Unavailable,  // cannot be opened, read or written now (permissions, a full disk, I/O errors)
};

struct Opened {
    OpenStatus status = OpenStatus::Ok;
    sqlite3* db = nullptr;  // Ok: open for writing, statements prepared
    Statements st;
    Map values;
    std::string reason;       // why it is not Ok
    bool rewrite = false;     // the values came from a table set aside: write them all again
    bool created = false;     // there was no file: this one is new
    bool walUnread = false;   // read without its write-ahead log, which may hold newer values
};

// Opens the file for reading and writing (created when missing), checks it and loads it
// before changing anything in it. Rows this code could not have written are skipped, logged
// and kept aside in the table "prefs_skipped"; a prefs table of another shape is renamed aside
// in the same file. Everything the store later runs is prepared here, so a store that opens is
// a store that can save.
Opened OpenForWriting(const std::string& path);
// What can be read of a file that cannot be opened for writing: through a read-only
// connection, else as an immutable file (a read-only directory). Status Ok carries values and
// no connection; bad rows are skipped and logged but stay where they are.
Opened ReadOnly(const std::string& path);
// Closes what Open left open.
void Discard(Opened& o);
// Moves the file aside under a free "<path>.damaged-<time>" name and its WAL and shared-memory
// files beside it under the same name. Returns the new name, or empty when it could not be
// moved. The old data is never deleted.
std::string MoveAside(const std::string& path);

}  // namespace engine::prefs_file
