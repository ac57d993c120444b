// Checks a screenshot the game wrote in a window run (the window smoke test points
// LONGSHOT_SCREENSHOT at it); skipped in the ordinary suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Files.h"
#include "engine/render/Png.h"
#include "render/WindowTest.h"

using namespace engine;

TEST(ScreenshotFile, ShowsAScene) {
    const char* path = std::getenv("LONGSHOT_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "no screenshot given";
    const auto bytes = Files::ReadAll(path);
    ASSERT_TRUE(bytes.has_value()) << "the game wrote no screenshot at " << path;
    Png::Image img;
    std::string error;
    ASSERT_TRUE(Png::Decode(*bytes, img, &error)) << error;
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    EXPECT_GT(window_test::DistinctColours(img), 50u) << "the picture is blank or one flat colour";
}
