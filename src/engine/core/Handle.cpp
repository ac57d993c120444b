/*
 * Issues and retires the slots behind object handles and reports the use of dead ones. Released
 * indexes are reused last in, first out, and a reused slot keeps its raised generation, so handles
 * to the former object stay dead.
 */
#include "engine/core/Handle.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string>

namespace engine {

HandleId HandleTable::Acquire(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back(HandleSlot{});
    }
    slots_[index].object = object;
    return HandleId{index, slots_[index].generation};
}

void HandleTable::Release(HandleId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    HandleSlot& s = slots_[id.index];
    // An old handle must not free a slot that now belongs to another object; this also makes a
    // second release of one handle do nothing.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 would match a default handle's generation
    free_.push_back(id.index);
}

void ThrowDeadReference(const char* typeName) {
    // typeid names are mangled; the log is read by people fixing scenes.
    int status = 0;
    char* readable = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    const std::string name = status == 0 && readable ? readable : typeName;
    std::free(readable);
    throw DeadReference("use of a destroyed or missing object (" + name + ")");
}

}  // namespace engine
