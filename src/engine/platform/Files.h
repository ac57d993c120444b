#pragma once
// Whole-file reads and writes in the data directory. Writes never leave a torn file: a crash
// at any moment leaves either the old content or the new one.
//
// A read tells a file that is not there from one that is there but cannot be read: only the
// caller can prove content damaged, and a file that merely cannot be read must be left alone.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Files {

enum class ReadStatus {
    Ok,
    Missing,
    Unreadable,  // there, but cannot be read now (permissions, I/O errors)
    NotAFile,    // what is there is no file (a directory): no content can ever come from it
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string content;  // Ok: the whole file
    std::string error;    // Unreadable, NotAFile: why, in the system's words
};

bool Exists(const std::string& path);
// The whole file, or why there is none. Logs nothing.
ReadResult Read(const std::string& path);
// The whole content, or nothing when the file cannot be read (the reason is logged, except
// for a file that does not exist).
std::optional<std::string> ReadAll(const std::string& path);
// Writes a temporary file beside the target (path + ".tmp-XXXXXX", locked while it is
// written), syncs it, renames it over the target and syncs the directory. On failure the
// target is untouched, the temporary file is removed and the error is logged with the path.
bool WriteAtomic(const std::string& path, std::string_view bytes);
// The same, logging nothing: `error` says what failed.
bool WriteAtomic(const std::string& path, std::string_view bytes, std::string& error);
// True when the file is gone afterwards (also when it never existed).
bool Delete(const std::string& path);
// Keeps a damaged file for later inspection: renames it to path + ".damaged-YYYYMMDD-HHMMSS"
// (local time, "-N" added when that name is taken) and returns the new name, or an empty
// string when it could not be moved. `why` goes into the log line.
std::string MoveAside(const std::string& path, std::string_view why);
std::string MoveAside(const std::string& path, std::string_view why, std::time_t when);
// Removes the temporary files WriteAtomic left in `dir` when a process was killed in the
// middle of a write. A temporary file still locked by a live writer stays. Returns how many
// were removed; each is logged.
int RemoveStaleTemporaries(const std::string& dir);

// Tests make a full disk or an unreadable file here, deterministically and without root: the
// hook sees each operation of this layer with the path it acts on and returns the errno to
// fail it with (0: go on). An empty hook removes it.
enum class Op { Read, Write, Delete, Rename };
using FaultHook = std::function<int(Op op, const std::string& path)>;
void SetFaultHook(FaultHook hook);

}  // namespace engine::Files
