#pragma once
// Shared by the store's tests: a private directory per test, a closed and empty store before
// and after (no notice up, no file fault), and a second, independent connection to look at
// what really is on disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/EngineState.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Notice.h"
#include "engine/prefs/PlayerPrefs.h"
#include "prefs/FaultVfs.h"

namespace prefs_test {

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
inline void rawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << " in " << sql;
    sqlite3_close(db);
}

// The first column of the first row of a query on the file, as text ("<error>" when it fails).
inline std::string rawQuery(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string result = "<error>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(st, 0);
                result = text ? reinterpret_cast<const char*>(text) : "NULL";
            } else if (rc == SQLITE_DONE) {
                result = "<none>";
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace prefs_test

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fault_vfs::Clear();
        engine::ResetEngineState();
        engine::PlayerPrefs::Close();
        engine::Log::ClearRing();
        std::string pattern = (std::filesystem::temp_directory_path() / "longshot-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "prefs.db").string();
    }

    void TearDown() override {
        fault_vfs::Clear();
        engine::Files::SetFaultHook({});
        engine::PlayerPrefs::Close();
        engine::ResetEngineState();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The "value" column of `key` as text, read through a connection of its own; nullopt when
    // the row is absent.
    std::optional<std::string> onDisk(const std::string& key) const {
        sqlite3* db = nullptr;
        std::optional<std::string> result;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(st, 0);
                result = text ? reinterpret_cast<const char*>(text) : "";
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return result;
    }

    // Files in the test directory whose name starts with `prefix`.
    std::vector<std::filesystem::path> filesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& item : std::filesystem::directory_iterator(dir))
            if (item.path().filename().string().rfind(prefix, 0) == 0) found.push_back(item.path());
        return found;
    }

    // Copies of damaged stores in the test directory (their -wal and -shm files left out).
    std::vector<std::filesystem::path> movedAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& file : filesStartingWith("prefs.db.damaged-")) {
            const std::string name = file.string();
            if (!name.ends_with("-wal") && !name.ends_with("-shm")) found.push_back(file);
        }
        return found;
    }

    // Starts the test directory over, empty.
    void emptyDir() {
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
    }

    std::filesystem::path dir;
    std::string path;
};
