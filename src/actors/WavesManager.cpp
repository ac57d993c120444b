/*
 * Picks the early start index: 0 up to level 3, a random one above.
 */
#include "actors/WavesManager.h"

#include "engine/platform/Random.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(WavesManager)
void WavesManager::Reflect(TypeBuilder<WavesManager>&) {}

int WavesManager::EarlyStart(int level) { return level <= 3 ? 0 : Random::Range(0, 3); }
