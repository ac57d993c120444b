#pragma once
// The game's additions to the rifle kit's target damage receiver for the City and Forest
// missions: the first death of a target lowers the targets left, lets the UI finish the level
// when none is left, starts the kill's slow motion and leaves the scope. Only in the scenes
// "CityModeGamePlay" and "ForestModeGamePlay": the test arenas have targets too.
//
// Installed once per process by a static registrar in CityForestHooks.cpp; Install() may be
// called again (tests that clear the kit's lists do) and never adds a hook twice.
class DamageManager;

namespace CityForestHooks {

void Install();

bool InCityOrForest();

// The hook itself, as the kit calls it on a target's first death.
void OnTargetKilled(DamageManager& target, int partCode);

}  // namespace CityForestHooks
