#pragma once
// Generation-checked handles. Every engine object owns a slot in one table; a handle holds the
// slot index and the generation it was issued with. Destroying an object bumps the slot's
// generation, so every handle to it tests false from then on, even after the slot is reused.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Object;

struct HandleId {
    uint32_t index = 0;       // 0 is never issued: the null handle
    uint32_t generation = 0;
    friend bool operator==(HandleId, HandleId) = default;
};

struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

class HandleTable {
public:
    static HandleId Acquire(Object* object);
    static void Release(HandleId id);
    static Object* Resolve(HandleId id) {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const HandleSlot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static std::size_t LiveCount() { return slots_.size() - 1 - free_.size(); }

private:
    static inline std::vector<HandleSlot> slots_{HandleSlot{}};
    static inline std::vector<uint32_t> free_;
};

// Thrown when game code dereferences a handle whose target is gone. The frame loop catches it
// around every callback, logs which callback it was and goes on, so a scene mistake never takes
// the game down. Test `if (ref)` before use; this is the safety net.
struct DeadReference : std::runtime_error {
    explicit DeadReference(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void ThrowDeadReference(const char* typeName);

// A weak reference to an object or component of type T.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->handleId() : HandleId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) ThrowDeadReference(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return get(); }

    HandleId id() const { return id_; }
    void reset() { id_ = {}; }
    // True when the handle was set to something, even if that is gone now.
    bool assigned() const { return id_.index != 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    HandleId id_;
};

}  // namespace engine
