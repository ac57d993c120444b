#pragma once
// Whole-file reads and writes in the data directory. Writes never leave a torn file: a crash
// at any moment leaves either the old content or the new one.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Files {

bool Exists(const std::string& path);
// The whole content, or nothing when the file cannot be read (the reason is logged, except
// for a file that does not exist).
std::optional<std::string> ReadAll(const std::string& path);
// Writes a temporary file beside the target, syncs it, renames it over the target and syncs
// the directory. On failure the target is untouched, the temporary file is removed and the
// error is logged with the path.
bool WriteAtomic(const std::string& path, std::string_view bytes);
// True when the file is gone afterwards (also when it never existed).
bool Delete(const std::string& path);
// Keeps a damaged file for later inspection: renames it to path + ".damaged-YYYYMMDD-HHMMSS"
// (local time, "-N" added when that name is taken) and returns the new name, or an empty
// string when it could not be moved. `why` goes into the log line.
std::string MoveAside(const std::string& path, std::string_view why);
std::string MoveAside(const std::string& path, std::string_view why, std::time_t when);

}  // namespace engine::Files
