#pragma once
// Screen facts the app fills in at start-up and the game reads (menus lay out by them, the
// mission scenes keep the device awake).

namespace engine {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96.0f;
    static inline bool fullScreen = false;
    // Seconds of inactivity before the device may dim, or one of the SleepTimeout values.
    static inline int sleepTimeout = SleepTimeout::SystemSetting;
};

}  // namespace engine
