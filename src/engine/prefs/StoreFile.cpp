#include "engine/prefs/StoreFile.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine::prefs_file {

void Statements::finalize() {
    for (sqlite3_stmt** st : {&upsert, &remove, &clear, &begin, &commit, &rollback}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
}

namespace {

// One file format, checked on open. WITHOUT ROWID: the key is the only lookup there is. The
// value column has no declared type, so SQLite keeps ints, reals and texts exactly as bound.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
// Rows skipped on loading, kept for a look later instead of being thrown away.
constexpr const char* kCreateSkipped =
    "CREATE TABLE IF NOT EXISTS prefs_skipped(key, type, value, reason TEXT NOT NULL, skipped_at TEXT NOT NULL)";
constexpr std::size_t kLoggedRows = 10;  // skipped rows named one by one in the log

// Only these prove the content damaged. Everything else (permissions, a full disk, I/O
// errors, locks, a read-only directory) says nothing about it, so the file is left alone.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Opened& fail(Opened& o, int rc, std::string reason) {
    o.status = isDamage(rc) ? OpenStatus::Damaged : OpenStatus::Unavailable;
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

// The check's report spans lines and may be long; the log gets one line of it.
std::string oneLine(std::string text) {
    constexpr std::size_t kMax = 200;
    for (char& c : text)
        if (c == '\n') c = ' ';
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

// What the file holds besides the rows: whether its prefs table is the one this code writes.
struct Schema {
    bool hasPrefs = false;
    bool ours = false;      // prefs(key TEXT PRIMARY KEY, type, value)
    bool readable = false;  // a prefs table with key, type and value columns, whatever else
    std::string shape;      // of the prefs table, for the log
    std::vector<std::string> tables;  // every table, ours included
};

int inspect(sqlite3* db, Schema& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", -1, &st,
                                nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(st)) != SQLITE_ROW) break;
        std::string name = columnText(st, 0);
        if (name == "prefs") out.hasPrefs = true;
        if (name.rfind("sqlite_", 0) != 0) out.tables.push_back(std::move(name));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return rc;
    if (!out.hasPrefs) return SQLITE_OK;

    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &st, nullptr);
    bool keyIsPrimary = false, otherPrimary = false;
    int wanted = 0;
    std::string columns;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(st)) != SQLITE_ROW) break;
        const std::string name = columnText(st, 0);
        const int pk = sqlite3_column_int(st, 1);
        if (name == "key") keyIsPrimary = pk == 1;
        else if (pk != 0) otherPrimary = true;
        if (name == "key" || name == "type" || name == "value") ++wanted;
        columns += (columns.empty() ? "" : ",") + name;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return rc;
    out.readable = wanted == 3;
    const bool keyed = keyIsPrimary && !otherPrimary;
    out.ours = columns == "key,type,value" && keyed;
    out.shape = "the columns (" + columns + ")" + (keyed ? "" : " without key as its only primary key");
    return SQLITE_OK;
}

// A row that could not be loaded: its key as stored (any SQLite type) and why.
struct BadRow {
    sqlite3_value* key = nullptr;
    std::string name;
    std::string reason;
};

struct BadRows {
    std::vector<BadRow> rows;
    BadRows() = default;
    BadRows(const BadRows&) = delete;
    BadRows& operator=(const BadRows&) = delete;
    ~BadRows() {
        for (BadRow& row : rows) sqlite3_value_free(row.key);
    }
};

// Why a row of the prefs table cannot be a value this code wrote, or empty when it is one
// (then `e` holds it).
std::string readRow(sqlite3_stmt* st, Entry& e) {
    const int kind = sqlite3_column_type(st, 2);
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) return "no type number";
    e.present = true;
    switch (sqlite3_column_int64(st, 1)) {
        case sqlite3_int64(ValueType::Int): {
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (kind != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                return "an int value that is no 32-bit integer";
            e.type = ValueType::Int;
            e.i = std::int32_t(v);
            return {};
        }
        case sqlite3_int64(ValueType::Float):
            // SQLite stores NaN as NULL; a NULL float is NaN again.
            if (kind != SQLITE_FLOAT && kind != SQLITE_NULL) return "a float value that is no number";
            e.type = ValueType::Float;
            e.f = kind == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN() : float(sqlite3_column_double(st, 2));
            return {};
        case sqlite3_int64(ValueType::String):
            if (kind != SQLITE_TEXT) return "a string value that is no text";
            e.type = ValueType::String;
            e.s = columnText(st, 2);
            return {};
        default: return "an unknown type";
    }
}

