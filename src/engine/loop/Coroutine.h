#pragma once
// Timed sequences as C++20 coroutines, owned by a component:
//
//     Routine Gun::ReloadSequence() {
//         co_await WaitForSeconds{1.5f};   // scaled game time
//         ...
//     }
//     StartCoroutine(ReloadSequence());
//
// A routine runs at once up to its first wait; the scheduler resumes it when the wait is over.
// It stops when its owner is destroyed, when the owner's object is deactivated, and with
// StopCoroutine / StopAllCoroutines.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;

struct WaitState {
    enum Kind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, FixedUpdate, Until, Child };
    Kind kind = None;
    int startFrame = 0;
    double until = 0.0;
    std::function<bool()> predicate;
    uint64_t child = 0;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        uint64_t id = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

    // `co_await Other();` runs Other as a child of this routine's owner and waits for it.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child; }
    // Starts the child; the parent only suspends if the child is still running.
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// Handle to a started routine, for StopCoroutine. Also awaitable: waits until it ends.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

namespace detail {
int CurrentFrame();
double ScaledNow();
double RealNow();
}  // namespace detail

namespace detail {
// A wait of some seconds on one of the two clocks.
template <WaitState::Kind K, double (*Now)()>
struct TimedWait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w = {};
        w.kind = K;
        w.startFrame = CurrentFrame();
        w.until = Now() + seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

using WaitForSeconds = detail::TimedWait<WaitState::ScaledSeconds, &detail::ScaledNow>;  // scaled game time
using WaitForSecondsRealtime = detail::TimedWait<WaitState::RealSeconds, &detail::RealNow>;

namespace detail {
template <WaitState::Kind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w = {};
        w.kind = K;
        w.startFrame = CurrentFrame();
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

using NextFrame = detail::SimpleWait<WaitState::NextFrame>;          // one frame
using EndOfFrame = detail::SimpleWait<WaitState::EndOfFrame>;        // after this frame's drawing
using WaitForFixedUpdate = detail::SimpleWait<WaitState::FixedUpdate>;

// g++ 12 destroys some temporaries of a `co_await` expression twice when the routine is
// destroyed while waiting there (its object gone mid-wait): braced aggregates with members
// that own memory, and lambdas written inside the expression. So these waits have
// constructors, hand their condition over to the routine when they suspend, and a condition
// that captures anything owning (a shared pointer, a string) is named before the wait:
//     const auto loaded = [op] { return op->isDone; };
//     co_await WaitUntil{loaded};
// Lambdas capturing only pointers, references and plain values may be written in place.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& condition) : predicate(std::forward<F>(condition)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& w = h.promise().wait;
        w = {};
        w.kind = WaitState::Until;
        w.startFrame = detail::CurrentFrame();
        w.predicate = std::exchange(predicate, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    template <class F>
    explicit WaitWhile(F&& condition) : predicate(std::forward<F>(condition)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        WaitUntil{[p = std::exchange(predicate, nullptr)] { return !p(); }}.await_suspend(h);
    }
    void await_resume() const noexcept {}
};

// `co_await op;` on a background scene load waits until it is done.
struct AwaitAsync {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline AwaitAsync operator co_await(std::shared_ptr<AsyncOperation> op) { return AwaitAsync{std::move(op)}; }

}  // namespace engine
