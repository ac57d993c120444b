/*
 * Reads a path or an open stream into a string under a byte limit. Both readers ask for at most
 * one byte beyond the limit, so exceeding it is noticed without reading the rest, and both leave
 * the output empty on failure.
 */
#include "engine/platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace engine::InputFile {
namespace {

std::string TooLarge(std::size_t limit) { return "larger than the " + SizeText(limit) + " allowed"; }

}  // namespace

std::string SizeText(std::size_t bytes) {
    // Only exact multiples get the larger unit, so no limit is rounded in a message: 2048 gives "2
    // KiB", 1536 gives "1536 bytes".
    if (bytes >= (std::size_t(1) << 20) && bytes % (std::size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

bool Read(const std::string& path, std::size_t limit, std::string& out, std::string& error) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::error_code(errno, std::generic_category()).message();
        ::close(fd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = "it is a directory";
        return false;
    }
    if (S_ISREG(st.st_mode)) {
        // Refuses an oversized regular file before reading it. The loop checks again, because the
        // file may grow after fstat and other kinds of file report no useful size.
        if (std::uintmax_t(st.st_size) > limit) {
            ::close(fd);
            error = TooLarge(limit);
            return false;
        }
        out.reserve(std::size_t(st.st_size));
    }
    // Read one byte past the limit, so a device or pipe without end is caught there.
    char buffer[65536];
    for (;;) {
        // At least 1 here, since out never exceeds the limit at this point: with a limit of 10 and
        // 10 bytes read, one more is requested. The limit must be below the largest size_t, or the
        // sum wraps to 0.
        const std::size_t room = limit + 1 - out.size();
        const ssize_t n = ::read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::error_code(errno, std::generic_category()).message();
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buffer, std::size_t(n));
        if (out.size() > limit) {
            ::close(fd);
            out.clear();
            error = TooLarge(limit);
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool Read(std::istream& in, std::size_t limit, std::string& out, std::string& error) {
    out.clear();
    char buffer[65536];
    while (in) {
        const std::size_t room = limit + 1 - out.size();
        in.read(buffer, std::streamsize(room < sizeof buffer ? room : sizeof buffer));
        // The last, short read sets eofbit and failbit, yet gcount still tells how many bytes
        // arrived; they are kept before the loop ends.
        out.append(buffer, std::size_t(in.gcount()));
        if (out.size() > limit) {
            out.clear();
            error = TooLarge(limit);
            return false;
        }
    }
    // failbit is normal at the end of input, so only badbit counts as an error.
    if (in.bad()) {
        out.clear();
        error = "read error";
        return false;
    }
    return true;
}

}  // namespace engine::InputFile
