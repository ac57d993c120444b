// Any bytes as a PNG file: decoding refuses with a reason or gives a picture within the pixel
// bound, and what it gives writes out and reads back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/Png.h"

using namespace engine;
using fuzzsupport::Fail;

namespace {

// Smaller than the game's bound, so the fuzzer spends its time on the format, not on memset.
constexpr std::size_t kPixels = std::size_t(1) << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzzsupport::Text(data, size);

    Png::Image img;
    std::string error;
    if (!Png::Decode(bytes, img, &error, kPixels)) {
        if (error.empty()) Fail("decode refused without a reason");
        if (!img.rgba.empty()) Fail("a refused file left pixels behind");
        return 0;
    }
    if (img.width <= 0 || img.height <= 0 || std::size_t(img.width) * std::size_t(img.height) > kPixels)
        Fail("decoded a picture of " + std::to_string(img.width) + " x " + std::to_string(img.height));
    if (img.rgba.size() != std::size_t(img.width) * std::size_t(img.height) * 4) Fail("pixel buffer of the wrong size");

    const std::string again = Png::Encode(img.rgba.data(), img.width, img.height, 4, &error);
    if (again.empty()) Fail("a decoded picture cannot be written: " + error);
    Png::Image back;
    if (!Png::Decode(again, back, &error, kPixels)) Fail("a written picture does not read back: " + error);
    if (back.width != img.width || back.height != img.height || back.rgba != img.rgba)
        Fail("a written picture reads back to other pixels");
    return 0;
}
