/*
 * Registers the probe's label, hits and callable methods for use by name, and defines those
 * methods, each of which writes to the call log as it runs.
 */
#include "core_fixture.h"

#include "engine/reflect/Register.h"

namespace coretest {

LS_REGISTER(LifecycleProbe)
void LifecycleProbe::Reflect(engine::TypeBuilder<LifecycleProbe>& t) {
    // lastDamage and pingFrames are not listed, so they stay plain members outside reflection.
    t.LS_FIELD(label)
        .LS_FIELD(hits)
        .LS_METHOD(Ping)
        .LS_METHOD(ApplyDamage)
        .LS_METHOD(Flash);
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

// Flash(2) logs Flash0, waits, logs Flash1, waits, then logs FlashDone; Flash(0) logs only
// FlashDone.
engine::Routine LifecycleProbe::Flash(int times) {
    for (int i = 0; i < times; ++i) {
        Note("Flash" + std::to_string(i));
        co_await engine::NextFrame{};
    }
    Note("FlashDone");
}

}  // namespace coretest
