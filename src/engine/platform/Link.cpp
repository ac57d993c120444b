// Which web links the game may hand to the system's opener, and how. SDL_OpenURL hands the
// link to the platform's browser (xdg-open here, the system's intent on a phone); that opener
// interprets its argument, so only a narrow, plain form gets through. It inherits no file the
// game has open (the log, the journal, the store): every descriptor past the standard streams
// is made close-on-exec before the hand-over.
#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace engine::Platform {
namespace {

struct Links {
    bool external = false;
    std::vector<std::string> opened;
};

Links& links() {
    static Links l;
    return l;
}

// Libraries open files without close-on-exec; the browser gets none of them.
void closeOnExecAll() {
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return;
    const int own = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0' || fd <= 2 || fd == own) continue;
        const int flags = ::fcntl(int(fd), F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC)) ::fcntl(int(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(dir);
}

void launchOpener(const std::string& url) {
    closeOnExecAll();
    if (SDL_OpenURL(url.c_str()) != 0) Log::Error("Cannot open link " + url + ": " + SDL_GetError());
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

}  // namespace engine::Platform