// Reads every row of the prefs table into `values`; rows this code could not have written go
// to `bad` instead.
int loadRows(sqlite3* db, Map& values, BadRows& bad) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(st)) != SQLITE_ROW) break;
        Entry e;
        const unsigned char* key = sqlite3_column_text(st, 0);  // null for a NULL key
        std::string reason = key ? readRow(st, e) : "no key";
        if (reason.empty()) {
            std::string name(reinterpret_cast<const char*>(key), std::size_t(sqlite3_column_bytes(st, 0)));
            values.insert_or_assign(std::move(name), std::move(e));
        } else {
            bad.rows.push_back({sqlite3_value_dup(sqlite3_column_value(st, 0)), columnText(st, 0), std::move(reason)});
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void logSkipped(const std::string& path, const BadRows& bad, const std::string& keptWhere) {
    for (std::size_t n = 0; n < bad.rows.size() && n < kLoggedRows; ++n)
        Log::Warning("Preferences store " + path + ": skipped key '" + bad.rows[n].name + "' (it has " +
                     bad.rows[n].reason + "); " + keptWhere);
    if (bad.rows.size() > kLoggedRows)
        Log::Warning("Preferences store " + path + ": skipped " + std::to_string(bad.rows.size() - kLoggedRows) +
                     " more keys the same way");
}

// The first read of the file, where a file that is no database shows itself, then its
// tables and rows. Changes nothing.
int readFile(sqlite3* db, Opened& o, Schema& schema, BadRows& bad, std::string& problem) {
    std::string check;
    int rc = queryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return rc;
    if (check != "ok") {
        problem = "quick_check: " + oneLine(check);
        return SQLITE_CORRUPT;
    }
    rc = inspect(db, schema);
    if (rc == SQLITE_OK && schema.readable) rc = loadRows(db, o.values, bad);
    return rc;
}

void logSchema(const std::string& path, const Schema& schema, const std::string& asideName) {
    std::vector<std::string> others;
    for (const std::string& t : schema.tables)
        if (t != "prefs" && t != "prefs_skipped" && t.rfind("prefs_foreign", 0) != 0) others.push_back(t);
    if (!others.empty()) {
        std::string list;
        for (const std::string& t : others) list += (list.empty() ? "" : ", ") + t;
        Log::Warning("Preferences store " + path + " also holds the tables " + list + "; they are left as they are");
    }
    if (schema.hasPrefs && !schema.ours)
        Log::Warning("Preferences store " + path + ": its prefs table has " + schema.shape + "; kept as table " +
                     asideName + (schema.readable ? ", its readable keys loaded" : "") +
                     ", and a new prefs table started");
}

// A name for the foreign prefs table that no table of the file has yet.
std::string freeForeignName(const Schema& schema) {
    auto taken = [&](const std::string& name) {
        for (const std::string& t : schema.tables)
            if (t == name) return true;
        return false;
    };
    std::string name = "prefs_foreign";
    for (int n = 2; taken(name); ++n) name = "prefs_foreign_" + std::to_string(n);
    return name;
}

// Sets the foreign prefs table aside and moves skipped rows into prefs_skipped, in one
// transaction: on failure the file is as it was.
int setAside(sqlite3* db, const Schema& schema, const std::string& foreignName, const BadRows& bad) {
    const bool foreign = schema.hasPrefs && !schema.ours;
    if (!foreign && bad.rows.empty()) return SQLITE_OK;
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && foreign) {
        const std::string rename = "ALTER TABLE prefs RENAME TO \"" + foreignName + "\"";
        rc = sqlite3_exec(db, rename.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && !foreign) {
        // Rows of a foreign table stay where they are, in the table set aside.
        rc = sqlite3_exec(db, kCreateSkipped, nullptr, nullptr, nullptr);
        sqlite3_stmt* copy = nullptr;
        sqlite3_stmt* drop = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db,
                                    "INSERT INTO prefs_skipped SELECT key, type, value, ?2, datetime('now') "
                                    "FROM prefs WHERE key IS ?1",
                                    -1, &copy, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key IS ?1", -1, &drop, nullptr);
        for (std::size_t n = 0; rc == SQLITE_OK && n < bad.rows.size(); ++n) {
            const BadRow& row = bad.rows[n];
            sqlite3_bind_value(copy, 1, row.key);
            sqlite3_bind_text(copy, 2, row.reason.data(), int(row.reason.size()), SQLITE_STATIC);
            sqlite3_bind_value(drop, 1, row.key);
            rc = sqlite3_step(copy);
            if (rc == SQLITE_DONE) rc = sqlite3_step(drop);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_reset(copy);
            sqlite3_reset(drop);
        }
        sqlite3_finalize(copy);
        sqlite3_finalize(drop);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

void setPersistentWal(sqlite3* db, bool on) {
    int flag = on ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

std::uintmax_t sizeOf(const std::string& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

// "file:" URI of the path asking SQLite to treat the file as unchangeable: no locks, no
// shared memory, so it reads even where nothing may be created beside it.
std::string immutableUri(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    const std::string full = ec ? path : absolute.string();
    std::string uri = "file://";
    for (const unsigned char c : full) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?immutable=1";
}

std::string errorOf(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

}  // namespace

Opened OpenForWriting(const std::string& path) {
    Opened o;
    const bool existed = Files::Exists(path);
    o.created = !existed;
    // SQLite would throw the log of an empty file away on open; a real store never gets
    // there (switching to WAL writes the file's header first), so this is damage.
    if (existed && sizeOf(path) == 0 && sizeOf(path + "-wal") > 0)
        return fail(o, SQLITE_CORRUPT, "the file is empty but has a write-ahead log");

    int rc = sqlite3_open_v2(path.c_str(), &o.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(o, rc, "cannot open: " + errorOf(o.db, rc));
    sqlite3_extended_result_codes(o.db, 1);
    // SQLite deletes a -wal file it finds useless when the connection closes. Until the file
    // has passed the checks that -wal may be all that is left of the player's data, so it has
    // to survive a close and be moved aside with the file.
    setPersistentWal(o.db, true);
    if (sqlite3_db_readonly(o.db, "main") == 1) return fail(o, SQLITE_READONLY, "the file is read-only");

    Schema schema;
    BadRows bad;
    std::string problem;
    rc = readFile(o.db, o, schema, bad, problem);
    if (rc != SQLITE_OK) return fail(o, rc, problem.empty() ? errorOf(o.db, rc) : problem);
    setPersistentWal(o.db, false);  // checked: from now on a clean close may tidy up

    // WAL: a commit appends to the log and becomes valid only with its final frame, so a
    // process killed at any moment leaves the last committed frame intact. synchronous=NORMAL
    // skips the fsync per commit; every commit still survives a crash of the game itself, and
    // only a power cut may roll back the last few frames (never corrupt the file). That is the
    // right trade for a store committed every frame.
    std::string mode;
    rc = queryText(o.db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return fail(o, rc, errorOf(o.db, rc));
    if (mode != "wal")
        Log::Warning("Preferences store " + path + " runs in journal mode '" + mode + "' (no WAL)");
    rc = sqlite3_exec(o.db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);

    const std::string foreignName = freeForeignName(schema);
    if (rc == SQLITE_OK) rc = setAside(o.db, schema, foreignName, bad);
    if (rc == SQLITE_OK) rc = sqlite3_exec(o.db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(o, rc, errorOf(o.db, rc));
    logSchema(path, schema, foreignName);
    const bool foreign = schema.hasPrefs && !schema.ours;
    logSkipped(path, bad, "kept in the table " + (foreign ? foreignName : std::string("prefs_skipped")));
    o.rewrite = foreign && !o.values.empty();

    bool prepared =
        prepare(o.db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &o.st.upsert) &&
        prepare(o.db, "DELETE FROM prefs WHERE key = ?1", &o.st.remove) &&
        prepare(o.db, "DELETE FROM prefs", &o.st.clear) && prepare(o.db, "BEGIN", &o.st.begin) &&
        prepare(o.db, "COMMIT", &o.st.commit) && prepare(o.db, "ROLLBACK", &o.st.rollback);
    if (!prepared) {
        o.status = OpenStatus::Unavailable;
        o.reason = std::string("cannot prepare statements: ") + sqlite3_errmsg(o.db);
    }
    return o;
}

Opened ReadOnly(const std::string& path) {
    Opened o;
    if (!Files::Exists(path)) return fail(o, SQLITE_CANTOPEN, "there is no file");
    // A read-only connection sees the write-ahead log too; where its shared memory cannot be
    // made (a read-only directory) only the immutable read of the file itself is left.
    int rc = SQLITE_OK;
    sqlite3* db = nullptr;
    Schema schema;
    BadRows bad;
    std::string problem;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool immutable = attempt == 1;
        sqlite3_close_v2(db);
        db = nullptr;
        o.values.clear();
        schema = Schema{};
        for (BadRow& row : bad.rows) sqlite3_value_free(row.key);
        bad.rows.clear();
        problem.clear();
        const std::string name = immutable ? immutableUri(path) : path;
        rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            rc = readFile(db, o, schema, bad, problem);
        }
        if (rc == SQLITE_OK || isDamage(rc)) {
            o.walUnread = immutable && sizeOf(path + "-wal") > 0;
            break;
        }
    }
    std::string reason = problem.empty() ? errorOf(db, rc) : problem;
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) return fail(o, rc, std::move(reason));
    if (schema.hasPrefs && !schema.ours)
        Log::Warning("Preferences store " + path + ": its prefs table has " + schema.shape +
                     (schema.readable ? "; its readable keys loaded" : "; nothing loaded from it"));
    logSkipped(path, bad, "left in the file");
    return o;
}

void Discard(Opened& o) {
    o.st.finalize();
    sqlite3_close_v2(o.db);
    o.db = nullptr;
}

std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string target = Files::MoveAside(path, "preferences store");
    if (target.empty()) return {};
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = path + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target + suffix, ec);
        if (ec) Log::Warning("Could not move " + side + " aside: " + ec.message());
    }
    return target;
}

}  // namespace engine::prefs_file
