#pragma once
// The menus' process-wide choices and instances back to their start.
void ResetMenusState();
