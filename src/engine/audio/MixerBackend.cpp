/*
 * Plays voices through SDL_mixer, one voice to a mixer channel. Play takes the clip's decoded
 * chunk from the cache, claims a free or less important channel and hands over to StartOnChannel,
 * which plays the shared chunk or builds a shifted or resampled copy. Seek and a real pitch change
 * go through that same restart. The mixer reads sample memory while a channel plays, so a channel
 * must be halted or finished before its voice or chunk is freed. Voices that end by themselves are
 * noticed only when a later call polls the mixer.
 */
#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/platform/InputFile.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

bool gOpen = false;  // SDL_mixer has one device per process
// After a failed device open the audio subsystem stays up for the run: taking it down there
// waits out the device watcher's polling sleep (about 100 ms with ALSA) for nothing.
bool gKeptAfterFailure = false;

// Beyond these a resampled copy gets huge or the sound turns to noise.
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

// A pitch of 5 becomes 4, 0.1 becomes 0.25, and NaN or infinity falls back to normal speed, so the
// resampler can divide by the result.
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f; }
// The tolerance spares a new copy for changes too small to matter: 1.001 counts as 1 and plays the
// shared chunk.
bool SamePitch(float a, float b) { return std::fabs(a - b) < 0.002f; }

// Seconds on a clock with an arbitrary start; only differences between two readings mean anything.
double Now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

// One sound on a channel, with what is needed to restart it at another position or pitch. It stays
// at one heap address for its whole life, because the mixer keeps pointers to `own` and `samples`
// while the copy plays.
struct MixerAudioBackend::Voice {
    VoiceId id = 0;
    int channel = -1;
    Mix_Chunk* decoded = nullptr;  // the shared chunk from the cache
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    int priority = 128;
    bool ignoreListenerPause = false;
    bool paused = false;       // the source's own pause
    uint64_t order = 0;

    // The copy this voice plays when it is not the decoded chunk as it stands.
    std::vector<uint8_t> samples;
    Mix_Chunk own{};
    bool usesOwn = false;

    // The voice's clock: where it started in the clip and how long it has run since.
    double startSeconds = 0.0;
    // Real seconds run up to the last hold, before pitch is applied. With 2.0 here and a resume
    // 0.5 s ago, the voice has run 2.5 s.
    double ranSeconds = 0.0;
    double runningSince = -1.0;  // <0 while held
    // The pause state last given to the mixer channel, so ApplyPause can tell whether anything
    // changes.
    bool channelPaused = false;
};

namespace {

// On a machine without a sound card the ALSA library prints a dozen lines of its own to stderr
// before SDL gives up on it; our one warning says the same. Its error hook is set through the
// library SDL will load itself, which stays loaded for the run.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Must run before SDL opens ALSA, or the messages are already out. The library handle is
// deliberately not closed, since the hook would go with it; a system without ALSA just skips this.
void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(int channels, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (gOpen) return fail("the audio device is already open");
    if (channels < 1) return fail("at least one channel is needed");
    QuietAlsa();
    // SDL counts subsystem inits. A retry takes over the init left by the failed open instead of
    // adding one, so the single quit in the destructor still balances it.
    const bool kept = gKeptAfterFailure && SDL_WasInit(SDL_INIT_AUDIO);
    gKeptAfterFailure = false;
    if (!kept && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("no audio subsystem: ") + SDL_GetError());
    // Missing OGG support is not fatal: the device still opens and WAV clips play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Info(std::string("Audio: no OGG decoder (") + Mix_GetError() + "); WAV only");
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The reason is copied before Mix_Quit runs, while the mixer's error text still belongs to
        // this failure.
        std::string why = std::string("cannot open the audio device: ") + Mix_GetError();
        Mix_Quit();
        gKeptAfterFailure = true;
        return fail(why);
    }
    int rate = 0, deviceChannels = 0;
    Uint16 format = 0;
    // The device may open with a different rate or channel count than asked for, so all
    // conversions between bytes, frames and seconds use the values read back here.
    Mix_QuerySpec(&rate, &format, &deviceChannels);
    Mix_AllocateChannels(channels);
    Mix_ReserveChannels(0);
    gOpen = true;
    Log::Info("Audio: " + std::to_string(rate) + " Hz, " + std::to_string(deviceChannels) + " output channels, " +
              std::to_string(channels) + " voices on " + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(channels, rate, format, deviceChannels));
}

