#pragma once
// The typing of a City or Forest task line, shared by TypingText and TypingText1: the mission
// starts as it begins (whatever held the scene lets go), then the message grows in the bar a
// letter every `pause` seconds of game time.
#include <string>

#include "engine/core/Component.h"
#include "engine/loop/Coroutine.h"

namespace engine {
class Text;
}

namespace TaskLine {

// `typed` is the owner's field of what shows so far; the owner runs the routine and outlives it.
engine::Routine Type(std::string message, std::string& typed, engine::Ref<engine::Text> bar, float pause);

// The table index of the level being played: the Forest level index, or the City one + 15.
int TableIndex();

}  // namespace TaskLine
