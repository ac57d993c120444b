/*
 * Types a task line as a coroutine, after releasing the time holds.
 */
#include "sniper/TaskLine.h"

#include "core/PrefsKeys.h"
#include "core/TimeHold.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "sniper/GlobalScripts.h"

using namespace engine;

namespace TaskLine {

int TableIndex() { return GlobalScripts::Slot(PlayerPrefs::GetInt(PrefsKeys::Mode), GlobalScripts::CurrLevelIndex); }

Routine Type(std::string message, std::string& typed, Ref<Text> bar, float pause) {
    TimeHold::Clear();
    typed.clear();
    if (bar) {
        bar->text.clear();
        bar->SetEnabled(true);
    }
    // Runs one pass past the last letter: "abc" takes four pauses, the last with nothing typed,
    // and an empty message still waits once.
    for (std::size_t i = 0; i <= message.size(); ++i) {
        if (i < message.size()) {
            typed += message[i];
            if (bar) bar->text = typed;
        }
        co_await WaitForSeconds{pause};
    }
}

}  // namespace TaskLine
