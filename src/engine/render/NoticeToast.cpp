#include "engine/render/NoticeToast.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/platform/Notice.h"
#include "engine/platform/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDraw.h"

namespace engine::NoticeToast {
namespace {

struct State {
    std::uint64_t id = 0;  // the notice being timed
    double since = 0.0;    // unscaled time it was first drawn
    float lastAlpha = 0.0f;
};

State& state() {
    static State s;
    return s;
}

// Full until the fade, then down to nothing; unscaled time, so a paused game still shows it.
float alphaFor(std::uint64_t id) {
    State& s = state();
    // A new notice, or the clock started over (a reset world).
    if (s.id != id || Time::unscaledTimeAsDouble < s.since) {
        s.id = id;
        s.since = Time::unscaledTimeAsDouble;
    }
    const float age = float(Time::unscaledTimeAsDouble - s.since);
    if (age >= kSeconds) return 0.0f;
    return std::clamp((kSeconds - age) / kFadeSeconds, 0.0f, 1.0f);
}

}  // namespace

void Draw() {
    State& s = state();
    s.lastAlpha = 0.0f;
    const std::optional<Notice::Shown> notice = Notice::Current();
    if (!notice || Screen::width <= 0 || Screen::height <= 0) return;
    const float alpha = alphaFor(notice->id);
    if (alpha <= 0.0f) return;

    // Sized from the screen, so it reads the same on a phone and a desktop window.
    const int px = std::max(14, Screen::height / 30);
    TTF_Font* font = Fonts::Get("", px, FontStyle::Bold);
    if (!font) return;
    const int maxWidth = std::min(Screen::width * 4 / 5, px * 40);
    const std::vector<std::string> lines = WrapText(font, notice->text, maxWidth);
    const float skip = float(Fonts::LineSkip(font));
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, Fonts::Measure(font, line));

    const float pad = std::round(float(px) * 0.7f);
    const float boxW = float(widest) + 2 * pad;
    const float boxH = skip * float(lines.size() - 1) + float(Fonts::Height(font)) + 2 * pad;
    const float boxX = std::round((float(Screen::width) - boxW) * 0.5f);
    const float boxY = std::round(float(Screen::height) * 0.08f);  // screen pixels, origin bottom-left

    std::vector<UiVertex> quad;
    AppendQuad({boxX, boxY, boxW, boxH}, {0, 0, 1, 1}, Color(0.08f, 0.08f, 0.1f, 0.88f * alpha), quad);
    uidraw::Draw(quad, nullptr);
    const float top = boxY + boxH - pad;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Texture* tex = Fonts::Line("", px, FontStyle::Bold, lines[i], Color::white);
        if (!tex) continue;
        const float w = float(tex->width()), h = float(tex->height());
        const float x = std::round(boxX + (boxW - w) * 0.5f);
        const float y = std::round(top - float(i) * skip - h);
        quad.clear();
        AppendQuad({x, y, w, h}, {0, 0, 1, 1}, Color(1, 1, 1, alpha), quad);
        uidraw::Draw(quad, tex);
    }
    s.lastAlpha = alpha;
}

float LastAlpha() { return state().lastAlpha; }

}  // namespace engine::NoticeToast
