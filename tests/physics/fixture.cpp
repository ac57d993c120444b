#include "PhysicsFixture.h"

#include "engine/reflect/Register.h"

namespace phystest {

LS_REGISTER(ContactLog)
void ContactLog::Reflect(engine::TypeBuilder<ContactLog>& t) { t.base<engine::MonoBehaviour>(); }

LS_REGISTER(Eater)
void Eater::Reflect(engine::TypeBuilder<Eater>& t) { t.base<engine::MonoBehaviour>(); }

LS_REGISTER(DamageTaker)
void DamageTaker::Reflect(engine::TypeBuilder<DamageTaker>& t) {
    t.base<engine::MonoBehaviour>().method<&DamageTaker::Damage>("Damage");
}

}  // namespace phystest
