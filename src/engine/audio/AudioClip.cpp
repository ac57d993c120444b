#include "engine/audio/AudioClip.h"

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <system_error>
#include <vector>

#include "engine/platform/InputFile.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Asset.h"

namespace engine {

namespace {

uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint64_t U64(const unsigned char* p) { return uint64_t(U32(p)) | (uint64_t(U32(p + 4)) << 32); }

bool ReadExact(std::istream& in, unsigned char* out, std::size_t n) {
    in.read(reinterpret_cast<char*>(out), std::streamsize(n));
    return std::size_t(in.gcount()) == n;
}

// The stream's size, the read position kept. A read that hit the end leaves the stream
// failed, which would make every position -1: clear that first.
std::streamoff StreamSize(std::istream& in) {
    in.clear();
    const auto here = in.tellg();
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.seekg(here);
    return end < 0 ? 0 : std::streamoff(end);
}

std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

// The game's own sounds come out of the build (tools/soundgen); a file of the same name in
// the assets folder takes their place.
std::vector<std::string> CandidatePaths(std::string_view name) {
    std::vector<std::string> paths;
    for (const char* ext : {".wav", ".ogg"}) paths.push_back(Assets::PathOf("audio", name, ext));
    const std::string generated = AudioClip::GeneratedFolder();
    if (!generated.empty())
        for (const char* ext : {".wav", ".ogg"}) paths.push_back(generated + "/" + std::string(name) + ext);
    return paths;
}

// The file open close-on-exec for reading its header; null with an empty error when there is
// none, with the reason when it cannot be read or is larger than a sound may be.
class FdStream : public std::istream {
public:
    explicit FdStream(int fd) : std::istream(nullptr), buf_(fd, std::ios::in | std::ios::binary) { rdbuf(&buf_); }

private:
    __gnu_cxx::stdio_filebuf<char> buf_;  // closes the descriptor
};

std::unique_ptr<std::istream> OpenSound(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) error = std::error_code(errno, std::generic_category()).message();
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a directory" : "not a plain file";
        ::close(fd);
        return nullptr;
    }
    if (std::uintmax_t(st.st_size) > InputFile::kSoundBytes) {
        error = "larger than the " + InputFile::SizeText(InputFile::kSoundBytes) + " allowed";
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FdStream>(fd);
}

}  // namespace

std::string SoundFileProblem(const SoundFileInfo& info) {
    if (info.channels < 1 || info.channels > kMaxSoundChannels)
        return std::to_string(info.channels) + " channels, more than the " + std::to_string(kMaxSoundChannels) + " allowed";
    if (info.frequency < 1 || info.frequency > kMaxSoundRate)
        return "a rate of " + std::to_string(info.frequency) + " Hz, outside 1 to " + std::to_string(kMaxSoundRate) + " Hz";
    if (!(info.length <= kMaxSoundSeconds)) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", info.length);
        return std::string(seconds) + " s long, longer than the " + std::to_string(int(kMaxSoundSeconds)) + " s allowed";
    }
    return {};
}

std::string AudioClip::GeneratedFolder() {
#ifdef LONGSHOT_GENERATED_AUDIO
    return LONGSHOT_GENERATED_AUDIO;
#else
    return {};
#endif
}

