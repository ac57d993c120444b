/*
 * Runs coroutines and delayed method calls for components. Start takes over a routine's frame and
 * resumes it up to its first wait; the awaiters only write into the promise what to wait for, and
 * Tick checks that at each point of the frame and resumes what is ready. A routine stopped from
 * inside itself is only marked, and its frame goes once it suspends. Finished entries stay in the
 * list with an empty handle until the outermost Tick compacts it, so indexes hold while routines
 * start and stop others.
 */
#include "engine/loop/Scheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/loop/AsyncOperation.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
Routine::Handle g_current;  // the routine being resumed
}

namespace detail {
int CurrentFrame() { return Time::frameCount; }
double ScaledNow() { return Time::timeAsDouble; }
double RealNow() { return Time::unscaledTimeAsDouble; }
}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn the type. Nothing leaves this function, so the routine goes on to
        // its final suspend and ends as if it had returned.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Coroutine failed: ") + e.what());
    } catch (...) {
        Log::Error("Coroutine failed: unknown exception");
    }
}

Routine::Handle Scheduler::Current() { return g_current; }

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    Scheduler& s = World::Get().scheduler();
    auto& w = parent.promise().wait;
    w = {};
    w.kind = WaitState::Child;
    w.startFrame = detail::CurrentFrame();
    // The child runs to its first wait in here. If it ends at once, ResumeWaitersOf passes over
    // the parent, which is still marked running, and the false returned below lets the parent go
    // on without suspending.
    w.child = s.StartChildOf(parent.promise().id, std::move(child)).id;
    // A child that ended without waiting is a plain call: go on, unless it stopped the parent.
    return s.IsRunning(w.child) || !s.IsRunning(parent.promise().id);
}

bool Coroutine::await_ready() const noexcept { return !World::Get().scheduler().IsRunning(id); }

void Coroutine::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = WaitState::Child;
    w.startFrame = detail::CurrentFrame();
    // Only the id is kept and no parent link is made, so stopping the waiter leaves the awaited
    // routine running.
    w.child = id;
}

bool AwaitAsync::await_ready() const noexcept { return !op || op->isDone; }

void AwaitAsync::await_suspend(Routine::Handle h) {
    // The shared pointer moves into the promise's predicate and keeps the operation alive during
    // the wait.
    WaitUntil{[op = std::exchange(op, nullptr)] { return op->isDone; }}.await_suspend(h);
}

// ---------------------------------------------------------------------------------------------

Coroutine Scheduler::Start(Component* owner, Routine routine, std::string methodName, uint64_t parent) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    const uint64_t id = nextId_++;
    h.promise().id = id;
    Running r;
    r.handle = h;
    r.owner = owner;
    r.ownerRaw = owner;
    r.id = id;
    r.parent = parent;
    r.method = methodName.empty() ? nextName_ : std::move(methodName);
    // The name serves one start only; cleared before the first run, so routines started from
    // inside this one do not inherit it.
    nextName_.clear();
    routines_.push_back(std::move(r));
    ++owner->routines_;
    // Runs at once up to the first wait, as the game expects.
    Resume(routines_.size() - 1);
    // After the first run: routines it started on the way must not pass for this one.
    lastStarted_ = Coroutine{id};
    return Coroutine{id};
}

Coroutine Scheduler::StartChildOf(uint64_t parentId, Routine routine) {
    const Running* parent = FindRunning(parentId);
    if (!parent || !parent->owner) return {};
    return Start(parent->owner.get(), std::move(routine), {}, parentId);
}

void Scheduler::Resume(std::size_t index) {
    Running& r = routines_[index];
    if (r.stopped || r.running) return;
    r.running = true;
    Routine::Handle h = r.handle;
    const uint64_t id = r.id;
    // Resumes nest: when a routine starts another, the outer one must be current again once the
    // inner suspends.
    Routine::Handle previous = std::exchange(g_current, h);
    h.resume();
    g_current = previous;
    // The vector may have grown while the routine ran.
    Running* again = FindRunning(id);
    if (!again) return;
    again->running = false;
    // Noted before Finish destroys the frame. A stopped routine does not count as ended: its
    // waiters go on at a later Tick, when Ready finds it no longer running.
    const bool ended = h.done() && !again->stopped;
    if (again->stopped || h.done()) Finish(std::size_t(again - routines_.data()));
    if (ended) ResumeWaitersOf(id);
}

// Routines awaiting one that just ended go on in the same frame, as after a plain call.
void Scheduler::ResumeWaitersOf(uint64_t id) {
    // The size is read anew on each pass, as a resumed waiter may start more routines.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        const Running& r = routines_[i];
        if (!r.handle || r.stopped || r.running || !r.owner) continue;
        const WaitState& w = r.handle.promise().wait;
        if (w.kind == WaitState::Child && w.child == id) Resume(i);
    }
}

void Scheduler::Finish(std::size_t index) {
    Running& r = routines_[index];
    if (!r.handle) return;
    if (r.running) {  // stopped from inside itself: finish once it suspends
        r.stopped = true;
        return;
    }
    // Emptied before the frame is destroyed, so destructors of the routine's locals that call back
    // into the scheduler no longer find it.
    Routine::Handle h = std::exchange(r.handle, {});
    r.stopped = true;
    // The raw pointer is followed only while the owner handle still holds; otherwise it serves for
    // comparison.
    if (r.owner && r.ownerRaw->routines_ > 0) --r.ownerRaw->routines_;
    h.destroy();
    routinesDirty_ = true;
    // Children of a stopped routine stop with it.
    const uint64_t id = r.id;
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].parent == id && routines_[i].handle) Finish(i);
}

