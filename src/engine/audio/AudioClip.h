#pragma once
// A sound: its facts (length, channels, rate) read from assets/audio/NAME.wav or NAME.ogg, or
// from the sounds the build synthesises.
// The samples themselves are the playing backend's business; headless runs only need the
// length to know when a sound ends.
#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
public:
    std::string name;
    float length = 0.0f;   // seconds
    int channels = 0;
    int frequency = 0;     // samples per second
    int samples = 0;       // per channel
    std::string path;      // the file it came from; empty when none was found

    // The clip of that name, loaded once and shared. A missing, unreadable or too large file
    // (InputFile::kSoundBytes, or past the limits below) logs one error and gives a clip of
    // length 0 without a file, so the game goes on without the sound.
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    // A clip made in code (tones, tests).
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int channels = 1,
                                             int frequency = 44100);
    // Forgets the loaded clips (tests that write their own files).
    static void ClearCache();
    // Forgets the loaded clips no source holds (low memory); returns how many.
    static std::size_t DropUnused();
    // Where the build writes the synthesised sounds; searched after assets/audio/.
    static std::string GeneratedFolder();
};

struct SoundFileInfo {
    int channels = 0;
    int frequency = 0;
    int bitsPerSample = 0;  // 0 for compressed samples
    long long frames = 0;   // samples per channel
    double length = 0.0;    // seconds
};

// Sound files past these are refused with the file and the limit in the log: the mixer unpacks
// a whole file into memory, so a broken or hostile header must not make it unpack gigabytes.
inline constexpr int kMaxSoundChannels = 8;
inline constexpr int kMaxSoundRate = 384000;
inline constexpr double kMaxSoundSeconds = 300.0;

// Empty when a file of these facts may be loaded, else why not (naming the limit).
std::string SoundFileProblem(const SoundFileInfo& info);

// The facts of a RIFF/WAVE file of plain samples (PCM or float), read by libsndfile: the length
// is the frames the file holds. Fails with a reason on anything else.
std::optional<SoundFileInfo> ReadWavInfo(std::istream& in, std::string& error);
// The facts of an Ogg Vorbis or Opus file; the length is exact (the stream's last position, or
// the frames it decodes to when the end cannot be found).
std::optional<SoundFileInfo> ReadOggInfo(std::istream& in, std::string& error);

}  // namespace engine
