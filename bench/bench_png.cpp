// Screenshot writing and texture reading: a 1280x720 frame encoded (zlib level 6) and read
// back, with the file size as a counter beside the raw frame's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Png.h"

namespace {

// Sky gradient, flat panels and a noisy band, as a game frame has.
const std::vector<uint8_t>& frame() {
    static const std::vector<uint8_t> px = [] {
        const int w = 1280, h = 720;
        std::vector<uint8_t> v(std::size_t(w) * h * 3);
        uint32_t noise = 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &v[(std::size_t(y) * w + x) * 3];
                noise = noise * 1664525u + 1013904223u;
                const bool band = y > 400 && y < 460;
                p[0] = uint8_t(band ? noise >> 24 : 90 + y / 8);
                p[1] = uint8_t(x < 300 && y < 80 ? 40 : 140 + y / 10);
                p[2] = uint8_t(200 - y / 6);
            }
        return v;
    }();
    return px;
}

void BM_EncodeScreenshot(benchmark::State& state) {
    const std::vector<uint8_t>& px = frame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string png = engine::Png::Encode(px.data(), 1280, 720, 3);
        bytes = png.size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["file_bytes"] = double(bytes);
    state.counters["raw_bytes"] = double(px.size());
}
BENCHMARK(BM_EncodeScreenshot)->Unit(benchmark::kMillisecond);

void BM_DecodeScreenshot(benchmark::State& state) {
    const std::string png = engine::Png::Encode(frame().data(), 1280, 720, 3);
    for (auto _ : state) {
        engine::Png::Image img;
        std::string error;
        if (!engine::Png::Decode(png, img, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(img.rgba.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(1280 * 720 * 4));
}
BENCHMARK(BM_DecodeScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace
