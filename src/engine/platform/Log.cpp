/*
 * Sends each line to stderr, an optional file and a bounded ring in memory, all under one mutex.
 * Writing also advances a running line count, from which the searches work out the number of each
 * line still in the ring. That lets a caller take a mark with LinesWritten and later search only
 * from there.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine::Log {
namespace {

constexpr std::size_t kRingSize = 4096;

struct State {
    std::mutex mutex;  // the game is single-threaded; the lock guards stray writers (SDL, tools)
    std::deque<LogLine> ring;
    std::FILE* file = nullptr;
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrOn = true;
    std::size_t errors = 0;
    std::uint64_t written = 0;  // lines since start; the ring holds the last of them
};

State& state() {
    static State s;
    return s;
}

}  // namespace

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Write(LogLevel level, std::string_view text) {
    State& s = state();
    // The mutex is not recursive: code running under it must not log, or it would deadlock.
    std::lock_guard lock(s.mutex);
    if (level == LogLevel::Error) ++s.errors;
    // Relies on LogLevel being declared from least to most severe.
    if (s.stderrOn && level >= s.stderrLevel)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
        // Flushed per line, so what was logged before a crash of the process is already with the
        // system.
        std::fflush(s.file);
    }
    if (s.ring.size() == kRingSize) s.ring.pop_front();
    s.ring.push_back({level, std::string(text)});
    ++s.written;
}

bool OpenFile(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // If this fails, the pointer is null and logging goes on to the other outputs.
    s.file = std::fopen(path.c_str(), "ae");  // "e": close-on-exec, no program we start inherits it
    return s.file != nullptr;
}

void CloseFile() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Null makes Write skip the file and a second CloseFile do nothing.
    s.file = nullptr;
}

void SetStderrLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().stderrLevel = level;
}

void SetStderrEnabled(bool on) {
    std::lock_guard lock(state().mutex);
    state().stderrOn = on;
}

std::vector<LogLine> Recent() {
    std::lock_guard lock(state().mutex);
    // Copied under the lock, so the caller can walk the lines while others are added.
    return {state().ring.begin(), state().ring.end()};
}

bool Contains(std::string_view substring) {
    std::lock_guard lock(state().mutex);
    for (const LogLine& line : state().ring)
        if (line.text.find(substring) != std::string::npos) return true;
    return false;
}

std::uint64_t LinesWritten() {
    std::lock_guard lock(state().mutex);
    return state().written;
}

bool ContainsSince(std::uint64_t firstLine, std::string_view substring) {
    std::lock_guard lock(state().mutex);
    const State& s = state();
    // Lines are numbered from 0: with 5000 written and 4096 kept, the oldest is 904. A mark from
    // LinesWritten is thus the number of the next line.
    std::uint64_t number = s.written - s.ring.size();  // of the oldest line in the ring
    for (const LogLine& line : s.ring) {
        // The increment stands left of && so that it runs for skipped lines too.
        if (number++ >= firstLine && line.text.find(substring) != std::string::npos) return true;
    }
    return false;
}

std::size_t ErrorCount() {
    std::lock_guard lock(state().mutex);
    return state().errors;
}

void ClearRing() {
    std::lock_guard lock(state().mutex);
    state().ring.clear();
    // `written` is left alone, so marks taken before the clear stay valid.
    state().errors = 0;
}

}  // namespace engine::Log
