#pragma once
// The sniper missions' process-wide values back to their start: level index, counts, flags,
// the clock and the managers' instances (the hooks the game installs stay).
void ResetSniperState();
