// A small PNG file can claim a huge picture (rows of zeros compress about a thousand to one):
// the reader checks the pixel count before unpacking anything, and textures are held to less.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Bits in deflate's order; Huffman codes go most significant bit first.
struct BitWriter {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    void Put(uint32_t value, int n) {
        for (int i = 0; i < n; ++i) {
            acc |= ((value >> i) & 1u) << bits;
            if (++bits == 8) {
                out += char(acc);
                acc = 0;
                bits = 0;
            }
        }
    }
    void Code(uint32_t code, int n) {
        for (int i = n - 1; i >= 0; --i) Put((code >> i) & 1u, 1);
    }
    std::string Finish() {
        if (bits) out += char(acc);
        return out;
    }
};

void Put32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
}

// A zlib stream of n zero bytes: one literal, then matches of 258 at distance 1 (13 bits each).
std::string ZlibZeros(std::size_t n) {
    BitWriter w;
    w.Put(1, 1);  // last block
    w.Put(1, 2);  // fixed Huffman codes
    w.Code(0x30, 8);  // literal 0
    std::size_t left = n - 1;
    for (; left >= 258; left -= 258) {
        w.Code(0xC5, 8);  // length 258 (symbol 285)
        w.Code(0, 5);     // distance 1
    }
    for (; left > 0; --left) w.Code(0x30, 8);
    w.Code(0, 7);  // end of block
    std::string z("\x78\x01", 2);
    z += w.Finish();
    Put32(z, (uint32_t(n % 65521) << 16) | 1u);  // Adler-32 of zeros
    return z;
}

void Chunk(std::string& png, const char* type, const std::string& body) {
    Put32(png, uint32_t(body.size()));
    const std::string typed = std::string(type, 4) + body;
    png += typed;
    Put32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// A one-bit palette picture of width x height, all of colour 0 (grey).
std::string BlankPng(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr += std::string("\x01\x03\x00\x00\x00", 5);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "PLTE", std::string("\x80\x80\x80", 3));
    Chunk(png, "IDAT", ZlibZeros((std::size_t(width + 7) / 8 + 1) * height));
    Chunk(png, "IEND", "");
    return png;
}

TEST(PngBounds, AFileClaimingAGigabytePictureIsRefusedBeforeUnpacking) {
    const std::string bomb = BlankPng(16384, 16384);  // 1 GiB of RGBA
    EXPECT_LT(bomb.size(), 256u * 1024);
    Png::Image img;
    std::string error;
    EXPECT_FALSE(Png::Decode(bomb, img, &error));
    EXPECT_EQ(error, "PNG of 16384 x 16384 pixels is larger than the 16777216 pixels allowed");
    EXPECT_TRUE(img.rgba.empty());

    // The same way of making files gives pictures that read, up to the bound asked for.
    const std::string small = BlankPng(300, 200);
    ASSERT_TRUE(Png::Decode(small, img, &error)) << error;
    EXPECT_EQ(img.rgba.size(), 300u * 200 * 4);
    EXPECT_EQ(img.rgba[4 * 299 + 1], 0x80);
    EXPECT_FALSE(Png::Decode(small, img, &error, 300 * 200 - 1));
    EXPECT_TRUE(Png::Decode(small, img, &error, 300 * 200)) << error;
}

TEST(PngBounds, AStreamLongerThanItsPictureUnpacksOnlyThePicture) {
    // The rows of a 10 x 10 picture with a million bytes more behind them: the rows are read,
    // the rest is never unpacked.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    Put32(ihdr, 10);
    Put32(ihdr, 10);
    ihdr += std::string("\x01\x03\x00\x00\x00", 5);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "PLTE", std::string("\x80\x80\x80", 3));
    Chunk(png, "IDAT", ZlibZeros(3 * 10 + 1'000'000));
    Chunk(png, "IEND", "");
    Png::Image img;
    std::string error;
    ASSERT_TRUE(Png::Decode(png, img, &error)) << error;
    EXPECT_EQ(img.width, 10);
    EXPECT_EQ(img.height, 10);
    EXPECT_EQ(img.rgba.size(), 10u * 10 * 4);
    EXPECT_EQ(img.rgba[4 * 55 + 2], 0x80);
}

TEST(PngBounds, TexturesTakeAtMostFourMillionPixels) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "png_bounds_textures";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Texture::SetDirectory(dir.string());
    Log::ClearRing();
    ASSERT_TRUE(Files::WriteAtomic((dir / "wide.png").string(), BlankPng(4096, 2048)));
    ASSERT_TRUE(Files::WriteAtomic((dir / "square.png").string(), BlankPng(2048, 2048)));

    Texture* wide = Texture::Find("wide");
    EXPECT_TRUE(wide->missing());
    EXPECT_EQ(wide->width(), 1);
    EXPECT_TRUE(Log::Contains("Texture \"wide\": " + (dir / "wide.png").string() +
                              ": PNG of 4096 x 2048 pixels is larger than the 4194304 pixels allowed"));
    Texture* square = Texture::Find("square");
    EXPECT_FALSE(square->missing());
    EXPECT_EQ(square->width(), 2048);

    Texture::SetDirectory("");
    std::filesystem::remove_all(dir);
}

}  // namespace
