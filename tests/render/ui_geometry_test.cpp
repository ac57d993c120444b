// The parts of UI drawing that need no window: fill shapes, GUI placement and text layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/loop/EngineState.h"
#include "engine/loop/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Gui.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDraw.h"

using namespace engine;

namespace {

// Checks the triangles built for partly filled images, the screen corners of GUI rects, and the
// wrapping and caching of text. The fill cases sit in one table and run through one parameterised
// test, which measures the total area and probes single points, both by way of the cross product
// here. GUI matrix and colour are shared state, so those tests reset the engine first; the cache
// test empties the font store for the same reason, as it counts entries.
float Cross(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Takes the vertices in threes. Absolute values make the winding irrelevant, and overlapping
// triangles count twice, so an overlap shows up as too large an area.
float Area(const std::vector<UiVertex>& tris) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) sum += std::abs(Cross(tris[i], tris[i + 1], tris[i + 2])) * 0.5f;
    return sum;
}

// A point is inside a triangle when it is not on opposite sides of two edges. This works for
// either winding, and a point exactly on an edge counts as covered.
bool Covers(const std::vector<UiVertex>& tris, float x, float y) {
    const UiVertex p{x, y, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const float d1 = Cross(tris[i], tris[i + 1], p), d2 = Cross(tris[i + 1], tris[i + 2], p),
                    d3 = Cross(tris[i + 2], tris[i], p);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

// Points use the unit square with y upwards, (0, 0) being the lower-left corner. A negative inX or
// outX means the case has no such point, as when the fill is whole or empty.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;                 // fraction of the rect
    float inX, inY, outX, outY; // unit-square points that must be in and out of the fill
};

using M = Image::FillMethod;
// Radial amounts are chosen so that the area is easy to work out. In Radial360ToACorner an eighth
// of a turn from the bottom middle reaches the lower-left corner: a triangle of half by half, so
// 0.5 * 0.5 / 2 = 0.125.
const FillCase kFills[] = {
    {"HorizontalFromLeft", M::Horizontal, 0, true, 0.3f, 0.3f, 0.1f, 0.5f, 0.5f, 0.5f},
    {"HorizontalFromRight", M::Horizontal, 1, true, 0.3f, 0.3f, 0.9f, 0.5f, 0.1f, 0.5f},
    {"VerticalFromBottom", M::Vertical, 0, true, 0.5f, 0.5f, 0.5f, 0.2f, 0.5f, 0.8f},
    {"VerticalFromTop", M::Vertical, 1, true, 0.25f, 0.25f, 0.5f, 0.9f, 0.5f, 0.5f},
    {"Radial360BottomClockwise", M::Radial360, 0, true, 0.25f, 0.25f, 0.2f, 0.2f, 0.8f, 0.2f},
    {"Radial360BottomCounter", M::Radial360, 0, false, 0.25f, 0.25f, 0.8f, 0.2f, 0.2f, 0.2f},
    {"Radial360TopHalf", M::Radial360, 2, true, 0.5f, 0.5f, 0.8f, 0.5f, 0.2f, 0.5f},
    {"Radial360ToACorner", M::Radial360, 0, true, 0.125f, 0.125f, 0.3f, 0.05f, 0.05f, 0.3f},
    {"Radial360Whole", M::Radial360, 3, true, 1.0f, 1.0f, 0.05f, 0.95f, -1.0f, -1.0f},
    {"Radial180Bottom", M::Radial180, 0, true, 0.5f, 0.5f, 0.2f, 0.3f, 0.8f, 0.3f},
    {"Radial90BottomLeft", M::Radial90, 0, true, 0.5f, 0.5f, 0.2f, 0.8f, 0.8f, 0.2f},
    {"Empty", M::Radial360, 0, true, 0.0f, 0.0f, -1.0f, -1.0f, 0.5f, 0.5f},
};

class FillShapes : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillShapes, CoverTheirShareOfTheRect) {
    const FillCase& c = GetParam();
    // Off the origin and twice as wide as high, so a forgotten offset or swapped axes would fail
    // the checks.
    const Rect rect{100, 50, 200, 100};
    std::vector<UiVertex> tris;
    AppendFill(rect, {0, 0, 1, 1}, c.method, c.origin, c.clockwise, c.amount, Color::white, tris);
    EXPECT_NEAR(Area(tris) / (rect.width * rect.height), c.area, 1e-3f);
    // Maps a unit-square point into the rect: (0.2, 0.2) becomes (140, 70).
    auto at = [&](float u, float v) { return Covers(tris, rect.x + u * rect.width, rect.y + v * rect.height); };
    if (c.inX >= 0) {
        EXPECT_TRUE(at(c.inX, c.inY)) << "should be filled";
    }
    if (c.outX >= 0) {
        EXPECT_FALSE(at(c.outX, c.outY)) << "should be empty";
    }
    // Texture coordinates follow the positions.
    for (const UiVertex& v : tris) {
        // The texture rect passed in is the full 0 to 1, so u is simply the share of the width: x
        // = 150 gives 0.25.
        EXPECT_NEAR(v.u, (v.x - rect.x) / rect.width, 1e-4f);
        EXPECT_NEAR(v.v, (v.y - rect.y) / rect.height, 1e-4f);
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Image, FillShapes, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GuiPlacement, TopLeftOriginRotationAboutAPivotAndFrameReset) {
    ResetEngineState();
    auto corners = GUI::ScreenCorners({100, 50, 20, 10});
    EXPECT_FLOAT_EQ(corners[0].x, 100);  // top-left of the rect, 50 px below the top
    // GUI y runs down and screen y runs up: 720 - 50 = 670. Corners go round from the top-left, so
    // index 2 is the bottom-right, 10 lower.
    EXPECT_FLOAT_EQ(corners[0].y, 670);
    EXPECT_FLOAT_EQ(corners[2].y, 660);
    // A quarter turn clockwise on screen about the rect's top-left: its right edge points down.
    GUIUtility::RotateAroundPivot(90, {100, 50});
    corners = GUI::ScreenCorners({100, 50, 20, 10});
    EXPECT_NEAR(corners[0].x, 100, 1e-3f);
    EXPECT_NEAR(corners[0].y, 670, 1e-3f);
    // The 20 px width now runs downwards, 670 - 20 = 650, and the 10 px height runs to the left,
    // which puts corner 3 at x = 90.
    EXPECT_NEAR(corners[1].x, 100, 1e-3f);
    EXPECT_NEAR(corners[1].y, 650, 1e-3f);
    EXPECT_NEAR(corners[3].x, 90, 1e-3f);
    // Together with the rotation still in force, this leaves something for the frame to reset.
    GUI::color = Color::red;
    // Each frame starts plain, whether or not it is drawn.
    UiDrawer::Install();
    World::Get().Frame(1.0 / 60.0);
    corners = GUI::ScreenCorners({100, 50, 20, 10});
    // 100 + 20: the rotation is gone.
    EXPECT_FLOAT_EQ(corners[1].x, 120);
    EXPECT_EQ(GUI::color, Color::white);
    UiDrawer::Uninstall();
}

TEST(GuiPlacement, DrawingOutsideADrawnFrameDoesNothing) {
    ResetEngineState();
    // No window: no picture is even looked up, so nothing is logged as missing either.
    GUI::DrawTexture({0, 0, 10, 10}, "no/such/picture");
    EXPECT_FALSE(uidraw::FrameOpen());
}

TEST(TextLayout, WrapsAtSpacesAndNewlines) {
    TTF_Font* font = Fonts::Get("", 20, FontStyle::Normal);
    ASSERT_NE(font, nullptr);
    const std::string text = "Hold still and breathe out before the shot";
    const auto lines = WrapText(font, text, 150);
    // At least three lines, so that the loop checks more than a single break.
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(Fonts::Measure(font, l), 150) << l;
        joined += (joined.empty() ? "" : " ") + l;
    }
    // Joining with single spaces must give the text back, so no word is lost or repeated and no
    // line keeps a space at its end.
    EXPECT_EQ(joined, text);
    // A width of 0 sets no limit: only the newline splits, and "two words" stays together.
    EXPECT_EQ(WrapText(font, "one\ntwo words", 0), (std::vector<std::string>{"one", "two words"}));
    // A word longer than the line stays whole on its own line.
    EXPECT_EQ(WrapText(font, "a Supercalifragilistic b", 40), (std::vector<std::string>{"a", "Supercalifragilistic", "b"}));
    // Empty text gives one empty line, not an empty list.
    EXPECT_EQ(WrapText(font, "", 100), (std::vector<std::string>{""}));
}

