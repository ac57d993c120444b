#pragma once
// Screen facts the app fills in at start-up and the game reads (menus lay out by them, the
// mission scenes keep the device awake), and the switch between a window and full screen.
#include <functional>

namespace engine {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz, 0 when unknown
};

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96.0f;
    static inline bool fullScreen = false;
    // Seconds of inactivity before the device may dim, or one of the SleepTimeout values.
    static inline int sleepTimeout = SleepTimeout::SystemSetting;

    // The display's desktop mode; without a window, the size the program was started with.
    static Resolution currentResolution();
    // A window of that size, or full screen. With a window open the window follows and
    // width/height become its drawable size; without one only the values change. A size that
    // is not positive is refused with a warning.
    static void SetResolution(int width, int height, bool fullscreen);

    // What the open window provides; the app installs it with the window and clears it after.
    struct Display {
        std::function<Resolution()> desktop;
        std::function<void(int width, int height, bool fullscreen)> apply;
    };
    static void SetDisplay(Display display);
    // The start-up size: what currentResolution() answers with no display.
    static inline Resolution configured{1280, 720, 60};
};

}  // namespace engine
