// PNG writing and reading: what the screenshots write must read back exactly and small,
// files from ordinary encoders (compressed, every row filter, palettes, every colour type and
// depth) must decode, and damaged files must be refused with a reason.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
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

// The length is passed in because the arrays contain zero bytes, at which a plain C string would
// end.
std::string Bytes(const unsigned char* p, std::size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// Appends v with its highest byte first, as PNG stores its numbers: 300 becomes 00 00 01 2C.
void Put32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
}

// Appends a whole chunk: length, four-letter type, body, checksum. The length counts the body
// alone while the checksum covers type and body, so an empty IEND still takes 12 bytes.
void Chunk(std::string& png, const char* type, const std::string& body) {
    Put32(png, uint32_t(body.size()));
    const std::string typed = std::string(type, 4) + body;
    png += typed;
    Put32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

std::string Zlib(const std::string& raw) {
    // compressBound gives the worst-case size for the buffer. compress2 then overwrites size with
    // the bytes really written, and the resize cuts off the unused tail.
    uLongf size = compressBound(uLong(raw.size()));
    std::string z(size, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9);
    z.resize(size);
    return z;
}

// A one-row picture: `row` holds the filter byte and the packed samples.
std::string OneRowPng(uint32_t width, int depth, int colourType, const std::string& row, const std::string& extra = "") {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    Put32(ihdr, width);
    Put32(ihdr, 1);
    ihdr += char(depth);
    ihdr += char(colourType);
    // The last three header bytes are the compression, filter and interlace methods; zero means
    // the standard two and no interlacing.
    ihdr += std::string(3, '\0');
    Chunk(png, "IHDR", ihdr);
    // Palette and transparency chunks must stand before the image data, so extra goes in here as
    // ready-made chunks.
    png += extra;
    Chunk(png, "IDAT", Zlib(row));
    Chunk(png, "IEND", "");
    return png;
}

// The picture both RGBA files hold.
std::vector<uint8_t> ExpectedRgba() {
    // Filled row by row from the top, four bytes a pixel. At x = 2, y = 1 the pixel is 107, 66, 40
    // with alpha 128, because x + y divides by 3.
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
        // The byte pattern climbs by 31 or 32 a step and wraps at 256, so a lost or shifted byte
        // shows up as a mismatch.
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
            // Decode gives RGBA whatever was written, so a picture without alpha must come back
            // fully opaque.
            if (channels == 3) {
                ASSERT_EQ(img.rgba[std::size_t(i) * 4 + 3], 255);
            }
        }
    }
}

TEST(Png, ScreenshotsAreCompressed) {
    // A screen-sized frame of flat colours and a gradient, as menus and the sky look.
    const int w = 1280, h = 720;
    std::vector<uint8_t> px(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(std::size_t(y) * w + x) * 3];
            p[0] = uint8_t(y * 255 / h);
            // Red changes by row, green once at the middle and blue every 64 columns, reaching 19
            // * 12 = 228, which still fits a byte. Long repeats like these are what the compressor
            // has to exploit.
            p[1] = x < w / 2 ? 40 : 200;
            p[2] = uint8_t((x / 64) * 12);
        }
    const std::string file = Png::Encode(px.data(), w, h, 3);
    // The raw frame is 2764800 bytes, so the file must stay below 55296.
    EXPECT_LT(file.size(), px.size() / 50) << "a raw frame is " << px.size() << " bytes";
    Png::Image img;
    std::string error;
    ASSERT_TRUE(Png::Decode(file, img, &error)) << error;
    // Compares three bytes a pixel, with steps of 4 in the decoded picture and 3 in the source.
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i)
        ASSERT_EQ(0, std::memcmp(&img.rgba[i * 4], &px[i * 3], 3)) << "pixel " << i;
}

TEST(Png, RefusesToWriteWhatIsNotAPicture) {
    const uint8_t px[12] = {};
    struct Case {
        int width, height, channels;
    };
    // In turn: no width, a negative height, an unsupported channel count and too wide a row. The
    // buffer has just 12 bytes while the last case describes 80000, so Encode has to refuse before
    // it reads pixels.
    for (const Case& c : {Case{0, 1, 3}, Case{1, -1, 3}, Case{2, 2, 2}, Case{20000, 1, 4}}) {
        std::string error;
        EXPECT_TRUE(Png::Encode(px, c.width, c.height, c.channels, &error).empty()) << c.width << "x" << c.height;
        EXPECT_NE(error.find("cannot write a PNG"), std::string::npos) << error;
    }
}

