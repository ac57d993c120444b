#pragma once
// What the fuzz targets share: a quiet log, a scratch folder in memory, and a plain failure.
//
// Loaders that only read files get their input through a file in a folder on a memory file
// system (/dev/shm where it exists), so each input costs a write to memory, not to a disk.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"

namespace fuzzsupport {

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// Made once per run and removed at exit.
inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        engine::Log::SetStderrEnabled(false);
        std::filesystem::path base = "/dev/shm";
        if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "longshot-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Fail("cannot make a scratch folder under " + base.string());
        static std::string made = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return pattern;
    }();
    return dir;
}

// A plain write: the input file needs no crash safety, and a sync per input is the slow part.
inline std::string WriteScratch(const std::string& name, std::string_view bytes) {
    const std::string path = ScratchDir() + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) Fail("cannot write " + path);
    return path;
}

// Forgets what an input logged. A run keeps its log lines in memory, so without this every
// input that logs looks like a leak to libFuzzer, which then scans the heap after each one
// (a hundred times slower).
inline void ForgetLog() { engine::Log::ClearRing(); }

inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzsupport
