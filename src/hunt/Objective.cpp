/*
 * Turns the selected level into a headcount and a clock, words the objective from them and types
 * it out. The sizing runs on each enable and lands in static members, levelEnemies and
 * MyGame_Script::timeCount, so it outlives this screen when the map loads. The start button runs a
 * coroutine that settles the map name, logs the event and loads that scene.
 */
#include "hunt/Objective.h"

#include <charconv>
#include <cstddef>

#include "ads/CustomAnalytics.h"
#include "core/PrefsKeys.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "hunt/MyGame_Script.h"
#include "menus/LevelSelection_Script.h"

using namespace engine;

LS_REGISTER(Objective)
void Objective::Reflect(TypeBuilder<Objective>& t) {
    t.LS_METHOD(GameStartBtn);
}

std::optional<Objective::Band> Objective::BandOf(int level) {
    if (level == 1) return Band{0, 1, 120.0f, 1};
    if (level == 2) return Band{1, 3, 120.0f, 2};
    if (level == 3) return Band{3, 6, 180.0f, 3};
    if (level >= 4 && level <= 10) return Band{4, 6, 300.0f, -1};
    if (level >= 11 && level <= 30) return Band{5, 7, 300.0f, -1};
    if (level >= 31 && level <= 50) return Band{6, 8, 360.0f, -1};
    if (level >= 51 && level <= 100) return Band{7, 10, 420.0f, -1};
    if (level >= 101 && level <= 1000) return Band{10, 15, 500.0f, -1};
    return std::nullopt;
}

// to_chars without a precision drops needless decimals: 120.0f reads "120", where std::to_string
// would give "120.000000".
std::string Objective::SecondsText(float seconds) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    if (ec != std::errc{}) return "0";
    return std::string(buffer, end);
}

// The fallback is also written back to loadedLevelName, so later readers get the same map; a
// stored index outside the list falls to entry 0.
std::string Objective::MapName() {
    if (!LevelSelection_Script::loadedLevelName.empty()) return LevelSelection_Script::loadedLevelName;
    const int stored = PlayerPrefs::GetInt(PrefsKeys::isScene_Selected);
    const auto& maps = PrefsKeys::HuntMapNames;
    const std::string name(stored >= 0 && stored < int(maps.size()) ? maps[std::size_t(stored)] : maps[0]);
    Log::Warning("Objective: no map was chosen; the briefing leads to " + name);
    LevelSelection_Script::loadedLevelName = name;
    return name;
}

// The waits count game time, so a scale left at 0 would stall the typing and the start.
void Objective::Start() { Time::timeScale = 1.0f; }

void Objective::OnEnable() {
    const int level = PlayerPrefs::GetInt(PrefsKeys::SelectLevel);
    // Without a band the count and clock keep their earlier values, and the sentence below is
    // built from those.
    if (const std::optional<Band> band = BandOf(level)) {
        minimumEnemies = band->minimum;
        maximumEnemies = band->maximum;
        MyGame_Script::timeCount = band->time;
        // Level 2 is fixed at 2 with 120 seconds; level 4 draws 4 or 5.
        levelEnemies = band->fixedEnemies >= 0 ? band->fixedEnemies : Random::Range(minimumEnemies, maximumEnemies);
    }
    currentWord = "Find and Kill " + std::to_string(levelEnemies) + " terrorist! in " +
                  SecondsText(MyGame_Script::timeCount) + " seconds";
    StartCoroutine(TypeText());
    Log::Info("levelEnemies " + std::to_string(levelEnemies));
}

void Objective::GameStartBtn() {
    const int level = PlayerPrefs::GetInt(PrefsKeys::SelectLevel);
    Log::Info("level: " + std::to_string(level));
    StartCoroutine(StartSequence(level));
}

Routine Objective::StartSequence(int level) {
    ButtonClick();
    if (loading) loading->SetActive(true);
    co_await WaitForSeconds{3.0f};
    const std::string map = MapName();
    CustomAnalytics::logDesignEvent(map + "_" + std::to_string(level) + "_Level_Loading!");
    co_await WaitForSeconds{1.0f};
    SceneManager::LoadScene(map);
    // Switched off last, when the routine has nothing left to do.
    gameObject->SetActive(false);
}
