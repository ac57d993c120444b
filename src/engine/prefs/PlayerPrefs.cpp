#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <bit>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Stored in the table's type column; the numbers are part of the file format.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

struct Entry {
    ValueType type = ValueType::Int;
    std::int32_t i = 0;
    float f = 0.0f;
    std::string s;
    bool present = false;  // false: deleted, kept as a marker until the deletion is committed
    bool dirty = false;    // listed in Store::dirty
};

// Transparent hashing lets reads look up a string_view without building a std::string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
using Node = Map::value_type;  // node addresses stay put across rehashes

// One file format, checked on open. WITHOUT ROWID: the key is the only lookup there is. The
// value column has no declared type, so SQLite keeps ints, reals and texts exactly as bound.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

struct Statements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    void finalize() {
        for (sqlite3_stmt** st : {&upsert, &remove, &clear, &begin, &commit, &rollback}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
    }
};

struct Store {
    Map values;
    std::vector<Node*> dirty;  // changed since the last commit (only while a file is open)
    bool clearAll = false;     // DeleteAll since the last commit
    sqlite3* db = nullptr;
    Statements st;
    std::string path;
    std::uint64_t commits = 0;  // counted by the connection's commit hook
    bool saveFailing = false;   // the last commit failed; logged once until one succeeds

    ~Store();
};

bool commitPending(Store& s, bool logErrors);

void closeDb(Store& s) {
    s.st.finalize();
    sqlite3_close_v2(s.db);
    s.db = nullptr;
}

Store::~Store() {
    // The game closes the store at quit; this only covers a program that forgot to. The log
    // may already be gone at this point, so stay silent.
    if (db) {
        commitPending(*this, false);
        closeDb(*this);
    }
}

Store& store() {
    static Store s;
    return s;
}

// ---- committing -----------------------------------------------------------------------------

// Runs a prepared statement to completion and makes it ready for the next use.
bool run(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

bool writeEntry(Store& s, const Node& node) {
    const std::string& key = node.first;
    const Entry& e = node.second;
    if (!e.present) {
        sqlite3_bind_text(s.st.remove, 1, key.data(), int(key.size()), SQLITE_STATIC);
        return run(s.st.remove);
    }
    sqlite3_stmt* up = s.st.upsert;
    sqlite3_bind_text(up, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(up, 2, int(e.type));
    switch (e.type) {
        case ValueType::Int: sqlite3_bind_int(up, 3, e.i); break;
        // SQLite stores NaN as NULL; loading turns a NULL float back into NaN.
        case ValueType::Float: sqlite3_bind_double(up, 3, double(e.f)); break;
        case ValueType::String: sqlite3_bind_text(up, 3, e.s.data(), int(e.s.size()), SQLITE_STATIC); break;
    }
    return run(up);
}

// Writes every dirty key (and a pending DeleteAll) in one transaction. On failure nothing is
// written and everything stays dirty, so the next frame tries again.
bool commitPending(Store& s, bool logErrors) {
    if (!s.db || (s.dirty.empty() && !s.clearAll)) return true;

    bool ok = run(s.st.begin);
    if (ok && s.clearAll) ok = run(s.st.clear);
    for (std::size_t n = 0; ok && n < s.dirty.size(); ++n) ok = writeEntry(s, *s.dirty[n]);
    if (ok) ok = run(s.st.commit);

    if (!ok) {
        std::string reason = sqlite3_errmsg(s.db);
        if (!sqlite3_get_autocommit(s.db)) run(s.st.rollback);
        if (logErrors && !s.saveFailing)
            Log::Error("Preferences store " + s.path + ": could not save " + std::to_string(s.dirty.size()) +
                       " changed keys (" + reason + "); trying again every frame");
        s.saveFailing = true;
        return false;
    }

    for (Node* node : s.dirty) {
        if (node->second.present)
            node->second.dirty = false;
        else
            s.values.erase(s.values.find(node->first));  // the deletion is on disk now
    }
    s.dirty.clear();
    s.clearAll = false;
    if (s.saveFailing && logErrors) Log::Info("Preferences store " + s.path + ": saving works again");
    s.saveFailing = false;
    return true;
}

// ---- writing --------------------------------------------------------------------------------

Node& slot(Store& s, std::string_view key) {
    auto it = s.values.find(key);
    if (it == s.values.end()) it = s.values.emplace(std::string(key), Entry{}).first;
    return *it;
}

void markDirty(Store& s, Node& node) {
    // In memory-only mode nothing is pending; Open picks up whatever is present.
    if (!s.db || node.second.dirty) return;
    node.second.dirty = true;
    s.dirty.push_back(&node);
}

void setValue(Store& s, Node& node, ValueType type) {
    Entry& e = node.second;
    if (type != ValueType::String && !e.s.empty()) std::string().swap(e.s);
    e.type = type;
    e.present = true;
    markDirty(s, node);
}

// ---- opening --------------------------------------------------------------------------------

enum class OpenStatus { Ok, Damaged, Unusable };

struct Opened {
    OpenStatus status = OpenStatus::Ok;
    sqlite3* db = nullptr;
    Statements st;
    Map values;
    std::string reason;
};

// Errors that say nothing about the file's contents: retrying later may work, and the file
// must not be moved aside for them.
bool isTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT: return true;
        default: return false;
    }
}