MixerAudioBackend::MixerAudioBackend(int channels, int rate, uint16_t format, int deviceChannels)
    : rate_(rate), format_(format), deviceChannels_(deviceChannels), channels_(std::size_t(channels)) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Order matters: the mixer stops reading first, then the voices drop their own copies, then
    // the shared chunks are freed, and the device closes last.
    Mix_HaltChannel(-1);
    channels_.clear();
    for (auto& [path, chunk] : cache_)
        if (chunk) Mix_FreeChunk(chunk);
    cache_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

// Returns the chunk shared by all voices of this path, or null if it could not be read or decoded.
// The cache keeps ownership; callers must not free it.
Mix_Chunk* MixerAudioBackend::Decode(const AudioClip& clip) {
    if (clip.path.empty()) return nullptr;  // the clip's load already said why
    if (auto it = cache_.find(clip.path); it != cache_.end()) return it->second;
    // Read by us, bounded and close-on-exec, then unpacked from memory.
    std::string bytes, why;
    Mix_Chunk* chunk = nullptr;
    if (!InputFile::Read(clip.path, InputFile::kSoundBytes, bytes, why)) {
        Log::Error("Audio: cannot read " + clip.path + ": " + why);
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()))) {
        // The 1 makes the mixer close `rw` itself. Decoding is finished when this returns, so
        // `bytes` may go out of scope afterwards.
        chunk = Mix_LoadWAV_RW(rw, 1);
        if (!chunk) Log::Error("Audio: cannot decode " + clip.path + ": " + Mix_GetError());
    } else {
        Log::Error("Audio: cannot decode " + clip.path + ": " + SDL_GetError());
    }
    cache_.emplace(clip.path, chunk);  // a failure is remembered, so it is reported once
    return chunk;
}

// Frees decoded clips that no voice refers to and returns how many. Finished voices are cleared
// first, or they would still count as users. A voice playing its own copy also keeps the decoded
// chunk, because a seek or pitch change builds the next copy from it.
std::size_t MixerAudioBackend::DropUnusedSounds() {
    ReapFinished();
    std::size_t dropped = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        Mix_Chunk* chunk = it->second;
        // A failed file stays remembered, so it is reported once.
        const bool used = !chunk || std::any_of(channels_.begin(), channels_.end(),
                                                [chunk](const auto& v) { return v && v->decoded == chunk; });
        if (used) {
            ++it;
            continue;
        }
        Mix_FreeChunk(chunk);
        it = cache_.erase(it);
        ++dropped;
    }
    return dropped;
}

// One-shots that reached their end leave their channel to the mixer's idea of free.
void MixerAudioBackend::ReapFinished() {
    // Mix_Playing stays true for a paused channel, so voices on hold are not taken for finished
    // ones.
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch] && !Mix_Playing(int(ch))) channels_[ch].reset();
}

// Returns an empty channel, or one taken from a less important voice, or -1. With every channel
// busy at priorities 128, 200 and 200, a new sound of 150 takes the older 200, while a new sound
// of 200 is dropped, because equals do not displace each other.
int MixerAudioBackend::FindChannel(int priority) {
    ReapFinished();
    int victim = -1;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        const Voice* v = channels_[ch].get();
        if (!v) return int(ch);
        // Least important first (higher number), the oldest among equals.
        const Voice* worst = victim >= 0 ? channels_[std::size_t(victim)].get() : nullptr;
        if (!worst || v->priority > worst->priority || (v->priority == worst->priority && v->order < worst->order))
            victim = int(ch);
    }
    if (victim >= 0 && channels_[std::size_t(victim)]->priority > priority) {
        Release(victim);
        return victim;
    }
    // Told once per backend, since a busy scene could otherwise log this for each dropped sound.
    if (!toldDropped_) {
        toldDropped_ = true;
        Log::Info("Audio: all " + std::to_string(channels_.size()) +
                  " channels are busy with sounds as important; new sounds are dropped until one ends");
    }
    return -1;
}

