#pragma once
// The main-thread side of every platform service stand-in. A real SDK answers a request later,
// on the main thread, after some real time has passed; the services here do the same by
// posting their answers to this loop, which runs them at the start of a later frame once their
// delay of unscaled time is over (the game's time scale never slows an SDK down).
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine::services {

class ServiceLoop {
public:
    // Runs f at the start of the first later frame at least `delay` unscaled seconds from now.
    // `owner` lets the poster drop its pending answers (CancelOwner) when it goes away.
    static void Post(double delay, std::function<void()> f, const void* owner = nullptr);
    static void CancelOwner(const void* owner);
    // Safe from any thread: runs f at the start of the next frame (background fetches; their
    // starter calls Install on the main thread first).
    static void PostFromWorker(std::function<void()> f);
    // Hooks the loop into the frame; the first Post does it. Main thread only.
    static void Install();

    // Runs what is due; the frame loop calls it (BeginFrame), installed by the first Post.
    static void Pump();
    static std::size_t PendingCount();
    // Forgets everything pending (tests, and between runs of the world).
    static void Reset();
};

}  // namespace engine::services
