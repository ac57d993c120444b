#pragma once
// Running coroutines and pending delayed calls. Both hold handles to their owner, so calls to
// a destroyed component are simply dropped; the world also cancels them when the owner dies.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/Coroutine.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class Component;

class Scheduler {
public:
    // --- coroutines ---
    // Runs the routine up to its first wait and keeps it if it is not finished.
    Coroutine Start(Component* owner, Routine routine, std::string methodName = {}, uint64_t parent = 0);
    Coroutine StartChildOf(uint64_t parentId, Routine routine);
    void Stop(uint64_t id);
    void StopAll(const Component* owner);
    void StopNamed(const Component* owner, std::string_view methodName);
    bool IsRunning(uint64_t id) const;
    // The next routine started gets this method name (StartCoroutine by name).
    void NameNextRoutine(std::string_view name) { nextName_ = name; }
    Coroutine LastStarted() const { return lastStarted_; }
    std::size_t RoutineCount() const;
    // Resumes routines whose wait is over. `which` picks the waits of one point of the frame.
    enum class Point { AfterFixedUpdate, AfterUpdate, EndOfFrame };
    void Tick(Point which);
    // The routine being resumed right now (its owner starts children through it).
    static Routine::Handle Current();

    // --- delayed calls ---
    void Invoke(Component* owner, const MethodInfo* method, float delay, float repeatRate);
    void CancelInvoke(const Component* owner, std::string_view methodName = {});
    bool IsInvoking(const Component* owner, std::string_view methodName = {}) const;
    void TickInvokes();

    void Clear();

private:
    struct Running {
        Routine::Handle handle;
        Ref<Component> owner;
        Component* ownerRaw = nullptr;  // for StopAll lookups of owners being destroyed
        uint64_t id = 0;
        uint64_t parent = 0;
        std::string method;
        bool stopped = false;
        bool running = false;
    };
    struct Pending {
        Ref<Component> owner;
        Component* ownerRaw = nullptr;
        const MethodInfo* method = nullptr;
        double due = 0.0;
        float repeat = -1.0f;  // < 0: once
        bool cancelled = false;
    };
    bool Ready(const Running& r, Point which) const;
    void Resume(std::size_t index);
    void Finish(std::size_t index);
    void ResumeWaitersOf(uint64_t id);
    Running* FindRunning(uint64_t id);
    const Running* FindRunning(uint64_t id) const;
    void CompactRoutines();

    std::vector<Running> routines_;
    std::vector<Pending> invokes_;
    uint64_t nextId_ = 1;
    bool routinesDirty_ = false;
    std::string nextName_;
    Coroutine lastStarted_;
    int tickDepth_ = 0;
};

}  // namespace engine
