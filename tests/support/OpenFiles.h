#pragma once
// The files this process has open, from /proc/self/fd: which ones a program it starts would
// inherit (those without close-on-exec).
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace openfiles {

inline std::string Target(int fd) {
    std::error_code ec;
    const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    return ec ? std::string("?") : target.string();
}

// The listing shows its own descriptor too; it is closed afterwards, and the next file opened
// may take its number, so only descriptors still open count.
inline std::set<int> Open() {
    std::vector<int> listed;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec))
        listed.push_back(std::stoi(entry.path().filename().string()));
    std::set<int> fds;
    for (int fd : listed)
        if (::fcntl(fd, F_GETFD) >= 0) fds.insert(fd);
    return fds;
}

// "fd N -> TARGET" for every file open now that was not open in `before` and lacks
// close-on-exec.
inline std::vector<std::string> InheritedSince(const std::set<int>& before) {
    std::vector<std::string> out;
    for (int fd : Open()) {
        if (before.count(fd)) continue;
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC)) out.push_back("fd " + std::to_string(fd) + " -> " + Target(fd));
    }
    return out;
}

}  // namespace openfiles
