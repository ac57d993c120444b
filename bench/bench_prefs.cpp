// What the store costs a frame: reads of existing keys and the end-of-frame commit of many
// writes, each printed next to the plain thing it is built on, measured in the same run.
//   Read10k_*:   10,000 GetInt of existing keys against 10,000 lookups in an
//                std::unordered_map<std::string, int>.
//   Commit10k_*: 10,000 SetInt plus one EndOfFrame against one raw SQLite transaction of
//                10,000 prepared inserts into the same table of the same kind of file.
//   Open10k_*:   start-up with a store of 10,000 keys (Open, then Close) against a raw SQLite
//                open that reads every row of the same file into an unordered_map and closes.
// "per_key" is the time per key; compare the two rows of each pair.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

constexpr int kKeys = 10000;

const std::vector<std::string>& keys() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> k;
        for (int n = 0; n < kKeys; ++n) k.push_back("isWeapon" + std::to_string(n) + "Purchased");
        return k;
    }();
    return list;
}

// A fresh store file of its own for one benchmark; removed again by the destructor.
struct TempStore {
    explicit TempStore(const char* name)
        : path((std::filesystem::temp_directory_path() /
                ("longshot-bench-" + std::to_string(getpid()) + "-" + name + ".db"))
                   .string()) {
        remove();
    }
    ~TempStore() { remove(); }
    void remove() const {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
    }
    std::string path;
};

void perKey(benchmark::State& state) {
    state.counters["per_key"] = benchmark::Counter(
        kKeys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Read10k_0_Baseline_unordered_map(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int n = 0; n < kKeys; ++n) map[keys()[n]] = n;
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& key : keys()) sum += map.find(key)->second;
        benchmark::DoNotOptimize(sum);
    }
    perKey(state);
}
BENCHMARK(BM_Read10k_0_Baseline_unordered_map);

void BM_Read10k_1_PlayerPrefs_GetInt(benchmark::State& state) {
    TempStore file("read");
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    PlayerPrefs::Open(file.path);
    for (int n = 0; n < kKeys; ++n) PlayerPrefs::SetInt(keys()[n], n);
    PlayerPrefs::EndOfFrame();
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& key : keys()) sum += PlayerPrefs::GetInt(key, -1);
        benchmark::DoNotOptimize(sum);
    }
    PlayerPrefs::Close();
    perKey(state);
}
BENCHMARK(BM_Read10k_1_PlayerPrefs_GetInt);

void BM_Commit10k_0_Baseline_raw_sqlite(benchmark::State& state) {
    TempStore file("raw");
    sqlite3* db = nullptr;
    sqlite3_open(file.path.c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 0, ?2)", -1, &insert,
                       nullptr);
    int round = 0;
    for (auto _ : state) {
        ++round;  // alternating values, so every key really changes
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int n = 0; n < kKeys; ++n) {
            const std::string& key = keys()[n];
            sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 2, (round % 2) * kKeys + n);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    perKey(state);
}
BENCHMARK(BM_Commit10k_0_Baseline_raw_sqlite)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Commit10k_1_PlayerPrefs_SetInt_EndOfFrame(benchmark::State& state) {
    TempStore file("commit");
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    PlayerPrefs::Open(file.path);
    int round = 0;
    for (auto _ : state) {
        ++round;  // alternating values, so every key really changes
        for (int n = 0; n < kKeys; ++n) PlayerPrefs::SetInt(keys()[n], (round % 2) * kKeys + n);
        PlayerPrefs::EndOfFrame();
    }
    PlayerPrefs::Close();
    perKey(state);
}
BENCHMARK(BM_Commit10k_1_PlayerPrefs_SetInt_EndOfFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// A store file of 10,000 int keys, written the way the game writes it.
void writeStore10k(const std::string& path) {
    PlayerPrefs::Open(path);
    for (int n = 0; n < kKeys; ++n) PlayerPrefs::SetInt(keys()[n], n);
    PlayerPrefs::Close();
}

void BM_Open10k_0_Baseline_raw_sqlite_select(benchmark::State& state) {
    TempStore file("open-raw");
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    writeStore10k(file.path);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
        std::unordered_map<std::string, int> map;
        while (sqlite3_step(select) == SQLITE_ROW)
            map[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] = sqlite3_column_int(select, 2);
        sqlite3_finalize(select);
        sqlite3_close(db);
        benchmark::DoNotOptimize(map.size());
    }
    perKey(state);
}
BENCHMARK(BM_Open10k_0_Baseline_raw_sqlite_select)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Open10k_1_PlayerPrefs_Open_Close(benchmark::State& state) {
    TempStore file("open");
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    writeStore10k(file.path);
    for (auto _ : state) {
        PlayerPrefs::Open(file.path);
        benchmark::DoNotOptimize(PlayerPrefs::GetInt(keys()[kKeys - 1]));
        PlayerPrefs::Close();
    }
    perKey(state);
}
BENCHMARK(BM_Open10k_1_PlayerPrefs_Open_Close)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
