#pragma once
// PNG files through libspng: the writer compresses (zlib level 6, rows unfiltered); the
// reader takes any standard PNG (every colour type and bit depth, palettes with transparency,
// interlaced) and gives 8-bit RGBA, 16-bit samples narrowed to their high byte.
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

// `pixels` holds rows top first, `channels` (3 or 4) bytes per pixel. Empty with a reason in
// `error` when the picture cannot be written (no pixels, a bad size or channel count).
std::string Encode(const uint8_t* pixels, int width, int height, int channels, std::string* error = nullptr);
// False with a reason for anything that is not a readable PNG, or a picture of more than
// `maxPixels` pixels; `out` is then empty.
bool Decode(std::string_view bytes, Image& out, std::string* error, std::size_t maxPixels = kMaxPixels);

}  // namespace engine::Png
