#pragma once
// PNG files without outside libraries: the writer stores the pixels in uncompressed deflate
// blocks (screenshots need to be right, not small); the reader takes the files our tools and
// image editors write (8-bit grey, grey+alpha, RGB, RGBA and palette; 16-bit is narrowed;
// not interlaced).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Png {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// A picture's size is checked before anything is unpacked: a small file can claim a huge
// picture. The default takes a 4K screenshot; textures are held to less (Texture).
inline constexpr std::size_t kMaxPixels = std::size_t(4096) * 4096;  // 64 MiB of RGBA
inline constexpr uint32_t kMaxSide = 16384;

// `pixels` holds rows top first, `channels` (3 or 4) bytes per pixel.
std::string Encode(const uint8_t* pixels, int width, int height, int channels);
// False with a reason for anything that is not a PNG this reader understands, or a picture
// of more than `maxPixels` pixels.
bool Decode(std::string_view bytes, Image& out, std::string* error, std::size_t maxPixels = kMaxPixels);

// The zlib stream reader (exposed for tests); a stream that unpacks to more than `maxBytes`
// is refused.
inline constexpr std::size_t kMaxInflated = std::size_t(256) << 20;
bool Inflate(std::string_view zlibStream, std::vector<uint8_t>& out, std::string* error,
             std::size_t maxBytes = kMaxInflated);
uint32_t Crc32(const uint8_t* data, std::size_t size, uint32_t crc = 0);

}  // namespace engine::Png