std::optional<SoundFileInfo> ReadWavInfo(std::istream& in, std::string& error) {
    const std::streamoff total = StreamSize(in);
    unsigned char riff[12];
    if (!ReadExact(in, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    SoundFileInfo info;
    int blockAlign = 0;
    bool haveFormat = false;
    unsigned char chunk[8];
    while (ReadExact(in, chunk, 8)) {
        const uint32_t size = U32(chunk + 4);
        const std::streamoff bodyStart = in.tellg();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !ReadExact(in, fmt, 16)) {
                error = "format chunk too short";
                return std::nullopt;
            }
            const uint16_t tag = U16(fmt);
            // 1 PCM, 3 float, 0xFFFE extensible (its sub-format is PCM or float in practice).
            if (tag != 1 && tag != 3 && tag != 0xFFFE) {
                error = "unsupported WAVE encoding " + std::to_string(tag);
                return std::nullopt;
            }
            info.channels = U16(fmt + 2);
            info.frequency = int(U32(fmt + 4));
            blockAlign = U16(fmt + 12);
            info.bitsPerSample = U16(fmt + 14);
            if (info.channels <= 0 || info.frequency <= 0 || blockAlign <= 0) {
                error = "format chunk with zero channels, rate or block size";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return std::nullopt;
            }
            // Files written while streaming may claim more data than there is.
            const std::streamoff available = total - bodyStart;
            const std::streamoff bytes = std::min<std::streamoff>(std::streamoff(size), std::max<std::streamoff>(0, available));
            const double frames = double(bytes / blockAlign);
            info.length = frames / double(info.frequency);
            return info;
        }
        // Chunks are padded to an even size.
        in.clear();
        in.seekg(bodyStart + std::streamoff(size) + std::streamoff(size & 1u));
        if (!in) break;
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

std::optional<SoundFileInfo> ReadOggInfo(std::istream& in, std::string& error) {
    // The first page carries the codec's identification packet.
    unsigned char head[27 + 255 + 64] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const std::size_t got = std::size_t(in.gcount());
    if (got < 28 || std::memcmp(head, "OggS", 4) != 0) {
        error = "not an Ogg file";
        return std::nullopt;
    }
    const std::size_t segments = head[26];
    const std::size_t packetAt = 27 + segments;
    const unsigned char* packet = head + packetAt;
    const std::size_t packetBytes = got > packetAt ? got - packetAt : 0;

    SoundFileInfo info;
    double granuleRate = 0.0;
    uint64_t preSkip = 0;
    if (packetBytes >= 16 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
        info.channels = packet[11];
        info.frequency = int(U32(packet + 12));
        granuleRate = info.frequency;
    } else if (packetBytes >= 19 && std::memcmp(packet, "OpusHead", 8) == 0) {
        info.channels = packet[9];
        preSkip = U16(packet + 10);
        info.frequency = 48000;  // Opus positions always count 48 kHz samples
        granuleRate = 48000.0;
    }
    if (info.channels <= 0 || granuleRate <= 0.0) {
        error = "unknown Ogg codec";
        return std::nullopt;
    }

    // The length is the position of the last page, found in the file's tail.
    const std::streamoff total = StreamSize(in);
    const std::streamoff tailStart = std::max<std::streamoff>(0, total - 65536);
    std::vector<unsigned char> tail(std::size_t(total - tailStart));
    in.clear();
    in.seekg(tailStart);
    in.read(reinterpret_cast<char*>(tail.data()), std::streamsize(tail.size()));
    tail.resize(std::size_t(in.gcount()));
    for (std::size_t i = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; i-- > 0;) {
        if (std::memcmp(tail.data() + i, "OggS", 4) != 0) continue;
        const uint64_t granule = U64(tail.data() + i + 6);
        // -1: no packet ends on this page; 0: a header page, no sound yet.
        if (granule == ~uint64_t(0) || granule == 0) continue;
        info.length = double(granule > preSkip ? granule - preSkip : 0) / granuleRate;
        return info;
    }
    // No readable last page: the length is unknown. The game only uses clip lengths to time
    // things after a sound, so one second is a harmless stand-in.
    info.length = 1.0;
    info.lengthKnown = false;
    return info;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int channels, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = lengthSeconds > 0.0f ? lengthSeconds : 0.0f;
    clip->channels = channels;
    clip->frequency = frequency;
    clip->samples = int(double(clip->length) * frequency);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    cache.emplace(clip->name, clip);
    if (!Assets::IsSafeName(name)) {
        Log::Error("Audio clip name \"" + clip->name + "\" is not a valid asset name");
        return clip;
    }
    std::string problem;
    for (const std::string& path : CandidatePaths(name)) {
        const std::string_view ext = std::string_view(path).substr(path.size() - 4);
        std::string error;
        std::unique_ptr<std::istream> in = OpenSound(path, error);
        if (!in) {
            if (!error.empty()) problem = path + ": " + error;
            continue;
        }
        const bool wav = ext == ".wav";
        std::optional<SoundFileInfo> info = wav ? ReadWavInfo(*in, error) : ReadOggInfo(*in, error);
        if (info) error = SoundFileProblem(*info);
        if (!info || !error.empty()) {
            problem = path + ": " + error;
            continue;
        }
        clip->path = path;
        clip->channels = info->channels;
        clip->frequency = info->frequency;
        clip->length = float(info->length);
        clip->samples = int(info->length * info->frequency);
        clip->lengthKnown = info->lengthKnown;
        return clip;
    }
    if (problem.empty()) Log::Error("Audio clip \"" + clip->name + "\" not found (audio/" + clip->name + ".wav or .ogg)");
    else Log::Error("Audio clip \"" + clip->name + "\" cannot be read: " + problem);
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace engine