Opened& fail(Opened& o, int rc, std::string reason) {
    o.status = isTransient(rc) ? OpenStatus::Unusable : OpenStatus::Damaged;
    o.reason = std::move(reason);
    return o;
}

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* text = sqlite3_column_text(st, col);
    return text ? std::string(reinterpret_cast<const char*>(text), std::size_t(sqlite3_column_bytes(st, col)))
                : std::string();
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt** st) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK;
}

// Runs a one-row query of fixed text and hands back its first column as text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            out = columnText(st, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

// Sets `problem` unless the file holds no tables yet or a prefs table of the shape this code
// writes; `found` tells which of the two.
int checkTable(sqlite3* db, bool& found, std::string& problem) {
    std::string count;
    int rc =
        queryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", count);
    if (rc != SQLITE_OK) return rc;
    found = count != "0";
    if (!found) {
        rc = queryText(db, "SELECT count(*) FROM sqlite_schema WHERE substr(name, 1, 7) <> 'sqlite_'", count);
        if (rc == SQLITE_OK && count != "0") problem = "it holds other tables but no prefs table";
        return rc;
    }
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &st,
                            nullptr);
    std::string columns;
    bool keyIsPrimary = false;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(st)) != SQLITE_ROW) break;
        std::string name = columnText(st, 0);
        if (name == "key") keyIsPrimary = sqlite3_column_int(st, 1) == 1;
        columns += (columns.empty() ? "" : ",") + name;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return rc;
    if (columns != "key,type,value" || !keyIsPrimary)
        problem = "its prefs table has the columns (" + columns + ")";
    return SQLITE_OK;
}

// Reads every row into `values`; a row this code could not have written is damage.
int loadRows(sqlite3* db, Map& values, std::string& problem) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    while ((rc == SQLITE_OK || rc == SQLITE_ROW) && problem.empty()) {
        if ((rc = sqlite3_step(st)) != SQLITE_ROW) break;
        Entry e;
        e.present = true;
        int kind = sqlite3_column_type(st, 2);
        switch (sqlite3_column_int(st, 1)) {
            case int(ValueType::Int): {
                sqlite3_int64 v = sqlite3_column_int64(st, 2);
                if (kind != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
                    v > std::numeric_limits<std::int32_t>::max())
                    problem = "an int value that is no 32-bit integer";
                e.type = ValueType::Int;
                e.i = std::int32_t(v);
                break;
            }
            case int(ValueType::Float):
                if (kind != SQLITE_FLOAT && kind != SQLITE_NULL) problem = "a float value that is no number";
                e.type = ValueType::Float;
                e.f = kind == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                          : float(sqlite3_column_double(st, 2));
                break;
            case int(ValueType::String):
                if (kind != SQLITE_TEXT) problem = "a string value that is no text";
                e.type = ValueType::String;
                e.s = columnText(st, 2);
                break;
            default: problem = "an unknown type"; break;
        }
        if (!problem.empty()) problem = "key '" + columnText(st, 0) + "' has " + problem;
        values.insert_or_assign(columnText(st, 0), std::move(e));
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    return rc;
}

