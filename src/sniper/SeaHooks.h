#pragma once
// The game's additions to the character kit for the Sea missions: a non-player character's
// death completes an objective (an enemy) or loses the mission (a follower), and a player
// left with fewer than 5 hit points dies and loses the mission. Both only act in "GamePlay";
// the death hook first hands the kill to the terrorist hunt (HuntHooks::ReportKill).
//
// Installed once per process by a static registrar in SeaHooks.cpp, so the hooks are in
// place in every scene from the start. Install() may be called again at any time (the
// mission controller does so when it wakes up, tests do after clearing the kit's lists): it
// adds each hook only when it is not in its list yet.
class CharacterDamage;
class FPSPlayer;

namespace SeaHooks {

void Install();

// The hooks themselves, as the kit calls them.
void OnCharacterDeath(CharacterDamage& character);
void OnPlayerDamaged(FPSPlayer& player);

}  // namespace SeaHooks
