/*
 * Reads, replaces, deletes and renames whole files through raw POSIX calls, turning errno into
 * message text. A save fills a locked temporary file next to its target, syncs it, renames it over
 * the target and then syncs the directory; the stale-file sweep recognises leftovers by the same
 * name pattern and tests the same kind of lock. Read sorts its outcome into a status, and thin
 * wrappers add logging for callers that want no details. A fault hook shared by the process is
 * asked before the real call, so a test's error takes the same exit as a system one.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace engine::Files {
namespace {

// Built on first use, so it is ready whatever the order of static initialisation. SetFaultHook
// replaces it without a lock: do that while no other thread is using this layer.
FaultHook& faultHook() {
    static FaultHook hook;
    return hook;
}

// The errno a test wants this operation to fail with, or 0.
int injected(Op op, const std::string& path) {
    const FaultHook& hook = faultHook();
    return hook ? hook(op, path) : 0;
}

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffix = 6;  // the XXXXXX of mkostemp

// "NAME.tmp-XXXXXX" with six letters or digits, as WriteAtomic names its temporary files.
bool isTemporaryName(const std::string& name) {
    const std::size_t tail = kTempMark.size() + kTempSuffix;
    // The tail is 5 + 6 = 11 characters, and at least one more must precede it: "a.tmp-abc123"
    // passes, while ".tmp-abc123" on its own is refused.
    if (name.size() <= tail || name.compare(name.size() - tail, kTempMark.size(), kTempMark) != 0) return false;
    for (std::size_t i = name.size() - kTempSuffix; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Purely textual: "data/save" gives "data", "/save" gives "/", and a bare "save" gives "." so that
// the result can always be opened as a directory name.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeFully(int fd, std::string_view bytes) {
    // write() may take fewer bytes than offered, so the part it took is cut off and the rest
    // offered again. On failure errno is left as write() set it, for the caller's message.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Some file systems cannot sync a directory; that is no reason to call the write failed.
bool syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    // close() may change errno, and the caller builds its message from it.
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

// rename() that fails with EEXIST instead of replacing an existing file.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only these two errors lead to the fallback. Others, EEXIST among them, go back to the caller
    // with errno intact, because MoveAside decides by it whether to try another name.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // The file system lacks the flag: check first (a small race, but only with ourselves).
    struct stat st;
    // lstat, not stat: a symbolic link that points nowhere still occupies the name, and the plain
    // rename below would replace it.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

// Follows symbolic links, so a dangling link counts as absent; a directory counts as present.
// False also covers a path that could not be examined, for instance behind a directory without
// search permission.
bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

ReadResult Read(const std::string& path) {
    ReadResult result;
    // Takes the error as a number, so callers must save errno before a cleanup call such as
    // close() can change it.
    auto unreadable = [&](int err) {
        result.status = ReadStatus::Unreadable;
        result.error = errnoText(err);
        result.content.clear();
        return result;
    };
    if (const int err = injected(Op::Read, path)) return unreadable(err);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A fresh ReadResult already has the status Missing and no error text.
        if (errno == ENOENT) return result;  // Missing
        return unreadable(errno);
    }
    struct stat st;
    // Opening a directory read-only succeeds and only read() would fail, which would end up as
    // Unreadable. Checking here gives it the status of its own.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        result.status = ReadStatus::NotAFile;
        result.error = errnoText(EISDIR);
        return result;
    }
    // Collected apart from the result, so content read before an error never reaches the caller.
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return unreadable(err);
        }
        content.append(buffer, std::size_t(n));
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    result.content = std::move(content);
    return result;
}

std::optional<std::string> ReadAll(const std::string& path) {
    ReadResult r = Read(path);
    switch (r.status) {
        case ReadStatus::Ok: return std::move(r.content);
        case ReadStatus::Missing: return std::nullopt;
        case ReadStatus::Unreadable:
        case ReadStatus::NotAFile: break;
    }
    Log::Error("Cannot read " + path + ": " + r.error);
    return std::nullopt;
}

bool WriteAtomic(const std::string& path, std::string_view bytes) {
    std::string error;
    if (WriteAtomic(path, bytes, error)) return true;
    Log::Error("Cannot write " + path + ": " + error);
    return false;
}

bool WriteAtomic(const std::string& path, std::string_view bytes, std::string& error) {
    // The temporary file sits in the target's directory because rename() cannot cross file
    // systems. mkostemp overwrites the six X's in place, so from then on tempName holds the real
    // name.
    std::string tempName = path + std::string(kTempMark) + std::string(kTempSuffix, 'X');
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file: " + errnoText(errno);
        return false;
    }
    // Held until the file is closed: tells RemoveStaleTemporaries that a writer is alive.
    ::flock(fd, LOCK_EX);

    // `open` says whether the descriptor is still ours. After close() has been called it must be
    // false, even if close() failed: the number may already belong to another file.
    auto fail = [&](const char* step, int err, bool open) {
        if (open) ::close(fd);
        ::unlink(tempName.c_str());
        error = std::string(step) + ": " + errnoText(err);
        return false;
    };

    // mkostemp makes the file private; keep the mode of the file we replace, else rw-r--r--.
    struct stat old;
    // The mask drops the file type and keeps the permission bits: 0100600 becomes 0600. fchmod
    // ignores the umask, so the mode is applied exactly.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) return fail("fchmod", errno, true);
    if (const int err = injected(Op::Write, path)) return fail("write", err, true);
    if (!writeFully(fd, bytes)) return fail("write", errno, true);
    // Must come before the rename. Otherwise the new name could reach the disk ahead of the data,
    // and a power cut would leave an empty or partial file under the target's name.
    if (::fsync(fd) != 0) return fail("fsync", errno, true);
    // Some file systems report a delayed write error only at close, so the result is checked while
    // the old target is still in place.
    if (::close(fd) != 0) return fail("close", errno, false);
    if (const int err = injected(Op::Rename, path)) return fail("rename", err, false);
    if (::rename(tempName.c_str(), path.c_str()) != 0) return fail("rename", errno, false);
    // fail() is not used from here on: after the rename there is no temporary name left to unlink.
    if (!syncDirectory(directoryOf(path))) {
        // The new content is in place but may not survive a power cut.
        error = "sync of its directory: " + errnoText(errno);
        return false;
    }
    return true;
}

bool Delete(const std::string& path) {
    if (const int err = injected(Op::Delete, path)) {
        Log::Error("Cannot delete " + path + ": " + errnoText(err));
        return false;
    }
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error("Cannot delete " + path + ": " + errnoText(errno));
    return false;
}

std::string MoveAside(const std::string& path, std::string_view why) {
    return MoveAside(path, why, std::time(nullptr));
}

std::string MoveAside(const std::string& path, std::string_view why, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;

    // Asks with the source path and the same Op as the rename in WriteAtomic, so a hook that fails
    // renames of this path hits both.
    if (const int err = injected(Op::Rename, path)) {
        Log::Error("Cannot move damaged file " + path + " aside: " + errnoText(err));
        return {};
    }
    constexpr int kMaxTries = 1000;
    // Tries the plain name first, then "-1" up to "-999". Two moves within one second share a
    // stamp, and the suffix keeps the earlier copy.
    for (int n = 0; n < kMaxTries; ++n) {
        const std::string target = n == 0 ? base : base + "-" + std::to_string(n);
        if (renameNoReplace(path, target) == 0) {
            Log::Warning("Moved damaged file aside (" + std::string(why) + "): " + path + " -> " + target);
            return target;
        }
        // Only a taken name is worth another try; other errors end the search at once.
        if (errno != EEXIST) {
            Log::Error("Cannot move damaged file " + path + " aside: " + errnoText(errno));
            return {};
        }
    }
    Log::Error("Cannot move damaged file " + path + " aside: too many damaged copies already");
    return {};
}

int RemoveStaleTemporaries(const std::string& dir) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    // The error_code forms do not throw on file system errors: a directory that cannot be opened
    // yields 0, and an error while stepping ends the sweep with the count so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // is_regular_file follows links, so a link to a regular file would pass it; the separate
        // is_symlink test excludes those.
        if (!isTemporaryName(name) || !it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        const std::string path = it->path().string();
        // The descriptor is needed only for the lock, and flock accepts a read-only one. The
        // kernel drops a killed process's lock along with its descriptors, so its leftovers can be
        // locked here.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // The file may have been renamed or removed since it was listed.
        if (fd < 0) continue;
        // A writer holds its lock until it has renamed the file: leave that one alone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlink(path.c_str()) == 0) {
                ++removed;
                Log::Info("Removed a temporary file left by an interrupted save: " + path);
            } else {
                Log::Warning("Cannot remove the stale temporary file " + path + ": " + errnoText(errno));
            }
        }
        ::close(fd);
    }
    return removed;
}

void SetFaultHook(FaultHook hook) { faultHook() = std::move(hook); }

}  // namespace engine::Files
