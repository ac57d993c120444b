#pragma once
// Shared by the store's tests: a private directory per test, a closed and empty store before
// and after, and a second, independent connection to look at what really is on disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();
        engine::Log::ClearRing();
        std::string pattern = (std::filesystem::temp_directory_path() / "longshot-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "prefs.db").string();
    }

    void TearDown() override {
        engine::PlayerPrefs::Close();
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

    std::filesystem::path dir;
    std::string path;
};
