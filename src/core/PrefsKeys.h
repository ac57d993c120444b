#pragma once
// Every key the game keeps in engine::PlayerPrefs. Components name keys through these
// constants and functions only, so a typo cannot split one value into two keys. The keys'
// texts are the ones the store has always used, odd spellings included.
#include <array>
#include <string>
#include <string_view>

namespace PrefsKeys {

// Sniper missions: chosen mode (0 City, 1 Forest), City and Forest progress, score coins,
// first-play and tutorial flags, and a few values only ever written or tested.
inline constexpr const char* Mode = "Mode";
inline constexpr const char* Unlocked = "Unlocked";
inline constexpr const char* Unlocked2 = "Unlocked2";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* FirstTake = "FirstTake";
inline constexpr const char* tutorial = "tutorial";
inline constexpr const char* IntroDialogue = "IntroDialogue";
inline constexpr const char* ModeSelected = "ModeSelected";
inline constexpr const char* Pressed = "Pressed";

// Terrorist hunt: level being played (counted from 1), selected map, and flow flags.
inline constexpr const char* SelectLevel = "SelectLevel";
inline constexpr const char* isScene_Selected = "isScene_Selected";
inline constexpr const char* FromLevel = "FromLevel";
inline constexpr const char* missionComplete = "missionComplete";
inline constexpr const char* Instr = "Instr";

// The hunt maps, as the map selection names them; the per-map keys below start with these.
inline constexpr std::array<std::string_view, 6> HuntMapNames = {
    "Endless", "Only_de_dust", "Only_de_desert", "Only_de_city", "Only_de_snow", "Only_de_aztec"};

// Per-map progress of the hunt: map n open, level n of a map open, last completed level of a
// map, first level number of the map's level page, and the page key read only for a log line.
std::string SceneUnlock(int n);                         // "scene_unlock_<n>"
std::string MapLevel(std::string_view map, int n);      // "<map>_level_<n>"
std::string MapLastLevel(std::string_view map);         // "<map>_level"
std::string MapLevelNo(std::string_view map);           // "<map>_levelno"
std::string LevelPage(std::string_view map, int page);  // "level<map>_level_<page>"

// Hunt coins and equipment: balance, first-start gift flag, grenades and health kits owned,
// shop selections, and health bought.
inline constexpr const char* TotalCoins = "TotalCoins";
inline constexpr const char* FirstTimeCoins = "FirstTimeCoins";
inline constexpr const char* GrenadeEquip = "GrenadeEquip";
inline constexpr const char* HealthEquip = "HealthEquip";
inline constexpr const char* isWeapon_Equiped = "isWeapon_Equiped";
inline constexpr const char* isButton_Selected = "isButton_Selected";
inline constexpr const char* Gun = "Gun";
inline constexpr const char* Health = "Health";

// Ownership flags of shop weapons, shop health items and companions (dogs), by index.
std::string WeaponPurchased(int i);  // "isWeapon<i>Purchased"
std::string HealthPurchased(int i);  // "isHealth<i>Purchased"
std::string BikePurchased(int i);    // "isBIKE<i>Purchased"

// Settings: music and button sounds on/off, and the flags that their first-run defaults were
// written.
inline constexpr const char* music = "music";
inline constexpr const char* sound = "sound";
inline constexpr const char* music_first = "music_first";
inline constexpr const char* sound_first = "sound_first";

// The player's settings (GameSettings): look and scope sensitivity, invert Y, field of view,
// music and effects volumes, resolution scale and full screen.
inline constexpr const char* LookSensitivity = "LookSensitivity";
inline constexpr const char* InvertY = "InvertY";
inline constexpr const char* FieldOfView = "FieldOfView";
inline constexpr const char* MusicVolume = "MusicVolume";
inline constexpr const char* EffectsVolume = "EffectsVolume";
inline constexpr const char* ResolutionScale = "ResolutionScale";
inline constexpr const char* FullScreen = "FullScreen";
std::string ScopeSensitivity(int level);  // "ScopeSensitivity<level>", levels from 1

// Advertising: the "ran once" flag, the ad-unit identifiers (strings) and the identifier at
// the second network.
inline constexpr const char* start = "start";
inline constexpr const char* MainBannerId = "MainBannerId";
inline constexpr const char* MainNativeId = "MainNativeId";
inline constexpr const char* MainInterstitialID = "MainInterstitialID";
inline constexpr const char* MainRewardedID = "MainRewardedID";
inline constexpr const char* MainBannerId01 = "MainBannerId01";
inline constexpr const char* MainInterstitialID01 = "MainInterstitialID01";
inline constexpr const char* MainRewardedID01 = "MainRewardedID01";
inline constexpr const char* MainBannerId02 = "MainBannerId02";
inline constexpr const char* MainInterstitialID02 = "MainInterstitialID02";
inline constexpr const char* MainRewardedID02 = "MainRewardedID02";
inline constexpr const char* TavixId = "TavixId";

// The ad-unit identifier keys in one list, for code that copies or reloads them all.
inline constexpr std::array<const char*, 10> AdUnitIds = {
    MainBannerId,         MainNativeId,     MainInterstitialID, MainRewardedID,       MainBannerId01,
    MainInterstitialID01, MainRewardedID01, MainBannerId02,     MainInterstitialID02, MainRewardedID02};

}  // namespace PrefsKeys
