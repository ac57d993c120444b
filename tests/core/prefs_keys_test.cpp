/*
 * Checks the preference key strings that PrefsKeys builds. One test compares built keys with
 * literal spellings, the other puts the per-map keys of the hunt maps into one set and expects no
 * repeats.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/PrefsKeys.h"

namespace {

struct KeyCase {
    std::string built;
    const char* expected;
};

}  // namespace

// The literals pin the exact text: a key spelled differently would no longer find a value stored
// under the old spelling.
TEST(PrefsKeys, ComputedKeysSpellTheirNumbersInPlainDecimal) {
    using namespace PrefsKeys;
    // The last row writes the lowest int as -2147483647 - 1, because 2147483648 does not fit an
    // int and so cannot simply be negated.
    const KeyCase cases[] = {
        {SceneUnlock(0), "scene_unlock_0"},
        {SceneUnlock(1), "scene_unlock_1"},
        {SceneUnlock(10), "scene_unlock_10"},
        {SceneUnlock(-1), "scene_unlock_-1"},
        {MapLevel("Only_de_dust", 0), "Only_de_dust_level_0"},
        {MapLevel("Endless", 105), "Endless_level_105"},
        {MapLevel("", 3), "_level_3"},
        {MapLastLevel("Only_de_aztec"), "Only_de_aztec_level"},
        {MapLevelNo("Only_de_snow"), "Only_de_snow_levelno"},
        {LevelPage("Only_de_city", 2), "levelOnly_de_city_level_2"},
        {LevelPage("Only_de_desert", -15), "levelOnly_de_desert_level_-15"},
        {WeaponPurchased(0), "isWeapon0Purchased"},
        {WeaponPurchased(12), "isWeapon12Purchased"},
        {HealthPurchased(1), "isHealth1Purchased"},
        {BikePurchased(3), "isBIKE3Purchased"},
        {BikePurchased(2147483647), "isBIKE2147483647Purchased"},
        {SceneUnlock(-2147483647 - 1), "scene_unlock_-2147483648"},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(PrefsKeys, PerMapKeysOfDifferentMapsNeverCollide) {
    // Every map's keys start with its name; a name that is a prefix of another could make two
    // maps share a key ("X_level" + "_1" against "X_level_1").
    std::set<std::string> keys;
    for (std::string_view map : PrefsKeys::HuntMapNames) {
        for (int n = 0; n < 40; ++n) {
            // insert().second is false when the key is already there, so a clash fails at the
            // later map and number.
            EXPECT_TRUE(keys.insert(PrefsKeys::MapLevel(map, n)).second) << map << " " << n;
            EXPECT_TRUE(keys.insert(PrefsKeys::LevelPage(map, n)).second) << map << " " << n;
        }
        EXPECT_TRUE(keys.insert(PrefsKeys::MapLastLevel(map)).second) << map;
        EXPECT_TRUE(keys.insert(PrefsKeys::MapLevelNo(map)).second) << map;
    }
}
