#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/platform/Log.h"

namespace engine::Files {
namespace {

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeFully(int fd, std::string_view bytes) {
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
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

// rename() that fails with EEXIST instead of replacing an existing file.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // The file system lacks the flag: check first (a small race, but only with ourselves).
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::string> ReadAll(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Error("Cannot read " + path + ": " + errnoText(errno));
        return std::nullopt;
    }
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("Cannot read " + path + ": " + errnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        content.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return content;
}

bool WriteAtomic(const std::string& path, std::string_view bytes) {
    std::string tempName = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::Error("Cannot write " + path + ": cannot create a temporary file: " + errnoText(errno));
        return false;
    }

    auto fail = [&](const char* step, int err, bool open) {
        if (open) ::close(fd);
        ::unlink(tempName.c_str());
        Log::Error("Cannot write " + path + ": " + step + ": " + errnoText(err));
        return false;
    };

    // mkostemp makes the file private; keep the mode of the file we replace, else rw-r--r--.
    struct stat old;
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) return fail("fchmod", errno, true);
    if (!writeFully(fd, bytes)) return fail("write", errno, true);
    if (::fsync(fd) != 0) return fail("fsync", errno, true);
    if (::close(fd) != 0) return fail("close", errno, false);
    if (::rename(tempName.c_str(), path.c_str()) != 0) return fail("rename", errno, false);
    if (!syncDirectory(directoryOf(path))) {
        // The new content is in place but may not survive a power cut.
        Log::Error("Cannot write " + path + ": sync of its directory: " + errnoText(errno));
        return false;
    }
    return true;
}

bool Delete(const std::string& path) {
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

    constexpr int kMaxTries = 1000;
    for (int n = 0; n < kMaxTries; ++n) {
        const std::string target = n == 0 ? base : base + "-" + std::to_string(n);
        if (renameNoReplace(path, target) == 0) {
            Log::Warning("Moved damaged file aside (" + std::string(why) + "): " + path + " -> " + target);
            return target;
        }
        if (errno != EEXIST) {
            Log::Error("Cannot move damaged file " + path + " aside: " + errnoText(errno));
            return {};
        }
    }
    Log::Error("Cannot move damaged file " + path + " aside: too many damaged copies already");
    return {};
}

}  // namespace engine::Files
