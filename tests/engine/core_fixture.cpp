#include "core_fixture.h"

#include "engine/reflect/Register.h"

namespace coretest {

LS_REGISTER(LifecycleProbe)
void LifecycleProbe::Reflect(engine::TypeBuilder<LifecycleProbe>& t) {
    t.LS_FIELD(label)
        .LS_FIELD(hits)
        .method<&LifecycleProbe::Ping>("Ping")
        .method<&LifecycleProbe::ApplyDamage>("ApplyDamage")
        .method<&LifecycleProbe::Flash>("Flash");
}

void LifecycleProbe::Ping() {
    Note("Ping");
    pingFrames.push_back(engine::Time::frameCount);
}

void LifecycleProbe::ApplyDamage(float amount) {
    Note("ApplyDamage");
    lastDamage = amount;
    ++hits;
}

engine::Routine LifecycleProbe::Flash(int times) {
    for (int i = 0; i < times; ++i) {
        Note("Flash" + std::to_string(i));
        co_await engine::NextFrame{};
    }
    Note("FlashDone");
}

}  // namespace coretest
