#pragma once
// Text pictures for the UI: SDL_ttf fonts by name and size, and a cache of rendered lines so
// a label that does not change costs one texture for as long as it shows.
//
// Fonts come from assets/fonts/NAME.ttf; an empty name, or one without a file, is DejaVu Sans
// (Bold for the bold styles). Needs no window: lines are rendered into memory.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Texture;

class Fonts {
public:
    // The font for a name, pixel size and style, or null when not even the default font can be
    // opened (logged once).
    static TTF_Font* Get(std::string_view name, int pixelSize, FontStyle style);
    // Width in pixels of a run of UTF-8 text in that font.
    static int Measure(TTF_Font* font, std::string_view text);
    // Distance between the baselines of two lines, and the height of one line's picture.
    static int LineSkip(TTF_Font* font);
    static int Height(TTF_Font* font);

    // A texture holding one line drawn in `color` (its alpha is left to the drawer, so fades do
    // not make new pictures). Null for an empty line or when no font opens. Cached by
    // font, size, style, text and colour.
    static Texture* Line(std::string_view fontName, int pixelSize, FontStyle style, std::string_view text, Color color);

    // Drops lines that were not asked for in the last `frames` calls of Tick.
    static void Tick(int frames = 120);
    static std::size_t cachedLines();
    // Closes every font and forgets every line.
    static void Clear();
    // Where named fonts are read from (defaults to $LONGSHOT_ASSETS/fonts or assets/fonts).
    static void SetDirectory(std::string dir);
};

// Splits text into lines that fit `maxWidth` pixels, breaking at spaces (a single word wider
// than the line stays whole) and at '\n'. A maxWidth <= 0 only splits at '\n'.
std::vector<std::string> WrapText(TTF_Font* font, std::string_view text, int maxWidth);

}  // namespace engine