Scheduler::Running* Scheduler::FindRunning(uint64_t id) {
    for (Running& r : routines_)
        if (r.id == id && r.handle) return &r;
    return nullptr;
}

const Scheduler::Running* Scheduler::FindRunning(uint64_t id) const {
    for (const Running& r : routines_)
        if (r.id == id && r.handle) return &r;
    return nullptr;
}

bool Scheduler::IsRunning(uint64_t id) const {
    const Running* r = FindRunning(id);
    return r && !r->stopped;
}

std::size_t Scheduler::RoutineCount() const {
    std::size_t n = 0;
    for (const Running& r : routines_)
        if (r.handle && !r.stopped) ++n;
    return n;
}

void Scheduler::Stop(uint64_t id) {
    if (Running* r = FindRunning(id)) Finish(std::size_t(r - routines_.data()));
}

void Scheduler::StopAll(const Component* owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].ownerRaw == owner && routines_[i].handle) Finish(i);
}

void Scheduler::StopNamed(const Component* owner, std::string_view methodName) {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].ownerRaw == owner && routines_[i].handle && routines_[i].method == methodName) Finish(i);
}

bool Scheduler::Ready(const Running& r, Point which) const {
    const WaitState& w = r.handle.promise().wait;
    switch (w.kind) {
        case WaitState::EndOfFrame: return which == Point::EndOfFrame;
        case WaitState::FixedUpdate: return which == Point::AfterFixedUpdate;
        default: break;
    }
    // The remaining waits end only after Update and in a later frame than they began:
    // WaitForSeconds of 0 begun in frame 10 resumes in frame 11 at the earliest.
    if (which != Point::AfterUpdate || Time::frameCount <= w.startFrame) return false;
    switch (w.kind) {
        case WaitState::None:
        case WaitState::NextFrame: return true;
        case WaitState::ScaledSeconds: return Time::timeAsDouble >= w.until;
        case WaitState::RealSeconds: return Time::unscaledTimeAsDouble >= w.until;
        case WaitState::Until: return !w.predicate || w.predicate();
        case WaitState::Child: return !IsRunning(w.child);
        default: return false;
    }
}

void Scheduler::Tick(Point which) {
    ++tickDepth_;
    // Routines started during this pass lie past n; they have had their first run and wait for the
    // next Tick. The second bound covers a list emptied on the way.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        Running& r = routines_[i];
        if (!r.handle || r.stopped || r.running) continue;
        if (!r.owner) {  // the owner went without telling us
            Finish(i);
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(r, which);
        } catch (const std::exception& e) {
            Log::Error(std::string("WaitUntil condition failed: ") + e.what());
            Finish(i);
            continue;
        }
        if (ready) Resume(i);
    }
    // A nested Tick must not compact, as that would shift the indexes of the pass around it.
    if (--tickDepth_ == 0) CompactRoutines();
}

void Scheduler::CompactRoutines() {
    if (!routinesDirty_) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.handle; }),
                    routines_.end());
    routinesDirty_ = false;
}

// ---------------------------------------------------------------------------------------------

void Scheduler::Invoke(Component* owner, const MethodInfo* method, float delay, float repeatRate) {
    Pending p;
    p.owner = owner;
    p.ownerRaw = owner;
    p.method = method;
    // A negative delay counts as none; a repeat rate of zero or less means a single call.
    p.due = Time::timeAsDouble + std::max(0.0f, delay);
    p.repeat = repeatRate;
    invokes_.push_back(std::move(p));
    ++owner->invokes_;
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view methodName) {
    for (Pending& p : invokes_) {
        if (p.cancelled || p.ownerRaw != owner) continue;
        if (!methodName.empty() && p.method->name != methodName) continue;
        // Only marked, because an invoked method may cancel while TickInvokes walks the list; the
        // erase comes at its end.
        p.cancelled = true;
        if (p.owner && p.ownerRaw->invokes_ > 0) --p.ownerRaw->invokes_;
    }
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view methodName) const {
    for (const Pending& p : invokes_)
        if (!p.cancelled && p.ownerRaw == owner && (methodName.empty() || p.method->name == methodName)) return true;
    return false;
}

void Scheduler::TickInvokes() {
    // Calls queued by an invoked method lie past n and wait for the next pass, even with no delay.
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n && i < invokes_.size(); ++i) {
        if (invokes_[i].cancelled) continue;
        if (!invokes_[i].owner) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (invokes_[i].due > Time::timeAsDouble) continue;
        Component* owner = invokes_[i].owner.get();
        const MethodInfo* m = invokes_[i].method;
        if (invokes_[i].repeat > 0.0f) {
            // Due at 10.0 with a repeat of 0.5: reached at 10.1, the next is 10.5 and the rhythm
            // holds; reached at 13.0, it is 13.5.
            invokes_[i].due += invokes_[i].repeat;
            // A long pause must not fire a backlog of repeats in one frame.
            if (invokes_[i].due <= Time::timeAsDouble) invokes_[i].due = Time::timeAsDouble + invokes_[i].repeat;
        } else {
            // Settled before the call, so the method can queue itself again without this entry
            // still counting.
            invokes_[i].cancelled = true;
            if (owner->invokes_ > 0) --owner->invokes_;
        }
        World::Guard(owner, m->name.c_str(), [&] { m->invoke(owner, {}); });
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Pending& p) { return p.cancelled; }),
                   invokes_.end());
}

void Scheduler::Clear() {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].handle) {
            // Finish would put off a routine marked running, but the list goes right after, so the
            // frame has to be destroyed now.
            routines_[i].running = false;
            Finish(i);
        }
    routines_.clear();
    invokes_.clear();
}

}  // namespace engine
