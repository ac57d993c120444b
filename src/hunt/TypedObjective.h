#pragma once
// The typing of a hunt objective line, shared by the briefings and the mission: the line is
// cleared, and after a second of game time grows by a letter every `pause` seconds, with the
// typing sound at each letter (`restart`: stopped first, so each letter starts it afresh). The
// owner runs the routine and outlives it; `line` is the owner's line, read when the typing
// starts (a line rewritten during the first second is the one typed). The last letter is
// followed by one more frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/loop/Coroutine.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace TypedObjective {

engine::Routine Type(const std::string& line, engine::Ref<engine::Text> text, engine::Ref<engine::AudioSource> sound, float pause,
                     bool restart);

}  // namespace TypedObjective
