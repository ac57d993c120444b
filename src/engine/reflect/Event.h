#pragma once
// A list of named-method calls bound in a scene file (button presses, slider and toggle
// changes) plus listeners added from code. Bindings are checked when the scene loads: an
// unknown component type or method is a load error naming the file and line.
//
// Scene form:  "onClick": [ {"target": "menu", "component": "MainMenu2", "method": "PlayLevel",
//                            "arg": "Play"} ]
// A call with "dynamic": true passes the event's own value (a slider's value, a toggle's state,
// the pressed button) instead of "arg".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"

namespace engine {

struct EventCall {
    Ref<GameObject> target;
    const TypeInfo* component = nullptr;
    const MethodInfo* method = nullptr;
    Variant arg;
    bool dynamic = false;
};

class EventList {
public:
    std::vector<EventCall> calls;

    void AddListener(std::function<void()> f) { plain_.push_back(std::move(f)); }
    void AddListener(std::function<void(const Variant&)> f) { valued_.push_back(std::move(f)); }
    void RemoveAllListeners() {
        plain_.clear();
        valued_.clear();
    }
    std::size_t listenerCount() const { return plain_.size() + valued_.size(); }

    // Runs every bound call, then every listener. A call whose target is gone is skipped.
    void Invoke(const Variant& value = {}) const;

    // Copies keep the bound calls (they are scene data), not the listeners added by code.
    EventList() = default;
    EventList(const EventList& other) : calls(other.calls) {}
    EventList& operator=(const EventList& other) {
        calls = other.calls;
        return *this;
    }

private:
    std::vector<std::function<void()>> plain_;
    std::vector<std::function<void(const Variant&)>> valued_;
};

template <>
struct Codec<EventList> {
    static constexpr const char* Name() { return "event"; }
    static bool HasRefs() { return true; }
    static bool Read(void* field, const json::Value& v, LoadContext& ctx);
    static json::Value Write(const void* field);
    static void Copy(void* dst, const void* src) { *static_cast<EventList*>(dst) = *static_cast<const EventList*>(src); }
    static void Remap(void* field);
};

}  // namespace engine
