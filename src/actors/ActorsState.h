#pragma once
// The actors' process-wide flags back to their start.
void ResetActorsState();
