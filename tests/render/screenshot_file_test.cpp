// Checks a screenshot the game wrote in a window run (the window smoke test points
// LONGSHOT_SCREENSHOT at it); skipped in the ordinary suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/platform/Files.h"
#include "engine/render/Png.h"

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
    std::set<uint32_t> colours;
    for (std::size_t i = 0; i + 3 < img.rgba.size() && colours.size() < 1000; i += 4)
        colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "the picture is blank or one flat colour";
}
