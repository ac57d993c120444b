/*
 * Desktop size and resolution changes go through the installed display callbacks, with the static
 * values as the fallback.
 */
#include "engine/platform/Screen.h"

#include <string>

#include "engine/platform/Log.h"

namespace engine {

namespace {
Screen::Display& CurrentDisplay() {
    static Screen::Display display;
    return display;
}
}  // namespace

// Replaces both callbacks together, so a default Display removes them.
void Screen::SetDisplay(Display display) { CurrentDisplay() = std::move(display); }

Resolution Screen::currentResolution() {
    const Display& d = CurrentDisplay();
    if (d.desktop) {
        const Resolution r = d.desktop();
        // A 0x0 answer, say, falls through to the start-up size.
        if (r.width > 0 && r.height > 0) return r;
    }
    return configured;
}

void Screen::SetResolution(int w, int h, bool full) {
    if (w <= 0 || h <= 0) {
        Log::Warning("Screen.SetResolution: " + std::to_string(w) + "x" + std::to_string(h) + " is not a size; keeping " +
                     std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    const Display& d = CurrentDisplay();
    if (d.apply) {
        // The statics are not set here, since the drawable size may differ from w by h.
        d.apply(w, h, full);
        return;
    }
    width = w;
    height = h;
    fullScreen = full;
}

}  // namespace engine
