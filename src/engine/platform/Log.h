#pragma once
// One diagnostic log for the whole game: three levels, written to stderr, to the log file in
// the data directory (once one is opened) and to an in-memory ring the driver searches.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {

void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

// Opens (appends to) the log file; lines written before this are not copied into it.
bool OpenFile(const std::string& path);
void CloseFile();

// Lines below this level are not echoed to stderr (the file and the ring keep everything).
void SetStderrLevel(LogLevel level);
void SetStderrEnabled(bool on);

// The ring keeps the most recent lines (a few thousand).
std::vector<LogLine> Recent();
bool Contains(std::string_view substring);
// Every line ever written counts, ring or not: a script marks where its own lines begin and
// later searches only those (the ring may have dropped older ones meanwhile).
std::uint64_t LinesWritten();
bool ContainsSince(std::uint64_t firstLine, std::string_view substring);
std::size_t ErrorCount();  // errors logged since start or since ClearRing()
void ClearRing();

const char* LevelName(LogLevel level);

}  // namespace Log
}  // namespace engine
