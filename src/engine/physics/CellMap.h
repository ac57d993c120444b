#pragma once
// A map from 64-bit cell keys to small values, open addressing in one array (internal to
// engine/physics). The grid planner looks up and inserts cells tens of thousands of times a
// plan; a node per entry (std::unordered_map) made that mostly allocation and pointer chasing.
// Values are copied in and out: a pointer into the map lasts only until the next insert.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class V>
class CellMap {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // At once, whatever the capacity: the slots of an older generation count as empty.
    void clear() {
        size_ = 0;
        if (++generation_ != 0) return;
        for (Slot& s : slots_) s.stamp = 0;
        generation_ = 1;
    }

    V* find(uint64_t key) {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.stamp != generation_) return nullptr;
            if (s.key == key) return &s.value;
        }
    }

    // The value under `key`, made from `value` when absent; true when it was made.
    std::pair<V*, bool> try_emplace(uint64_t key, const V& value = V{}) {
        if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.stamp != generation_) {
                s.stamp = generation_;
                s.key = key;
                s.value = value;
                ++size_;
                return {&s.value, true};
            }
            if (s.key == key) return {&s.value, false};
        }
    }

    V& operator[](uint64_t key) { return *try_emplace(key).first; }

    // Drops every entry `drop(key, value)` is true for.
    template <class F>
    void erase_if(F&& drop) {
        std::vector<Slot> kept;
        kept.reserve(size_);
        for (const Slot& s : slots_)
            if (s.stamp == generation_ && !drop(s.key, s.value)) kept.push_back(s);
        clear();
        for (const Slot& s : kept) Insert(s);
    }

private:
    struct Slot {
        uint64_t key = 0;
        V value{};
        uint32_t stamp = 0;  // in use when it is the map's generation
    };

    std::size_t Home(uint64_t key) const {
        // Neighbouring cells differ in the low bits of either half: mix both into the top.
        return std::size_t((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    void Insert(const Slot& from) {
        for (std::size_t i = Home(from.key);; i = (i + 1) & mask_) {
            if (slots_[i].stamp != generation_) {
                slots_[i] = from;
                slots_[i].stamp = generation_;
                ++size_;
                return;
            }
        }
    }

    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t capacity = old.empty() ? 256 : old.size() * 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
        size_ = 0;
        const uint32_t live = generation_;
        generation_ = 1;
        for (const Slot& s : old)
            if (s.stamp == live) Insert(s);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    uint32_t generation_ = 1;
};

}  // namespace engine
