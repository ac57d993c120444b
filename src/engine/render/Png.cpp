#include "engine/render/Png.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace engine::Png {

namespace {

struct CtxDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// The library's codes in the words the logs have always used for the common faults.
std::string Reason(int err) {
    switch (err) {
        case SPNG_ESIGNATURE: return "not a PNG file";
        case SPNG_IO_EOF:
        case SPNG_EOF:
        case SPNG_EIDAT_TOO_SHORT: return "PNG file ends early";
        case SPNG_ECHUNK_CRC: return "PNG chunk checksum mismatch";
        case SPNG_EIDAT_STREAM:
        case SPNG_EZLIB: return "damaged compressed data in PNG";
        case SPNG_EWIDTH:
        case SPNG_EHEIGHT:
        case SPNG_EUSER_WIDTH:
        case SPNG_EUSER_HEIGHT: return "bad PNG size";
        default: return std::string("bad PNG file: ") + spng_strerror(err);
    }
}

}  // namespace

std::string Encode(const uint8_t* pixels, int width, int height, int channels, std::string* error) {
    if (!pixels || width <= 0 || height <= 0 || uint32_t(width) > kMaxSide || uint32_t(height) > kMaxSide ||
        (channels != 3 && channels != 4)) {
        Fail(error, "cannot write a PNG of " + std::to_string(width) + " x " + std::to_string(height) + " pixels with " +
                        std::to_string(channels) + " channels");
        return {};
    }
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        Fail(error, "out of memory");
        return {};
    }
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = uint8_t(channels == 4 ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR);
    const std::size_t size = std::size_t(width) * std::size_t(height) * std::size_t(channels);
    int err = spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (!err) err = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 6);
    // Game frames are flat colours and smooth ramps, which zlib packs best unfiltered: smaller
    // files than with adaptive row filters, in a third of the time.
    if (!err) err = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    if (!err) err = spng_set_ihdr(ctx.get(), &ihdr);
    if (!err) err = spng_encode_image(ctx.get(), pixels, size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t length = 0;
    void* buffer = err ? nullptr : spng_get_png_buffer(ctx.get(), &length, &err);
    if (!buffer) {
        Fail(error, std::string("cannot write a PNG: ") + spng_strerror(err));
        return {};
    }
    std::string png(static_cast<const char*>(buffer), length);
    std::free(buffer);  // the library hands the buffer over, allocated with malloc
    return png;
}

bool Decode(std::string_view bytes, Image& out, std::string* error, std::size_t maxPixels) {
    out = Image{};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return Fail(error, "not a PNG file");
    Ctx ctx(spng_ctx_new(0));
    if (!ctx) return Fail(error, "out of memory");
    // Chunks cannot be longer than the file; the library's own bound is 2 GiB.
    const std::size_t chunkLimit = bytes.size() < 0x7fffffff ? bytes.size() : 0x7fffffff;
    int err = spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
    if (!err) err = spng_set_chunk_limits(ctx.get(), chunkLimit, chunkLimit);
    if (!err) err = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (!err) err = spng_get_ihdr(ctx.get(), &ihdr);
    if (err) return Fail(error, Reason(err));
    // The header is all that has been read: refuse a huge picture before a byte is unpacked.
    if (std::size_t(ihdr.width) * ihdr.height > maxPixels)
        return Fail(error, "PNG of " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) +
                               " pixels is larger than the " + std::to_string(maxPixels) + " pixels allowed");
    std::size_t size = 0;
    err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    if (err) return Fail(error, Reason(err));
    std::vector<uint8_t> rgba(size);
    err = spng_decode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (err) return Fail(error, Reason(err));
    out.width = int(ihdr.width);
    out.height = int(ihdr.height);
    out.rgba = std::move(rgba);
    return true;
}

}  // namespace engine::Png
