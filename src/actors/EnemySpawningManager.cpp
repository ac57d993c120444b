#include "actors/EnemySpawningManager.h"

#include "engine/platform/Random.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(EnemySpawningManager)
void EnemySpawningManager::Reflect(TypeBuilder<EnemySpawningManager>&) {}

int EnemySpawningManager::EarlyStart(int level) {
    // Start points 0..2, 0..4, 0..3 for the first three levels, 0..5 up to level 10.
    static constexpr int kLast[] = {2, 4, 3};
    const int last = level <= 3 ? kLast[level - 1] : 5;
    return Random::Range(0, last + 1);
}
