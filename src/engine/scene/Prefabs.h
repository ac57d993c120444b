#pragma once
// Templates the game copies with Instantiate: assets/prefabs/NAME.json, loaded on first use
// into the world's template store (never live, never found by lookups) and kept.
//
//     Instantiate(Prefabs::Get("Bullet"), muzzle->position(), muzzle->rotation());
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

class Prefabs {
public:
    // The template, or nullptr with the reason logged (no such prefab, or a broken file).
    static GameObject* Get(std::string_view name);
    // The same for loaders, which report the reason themselves: nothing is logged about the
    // lookup (errors inside the prefab's own file still are, once).
    static GameObject* Find(std::string_view name, std::string& problem);
    // Destroys every template and forgets failures; the next Get reads the files again.
    static void Clear();
    // Whether a template is loaded now (no load is attempted).
    static bool IsLoaded(std::string_view name);
};

}  // namespace engine
