/*
 * Finds a sound by name, reads its facts through libsndfile and hands out one shared clip per
 * name. Load asks the cache, then tries the candidate paths in order: OpenSound checks the file,
 * ReadWavInfo or ReadOggInfo reads it, and SoundFileProblem applies the limits. The first file
 * that passes fills the clip. Samples are decoded here only to count frames, when the header gives
 * no usable count.
 */
#include "engine/audio/AudioClip.h"

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <sndfile.h>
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

// libsndfile reads the file through the stream. A read that hit the end leaves the stream
// failed, which would make every position -1: each call clears that first.
sf_count_t StreamLength(void* user) {
    auto& in = *static_cast<std::istream*>(user);
    in.clear();
    // Asking for the length must not move the read position, so it is saved and put back.
    const auto here = in.tellg();
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.seekg(here);
    return end < 0 ? 0 : sf_count_t(end);
}

sf_count_t StreamSeek(sf_count_t offset, int whence, void* user) {
    auto& in = *static_cast<std::istream*>(user);
    in.clear();
    const auto dir = whence == SEEK_CUR ? std::ios::cur : whence == SEEK_END ? std::ios::end : std::ios::beg;
    in.seekg(std::streamoff(offset), dir);
    const auto at = in.tellg();
    return at < 0 ? -1 : sf_count_t(at);
}

sf_count_t StreamRead(void* ptr, sf_count_t count, void* user) {
    auto& in = *static_cast<std::istream*>(user);
    in.clear();
    in.read(static_cast<char*>(ptr), std::streamsize(count));
    // A read cut short by the end still counts: with 100 bytes left and 4096 asked for, this
    // returns 100.
    return sf_count_t(in.gcount());
}

// The file is opened with SFM_READ, so this only fills the write slot of SF_VIRTUAL_IO.
sf_count_t StreamWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t StreamTell(void* user) {
    auto& in = *static_cast<std::istream*>(user);
    in.clear();
    const auto at = in.tellg();
    return at < 0 ? -1 : sf_count_t(at);
}

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

// Zero doubles as the mark for "not plain samples", and ReadSoundInfo refuses a WAVE file on it.
// Adding a case here therefore also admits that encoding for WAVE.
int BitsOf(int subtype) {
    switch (subtype) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8: return 8;
        case SF_FORMAT_PCM_16: return 16;
        case SF_FORMAT_PCM_24: return 24;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT: return 32;
        case SF_FORMAT_DOUBLE: return 64;
        default: return 0;  // compressed
    }
}

// The frames a decoder actually gives, for a file whose header leaves the count open. Counting
// stops past the longest sound allowed, which the size check then refuses.
sf_count_t CountFrames(SNDFILE* file, const SF_INFO& info) {
    if (sf_seek(file, 0, SEEK_SET) < 0) return 0;
    // At 44100 Hz this is 300 * 44100 + 1 = 13230001. The loop ends once the count passes it, by
    // at most one block of 4096, and the resulting length is then over 300 s.
    const sf_count_t most = sf_count_t(kMaxSoundSeconds * info.samplerate) + 1;
    // sf_readf_float counts in frames, so the buffer needs one float per channel for each: 8192
    // for stereo.
    std::vector<float> buffer(std::size_t(4096) * std::size_t(info.channels));
    sf_count_t frames = 0;
    for (sf_count_t got; frames <= most && (got = sf_readf_float(file, buffer.data(), 4096)) > 0;) frames += got;
    return frames;
}

enum class Container { Wave, Ogg };

