// Textures by name (files, stand-ins for missing ones, refused names), material properties,
// and the numbered colour-correction looks the scenes rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/CameraFilters.h"
#include "engine/render/Material.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Exercises texture lookup by name, the halving step for mip levels, material properties set by
// shader name, and the numbered colour looks. The fixture gives a test its own picture folder and
// an empty log ring, so a test writes its files first, asks the store for them by name, then
// counts log lines to see what the lookup reported. The store is shared between calls, so the
// order of registering, finding and clearing matters. The tests after the fixture's own work on
// plain data and need no folder.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test runs in a process of its own, side by side: one folder per test.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("render_textures_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left; on a folder that does not
        // exist this does nothing.
        std::filesystem::remove_all(dir);
        // Creates the test's folder and its "ui" subfolder in one call, since names such as
        // "ui/radar" map to a file one level down.
        std::filesystem::create_directories(dir / "ui");
        Texture::SetDirectory(dir.string());
        Log::ClearRing();
    }
    void TearDown() override {
        Texture::SetDirectory("");
        std::filesystem::remove_all(dir);
    }
    // Counts lines, not hits: the comparison adds 0 or 1, so a line holding the text twice still
    // counts once.
    int LogLinesWith(const std::string& text) {
        int n = 0;
        for (const LogLine& l : Log::Recent()) n += l.text.find(text) != std::string::npos;
        return n;
    }
    std::filesystem::path dir;
};

TEST_F(TextureTest, LoadsANamedPngOnceWithTopRowFirst) {
    const uint8_t px[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};  // 2x2 RGB
    ASSERT_TRUE(Files::WriteAtomic((dir / "ui" / "radar.png").string(), Png::Encode(px, 2, 2, 3)));
    Texture* t = Texture::Find("ui/radar");
    ASSERT_FALSE(t->missing());
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->pixels()[0], 255);  // top-left red
    // The file has three bytes a pixel but the texture holds four, so the second pixel starts at
    // byte 4 and its green is byte 5.
    EXPECT_EQ(t->pixels()[5], 255);  // top-right green
    EXPECT_EQ(Texture::Find("ui/radar"), t);
}

// Asking what the store holds reads no file, makes no stand-in and logs nothing; a cleared
// store holds nothing, so code that registers its pictures once per store can tell it must
// register them again.
TEST_F(TextureTest, HeldAnswersFromTheStoreAloneAndNothingAfterAClear) {
    const uint8_t px[] = {255, 255, 255, 255};
    ASSERT_TRUE(Files::WriteAtomic((dir / "onfile.png").string(), Png::Encode(px, 1, 1, 4)));
    // Has to come before the Find below, which reads the file and puts it in the store.
    EXPECT_EQ(Texture::Held("onfile"), nullptr);  // on disk, not read yet
    EXPECT_EQ(Texture::Held("nothing-here"), nullptr);
    EXPECT_EQ(LogLinesWith("nothing-here"), 0);
    Texture* made = Texture::Register("made", 1, 1, {1, 2, 3, 4});
    Texture* read = Texture::Find("onfile");
    EXPECT_EQ(Texture::Held("made"), made);
    EXPECT_EQ(Texture::Held("onfile"), read);
    Texture::ClearCache();
    EXPECT_EQ(Texture::Held("made"), nullptr);
    EXPECT_EQ(Texture::Held("onfile"), nullptr);
    // Looks at the whole ring, so registering, reading a good file and clearing must all stay
    // silent too.
    EXPECT_EQ(Log::Recent().size(), 0u);
}

TEST_F(TextureTest, MissingOrDamagedTexturesAreWhiteAndLoggedOnce) {
    // This file exists but cannot be decoded, while "nothing-here" has no file at all; both ways
    // of failing must end in the same 1x1 white texture.
    ASSERT_TRUE(Files::WriteAtomic((dir / "broken.png").string(), "not a picture"));
    for (const char* name : {"nothing-here", "broken"}) {
        Texture* t = Texture::Find(name);
        EXPECT_TRUE(t->missing()) << name;
        EXPECT_EQ(t->width(), 1);
        EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{255, 255, 255, 255}));
        // The result is not needed: the second lookup is there so that the count below shows it
        // logged nothing more.
        Texture::Find(name);
        EXPECT_EQ(LogLinesWith(std::string("Texture \"") + name + "\""), 1) << name;
    }
    // Only "broken" gets as far as decoding, so the two names together give one such line.
    EXPECT_EQ(LogLinesWith("not a PNG"), 1);
}

