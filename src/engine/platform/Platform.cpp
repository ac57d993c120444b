/*
 * Holds the data directory and the quit flag for the process. The directory is settled lazily:
 * DataDir picks and creates it on first use, and DataPath goes through DataDir, so a caller's own
 * choice should be set before either is called.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine::Platform {
namespace {

struct State {
    std::string dataDir;
    bool dataDirReady = false;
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

}  // namespace

void SetDataDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    state().dataDir = std::move(dir);
    // Makes the next DataDir call create the new directory; an empty name makes it ask the system
    // for one.
    state().dataDirReady = false;
}

const std::string& DataDir() {
    State& s = state();
    if (!s.dataDirReady) {
        if (s.dataDir.empty()) s.dataDir = systemDataDir();
        std::error_code ec;
        std::filesystem::create_directories(s.dataDir, ec);
        if (ec) Log::Error("Cannot create data directory " + s.dataDir + ": " + ec.message());
        // Set even after a failure, so the error is logged once and not on every call.
        s.dataDirReady = true;
    }
    return s.dataDir;
}

std::string DataPath(std::string_view fileName) {
    std::string path = DataDir();
    // Only a root directory keeps its trailing slash, so "/" gives "/name", not "//name".
    if (path.empty() || path.back() != '/') path.push_back('/');
    path.append(fileName);
    return path;
}

void Quit() { state().quitRequested = true; }
bool QuitRequested() { return state().quitRequested; }
void ClearQuitRequest() { state().quitRequested = false; }

}  // namespace engine::Platform