std::optional<SoundFileInfo> ReadSoundInfo(std::istream& in, Container container, std::string& error) {
    SF_VIRTUAL_IO io{StreamLength, StreamSeek, StreamRead, StreamWrite, StreamTell};
    SF_INFO sf{};
    // The stream may arrive failed or part-read. The clear comes first because seekg does not move
    // a failed stream.
    in.clear();
    in.seekg(0);
    // The deleter closes the handle on every return below. The handle reads through `in`, so it
    // must not outlive the stream.
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_virtual(&io, SFM_READ, &sf, &in));
    const char* kind = container == Container::Wave ? "RIFF/WAVE" : "Ogg";
    if (!file) {
        error = std::string("not a readable ") + kind + " file (" + sf_strerror(nullptr) + ")";
        return std::nullopt;
    }
    const int type = sf.format & SF_FORMAT_TYPEMASK, subtype = sf.format & SF_FORMAT_SUBMASK;
    // Looks up the encoding's readable name, which is used only in the error texts.
    SF_FORMAT_INFO names{};
    names.format = subtype;
    const bool named = sf_command(nullptr, SFC_GET_FORMAT_INFO, &names, sizeof names) == 0 && names.name;
    const char* codec = named ? names.name : "unknown";
    if (container == Container::Wave) {
        if (type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX) {
            error = "not a RIFF/WAVE file";
            return std::nullopt;
        }
        // The mixer plays plain samples; the WAVE codecs it lacks would be silent.
        if (BitsOf(subtype) == 0) {
            error = std::string("unsupported WAVE encoding (") + codec + ")";
            return std::nullopt;
        }
    } else if (type != SF_FORMAT_OGG || (subtype != SF_FORMAT_VORBIS && subtype != SF_FORMAT_OPUS)) {
        error = std::string("not an Ogg Vorbis or Opus file (") + codec + ")";
        return std::nullopt;
    }
    SoundFileInfo info;
    info.channels = sf.channels;
    info.frequency = sf.samplerate;
    info.bitsPerSample = BitsOf(subtype);
    if (info.channels <= 0 || info.frequency <= 0) {
        error = "zero channels or rate";
        return std::nullopt;
    }
    // Limits first: a header may claim thousands of channels, and counting would size a buffer by them.
    if (info.channels > kMaxSoundChannels || info.frequency > kMaxSoundRate) return info;
    // A count of zero or SF_COUNT_MAX is no usable length, so the frames are decoded and counted
    // instead. The length follows from the count: 88200 frames at 44100 Hz give 2 s.
    info.frames = sf.frames > 0 && sf.frames != SF_COUNT_MAX ? sf.frames : CountFrames(file.get(), sf);
    info.length = double(info.frames) / double(info.frequency);
    return info;
}

// std::less<> lets find take a string_view without building a string first.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

// The game's own sounds come out of the build (tools/soundgen); a file of the same name in
// the assets folder takes their place.
std::vector<std::string> CandidatePaths(std::string_view name) {
    // The order is the priority: assets .wav, assets .ogg, generated .wav, generated .ogg. Both
    // extensions have four characters, which Load relies on when it cuts the extension off the
    // path.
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
    // The base is constructed before buf_, so it starts without a buffer and rdbuf attaches it
    // once it exists. That call also clears the bad state a null buffer sets.
    explicit FdStream(int fd) : std::istream(nullptr), buf_(fd, std::ios::in | std::ios::binary) { rdbuf(&buf_); }

private:
    __gnu_cxx::stdio_filebuf<char> buf_;  // closes the descriptor
};

std::unique_ptr<std::istream> OpenSound(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Only a missing file leaves the error empty, which lets Load pass on to the next
        // candidate without noting a problem.
        if (errno != ENOENT) error = std::error_code(errno, std::generic_category()).message();
        return nullptr;
    }
    struct stat st {};
    // The checks use the open descriptor, so they describe the very file that will be read, even
    // if the path is replaced meanwhile. Until FdStream takes the descriptor over, each early
    // return has to close it.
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
    // ReadSoundInfo leaves the length at 0 when channels or rate pass their limits, so such a file
    // is refused by these two checks and not by the one on length.
    if (info.channels < 1 || info.channels > kMaxSoundChannels)
        return std::to_string(info.channels) + " channels, more than the " + std::to_string(kMaxSoundChannels) + " allowed";
    if (info.frequency < 1 || info.frequency > kMaxSoundRate)
        return "a rate of " + std::to_string(info.frequency) + " Hz, outside 1 to " + std::to_string(kMaxSoundRate) + " Hz";
    // Written as a negated <= so that a NaN length is refused too.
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
    return ReadSoundInfo(in, Container::Wave, error);
}

std::optional<SoundFileInfo> ReadOggInfo(std::istream& in, std::string& error) {
    return ReadSoundInfo(in, Container::Ogg, error);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int channels, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    // A negative or NaN length fails the comparison and becomes 0.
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
    // Cached before anything is checked, so a name that fails stays as an empty clip, and later
    // calls return it without searching or logging again while it is cached. The map shares the
    // pointer, so the fields filled in below appear in the cached clip too.
    cache.emplace(clip->name, clip);
    if (!Assets::IsSafeName(name)) {
        Log::Error("Audio clip name \"" + clip->name + "\" is not a valid asset name");
        return clip;
    }
    // Keeps the latest failure and is logged only when no candidate works: a broken .wav goes
    // unreported if a later candidate loads.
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
        // Fits an int, since the limits allow at most 300 * 384000 = 115200000 frames.
        clip->samples = int(info->frames);
        return clip;
    }
    if (problem.empty()) Log::Error("Audio clip \"" + clip->name + "\" not found (audio/" + clip->name + ".wav or .ogg)");
    else Log::Error("Audio clip \"" + clip->name + "\" cannot be read: " + problem);
    return clip;
}

// Clips held elsewhere stay alive, but the next Load of their name builds a separate object.
void AudioClip::ClearCache() { Cache().clear(); }

std::size_t AudioClip::DropUnused() {
    // A use count of 1 means that only the cache holds the clip.
    return std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
