#pragma once
// The hunt missions' additions inside the character kit, on every map where a MyGame_Script
// runs: a terrorist's death counts a kill and shows its points, and the health display keeps
// the mission's health bar (`MyGame_Script::healthValue`) in step with the player.
//
// The kill report is called by the kit's death hook (SeaHooks::OnCharacterDeath), right after
// its "kill" line and before the Sea missions' own counting; the health hook is installed
// once per process by a static registrar in HuntHooks.cpp. Install() may be called again
// (tests that clear the kit's lists do) and never adds a hook twice.
class CharacterDamage;
class MyGame_Script;

namespace HuntHooks {

void Install();

// The mission controller on the hunt UI object, or null outside a hunt mission.
MyGame_Script* RunningMission();

// The hooks themselves.
void ReportKill(CharacterDamage& character);
void OnHealthShown(float hitPoints);

}  // namespace HuntHooks