void MixerAudioBackend::Release(int channel) {
    // The halt comes first because the voice may own the samples being played.
    Mix_HaltChannel(channel);
    channels_[std::size_t(channel)].reset();
}

// Returns null for a voice that was stopped, displaced, dropped or has ended, which turns later
// calls with its id into no-ops. An ended voice is cleared on the way.
MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId id) {
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        Voice* v = channels_[ch].get();
        if (!v || v->id != id) continue;
        if (!Mix_Playing(int(ch))) {  // ended by itself
            channels_[ch].reset();
            return nullptr;
        }
        return v;
    }
    return nullptr;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch] && channels_[ch]->id == voice && Mix_Playing(int(ch))) return int(ch);
    return -1;
}

// An index out of range gives the default, free info. The voice's details are filled in only while
// the mixer still plays the channel, so an ended voice not yet cleared reads as free.
MixerAudioBackend::ChannelInfo MixerAudioBackend::channel(int index) const {
    ChannelInfo info;
    if (index < 0 || index >= channelCount()) return info;
    info.playing = Mix_Playing(index) != 0;
    info.paused = Mix_Paused(index) != 0;
    info.volume = Mix_Volume(index, -1);
    info.chunk = info.playing ? Mix_GetChunk(index) : nullptr;
    if (const Voice* v = channels_[std::size_t(index)].get(); v && info.playing) {
        info.voice = v->id;
        info.loop = v->loop;
        info.priority = v->priority;
    }
    return info;
}

double MixerAudioBackend::PositionOf(const Voice& v) const {
    double ran = v.ranSeconds;
    if (v.runningSince >= 0.0) ran += Now() - v.runningSince;
    double pos = v.startSeconds + ran * double(v.pitch);
    // Bytes divided by bytes per second: at 44100 Hz, stereo, 16 bits, that is 176400 a second, so
    // 352800 bytes last 2 s.
    const double length = v.decoded && rate_ > 0 && deviceChannels_ > 0
                              ? double(v.decoded->alen) / double(rate_ * deviceChannels_ * (SDL_AUDIO_BITSIZE(format_) / 8))
                              : 0.0;
    if (length <= 0.0) return 0.0;
    if (v.loop) return std::fmod(pos, length);
    return std::min(pos, length);
}

// Covers the listener's pause only. The device pause is tested separately in ApplyPause, so it
// also holds voices that ignore the listener.
bool MixerAudioBackend::HeldByListener(const Voice& v) const { return listenerPaused_ && !v.ignoreListenerPause; }

