/*
 * Builds the file path of an asset from a folder, a name and an extension under one root directory
 * shared by the whole process. The root is worked out on first use and can be replaced later; a
 * path built before that keeps the old root. Only the name is checked, and a bad one gives an
 * empty path, so callers have to test for that.
 */
#include "engine/reflect/Asset.h"

#include <cstdlib>

namespace engine::Assets {

namespace {

std::string& RootSlot() {
    static std::string root = [] {
        if (const char* env = std::getenv("LONGSHOT_ASSETS"); env && *env) return std::string(env);
#ifdef LONGSHOT_SOURCE_DIR
        return std::string(LONGSHOT_SOURCE_DIR) + "/assets";
#else
        return std::string("assets");
#endif
    }();
    return root;
}

}  // namespace

const std::string& Root() { return RootSlot(); }

void SetRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    RootSlot() = std::move(dir);
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    // With <=, a trailing slash still yields a last, empty segment: for "a/" start becomes 2,
    // equal to the size, and the name is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view seg = name.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char c : seg)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f) return false;
        start = end + 1;
    }
    return true;
}

std::string PathOf(std::string_view folder, std::string_view name, std::string_view extension) {
    if (!IsSafeName(name)) return {};
    std::string path = Root();
    path += '/';
    path += folder;
    path += '/';
    path += name;
    path += extension;
    return path;
}

}  // namespace engine::Assets
