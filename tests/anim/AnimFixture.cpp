/*
 * Registers EventReceiver's methods with reflection so that clip events can call them by name, and
 * records the calls for the tests.
 */
#include "AnimFixture.h"

#include "engine/reflect/Register.h"

namespace animtest {

LS_REGISTER(EventReceiver)
void EventReceiver::Reflect(engine::TypeBuilder<EventReceiver>& t) {
    t.LS_METHOD(Mark).LS_METHOD(CutsceneEnd);
}

void EventReceiver::Mark(int id) {
    ++marks[id];
    markFrames.push_back(engine::Time::frameCount);
    // Runs last, so the hook sees this call already counted.
    if (onMark) onMark(*this, id);
}

void EventReceiver::CutsceneEnd() { ++cutsceneEnds; }

}  // namespace animtest
