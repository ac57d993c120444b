#pragma once
// Whole-file reads of outside input: driver scripts, asset and settings files, images, sounds.
// Each kind has a size limit, so a wrong path (a directory, /dev/zero, a file that grew by
// mistake) is a clear error naming the limit instead of an exception or a run out of memory.
// Files are opened close-on-exec.
#include <cstddef>
#include <istream>
#include <string>

namespace engine::InputFile {

inline constexpr std::size_t kScriptBytes = std::size_t(1) << 20;       // one driver script
inline constexpr std::size_t kScriptTotalBytes = std::size_t(8) << 20;  // a script with its includes
inline constexpr std::size_t kAssetBytes = std::size_t(16) << 20;       // scenes, prefabs, other asset text
inline constexpr std::size_t kSettingsBytes = std::size_t(1) << 20;     // service settings and caches
inline constexpr std::size_t kImageBytes = std::size_t(16) << 20;       // a PNG file
inline constexpr std::size_t kSoundBytes = std::size_t(32) << 20;       // a WAV or Ogg file

// The whole content of `path` in `out`, or false with why not in `error` (the system's
// reason, "it is a directory", or "larger than the N MiB allowed"); the caller names the
// file. Devices and pipes are read up to the limit.
bool Read(const std::string& path, std::size_t limit, std::string& out, std::string& error);
// The same for a stream already open (standard input).
bool Read(std::istream& in, std::size_t limit, std::string& out, std::string& error);

// "1 MiB", "256 KiB", "100 bytes": how limits are named in messages.
std::string SizeText(std::size_t bytes);

}  // namespace engine::InputFile
