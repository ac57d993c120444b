#include "engine/platform/Platform.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"

extern char** environ;

namespace engine::Platform {
namespace {

struct State {
    std::string dataDir;
    bool dataDirReady = false;
    bool externalLinks = false;
    std::vector<std::string> openedLinks;
    std::vector<pid_t> browsers;  // launched link openers not yet reaped
    bool quitRequested = false;
};

State& state() {
    static State s;
    return s;
}

std::string systemDataDir() {
    char* pref = SDL_GetPrefPath("Longshot", "Longshot");
    if (!pref) {
        Log::Error(std::string("No per-user data directory (") + SDL_GetError() +
                   "); using the current directory");
        return ".";
    }
    std::string dir(pref);
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Link openers run on their own; collect the ones that have finished so none stays a zombie.
void reapBrowsers() {
    auto& list = state().browsers;
    std::erase_if(list, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

void launchBrowser(const std::string& url) {
    reapBrowsers();
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log::Error("Cannot open link " + url + ": " + std::error_code(err, std::generic_category()).message());
        return;
    }
    state().browsers.push_back(pid);
}

}  // namespace

void SetDataDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    state().dataDir = std::move(dir);
    state().dataDirReady = false;
}

const std::string& DataDir() {
    State& s = state();
    if (!s.dataDirReady) {
        if (s.dataDir.empty()) s.dataDir = systemDataDir();
        std::error_code ec;
        std::filesystem::create_directories(s.dataDir, ec);
        if (ec) Log::Error("Cannot create data directory " + s.dataDir + ": " + ec.message());
        s.dataDirReady = true;
    }
    return s.dataDir;
}

std::string DataPath(std::string_view fileName) {
    std::string path = DataDir();
    if (path.empty() || path.back() != '/') path.push_back('/');
    path.append(fileName);
    return path;
}

bool OpenURL(std::string_view url) {
    const std::string problem = LinkProblem(url);
    if (!problem.empty()) {
        Log::Warning("Refusing to open link: " + problem);
        return false;
    }
    std::string link(url);
    Log::Info("Open link: " + link);
    state().openedLinks.push_back(link);
    if (state().externalLinks) launchBrowser(link);
    return true;
}

void SetExternalLinksEnabled(bool enabled) { state().externalLinks = enabled; }
const std::vector<std::string>& OpenedLinks() { return state().openedLinks; }
void ClearOpenedLinks() { state().openedLinks.clear(); }

void Quit() { state().quitRequested = true; }
bool QuitRequested() { return state().quitRequested; }
void ClearQuitRequest() { state().quitRequested = false; }

}  // namespace engine::Platform
