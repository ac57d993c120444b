/*
 * Exposes the probe's two receiving methods to reflection; each call appends to a list, so order
 * and repeats are kept.
 */
#include "KitsFixture.h"

#include "engine/reflect/Register.h"

namespace kitstest {

LS_REGISTER(MessageProbe)
void MessageProbe::Reflect(engine::TypeBuilder<MessageProbe>& t) {
    t.LS_METHOD(ScaleDone).LS_METHOD(Arrived);
}

void MessageProbe::ScaleDone() { doneFrames.push_back(engine::Time::frameCount); }
void MessageProbe::Arrived(std::string where) { args.push_back(std::move(where)); }

}  // namespace kitstest
