#pragma once
// The whole game's process-wide state back to a fresh start in one call: the engine's (every
// object and scene, time, input, settings in effect, caches), then each module's statics
// (counts, flags, managers' instances). Tests call it between cases; the app calls it at
// shutdown, so a later start in the same process begins as the first did.
//
// Each module gives one reset function; the list below is written out by hand, in the order
// the resets run, so nothing depends on the order statics are initialised in. The engine goes
// first: objects' OnDestroy may still write module statics, which the module resets then
// clear. A new module with state of its own adds its reset to the list in GameState.cpp.
#include <span>
#include <string_view>

class GameState {
public:
    struct Reset {
        std::string_view module;  // the source folder
        void (*run)();
    };
    static std::span<const Reset> Resets();
    static void ResetAll();
};
