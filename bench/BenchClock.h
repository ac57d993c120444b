#pragma once
// What the game benchmarks share: wall-clock seconds between two moments, and whether a
// display is there for the window cases.
#include <chrono>
#include <cstdlib>

namespace benchclock {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

inline bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

}  // namespace benchclock
