// PNG writing and reading: what the screenshots write must read back exactly, files from
// ordinary encoders (compressed, every row filter, palettes) must decode, and damaged files
// must be refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Png.h"

using namespace engine;

namespace {

// Made with Python's zlib: a 5x5 RGBA picture whose rows use the five row filters in turn,
// once with dynamic and once with fixed Huffman codes; and a 3x2 four-bit palette picture
// with a transparent entry.
const unsigned char kDynamicRgba[] = {137,80,78,71,13,10,26,10,0,0,0,13,73,72,68,82,0,0,0,5,0,0,0,5,8,6,0,0,0,141,111,38,229,0,0,0,97,73,68,65,84,120,218,21,139,177,13,128,48,12,4,63,24,97,33,33,42,218,72,41,83,167,118,77,157,33,24,130,206,241,18,204,196,86,198,20,39,157,94,247,0,48,26,193,175,5,254,172,24,239,6,79,44,240,70,7,2,11,244,247,41,70,176,28,198,82,149,69,194,187,209,126,35,229,82,53,151,134,92,196,114,57,117,142,82,57,46,76,213,152,36,188,227,3,114,227,19,160,32,27,15,241,0,0,0,0,73,69,78,68,174,66,96,130};
const unsigned char kFixedRgba[] = {137,80,78,71,13,10,26,10,0,0,0,13,73,72,68,82,0,0,0,5,0,0,0,5,8,6,0,0,0,141,111,38,229,0,0,0,103,73,68,65,84,120,1,99,96,96,96,104,48,98,102,248,159,194,198,240,127,26,39,67,195,9,30,134,255,140,236,54,12,255,141,152,69,24,128,184,17,136,235,65,108,38,160,32,3,187,141,72,35,187,141,70,61,187,141,13,144,29,208,200,204,87,193,192,40,171,160,81,47,171,96,196,32,171,96,211,40,171,224,86,207,2,84,89,207,14,212,194,206,172,209,200,206,108,3,100,7,48,0,0,114,227,19,160,230,148,178,21,0,0,0,0,73,69,78,68,174,66,96,130};
const unsigned char kPalette4[] = {137,80,78,71,13,10,26,10,0,0,0,13,73,72,68,82,0,0,0,3,0,0,0,2,4,3,0,0,0,111,90,123,41,0,0,0,9,80,76,84,69,255,0,0,0,255,0,0,0,255,45,74,205,138,0,0,0,2,116,82,78,83,255,128,8,15,179,106,0,0,0,14,73,68,65,84,120,156,99,96,84,96,80,100,0,0,0,205,0,67,103,48,149,219,0,0,0,0,73,69,78,68,174,66,96,130};

std::string Bytes(const unsigned char* p, std::size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// The picture both RGBA files hold.
std::vector<uint8_t> ExpectedRgba() {
    std::vector<uint8_t> v;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            v.insert(v.end(), {uint8_t((x * 50 + y * 7) % 256), uint8_t((y * 60 + x * 3) % 256),
                               uint8_t((x * y * 20) % 256), uint8_t((x + y) % 3 ? 255 : 128)});
    return v;
}

TEST(Png, WrittenPicturesReadBackExactly) {
    for (int channels : {3, 4}) {
        // Big enough for several stored blocks (a block holds at most 65535 bytes).
        const int w = 300, h = 120;
        std::vector<uint8_t> px(std::size_t(w) * h * channels);
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 31 + i / 7);
        const std::string file = Png::Encode(px.data(), w, h, channels);
        Png::Image img;
        std::string error;
        ASSERT_TRUE(Png::Decode(file, img, &error)) << error;
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, h);
        for (int i = 0; i < w * h; ++i) {
            for (int c = 0; c < channels; ++c)
                ASSERT_EQ(img.rgba[std::size_t(i) * 4 + c], px[std::size_t(i) * channels + c]) << "pixel " << i;
            if (channels == 3) {
                ASSERT_EQ(img.rgba[std::size_t(i) * 4 + 3], 255);
            }
        }
    }
}

TEST(Png, ReadsCompressedFilesWithEveryRowFilter) {
    for (const std::string& file : {Bytes(kDynamicRgba, sizeof kDynamicRgba), Bytes(kFixedRgba, sizeof kFixedRgba)}) {
        Png::Image img;
        std::string error;
        ASSERT_TRUE(Png::Decode(file, img, &error)) << error;
        EXPECT_EQ(img.width, 5);
        EXPECT_EQ(img.height, 5);
        EXPECT_EQ(img.rgba, ExpectedRgba());
    }
}

TEST(Png, ReadsPalettesWithTransparency) {
    Png::Image img;
    std::string error;
    ASSERT_TRUE(Png::Decode(Bytes(kPalette4, sizeof kPalette4), img, &error)) << error;
    const std::vector<uint8_t> expected{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255,
                                        0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 255};
    EXPECT_EQ(img.rgba, expected);
}

TEST(Png, RefusesDamagedFilesWithAReason) {
    const std::string good = Bytes(kDynamicRgba, sizeof kDynamicRgba);
    auto flip = [&](std::size_t at) {
        std::string s = good;
        s[at] = char(s[at] ^ 0x40);
        return s;
    };
    const std::size_t idat = good.find("IDAT");
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a PNG"},
        {"another format", "GIF89a-------------------", "not a PNG"},
        {"cut short", good.substr(0, good.size() / 2), "ends early"},
        {"header checksum", flip(20), "checksum"},
        {"image data changed", flip(idat + 10), "checksum"},
    };
    for (const Case& c : cases) {
        Png::Image img;
        std::string error;
        EXPECT_FALSE(Png::Decode(c.bytes, img, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(img.rgba.empty()) << c.what;
    }
}

TEST(Png, InflateChecksTheStreamItself) {
    std::vector<uint8_t> out;
    std::string error;
    // "hello" in one stored block, with its Adler-32.
    const std::string ok("\x78\x01\x01\x05\x00\xfa\xff" "hello" "\x06\x2c\x02\x15", 16);
    ASSERT_TRUE(Png::Inflate(ok, out, &error)) << error;
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello");
    std::string badLength = ok;
    badLength[5] = '\x00';  // the length's complement no longer matches
    EXPECT_FALSE(Png::Inflate(badLength, out, &error));
    std::string badSum = ok;
    badSum[15] = '\x16';
    EXPECT_FALSE(Png::Inflate(badSum, out, &error));
    EXPECT_NE(error.find("checksum"), std::string::npos);
    EXPECT_FALSE(Png::Inflate(std::string("\x78\x01\x07", 3), out, &error));  // reserved block type
}

TEST(Png, Crc32MatchesTheStandardCheckValue) {
    const std::string s = "123456789";
    EXPECT_EQ(Png::Crc32(reinterpret_cast<const uint8_t*>(s.data()), s.size()), 0xCBF43926u);
}

}  // namespace
