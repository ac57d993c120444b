// Which web links the game may hand to the system's opener, and how. The opener is another
// program that interprets its argument, so only a narrow, plain form gets through; and it is
// handed nothing else of the game: its standard streams are /dev/null and every other file
// the game has open (the log, the journal, the store) is closed in it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

extern char** environ;

namespace engine::Platform {
namespace {

constexpr const char* kDefaultOpener = "xdg-open";

struct Links {
    bool external = false;
    std::string opener = kDefaultOpener;
    std::vector<std::string> opened;
    std::vector<pid_t> running;  // openers started and not yet reaped
};

Links& links() {
    static Links l;
    return l;
}

// Openers run on their own; collect the ones that have finished so none stays a zombie.
void reapOpeners() {
    std::erase_if(links().running, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// The spawn's file actions: /dev/null as the three standard streams, everything above closed.
struct CleanFiles {
    posix_spawn_file_actions_t actions;
    int error = 0;
    CleanFiles() {
        posix_spawn_file_actions_init(&actions);
        for (int fd = 0; fd < 3 && error == 0; ++fd)
            error = posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    }
    ~CleanFiles() { posix_spawn_file_actions_destroy(&actions); }
};

// Signals as a fresh program has them, whatever this process blocks or ignores.
struct CleanSignals {
    posix_spawnattr_t attr;
    CleanSignals() {
        posix_spawnattr_init(&attr);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~CleanSignals() { posix_spawnattr_destroy(&attr); }
};

void launchOpener(const std::string& url) {
    reapOpeners();
    std::string program = links().opener;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    CleanFiles files;
    CleanSignals signals;
    pid_t pid = 0;
    int err = files.error;
    if (err == 0) err = ::posix_spawnp(&pid, program.c_str(), &files.actions, &signals.attr, argv, environ);
    if (err != 0) {
        Log::Error("Cannot open link " + url + ": " + std::error_code(err, std::generic_category()).message());
        return;
    }
    links().running.push_back(pid);
}

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::string characterProblem(std::string_view url) {
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return "control character in link";
        if (c == ' ') return "space in link";
        if (c == '"' || c == '\'' || c == '`') return "quote in link";
        if (c == '\\' || c == '<' || c == '>') return "unsafe character in link";
        if (c >= 0x80) return "non-ASCII character in link";
    }
    return {};
}

std::string portProblem(std::string_view port) {
    if (port.empty() || port.size() > 5) return "bad port in link";
    long value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return "bad port in link";
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return "bad port in link";
    return {};
}

// Dot-separated labels of letters, digits and inner hyphens.
std::string hostProblem(std::string_view host) {
    if (host.empty()) return "link has no host";
    if (host.size() > 253) return "host name too long";
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (label.empty() || label.size() > 63) return "bad host name in link";
        if (label.front() == '-' || label.back() == '-') return "bad host name in link";
        for (char c : label)
            if (!isAsciiAlnum(c) && c != '-') return "bad host name in link";
        if (dot == std::string_view::npos) return {};
        start = dot + 1;
    }
}

}  // namespace

std::string LinkProblem(std::string_view url) {
    if (url.empty()) return "empty link";
    if (std::string bad = characterProblem(url); !bad.empty()) return bad;
    constexpr std::string_view kScheme = "https://";
    if (!startsWithNoCase(url, kScheme)) return "only https links are allowed";

    const std::string_view rest = url.substr(kScheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return "user name in link";

    const std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos)
        if (std::string bad = portProblem(authority.substr(colon + 1)); !bad.empty()) return bad;
    return hostProblem(authority.substr(0, colon));
}

bool OpenURL(std::string_view url) {
    const std::string problem = LinkProblem(url);
    if (!problem.empty()) {
        Log::Warning("Refusing to open link: " + problem);
        return false;
    }
    std::string link(url);
    Log::Info("Open link: " + link);
    links().opened.push_back(link);
    if (links().external) launchOpener(link);
    return true;
}

void SetExternalLinksEnabled(bool enabled) { links().external = enabled; }
const std::vector<std::string>& OpenedLinks() { return links().opened; }
void ClearOpenedLinks() { links().opened.clear(); }

void SetLinkOpener(std::string program) { links().opener = program.empty() ? kDefaultOpener : std::move(program); }

void WaitForLinkOpeners() {
    for (pid_t pid : links().running) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    links().running.clear();
}

}  // namespace engine::Platform
