// The agents' cell map against a std::map doing the same: inserts across growth, keys of cells
// on both sides of zero (all bits set included), dropping by a rule, and emptying many times.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "engine/physics/CellMap.h"

namespace {

uint64_t Key(int i, int j) { return uint64_t(uint32_t(i)) << 32 | uint32_t(j); }

void ExpectSame(engine::CellMap<int>& cells, const std::map<uint64_t, int>& expected, int range) {
    ASSERT_EQ(cells.size(), expected.size());
    for (int i = -range; i <= range; ++i)
        for (int j = -range; j <= range; ++j) {
            const auto it = expected.find(Key(i, j));
            int* found = cells.find(Key(i, j));
            ASSERT_EQ(found != nullptr, it != expected.end()) << i << ", " << j;
            if (found) {
                EXPECT_EQ(*found, it->second) << i << ", " << j;
            }
        }
}

TEST(CellMap, HoldsWhatAMapHoldsThroughGrowthDropsAndEmptying) {
    engine::CellMap<int> cells;
    std::map<uint64_t, int> expected;
    EXPECT_EQ(cells.find(Key(0, 0)), nullptr) << "nothing in a map never filled";
    for (int round = 0; round < 3; ++round) {
        for (int i = -40; i <= 40; ++i)
            for (int j = -40; j <= 40; ++j) {
                if ((i * 7 + j * 3 + round) % 5 == 0) continue;
                const int value = i * 1000 + j + round;
                auto [slot, fresh] = cells.try_emplace(Key(i, j), value);
                const bool made = expected.emplace(Key(i, j), value).second;
                EXPECT_TRUE(fresh && made);
                EXPECT_EQ(*slot, value);
            }
        ExpectSame(cells, expected, 41);
        auto [again, fresh] = cells.try_emplace(Key(2, 1), -5);
        EXPECT_FALSE(fresh);
        EXPECT_EQ(*again, expected.at(Key(2, 1))) << "a second insert keeps the first value";
        // Drop a band of cells, as a static change drops the probes it reaches.
        cells.erase_if([](uint64_t key, const int&) { return int32_t(uint32_t(key >> 32)) % 3 == 0; });
        for (auto it = expected.begin(); it != expected.end();)
            it = int32_t(uint32_t(it->first >> 32)) % 3 == 0 ? expected.erase(it) : std::next(it);
        ExpectSame(cells, expected, 41);
        cells[Key(-1, -1)] = 7;  // every bit of the key set
        expected[Key(-1, -1)] = 7;
        ExpectSame(cells, expected, 41);
        cells.clear();
        expected.clear();
        ExpectSame(cells, expected, 41);
    }
}

}  // namespace
