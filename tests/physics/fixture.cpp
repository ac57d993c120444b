/*
 * Registers three script types with the engine's reflection; only DamageTaker describes anything
 * to its builder, the Damage method.
 */
#include "PhysicsFixture.h"

#include "engine/reflect/Register.h"

namespace phystest {

LS_REGISTER(ContactLog)
void ContactLog::Reflect(engine::TypeBuilder<ContactLog>&) {}

LS_REGISTER(Eater)
void Eater::Reflect(engine::TypeBuilder<Eater>&) {}

LS_REGISTER(DamageTaker)
void DamageTaker::Reflect(engine::TypeBuilder<DamageTaker>& t) {
    t.LS_METHOD(Damage);
}

}  // namespace phystest
