/*
 * Registers TestRifle with the engine's reflection, listing no fields.
 */
#include "RifleFixture.h"

#include "engine/reflect/Register.h"

namespace rifletest {

LS_REGISTER(TestRifle)
void TestRifle::Reflect(engine::TypeBuilder<TestRifle>&) {}

}  // namespace rifletest