TEST_F(TextureTest, NamesThatLeaveTheFolderAreRefused) {
    // "a/../../b" goes into a folder, back out, and then one step above the root, so checking only
    // the start of a name would not catch it.
    for (const char* bad : {"../secret", "/etc/passwd", "a/../../b", "ui//x", "x\\y", "", "ui/"}) {
        EXPECT_FALSE(Texture::NameProblem(bad).empty()) << bad;
        // A refused name still yields a texture marked missing, not null, so the result can be
        // used without a check.
        EXPECT_TRUE(Texture::Find(bad)->missing()) << bad;
    }
    for (const char* good : {"Skin_01", "ui/radar bg", "v1.2"}) EXPECT_TRUE(Texture::NameProblem(good).empty()) << good;
}

TEST_F(TextureTest, TexturesMadeInCodeAndTheParticleDot) {
    Texture* t = Texture::Register("Generated", 1, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(Texture::Find("Generated"), t);
    EXPECT_EQ(t->height(), 2);
    // Wrong sizes fall back to white rather than reading past the pixels.
    Texture* bad = Texture::Register("Bad", 4, 4, {1, 2, 3});
    EXPECT_EQ(bad->width(), 1);
    Texture* dot = Texture::Find("Default-Particle");
    ASSERT_FALSE(dot->missing());
    // Alpha is the fourth byte of a pixel, hence the + 3 after row and column are turned into a
    // byte offset.
    const auto alpha = [&](int x, int y) { return dot->pixels()[(std::size_t(y) * dot->width() + x) * 4 + 3]; };
    EXPECT_GT(alpha(16, 16), 200);  // solid middle
    EXPECT_EQ(alpha(0, 0), 0);      // clear corners
}

TEST(TextureMipLevels, EachLevelHalvesTheSizeAndAveragesItsBlocks) {
    struct Picture {
        int width, height;
        std::vector<uint8_t> rgba;
    };
    // 3x3: 4, 8 in the top two rows, then white down the last row and column.
    const std::vector<uint8_t> quarters = {4,   4,   4,   4,   8,   8,   8,   8,   255, 255, 255, 255,
                                           4,   4,   4,   4,   8,   8,   8,   8,   255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    // Halves round up. In the first case red is (0 + 255 + 0 + 255) / 4 = 127.5, giving 128, and
    // green is 41 / 4 = 10.25, giving 10. In the 3x3 case only the top-left block counts: (4 + 8 +
    // 4 + 8) / 4 = 6.
    const struct {
        const char* what;
        Picture in, half;
    } cases[] = {
        {"2x2 to its mean, alpha as well, rounded",
         {2, 2, {0, 10, 255, 255, 255, 11, 0, 0, 0, 10, 255, 255, 255, 10, 0, 1}},
         {1, 1, {128, 10, 128, 128}}},
        {"4x1 keeps one row",
         {4, 1, {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200, 255, 255, 255, 255}},
         {2, 1, {50, 50, 50, 50, 228, 228, 228, 228}}},
        {"1x2 keeps one column", {1, 2, {10, 20, 30, 40, 30, 40, 50, 60}}, {1, 1, {20, 30, 40, 50}}},
        {"3x3 leaves out the odd last row and column", {3, 3, quarters}, {1, 1, {6, 6, 6, 6}}},
        {"1x1 stays itself", {1, 1, {1, 2, 3, 4}}, {1, 1, {1, 2, 3, 4}}},
    };
    for (const auto& c : cases) {
        // HalfSize gets a bare pointer with no length, so a table entry with too few bytes must
        // stop the test before the call.
        ASSERT_EQ(c.in.rgba.size(), std::size_t(c.in.width * c.in.height * 4)) << c.what;
        const std::vector<uint8_t> half = Texture::HalfSize(c.in.width, c.in.height, c.in.rgba.data());
        ASSERT_EQ(half.size(), std::size_t(c.half.width * c.half.height * 4)) << c.what;
        EXPECT_EQ(half, c.half.rgba) << c.what;
    }
    // A checker of black and white fades to an even grey by the 1x1 level.
    std::vector<uint8_t> level(8 * 4 * 4);
    // Column plus row decides the square: odd is white, even is black. Alpha is 255 in both, so it
    // must come through unchanged.
    for (int i = 0; i < 32; ++i)
        for (int k = 0; k < 4; ++k) level[std::size_t(i) * 4 + k] = ((i % 8 + i / 8) % 2) ? 255 : (k == 3 ? 255 : 0);
    int w = 8, h = 4;
    // Goes 8x4, 4x2, 2x1, 1x1; max holds the shorter side at 1 while the longer one shrinks. The
    // sizes change only after the call, which needs those of the level passed in.
    while (w > 1 || h > 1) {
        level = Texture::HalfSize(w, h, level.data());
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    // The first round already gives 510 / 4 = 127.5, so 128 everywhere, and later rounds average
    // equal values without drifting.
    EXPECT_EQ(level, (std::vector<uint8_t>{128, 128, 128, 255}));
}

TEST(MaterialProperties, ShaderPropertyNamesReachTheFields) {
    Material m;
    m.SetTextureOffset("_MainTex", {0.25f, 0});
    m.SetTextureScale("_MainTex", {2, 3});
    m.SetTexture("_MainTex", "Skin_02");
    m.SetColor("_Color", Color::red);
    m.SetColor("_EmissionColor", Color::yellow);
    EXPECT_TRUE(m.mainTextureOffset == Vector2(0.25f, 0));
    EXPECT_TRUE(m.GetTextureOffset("_MainTex") == Vector2(0.25f, 0));
    EXPECT_TRUE(m.mainTextureScale == Vector2(2, 3));
    EXPECT_EQ(m.mainTexture, "Skin_02");
    EXPECT_TRUE(m.color == Color::red);
    EXPECT_TRUE(m.emission == Color::yellow);
    EXPECT_FALSE(m.transparent());
    m.color.a = 0.5f;
    // Only the alpha field was written, with no setter called, so transparency must follow the
    // colour's current value.
    EXPECT_TRUE(m.transparent());
    // Emptied so that the match below can only come from the call that follows.
    Log::ClearRing();
    m.SetTextureOffset("_BumpMap", {1, 1});
    EXPECT_TRUE(Log::Contains("no property \"_BumpMap\""));
    EXPECT_TRUE(m.mainTextureOffset == Vector2(0.25f, 0));
}

TEST(ColorCorrectionLooks, NumbersAreStable) {
    EXPECT_EQ(ColorCorrection::PresetName(0), "None");
    EXPECT_EQ(ColorCorrection::PresetName(16), "BlueJeans");
    // Keeps 16 inside the table, so the lookups of that number are not answered by the
    // out-of-range fallback.
    EXPECT_GT(ColorCorrection::PresetCount(), 16);
    // Out of range falls back to no change.
    EXPECT_EQ(ColorCorrection::PresetName(-1), "None");
    // Numbers start at 0, so the count itself is the first one past the end.
    EXPECT_EQ(ColorCorrection::PresetName(ColorCorrection::PresetCount()), "None");
    const auto& none = ColorCorrection::PresetLook(0);
    EXPECT_EQ(none.saturation, 1.0f);
    EXPECT_EQ(none.contrast, 1.0f);
    EXPECT_TRUE(none.tint == Color::white);
    // BlueJeans leans blue.
    const auto& jeans = ColorCorrection::PresetLook(16);
    EXPECT_GT(jeans.tint.b, jeans.tint.r);
}

}  // namespace
