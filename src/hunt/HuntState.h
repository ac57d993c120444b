#pragma once
// The hunt missions' process-wide counts, clock, health and ad rewards back to their start.
void ResetHuntState();
