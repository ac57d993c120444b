#include "AnimFixture.h"

#include "engine/reflect/Register.h"

namespace animtest {

LS_REGISTER(EventReceiver)
void EventReceiver::Reflect(engine::TypeBuilder<EventReceiver>& t) {
    t.method<&EventReceiver::Mark>("Mark").method<&EventReceiver::CutsceneEnd>("CutsceneEnd");
}

void EventReceiver::Mark(int id) {
    ++marks[id];
    markFrames.push_back(engine::Time::frameCount);
    if (onMark) onMark(*this, id);
}

void EventReceiver::CutsceneEnd() { ++cutsceneEnds; }

}  // namespace animtest
