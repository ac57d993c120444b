// Parsing and writing speed of a scene-like document of about 1 MB (bytes/s = throughput).
// Parse, side by side on a loaded machine: 8.9-9.1 ms (110-113 MB/s) before a byte table for
// strings and spaces and short decimals by one exact division, 7.9-8.2 ms (122-126 MB/s) after
// (Write unchanged, 5.2-7.5 ms either way); the City scene with its prefabs (880 kB) takes 12%
// fewer instructions.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Json.h"

namespace {

// Objects with transforms and components, comments and trailing commas, as scene files have.
std::string makeDocument(std::size_t targetBytes) {
    std::string text = "// generated scene\n{\n  \"name\": \"Bench\",\n  \"objects\": [\n";
    for (int i = 0; text.size() < targetBytes; ++i) {
        std::string id = std::to_string(i);
        text += "    {\n"
                "      \"id\": " + id + ", \"name\": \"Crate_" + id + "\", \"tag\": \"Enemy\",\n"
                "      \"active\": " + (i % 3 ? "true" : "false") + ", \"layer\": " + std::to_string(i % 32) + ",\n"
                "      /* placement */\n"
                "      \"transform\": {\"position\": [" + std::to_string(i * 0.37) + ", 1.25, -" + id +
                ".5], \"rotation\": [0, 0.7071068, 0, 0.7071068], \"scale\": [1, 1, 1],},\n"
                "      \"components\": [\n"
                "        {\"type\": \"BoxCollider\", \"size\": [1, 2, 1], \"isTrigger\": false},\n"
                "        {\"type\": \"EnemyHealth\", \"health\": 100, \"label\": \"caf\\u00e9 \\\"" + id + "\\\"\"},\n"
                "      ],\n"
                "    },\n";
    }
    text += "  ],\n}\n";
    return text;
}

const std::string& document() {
    static const std::string text = makeDocument(1 << 20);
    return text;
}

void BM_Parse(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        engine::json::Value v;
        engine::json::ParseError error;
        if (!engine::json::Parse(text, v, error)) {
            state.SkipWithError(error.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
    engine::json::Value v;
    engine::json::ParseError error;
    if (!engine::json::Parse(document(), v, error)) {
        state.SkipWithError(error.message.c_str());
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = engine::json::Write(v, 2);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

}  // namespace
