/*
 * Holds callbacks in two queues and runs them from Pump at the start of a frame. Worker threads
 * fill an inbox guarded by a mutex; the main thread fills a list of entries with a due time, an
 * owner tag and the frame of posting. The inbox runs first, then the due entries in order of time.
 * The list has no lock, so it belongs to the main thread.
 */
#include "engine/services/ServiceLoop.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"

namespace engine::services {
namespace {

struct Entry {
    double due = 0.0;
    int postedFrame = 0;
    std::uint64_t seq = 0;
    const void* owner = nullptr;
    std::function<void()> f;
};

class LoopSystem : public EngineSystem {
public:
    void BeginFrame() override { ServiceLoop::Pump(); }
};

struct State {
    std::vector<Entry> entries;
    std::uint64_t nextSeq = 1;
    std::mutex inboxMutex;
    std::vector<std::function<void()>> inbox;  // from worker threads
    LoopSystem system;
    bool installed = false;
    bool pumping = false;
    std::vector<const void*> cancelledThisRound;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void ServiceLoop::Install() {
    State& s = state();
    if (s.installed) return;
    World::Get().AddSystem(&s.system, SystemSlot::Services);
    s.installed = true;
}

namespace {

// Keeps an exception in one callback from stopping the rest of the round or leaving pumping set.
void RunGuarded(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("A service callback failed: ") + e.what());
    } catch (...) {
        Log::Error("A service callback failed");
    }
}

}  // namespace

void ServiceLoop::Post(double delay, std::function<void()> f, const void* owner) {
    ServiceLoop::Install();
    State& s = state();
    // A negative delay counts as 0.
    s.entries.push_back({Time::unscaledTimeAsDouble + std::max(0.0, delay), Time::frameCount, s.nextSeq++, owner,
                         std::move(f)});
}

void ServiceLoop::CancelOwner(const void* owner) {
    // Null marks entries without an owner; going on would erase all of those.
    if (!owner) return;
    State& s = state();
    // During a round the due entries sit in Pump's local list, out of reach of the erase below, so
    // the owner is noted for Pump to skip.
    if (s.pumping) s.cancelledThisRound.push_back(owner);
    auto& e = s.entries;
    e.erase(std::remove_if(e.begin(), e.end(), [owner](const Entry& x) { return x.owner == owner; }), e.end());
}

void ServiceLoop::PostFromWorker(std::function<void()> f) {
    State& s = state();
    std::lock_guard lock(s.inboxMutex);
    s.inbox.push_back(std::move(f));
}

void ServiceLoop::Pump() {
    State& s = state();
    std::vector<std::function<void()>> fromWorkers;
    {
        std::lock_guard lock(s.inboxMutex);
        // Swapping keeps the lock short and frees it before callbacks run, so one that calls
        // PostFromWorker does not deadlock.
        fromWorkers.swap(s.inbox);
    }
    for (auto& f : fromWorkers) RunGuarded(f);

    // Take out what is due first: callbacks post new answers, which wait for a later frame.
    const double now = Time::unscaledTimeAsDouble;
    std::vector<Entry> due;
    auto split = std::stable_partition(s.entries.begin(), s.entries.end(), [&](const Entry& x) {
        // An entry posted in frame 10 with delay 0 is due at once but stays, as 10 < 10 is false;
        // it runs in frame 11.
        return !(x.postedFrame < Time::frameCount && x.due <= now);
    });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(s.entries.end()));
    s.entries.erase(split, s.entries.end());
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        // seq settles equal due times, so answers due together run in the order they were posted.
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    s.pumping = true;
    s.cancelledThisRound.clear();
    for (const Entry& e : due) {
        // An earlier callback of this round may have cancelled a later one's owner.
        if (e.owner && std::find(s.cancelledThisRound.begin(), s.cancelledThisRound.end(), e.owner) !=
                           s.cancelledThisRound.end())
            continue;
        RunGuarded(e.f);
    }
    s.pumping = false;
    s.cancelledThisRound.clear();
}

std::size_t ServiceLoop::PendingCount() { return state().entries.size(); }

void ServiceLoop::Reset() {
    State& s = state();
    s.entries.clear();
    std::lock_guard lock(s.inboxMutex);
    s.inbox.clear();
}

}  // namespace engine::services
