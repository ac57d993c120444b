/*
 * Builds asset paths under one root directory, held in a function-local State. The root is settled
 * on first use or by SetRoot, and a generation number lets caches such as BuildList's see that it
 * changed. PathOf checks the name with IsSafeName first; Path joins whatever it is given.
 */
#include "engine/scene/Assets.h"

#include <cstdlib>

namespace engine {
namespace {

struct State {
    std::string root;
    bool set = false;
    // Starts at 1 so a cache that begins at 0 counts as out of date.
    uint32_t generation = 1;
};

State& state() {
    static State s;
    return s;
}

std::string DefaultRoot() {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("LONGSHOT_ASSETS"); env && *env) return env;
    return LONGSHOT_SOURCE_DIR "/assets";
}

// Keeps a lone "/", so the file system root survives.
std::string Trimmed(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

void Assets::SetRoot(std::string dir) {
    State& s = state();
    s.root = Trimmed(dir.empty() ? DefaultRoot() : std::move(dir));
    s.set = true;
    ++s.generation;
}

const std::string& Assets::Root() {
    State& s = state();
    if (!s.set) {
        s.root = Trimmed(DefaultRoot());
        s.set = true;
    }
    return s.root;
}

std::string Assets::Path(std::string_view relative) {
    std::string p = Root();
    p += '/';
    p += relative;
    return p;
}

std::string Assets::DisplayName(std::string_view relative) { return "assets/" + std::string(relative); }

uint32_t Assets::Generation() { return state().generation; }

bool Assets::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    // The <= lets a trailing slash fail: for "a/" the last round starts at 2, the end, and finds
    // an empty part.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                            c == '_' || c == '-' || c == '.';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string Assets::PathOf(std::string_view folder, std::string_view name, std::string_view extension) {
    if (!IsSafeName(name)) return {};
    std::string path = Root();
    path += '/';
    path += folder;
    path += '/';
    path += name;
    path += extension;
    return path;
}

}  // namespace engine