TEST(Png, ReadsEveryColourTypeAndDepthAsEightBitRgba) {
    struct Case {
        const char* what;
        int depth, colourType;
        std::string row;  // filter byte, then two pixels
        std::string extra;
        std::vector<uint8_t> rgba;
    };
    // The palette has two colours, and tRNS gives an alpha of 0x40 to the first alone; the second
    // has no entry and stays opaque.
    std::string plte, trns;
    Chunk(plte, "PLTE", std::string("\x10\x20\x30\xf0\xe0\xd0", 6));
    Chunk(trns, "tRNS", std::string("\x40", 1));
    // Rows are built with explicit lengths since they start with a zero filter byte. Samples are
    // packed from the high bit down: 0x40 at one bit is 0 then 1, so black then white, and 0x10 at
    // two bits is palette entry 0 then entry 1.
    const Case cases[] = {
        {"grey 8", 8, 0, std::string("\0\x00\xff", 3), "", {0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey 1-bit", 1, 0, std::string("\0\x40", 2), "", {0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey 16 keeps the high byte", 16, 0, std::string("\0\x12\x34\xab\xcd", 5), "",
         {0x12, 0x12, 0x12, 255, 0xab, 0xab, 0xab, 255}},
        {"grey and alpha", 8, 4, std::string("\0\x80\x10\x20\xff", 5), "", {0x80, 0x80, 0x80, 0x10, 0x20, 0x20, 0x20, 0xff}},
        {"RGB 16", 16, 2, std::string("\0\x01\x02\x03\x04\x05\x06\xff\x00\x7f\x00\x80\x00", 13), "",
         {0x01, 0x03, 0x05, 255, 0xff, 0x7f, 0x80, 255}},
        {"RGBA 16", 16, 6, std::string("\0\x10\0\x20\0\x30\0\x40\0\x50\0\x60\0\x70\0\x80\0", 17), "",
         {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80}},
        {"palette 2-bit, first entry transparent", 2, 3, std::string("\0\x10", 2), plte + trns,
         {0x10, 0x20, 0x30, 0x40, 0xf0, 0xe0, 0xd0, 255}},
    };
    for (const Case& c : cases) {
        Png::Image img;
        std::string error;
        ASSERT_TRUE(Png::Decode(OneRowPng(2, c.depth, c.colourType, c.row, c.extra), img, &error)) << c.what << ": " << error;
        EXPECT_EQ(img.width, 2) << c.what;
        EXPECT_EQ(img.height, 1) << c.what;
        // Comparing whole vectors also proves the size: two pixels, eight bytes.
        EXPECT_EQ(img.rgba, c.rgba) << c.what;
    }
}

TEST(Png, ReadsCompressedFilesWithEveryRowFilter) {
    // Both files hold the same picture, so one expected result serves the dynamic and the fixed
    // Huffman codes.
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
    // The second row is the first in reverse, so a mix-up in the order of the packed indexes would
    // show. The green in the middle has the half-transparent alpha.
    const std::vector<uint8_t> expected{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255,
                                        0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 255};
    EXPECT_EQ(img.rgba, expected);
}

TEST(Png, RefusesDamagedFilesWithAReason) {
    const std::string good = Bytes(kDynamicRgba, sizeof kDynamicRgba);
    // Returns a copy with one bit changed and the stored checksums left alone; good itself stays
    // intact for the other cases.
    auto flip = [&](std::size_t at) {
        std::string s = good;
        s[at] = char(s[at] ^ 0x40);
        return s;
    };
    const std::size_t idat = good.find("IDAT");
    // The chunk checksums are right; what they guard is not.
    const std::string row("\0\x00\xff", 3);
    std::string badStream = Zlib(row);
    // Bytes 0 and 1 are the zlib header, so byte 2 opens the first deflate block and its low bits
    // give the block type.
    badStream[2] = char(0xff);  // a reserved block type
    std::string badSum = Zlib(row);
    // The stream ends with its Adler-32 sum. The data before it unpacks normally, and the mismatch
    // appears when the sum is compared.
    badSum.back() = char(badSum.back() ^ 1);
    const std::string grey = OneRowPng(2, 8, 0, row);
    auto withIdat = [&](const std::string& z) {
        // Stepping back four bytes from the type also drops the old chunk's length field. Chunk
        // then writes a matching length and checksum around z, leaving the stream as the sole
        // damage.
        std::string png = grey.substr(0, grey.find("IDAT") - 4);
        Chunk(png, "IDAT", z);
        Chunk(png, "IEND", "");
        return png;
    };
    std::string badIhdr("\x89PNG\r\n\x1a\n", 8);
    Chunk(badIhdr, "IHDR", std::string("\0\0\0\2\0\0\0\1\x08\x07\0\0\0", 13));  // colour type 7
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Offset 29 is the first checksum byte of IHDR, after 8 signature bytes, 4 of length, 4 of
    // type and 13 of data. Offset 20 is the top byte of the height, turning 5 into 1073741829.
    // That change and the one in the image data break a chunk checksum too, yet the expected
    // reasons name the size and the data, so the order of Decode's checks matters here.
    const Case cases[] = {
        {"empty", "", "not a PNG"},
        {"another format", "GIF89a-------------------", "not a PNG"},
        {"cut short", good.substr(0, good.size() / 2), "ends early"},
        {"header checksum", flip(29), "checksum"},
        {"image data changed", flip(idat + 10), "damaged compressed data"},
        {"picture taller than a PNG may be", flip(20), "bad PNG size"},
        {"damaged compressed data", withIdat(badStream), "damaged compressed data"},
        {"compressed data checksum", withIdat(badSum), "damaged compressed data"},
        {"no image data", grey.substr(0, grey.find("IDAT") - 4) + grey.substr(grey.find("IEND") - 4), "bad PNG file"},
        {"unknown colour type", badIhdr, "bad PNG file"},
    };
    for (const Case& c : cases) {
        Png::Image img;
        std::string error;
        EXPECT_FALSE(Png::Decode(c.bytes, img, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // A refusal must leave no partly decoded pixels behind. Each case has a fresh image, so
        // nothing is carried over.
        EXPECT_TRUE(img.rgba.empty()) << c.what;
    }
}

}  // namespace
