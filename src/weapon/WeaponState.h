#pragma once
// The rifle's and the shot's process-wide flags and instances back to their start (the hooks
// the game installs stay).
void ResetWeaponState();
