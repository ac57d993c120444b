// Time from the system's "go to the background" to the store and the progress record being on
// disk, in a running Sea mission: what a phone gives an app before it may kill it.
//   Background_1_Game:     20 changed store keys and a changed progress record, then the
//                          background event (pause press, sound hold, both commits).
//   Background_0_Baseline: the same 20 rows in one raw SQLite transaction on a file of the
//                          same kind (WAL, synchronous=NORMAL), and the same progress text
//                          written with write, fsync and rename: the least a durable save costs.
// "x_limit" on the game's row is its time over the baseline's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::AppLifecycle;
using engine::PlayerPrefs;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kKeys = 20;
double baselineSeconds = 0.0;

struct TempDir {
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "longshot-bench-life-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

std::string Key(int n) { return "isWeapon" + std::to_string(n) + "Purchased"; }

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

bool WriteDurably(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    return ok && ::rename(temp.c_str(), path.c_str()) == 0;
}

void BM_Background_0_Baseline(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    if (sqlite3_open((dir.path + "/raw.db").c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open a raw SQLite file");
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, 0, ?)", -1, &insert, nullptr);
    const std::string progress = SaveLoad::ToJSON(SaveData(7, 1200));
    double total = 0.0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        const auto t0 = Clock::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int n = 0; n < kKeys; ++n) {
            const std::string key = Key(n);
            sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 2, round);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (!WriteDurably(dir.path + "/SavedGame.json", progress)) {
            state.SkipWithError("cannot write the progress text");
            break;
        }
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        total += Seconds(t0, t1);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    if (state.iterations()) baselineSeconds = total / double(state.iterations());
}
BENCHMARK(BM_Background_0_Baseline)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_Background_1_Game(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    TempDir dir;
    app::Options o;
    o.headless = true;
    o.dataDir = dir.path;
    o.assets = LONGSHOT_ASSETS_DIR;
    o.scene = "GamePlay";
    o.mission = 1;
    o.seed = 1;
    app::App game(o);
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) game.Step();  // the mission is up and its record loaded
    if (!SaveData::Instance) {
        state.SkipWithError("the mission loaded no progress record");
        return;
    }
    double total = 0.0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int n = 0; n < kKeys; ++n) PlayerPrefs::SetInt(Key(n), round);
        SaveData::Instance->Coins = round;
        const auto t0 = Clock::now();
        AppLifecycle::Apply(AppLifecycle::Event::Background);
        const auto t1 = Clock::now();
        AppLifecycle::Apply(AppLifecycle::Event::Foreground);
        state.SetIterationTime(Seconds(t0, t1));
        total += Seconds(t0, t1);
    }
    game.Shutdown();
    if (state.iterations() && baselineSeconds > 0.0)
        state.counters["x_limit"] = total / double(state.iterations()) / baselineSeconds;
}
BENCHMARK(BM_Background_1_Game)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
