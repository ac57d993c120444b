#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Notice.h"
#include "engine/prefs/StoreFile.h"

namespace engine {
namespace {

using namespace prefs_file;
using Node = Map::value_type;  // node addresses stay put across rehashes

// A store whose file cannot be written tries again after this many end-of-frame commits with
// changes, twice as long after each failed try up to the maximum (Save and Close try at once).
constexpr int kRetryFrames = 60;
constexpr int kMaxRetryFrames = 60 * 60;

struct Store {
    Map values;
    std::vector<Node*> dirty;  // changed since the last commit (while the store has a file)
    bool clearAll = false;     // DeleteAll since the last commit
    sqlite3* db = nullptr;     // null while the file cannot be written
    Statements st;
    std::string path;           // the store's file; empty while in memory only
    std::uint64_t commits = 0;  // counted by the connection's commit hook
    bool saveFailing = false;   // changes are not reaching the file; told once until they do
    bool unread = false;        // the file's keys could not all be read: deletions are kept as markers
    int framesWaited = 0;       // since the last try to reach the file
    int retryFrames = kRetryFrames;

    ~Store();
};

bool commitPending(Store& s, bool logErrors, bool force);

void closeDb(Store& s) {
    s.st.finalize();
    sqlite3_close_v2(s.db);
    s.db = nullptr;
}

Store::~Store() {
    // The game closes the store at quit; this only covers a program that forgot to. The log
    // may already be gone at this point, so stay silent.
    if (db) {
        commitPending(*this, false, false);
        closeDb(*this);
    }
}

Store& store() {
    static Store s;
    return s;
}

// Once per outage: a log warning with the details and a notice for the player.
void notSaving(Store& s, const std::string& details, bool error = false) {
    if (s.saveFailing) return;
    s.saveFailing = true;
    const std::string line = "Preferences store " + s.path + details;
    if (error)
        Log::Error(line);
    else
        Log::Warning(line);
    Notice::Show(Notice::kProgressNotSaved);
}

void savingAgain(Store& s) {
    if (!s.saveFailing) return;
    s.saveFailing = false;
    Log::Info("Preferences store " + s.path + ": saving works again");
    Notice::Withdraw(Notice::kProgressNotSaved);
}

// ---- writing --------------------------------------------------------------------------------

Node& slot(Store& s, std::string_view key) {
    auto it = s.values.find(key);
    if (it == s.values.end()) it = s.values.emplace(std::string(key), Entry{}).first;
    return *it;
}

void markDirty(Store& s, Node& node) {
    // In memory-only mode nothing is pending; Open picks up whatever is present.
    if (s.path.empty() || node.second.dirty) return;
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

// ---- the file -------------------------------------------------------------------------------

void onCommit(Store& s) { ++s.commits; }

// Puts the opened file behind the store. What memory holds beside it: changes not yet in any
// file (dirty entries and deletions) always win; values read earlier (clean) are the file's
// own, except with `carryAll` (the store had no file, or its file was replaced by a fresh one),
// where every value in memory is written.
void attach(Store& s, Opened& o, bool carryAll) {
    Map carried = std::move(s.values);
    s.values = s.clearAll ? Map{} : std::move(o.values);  // a DeleteAll since covers the file too
    s.dirty.clear();
    s.db = o.db;
    s.st = o.st;
    o.db = nullptr;
    o.st = Statements{};
    if (o.rewrite)
        for (Node& node : s.values) markDirty(s, node);
    for (auto& [key, entry] : carried) {
        if (!entry.dirty && !(carryAll && entry.present)) continue;
        entry.dirty = false;
        Node& node = slot(s, key);
        node.second = std::move(entry);
        markDirty(s, node);
    }
    s.unread = false;
    s.framesWaited = 0;
    s.retryFrames = kRetryFrames;
    sqlite3_commit_hook(
        s.db,
        [](void* p) {
            onCommit(*static_cast<Store*>(p));
            return 0;
        },
        &s);
}

// Tries to open the file of a store that could not write it. A file found damaged now is
// moved aside, and what memory holds goes into a fresh one (as into a file that went away).
bool reconnect(Store& s) {
    Opened o = OpenForWriting(s.path);
    bool fresh = false;
    if (o.status == OpenStatus::Damaged) {
        Discard(o);
        const std::string aside = MoveAside(s.path);
        if (aside.empty()) return false;
        Log::Error("Preferences store " + s.path + " is damaged (" + o.reason + "); moved aside to " + aside +
                   "; starting fresh with the values in memory");
        o = OpenForWriting(s.path);
        fresh = true;
    }
    if (o.status != OpenStatus::Ok) {
        Discard(o);
        return false;
    }
    attach(s, o, fresh || o.created);
    return true;
}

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
// written and everything stays dirty, so a later commit tries again. A store without its file
// first tries to reach it: at once when `force`d, else when its waiting time is up.
bool commitPending(Store& s, bool logErrors, bool force) {
    if (s.path.empty() || (s.dirty.empty() && !s.clearAll)) return true;
    if (!s.db) {
        if (!force && ++s.framesWaited < s.retryFrames) return false;
        s.framesWaited = 0;
        if (!reconnect(s)) {
            s.retryFrames = std::min(s.retryFrames * 2, kMaxRetryFrames);
            return false;
        }
    }

    bool ok = run(s.st.begin);
    if (ok && s.clearAll) ok = run(s.st.clear);
    for (std::size_t n = 0; ok && n < s.dirty.size(); ++n) ok = writeEntry(s, *s.dirty[n]);
    if (ok) ok = run(s.st.commit);

    if (!ok) {
        std::string reason = sqlite3_errmsg(s.db);
        if (!sqlite3_get_autocommit(s.db)) run(s.st.rollback);
        if (logErrors)
            notSaving(s, ": could not save " + std::to_string(s.dirty.size()) + " changed keys (" + reason +
                             "); trying again every frame");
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
    if (logErrors) savingAgain(s);
    return true;
}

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

std::vector<PlayerPrefs::Item> PlayerPrefs::Entries() {
    std::vector<Item> items;
    for (const auto& [key, e] : store().values) {
        if (!e.present) continue;
        Item item;
        item.key = key;
        switch (e.type) {
            case ValueType::Int: item.type = Item::Type::Int; item.i = e.i; break;
            case ValueType::Float: item.type = Item::Type::Float; item.f = e.f; break;
            case ValueType::String: item.type = Item::Type::String; item.s = e.s; break;
        }
        items.push_back(std::move(item));
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    return items;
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
    if (it == s.values.end()) {
        // A key not in memory may still be in a file that could not be read: the deletion is
        // kept for when it can be.
        if (!s.unread || s.db) return;
        it = s.values.emplace(std::string(key), Entry{}).first;
    } else if (!it->second.present) {
        return;
    }
    if (s.path.empty()) {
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
    s.clearAll = !s.path.empty();
}

// ---- file -----------------------------------------------------------------------------------

void PlayerPrefs::Save() { commitPending(store(), true, true); }

void PlayerPrefs::EndOfFrame() { commitPending(store(), true, false); }

bool PlayerPrefs::Open(const std::string& path) {
    Store& s = store();
    if (!s.path.empty()) Close();

    Opened o = OpenForWriting(path);
    bool stuck = false;  // damaged, and could not be moved aside
    if (o.status == OpenStatus::Damaged) {
        Discard(o);
        const std::string aside = MoveAside(path);
        if (aside.empty()) {
            stuck = true;
        } else {
            Log::Error("Preferences store " + path + " is damaged (" + o.reason + "); moved aside to " + aside +
                       "; starting fresh");
            o = OpenForWriting(path);
        }
    }

    s.dirty.clear();
    s.clearAll = false;
    s.path = path;
    s.commits = 0;
    s.saveFailing = false;
    if (!stuck && o.status == OpenStatus::Ok) {
        // Values written before any file was open are newer than the file's: they win and are
        // saved with the first commit.
        attach(s, o, true);
        Log::Info("Preferences store " + path + " opened (" + std::to_string(s.values.size()) + " keys)");
        return true;
    }
    Discard(o);

    // The file cannot be written now. It is left as it is; what can be read of it is read,
    // changes stay in memory, and commits try to reach the file again later.
    Opened read;
    read.status = OpenStatus::Unavailable;
    if (!stuck) read = ReadOnly(path);
    const std::size_t readKeys = read.values.size();
    Map carried = std::move(s.values);
    s.values = read.status == OpenStatus::Ok ? std::move(read.values) : Map{};
    for (auto& [key, entry] : carried) {
        if (!entry.present) continue;
        entry.dirty = false;
        Node& node = slot(s, key);
        node.second = std::move(entry);
        markDirty(s, node);
    }
    s.unread = read.status != OpenStatus::Ok || read.walUnread;
    s.framesWaited = 0;
    s.retryFrames = kRetryFrames;
    const std::string later = "; changes stay in memory and are saved once it can be written";
    if (stuck) {
        notSaving(s, " is damaged (" + o.reason + ") and could not be moved aside; it is left as it is" + later, true);
    } else if (read.status == OpenStatus::Ok) {
        const char* wal = read.walUnread ? ", without its write-ahead log (newer changes there are not seen yet)" : "";
        notSaving(s, " cannot be used (" + o.reason + "); read its " + std::to_string(readKeys) + " keys read-only" +
                         wal + later);
    } else if (read.status == OpenStatus::Damaged) {
        notSaving(s,
                  " cannot be used (" + o.reason + ") and reads as damaged (" + read.reason + "); it is left as it is" +
                      later,
                  true);
    } else {
        notSaving(s, " cannot be used (" + o.reason + "); nothing could be read from it (" + read.reason +
                         "); it is left as it is" + later);
    }
    return false;
}

void PlayerPrefs::Close() {
    Store& s = store();
    if (!s.path.empty()) {
        if (!commitPending(s, true, true))
            Log::Error("Preferences store " + s.path + ": " + std::to_string(s.dirty.size()) +
                       " changed keys are lost at close");
        if (s.db) closeDb(s);
    }
    if (s.saveFailing) Notice::Withdraw(Notice::kProgressNotSaved);
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.path.clear();
    s.commits = 0;
    s.saveFailing = false;
    s.unread = false;
    s.framesWaited = 0;
    s.retryFrames = kRetryFrames;
}

bool PlayerPrefs::IsOpen() { return store().db != nullptr; }

const std::string& PlayerPrefs::Path() { return store().path; }

PlayerPrefs::Stats PlayerPrefs::GetStats() {
    const Store& s = store();
    if (!s.db) return {};
    return {s.commits, sqlite3_total_changes64(s.db)};
}

}  // namespace engine
