#pragma once
// Image filters on a camera, switched on and off by the game: put one on the camera's object
// and enable it. The camera then draws into an image of its own, and the enabled filters are
// applied as one screen pass on the way to the screen: focus blur first, then colour
// correction, then the RGB filter.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class CameraFilter : public Behaviour {
    LS_OBJECT(CameraFilter, Behaviour)
};

// Colour grading with numbered looks (see PresetName); strength blends it with the picture.
class ColorCorrection : public CameraFilter {
    LS_OBJECT(ColorCorrection, CameraFilter)
public:
    int preset = 0;
    float strength = 1.0f;

    struct Look {
        const char* name;
        float saturation;
        float contrast;
        float brightness;  // added after contrast
        Color tint;        // multiplies
        Color lift;        // added last
    };
    static int PresetCount();
    // The preset's look; out-of-range numbers give preset 0 (no change).
    static const Look& PresetLook(int preset);
    static std::string PresetName(int preset);
};

// Multiplies the picture's channels (the infrared view is mostly red).
class RgbFilter : public CameraFilter {
    LS_OBJECT(RgbFilter, CameraFilter)
public:
    float red = 1.0f;
    float green = 0.35f;
    float blue = 0.25f;
    float brightness = 1.2f;  // the filtered picture is this much brighter
};

// Keeps a round area in the middle sharp and blurs towards the edges (the bullet camera).
class FocusBlur : public CameraFilter {
    LS_OBJECT(FocusBlur, CameraFilter)
public:
    float blurSize = 3.0f;   // widest blur, in pixels at 720 lines
    float focusSize = 0.2f;  // radius of the sharp area, as a fraction of the screen height
};

}  // namespace engine
