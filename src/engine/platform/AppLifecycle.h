#pragma once
// What the system tells the app about its life, as SDL reports it on a phone: the app goes to
// the background or comes back, memory runs low, or the app is about to be ended. Going to the
// background also moves AppFocus (the mission pauses, the sound holds); whoever must save or
// free something listens here.
//
// Main thread only. A background or foreground the app is already in is not heard again
// (SDL sends a "will" and a "did" for each).
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

class AppLifecycle {
public:
    enum class Event { Background, Foreground, LowMemory, Terminate };
    using Listener = std::function<void(Event)>;

    static void Apply(Event event);
    static bool InBackground();
    // Returns an id for Unlisten.
    static int Listen(Listener listener);
    static void Unlisten(int id);
    // In front again with no listeners (program end, tests).
    static void Reset();

    // The event an SDL event type stands for, if any.
    static std::optional<Event> OfSdlEvent(uint32_t type);
    // The driver's words: background, foreground, lowmemory, terminate.
    static std::optional<Event> Parse(std::string_view name);
    static const char* Name(Event event);
};

}  // namespace engine