void MixerAudioBackend::StartOnChannel(Voice& v, double seconds) {
    // The mixer may be reading this voice's old copy; it must let go before the copy changes.
    Mix_HaltChannel(v.channel);
    const int frameBytes = deviceChannels_ * int(SDL_AUDIO_BITSIZE(format_) / 8);
    const std::size_t frames = std::size_t(v.decoded->alen) / std::size_t(frameBytes);
    std::size_t first = std::size_t(std::max(0.0, std::round(seconds * rate_)));
    // Starting past the end wraps in a loop: frame 50 of a 40-frame clip becomes 10. Without a
    // loop it is cut to the end, which leaves no samples and so nothing to play.
    if (first >= frames) first = v.loop ? first % std::max<std::size_t>(frames, 1) : frames;

    const bool canResample = format_ == AUDIO_S16SYS;
    if (!SamePitch(v.pitch, 1.0f) && !canResample && !toldNoPitch_) {
        toldNoPitch_ = true;
        Log::Info("Audio: the device's sample format cannot be resampled here; sounds play at their own pitch");
    }
    const bool resample = canResample && !SamePitch(v.pitch, 1.0f);

    Mix_Chunk* chunk = v.decoded;
    v.usesOwn = false;
    v.samples.clear();
    // From the start at normal pitch, the shared chunk plays as it stands and no copy is made.
    if (first != 0 || resample) {
        // The frames in play order: from `first` to the end, then (looping) the start up to it.
        const uint8_t* src = v.decoded->abuf;
        std::vector<uint8_t> ordered;
        ordered.reserve((frames - std::min(first, frames) + (v.loop ? first : 0)) * std::size_t(frameBytes));
        ordered.insert(ordered.end(), src + first * std::size_t(frameBytes), src + frames * std::size_t(frameBytes));
        if (v.loop) ordered.insert(ordered.end(), src, src + first * std::size_t(frameBytes));
        if (resample && !ordered.empty()) {
            const std::size_t inFrames = ordered.size() / std::size_t(frameBytes);
            // 1000 frames at pitch 2 shrink to 500, and at pitch 0.5 grow to 2000; at least one
            // frame is kept.
            const std::size_t outFrames = std::max<std::size_t>(1, std::size_t(double(inFrames) / double(v.pitch)));
            const int ch = deviceChannels_;
            std::vector<int16_t> in(ordered.size() / 2), out(outFrames * std::size_t(ch));
            std::memcpy(in.data(), ordered.data(), in.size() * 2);
            for (std::size_t i = 0; i < outFrames; ++i) {
                // Each output frame is mixed from the two source frames around its position. At
                // pitch 1.5, output frame 1 falls at 1.5, halfway between source frames 1 and 2.
                const double at = double(i) * double(v.pitch);
                const std::size_t a = std::min(std::size_t(at), inFrames - 1);
                // A loop interpolates across its seam into its own start.
                const std::size_t b = a + 1 < inFrames ? a + 1 : (v.loop ? 0 : a);
                const double t = at - double(std::size_t(at));
                for (int c = 0; c < ch; ++c) {
                    const double s = in[a * std::size_t(ch) + std::size_t(c)] * (1.0 - t) + in[b * std::size_t(ch) + std::size_t(c)] * t;
                    out[i * std::size_t(ch) + std::size_t(c)] = int16_t(std::lround(s));
                }
            }
            v.samples.resize(out.size() * 2);
            std::memcpy(v.samples.data(), out.data(), v.samples.size());
        } else {
            v.samples = std::move(ordered);
        }
        v.own = Mix_Chunk{};
        // Marks the buffer as not the mixer's to free; `samples` owns it and must not be resized
        // while the channel plays.
        v.own.allocated = 0;
        v.own.abuf = v.samples.data();
        v.own.alen = Uint32(v.samples.size());
        v.own.volume = MIX_MAX_VOLUME;
        chunk = &v.own;
        v.usesOwn = true;
    }
    // The position is kept in clip time even when the copy was rotated or resampled, so PositionOf
    // works the same for each kind of chunk.
    v.startSeconds = double(first) / double(rate_);
    v.ranSeconds = 0.0;
    v.runningSince = -1.0;
    // A newly played channel starts unpaused, so the flag must say so for ApplyPause below to
    // compare against the truth.
    v.channelPaused = false;
    if (chunk->alen == 0) return;
    // Set before playing, or the first moments would sound at the volume left by the channel's
    // previous voice.
    ApplyVolume(v);
    if (Mix_PlayChannel(v.channel, chunk, v.loop ? -1 : 0) < 0) {
        Log::Warning(std::string("Audio: cannot play on channel ") + std::to_string(v.channel) + ": " + Mix_GetError());
        return;
    }
    v.runningSince = Now();
    // A voice started or restarted during a pause is held at once, with its clock stopped.
    ApplyPause(v);
}

