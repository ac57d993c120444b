#pragma once
// The hunt briefing screen: sizes the coming mission by its level band (terrorists and clock),
// types the objective out letter by letter, and on start shows the loading panel and loads
// the chosen map.
#include <optional>
#include <string>

#include "hunt/BriefingScreen.h"

class Objective : public BriefingScreen {
    LS_OBJECT(Objective, BriefingScreen)
public:
    // Terrorists of the coming mission, read by the map's spawners.
    static inline int levelEnemies = 0;

    // One row of the level bands: the count is drawn from [minimum, maximum - 1], or is
    // `fixedEnemies` when that is set (levels 1 to 3).
    struct Band {
        int minimum;
        int maximum;
        float time;
        int fixedEnemies;  // -1: drawn
    };
    // The band of hunt level `level`, or nothing outside 1..1000.
    static std::optional<Band> BandOf(int level);
    // The clock as the objective writes it: the shortest form that reads back the same.
    static std::string SecondsText(float seconds);
    // The map the briefing leads to; when none was chosen (the briefing started directly),
    // the stored map choice, else the first map.
    static std::string MapName();

    void Start() override;
    void OnEnable() override;

    void GameStartBtn();

private:
    engine::Routine StartSequence(int level);
};
