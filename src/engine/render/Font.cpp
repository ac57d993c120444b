/*
 * Turns text into textures: Line looks for a finished picture in the shared state and, on a miss,
 * gets a font from Get, draws the text with SDL_ttf and stores the result. Get and the lazy start
 * of SDL_ttf work from that same state, which also remembers what has been logged. Pointers from
 * Get and Line are borrowed: Clear and SetDirectory end both kinds, and Tick ends lines that have
 * gone unused too long. Callers should therefore ask again rather than keep them. WrapText stands
 * apart and needs only Measure.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes beyond these are layout mistakes; clamping keeps one bad field from eating memory.
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 512;

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

// Everything that changes a line's picture. A new field must also go into the comparison, or two
// different lines would share one texture. Numbers are compared before the strings because they
// are cheaper.
struct LineKey {
    std::string font;
    int size;
    int style;
    std::string text;
    uint32_t rgb;
    bool operator<(const LineKey& o) const {
        return std::tie(size, style, rgb, font, text) < std::tie(o.size, o.style, o.rgb, o.font, o.text);
    }
};

struct CachedLine {
    std::unique_ptr<Texture> texture;
    // The value of State::tick at the last request, which counts calls of Tick and not time.
    long lastUsed = 0;
};

struct State {
    bool ttfReady = false;
    bool ttfFailed = false;
    std::string dir;
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
    std::set<std::string> reported;
    std::map<LineKey, CachedLine> lines;
    long tick = 0;
};

State& S() {
    static State s;
    return s;
}

std::string FontDirectory() {
    if (!S().dir.empty()) return S().dir;
    if (const char* env = std::getenv("LONGSHOT_ASSETS"); env && *env) return std::string(env) + "/fonts";
    return "assets/fonts";
}

// insert reports true just for a new key, so a label drawn every frame logs its problem once.
// Prefixes such as "name:" and "file:" keep the kinds of message apart.
void ReportOnce(const std::string& key, const std::string& message) {
    if (S().reported.insert(key).second) Log::Warning(message);
}

bool EnsureTtf() {
    State& s = S();
    if (s.ttfReady) return true;
    // A failed start is remembered and not tried again; Clear leaves this flag as it is.
    if (s.ttfFailed) return false;
    if (TTF_Init() != 0) {
        s.ttfFailed = true;
        Log::Error(std::string("Fonts: SDL_ttf does not start: ") + TTF_GetError());
        return false;
    }
    s.ttfReady = true;
    return true;
}

bool IsBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldAndItalic; }

// A named font's file, or empty for the default. Names are plain (no paths).
std::string NamedFontPath(std::string_view name) {
    if (name.empty()) return {};
    // Dots and slashes are refused as well, so a name cannot lead out of the font directory:
    // "../a" falls back to the default font.
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                        c == ' ';
        if (!ok) {
            ReportOnce("name:" + std::string(name), "Font \"" + std::string(name) + "\": not a plain font name; using the default font");
            return {};
        }
    }
    const std::string path = FontDirectory() + "/" + std::string(name) + ".ttf";
    if (!Files::Exists(path)) {
        ReportOnce("file:" + std::string(name), "Font \"" + std::string(name) + "\": no file " + path + "; using the default font");
        return {};
    }
    return path;
}

// The library keeps the file open while the font lives; opened close-on-exec, so a program
// the game starts (the link opener) does not inherit it.
TTF_Font* OpenFont(const std::string& path, int pixelSize) {
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file) {
        // TTF_GetError reads SDL's error text, so the reason has to be put there for Get to log
        // it.
        SDL_SetError("%s", std::strerror(errno));
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
    if (!rw) {
        std::fclose(file);
        return nullptr;
    }
    // The 1 hands rw to SDL_ttf, which closes it with the font, or at once if opening fails.
    // Closing rw closes the file too, because of SDL_TRUE above.
    return TTF_OpenFontRW(rw, 1, pixelSize);
}

}  // namespace

TTF_Font* Fonts::Get(std::string_view name, int pixelSize, FontStyle style) {
    if (!EnsureTtf()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    State& s = S();
    const bool bold = IsBold(style);
    const auto key = std::make_tuple(std::string(name), pixelSize, bold);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second.get();
    std::string path = NamedFontPath(name);
    const bool named = !path.empty();
    if (!named) path = bold ? kDefaultBold : kDefaultRegular;
    TTF_Font* font = OpenFont(path, pixelSize);
    if (!font && !named) {
        ReportOnce("open:" + path, "Fonts: cannot open " + path + ": " + TTF_GetError());
        return nullptr;
    }
    // The file exists but does not open as a font. The empty name takes the default path, where a
    // failure returns null, so this goes only one call deep.
    if (!font) return Get("", pixelSize, style);
    // A named font without a bold face is made bold by the library.
    if (named && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic)
        TTF_SetFontStyle(font, TTF_GetFontStyle(font) | TTF_STYLE_ITALIC);
    // A name that NamedFontPath turned down is stored under its own key with the default font, so
    // its file is not looked for again until Clear.
    s.fonts.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(font));
    return font;
}

int Fonts::Measure(TTF_Font* font, std::string_view text) {
    if (!font || text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) return 0;
    return w;
}

int Fonts::LineSkip(TTF_Font* font) { return font ? TTF_FontLineSkip(font) : 0; }
int Fonts::Height(TTF_Font* font) { return font ? TTF_FontHeight(font) : 0; }

Texture* Fonts::Line(std::string_view fontName, int pixelSize, FontStyle style, std::string_view text, Color color) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // Each channel is clamped and rounded to 8 bits, so colours that round alike share one
    // picture. For example (1, 0.5, 0) gives 255, 128, 0 and rgb 0xFF8000.
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const uint32_t rgb = byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
    State& s = S();
    LineKey key{std::string(fontName), pixelSize, int(style), std::string(text), rgb};
    if (auto it = s.lines.find(key); it != s.lines.end()) {
        it->second.lastUsed = s.tick;
        return it->second.texture.get();
    }
    TTF_Font* font = Get(fontName, pixelSize, style);
    if (!font) return nullptr;
    const SDL_Color c{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, key.text.c_str(), c);
    if (!drawn) {
        ReportOnce("render:" + key.text, std::string("Fonts: cannot draw a line: ") + TTF_GetError());
        return nullptr;
    }
    // The blended surface has its own channel order; this one has the bytes in memory as R, G, B,
    // A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return nullptr;
    const int w = rgba->w, h = rgba->h;
    std::vector<uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    SDL_LockSurface(rgba);
    // Surface rows can be padded to a pitch wider than w * 4 bytes, while px is packed, so rows
    // are copied one at a time.
    for (int y = 0; y < h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch),
                    std::size_t(w) * 4, px.data() + std::size_t(y) * std::size_t(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    auto tex = std::make_unique<Texture>("text:" + key.text, w, h, std::move(px));
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->mipmaps = false;  // drawn at its own size
    Texture* raw = tex.get();
    // key is moved from here, so its text must be used before this line. Failures above store
    // nothing, and the next request tries again.
    s.lines[std::move(key)] = CachedLine{std::move(tex), s.tick};
    return raw;
}

void Fonts::Tick(int frames) {
    State& s = S();
    ++s.tick;
    // With frames at 120, a line last asked for at tick 10 survives tick 130 and goes at tick 131.
    std::erase_if(s.lines, [&](const auto& entry) { return s.tick - entry.second.lastUsed > frames; });
}

std::size_t Fonts::cachedLines() { return S().lines.size(); }

void Fonts::Clear() {
    S().lines.clear();
    S().fonts.clear();
    S().reported.clear();
}

// Cached fonts and pictures may come from the old directory under the same names, so they are
// dropped before the switch.
void Fonts::SetDirectory(std::string dir) {
    Clear();
    S().dir = std::move(dir);
}

// The result has at least one line: empty text gives one empty line, and a final '\n' adds an
// empty line at the end.
std::vector<std::string> WrapText(TTF_Font* font, std::string_view text, int maxWidth) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (maxWidth <= 0 || !font || Fonts::Measure(font, para) <= maxWidth) {
            out.emplace_back(para);
        } else {
            // Greedy: add words while the line still fits.
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t j = para.find(' ', i);
                if (j == std::string_view::npos) j = para.size();
                const std::string_view word = para.substr(i, j - i);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                // With room for "aa bb", the text "aa bb cc" grows to "aa bb", finds "aa bb cc"
                // too wide, stores "aa bb" and goes on with "cc". An empty line takes any word,
                // which is what keeps an overlong word whole.
                if (!line.empty() && Fonts::Measure(font, candidate) > maxWidth) {
                    out.push_back(std::move(line));
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                // Skips the space itself, so the one at a break appears in neither line.
                i = j + 1;
            }
            out.push_back(std::move(line));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace engine
