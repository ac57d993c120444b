/*
 * Builds the store keys that contain a map name or number. The texts must stay identical, since a
 * changed key no longer finds values saved under the old one.
 */
#include "core/PrefsKeys.h"

namespace PrefsKeys {

// Plain concatenation with std::to_string: decimal, no leading zeros, '-' for negatives,
// exactly as the keys were always built.

std::string SceneUnlock(int n) { return "scene_unlock_" + std::to_string(n); }

std::string MapLevel(std::string_view map, int n) { return std::string(map) + "_level_" + std::to_string(n); }

// For "Endless" this gives "Endless_level", a separate key from MapLevel's "Endless_level_3".
std::string MapLastLevel(std::string_view map) { return std::string(map) + "_level"; }

std::string MapLevelNo(std::string_view map) { return std::string(map) + "_levelno"; }

// No separator follows the first "level": "Endless" and page 2 give "levelEndless_level_2".
std::string LevelPage(std::string_view map, int page) {
    return "level" + std::string(map) + "_level_" + std::to_string(page);
}

std::string WeaponPurchased(int i) { return "isWeapon" + std::to_string(i) + "Purchased"; }

std::string HealthPurchased(int i) { return "isHealth" + std::to_string(i) + "Purchased"; }

std::string BikePurchased(int i) { return "isBIKE" + std::to_string(i) + "Purchased"; }

std::string ScopeSensitivity(int level) { return "ScopeSensitivity" + std::to_string(level); }

}  // namespace PrefsKeys
