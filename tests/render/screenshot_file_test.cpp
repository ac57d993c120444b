// Checks a screenshot the game wrote in a window run (the window smoke test points
// LONGSHOT_SCREENSHOT at it, and LONGSHOT_SCREENSHOT_ES at the same run's picture drawn with
// --gles); skipped in the ordinary suite.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/Files.h"
#include "engine/render/Png.h"
#include "render/WindowTest.h"

using namespace engine;

namespace {

Png::Image Load(const char* path) {
    Png::Image img;
    const auto bytes = Files::ReadAll(path);
    EXPECT_TRUE(bytes.has_value()) << "the game wrote no screenshot at " << path;
    std::string error;
    if (bytes) {
        EXPECT_TRUE(Png::Decode(*bytes, img, &error)) << path << ": " << error;
    }
    return img;
}

}  // namespace

TEST(ScreenshotFile, ShowsAScene) {
    const char* path = std::getenv("LONGSHOT_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "no screenshot given";
    const Png::Image img = Load(path);
    ASSERT_FALSE(img.rgba.empty());
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    EXPECT_GT(window_test::DistinctColours(img), 50u) << "the picture is blank or one flat colour";
}

// The same run on OpenGL 3.3 core and on OpenGL ES 3.0: one picture but for rounding.
TEST(ScreenshotFile, SameOnCoreAndEs) {
    const char* core = std::getenv("LONGSHOT_SCREENSHOT");
    const char* es = std::getenv("LONGSHOT_SCREENSHOT_ES");
    if (!core || !*core || !es || !*es) GTEST_SKIP() << "no pair of screenshots given";
    const Png::Image a = Load(core), b = Load(es);
    ASSERT_FALSE(a.rgba.empty());
    ASSERT_FALSE(b.rgba.empty());
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    const window_test::PictureDifference d = window_test::Compare(a, b, 12);
    std::printf("core against ES: %s\n", ::testing::PrintToString(d).c_str());
    EXPECT_LT(d.mean, 0.5) << d;
    EXPECT_LT(d.offShare, 0.002) << d;
}
