#pragma once
// Where the game's data files live: scenes/, prefabs/, audio/, layers.json ... Everything that
// reads an asset asks for its path here, so tests and tools can point the game elsewhere.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Assets {
public:
    // An empty directory goes back to the default: $LONGSHOT_ASSETS, else the source tree's
    // assets folder. Trailing slashes are dropped. Caches of loaded assets notice the change
    // through Generation().
    static void SetRoot(std::string dir);
    static const std::string& Root();
    // Root() joined with a relative path by '/'.
    static std::string Path(std::string_view relative);
    // How a file of the assets folder is named in messages: "assets/scenes/Menu.json".
    static std::string DisplayName(std::string_view relative);
    // Bumped by every SetRoot.
    static uint32_t Generation();

    // True for asset names that stay inside their folder: one or more parts of letters,
    // digits, ' ', '_', '-' and '.' separated by '/', no part "." or "..", nothing absolute.
    static bool IsSafeName(std::string_view name);
    // Root()/folder/name + extension, or an empty string for an unsafe name.
    static std::string PathOf(std::string_view folder, std::string_view name, std::string_view extension);
};

}  // namespace engine