TEST(TextLayout, LinesAreCachedByTextSizeAndColourButNotAlpha) {
    Fonts::Clear();
    Texture* a = Fonts::Line("", 24, FontStyle::Normal, "Ammo 12", Color::white);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->width(), 24);
    // Same pointer as the opaque line, so text that fades adds no entry for each step of alpha.
    EXPECT_EQ(Fonts::Line("", 24, FontStyle::Normal, "Ammo 12", Color(1, 1, 1, 0.3f)), a);
    EXPECT_NE(Fonts::Line("", 24, FontStyle::Normal, "Ammo 12", Color::red), a);
    Texture* big = Fonts::Line("", 48, FontStyle::Normal, "Ammo 12", Color::white);
    EXPECT_GT(big->height(), a->height());
    EXPECT_NE(Fonts::Line("", 24, FontStyle::Bold, "Ammo 12", Color::white), a);
    EXPECT_EQ(Fonts::Line("", 24, FontStyle::Normal, "", Color::white), nullptr);
    // White, red and bold at size 24 and white at 48; the half-clear line and the empty text added
    // nothing.
    EXPECT_EQ(Fonts::cachedLines(), 4u);
    // Lines nobody draws any more are let go.
    Fonts::Tick(2);
    // Only this line is asked for again after the first tick. The two ticks that follow drop the
    // other three, last used before it, and keep this one.
    Fonts::Line("", 24, FontStyle::Normal, "Ammo 12", Color::white);
    Fonts::Tick(2);
    Fonts::Tick(2);
    EXPECT_EQ(Fonts::cachedLines(), 1u);
    // An unknown or unsafe font name falls back to the default font.
    EXPECT_NE(Fonts::Get("../../etc/passwd", 24, FontStyle::Normal), nullptr);
    EXPECT_NE(Fonts::Get("NoSuchFont", 24, FontStyle::Normal), nullptr);
    // The store outlives the test, so its entries are dropped here.
    Fonts::Clear();
}

}  // namespace