void MixerAudioBackend::ApplyPause(Voice& v) {
    // Three independent reasons can hold a voice, and it resumes only when all have cleared.
    // Ending the listener's pause, for example, leaves a voice held if its source is still paused.
    const bool hold = v.paused || HeldByListener(v) || devicePaused_;
    if (hold == v.channelPaused) return;
    v.channelPaused = hold;
    if (hold) {
        Mix_Pause(v.channel);
        // The running stretch is banked before the clock stops, so time spent on hold does not
        // move the position.
        if (v.runningSince >= 0.0) v.ranSeconds += Now() - v.runningSince;
        v.runningSince = -1.0;
    } else {
        Mix_Resume(v.channel);
        v.runningSince = Now();
    }
}

void MixerAudioBackend::ApplyVolume(const Voice& v) {
    // Voice and master volume are each limited to 0..1 and multiplied: 0.5 and 0.5 give 0.25,
    // which is 32 of the mixer's 128.
    const float level = std::clamp(v.volume, 0.0f, 1.0f) * std::clamp(master_, 0.0f, 1.0f);
    Mix_Volume(v.channel, int(std::lround(level * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Play(VoiceId voice, const AudioClip& clip, const VoiceStart& start) {
    // Decoding comes before the channel search, so a clip that cannot be played does not cost
    // another voice its channel.
    Mix_Chunk* decoded = Decode(clip);
    if (!decoded) return;
    const int ch = FindChannel(start.priority);
    if (ch < 0) return;
    auto v = std::make_unique<Voice>();
    v->id = voice;
    v->channel = ch;
    v->decoded = decoded;
    v->volume = start.volume;
    v->pitch = ClampPitch(start.pitch);
    v->loop = start.loop;
    v->priority = start.priority;
    v->ignoreListenerPause = start.ignoreListenerPause;
    v->order = ++startCounter_;
    Voice& ref = *v;
    channels_[std::size_t(ch)] = std::move(v);
    StartOnChannel(ref, start.startTime);
    // Nothing is playing if the start lay at the clip's end or the mixer refused, so the channel
    // is given back straight away.
    if (!Mix_Playing(ch)) channels_[std::size_t(ch)].reset();
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) Release(v->channel);
}

void MixerAudioBackend::Pause(VoiceId voice, bool paused) {
    if (Voice* v = Find(voice)) {
        v->paused = paused;
        ApplyPause(*v);
    }
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->volume = volume;
        ApplyVolume(*v);
    }
}

void MixerAudioBackend::SetPitch(VoiceId voice, float pitch) {
    Voice* v = Find(voice);
    if (!v) return;
    const float p = ClampPitch(pitch);
    if (SamePitch(p, v->pitch)) return;
    // Taken before the new pitch is stored, since PositionOf multiplies all the time run so far by
    // the voice's pitch.
    const double at = PositionOf(*v);
    v->pitch = p;
    StartOnChannel(*v, at);
}

void MixerAudioBackend::Seek(VoiceId voice, float seconds) {
    // The restart keeps pitch, volume and pause state, so seeking a paused voice leaves it paused
    // at the new place.
    if (Voice* v = Find(voice)) StartOnChannel(*v, std::max(0.0f, seconds));
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    master_ = volume;
    ReapFinished();
    // Voices started later pick up the master volume in StartOnChannel.
    for (auto& v : channels_)
        if (v) ApplyVolume(*v);
}

void MixerAudioBackend::SetListenerPaused(bool paused) {
    listenerPaused_ = paused;
    ReapFinished();
    for (auto& v : channels_)
        if (v) ApplyPause(*v);
}

void MixerAudioBackend::SetDevicePaused(bool paused) {
    if (paused == devicePaused_) return;
    devicePaused_ = paused;
    // Clears ended voices first, so that ApplyPause does not act on a channel that has nothing
    // left to play.
    ReapFinished();
    for (auto& v : channels_)
        if (v) ApplyPause(*v);
}

}  // namespace engine
