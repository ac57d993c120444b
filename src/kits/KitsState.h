#pragma once
// The kits' process-wide values back to their start (the hooks the game installs stay).
void ResetKitsState();