// The check's report spans lines and may be long; the log gets one line of it.
std::string oneLine(std::string text) {
    constexpr std::size_t kMax = 200;
    for (char& c : text)
        if (c == '\n') c = ' ';
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

void setPersistentWal(sqlite3* db, bool on) {
    int flag = on ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// Opens, checks and loads the file before changing anything in it. Everything the game later
// runs is prepared here, so a store that opens is a store that can save.
Opened openFile(const std::string& path) {
    Opened o;
    std::error_code ec;
    bool existed = std::filesystem::exists(path, ec);
    // SQLite would throw the log of an empty file away on open; a real store never gets
    // there (switching to WAL writes the file's header first), so this is damage.
    auto sizeOf = [](const std::string& file) {
        std::error_code error;
        std::uintmax_t size = std::filesystem::file_size(file, error);
        return error ? 0 : size;
    };
    if (existed && sizeOf(path) == 0 && sizeOf(path + "-wal") > 0)
        return fail(o, SQLITE_CORRUPT, "the file is empty but has a write-ahead log");

    int rc = sqlite3_open_v2(path.c_str(), &o.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        fail(o, rc, std::string("cannot open: ") + (o.db ? sqlite3_errmsg(o.db) : sqlite3_errstr(rc)));
        if (!existed) o.status = OpenStatus::Unusable;  // nothing there to move aside
        return o;
    }
    sqlite3_extended_result_codes(o.db, 1);
    // SQLite deletes a -wal file it finds useless when the connection closes. Until the file
    // has passed the checks that -wal may be all that is left of the player's data, so it has
    // to survive a close and be moved aside with the file.
    setPersistentWal(o.db, true);
    if (sqlite3_db_readonly(o.db, "main") == 1) return fail(o, SQLITE_READONLY, "the file is read-only");

    // The first read of the file: this is where a file that is no database shows itself.
    std::string check;
    rc = queryText(o.db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fail(o, rc, sqlite3_errmsg(o.db));
    if (check != "ok") return fail(o, SQLITE_CORRUPT, "quick_check: " + oneLine(check));

    std::string problem;
    bool hasTable = false;
    rc = checkTable(o.db, hasTable, problem);
    if (rc == SQLITE_OK && hasTable && problem.empty()) rc = loadRows(o.db, o.values, problem);
    if (rc != SQLITE_OK) return fail(o, rc, sqlite3_errmsg(o.db));
    if (!problem.empty()) return fail(o, SQLITE_CORRUPT, problem);
    setPersistentWal(o.db, false);  // checked: from now on a clean close may tidy up

    // WAL: a commit appends to the log and becomes valid only with its final frame, so a
    // process killed at any moment leaves the last committed frame intact. synchronous=NORMAL
    // skips the fsync per commit; every commit still survives a crash of the game itself, and
    // only a power cut may roll back the last few frames (never corrupt the file). That is the
    // right trade for a store committed every frame.
    std::string mode;
    rc = queryText(o.db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return fail(o, rc, sqlite3_errmsg(o.db));
    if (mode != "wal")
        Log::Warning("Preferences store " + path + " runs in journal mode '" + mode + "' (no WAL)");
    rc = sqlite3_exec(o.db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(o.db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(o, rc, sqlite3_errmsg(o.db));

    bool prepared =
        prepare(o.db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &o.st.upsert) &&
        prepare(o.db, "DELETE FROM prefs WHERE key = ?1", &o.st.remove) &&
        prepare(o.db, "DELETE FROM prefs", &o.st.clear) && prepare(o.db, "BEGIN", &o.st.begin) &&
        prepare(o.db, "COMMIT", &o.st.commit) && prepare(o.db, "ROLLBACK", &o.st.rollback);
    if (!prepared) {
        o.status = OpenStatus::Unusable;
        o.reason = std::string("cannot prepare statements: ") + sqlite3_errmsg(o.db);
    }
    return o;
}

void discard(Opened& o) {
    o.st.finalize();
    sqlite3_close_v2(o.db);
    o.db = nullptr;
}

// Moves the file aside under a free "<path>.damaged-<time>" name and its WAL and shared-memory
// files beside it under the same name. Returns the new name, or empty with `error` set. The
// old data is never deleted.
std::string moveAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::string target = Files::MoveAside(path, "preferences store");
    if (target.empty()) {
        error = "cannot rename it";
        return {};
    }
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = path + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target + suffix, ec);
        if (ec) Log::Warning("Could not move " + side + " aside: " + ec.message());
    }
    return target;
}

void onCommit(Store& s) { ++s.commits; }

}  // namespace

// ---- reads ----------------------------------------------------------------------------------

namespace {
const Entry* lookup(std::string_view key, ValueType type) {
    const Map& values = store().values;
    auto it = values.find(key);
    if (it == values.end() || !it->second.present || it->second.type != type) return nullptr;
    return &it->second;
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const Entry* e = lookup(key, ValueType::Int);
    return e ? e->i : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const Entry* e = lookup(key, ValueType::Float);
    return e ? e->f : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const Entry* e = lookup(key, ValueType::String);
    return e ? e->s : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    const Map& values = store().values;
    auto it = values.find(key);
    return it != values.end() && it->second.present;
}

// ---- writes ---------------------------------------------------------------------------------

// An unchanged value is not marked dirty: code that writes the same value every frame costs
// no commit.

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store& s = store();
    Node& node = slot(s, key);
    Entry& e = node.second;
    if (e.present && e.type == ValueType::Int && e.i == value) return;
    e.i = value;
    setValue(s, node, ValueType::Int);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store& s = store();
    Node& node = slot(s, key);
    Entry& e = node.second;
    // Bitwise, so that NaN and -0.0 count as values of their own.
    if (e.present && e.type == ValueType::Float &&
        std::bit_cast<std::uint32_t>(e.f) == std::bit_cast<std::uint32_t>(value))
        return;
    e.f = value;
    setValue(s, node, ValueType::Float);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store& s = store();
    Node& node = slot(s, key);
    Entry& e = node.second;
    if (e.present && e.type == ValueType::String && e.s == value) return;
    e.s.assign(value);
    setValue(s, node, ValueType::String);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = store();
    auto it = s.values.find(key);
    if (it == s.values.end() || !it->second.present) return;
    if (!s.db) {
        s.values.erase(it);
        return;
    }
    it->second.present = false;
    std::string().swap(it->second.s);
    markDirty(s, *it);
}

void PlayerPrefs::DeleteAll() {
    Store& s = store();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = s.db != nullptr;
}

// ---- file -----------------------------------------------------------------------------------

void PlayerPrefs::Save() { commitPending(store(), true); }

void PlayerPrefs::EndOfFrame() { commitPending(store(), true); }

bool PlayerPrefs::Open(const std::string& path) {
    Store& s = store();
    if (s.db) Close();

    Opened o = openFile(path);
    if (o.status == OpenStatus::Damaged) {
        discard(o);
        std::string error;
        std::string aside = moveAside(path, error);
        if (aside.empty()) {
            Log::Error("Preferences store " + path + " is damaged (" + o.reason +
                       ") and could not be moved aside (" + error + "); keeping preferences in memory only");
            return false;
        }
        Log::Error("Preferences store " + path + " is damaged (" + o.reason + "); moved aside to " + aside +
                   "; starting fresh");
        o = openFile(path);
    }
    if (o.status != OpenStatus::Ok) {
        discard(o);
        Log::Error("Preferences store " + path + " cannot be used (" + o.reason +
                   "); keeping preferences in memory only");
        return false;
    }

    // Values written before any file was open are newer than the file's: they win and are
    // saved with the first commit.
    Map carried = std::move(s.values);
    s.values = std::move(o.values);
    s.dirty.clear();
    s.clearAll = false;
    s.db = o.db;
    s.st = o.st;
    s.path = path;
    s.commits = 0;
    s.saveFailing = false;
    for (auto& [key, entry] : carried) {
        if (!entry.present) continue;
        entry.dirty = false;
        Node& node = slot(s, key);
        node.second = std::move(entry);
        markDirty(s, node);
    }
    sqlite3_commit_hook(
        s.db,
        [](void* p) {
            onCommit(*static_cast<Store*>(p));
            return 0;
        },
        &s);
    Log::Info("Preferences store " + path + " opened (" + std::to_string(s.values.size()) + " keys)");
    return true;
}

void PlayerPrefs::Close() {
    Store& s = store();
    if (s.db) {
        if (!commitPending(s, true))
            Log::Error("Preferences store " + s.path + ": " + std::to_string(s.dirty.size()) +
                       " changed keys are lost at close");
        closeDb(s);
    }
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.path.clear();
    s.commits = 0;
    s.saveFailing = false;
}

bool PlayerPrefs::IsOpen() { return store().db != nullptr; }

const std::string& PlayerPrefs::Path() { return store().path; }

PlayerPrefs::Stats PlayerPrefs::GetStats() {
    const Store& s = store();
    if (!s.db) return {};
    return {s.commits, sqlite3_total_changes64(s.db)};
}

}  // namespace engine
