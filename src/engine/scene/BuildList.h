#pragma once
// The scenes the game is built with: assets/scenes/build.json  {"scenes": ["SplashScreen", ...]}.
// A scene's build index is its position in the list; index 0 is the start-up scene. Only
// scenes in the list can be loaded by name or index.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BuildList {
public:
    // The names in order; empty (with the reason logged) when the file is missing or broken.
    static const std::vector<std::string>& Scenes();
    static int Count() { return int(Scenes().size()); }
    // -1 for a scene not in the list.
    static int IndexOf(std::string_view name);
    // Empty for an index outside the list.
    static std::string NameOf(int buildIndex);
    // Forgets the list read; it is read again on next use (also after Assets::SetRoot).
    static void Reload();
};

}  // namespace engine
