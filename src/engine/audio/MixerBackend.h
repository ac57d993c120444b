#pragma once
// Sound through SDL_mixer. Each voice takes one mixer channel of a fixed set; clips are decoded
// once (WAV or OGG) and shared by every voice that plays them.
//
// Pitch: SDL_mixer plays chunks at the device rate, so a voice with pitch other than 1 plays a
// copy of its clip resampled (linear interpolation) from its current position. A pitch change
// while playing makes a new copy from where the voice has got to; the position is tracked with
// the voice's own clock, which is close enough for the game's slow-motion steps. A voice that
// starts part-way into a looping clip plays the clip rotated to that point, so the loop stays
// seamless.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend final : public AudioBackend {
public:
    static constexpr int kDefaultChannels = 32;

    // Opens the default audio device (SDL's audio subsystem and SDL_mixer) with that many
    // channels. Null, with the reason in *error, when there is no device or one is already open.
    // After a failed device open the audio subsystem stays up for the run; a retry reuses it.
    static std::unique_ptr<MixerAudioBackend> Open(int channels, std::string* error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void Play(VoiceId voice, const AudioClip& clip, const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void Seek(VoiceId voice, float seconds) override;
    void SetMasterVolume(float volume) override;
    void SetListenerPaused(bool paused) override;
    void SetDevicePaused(bool paused) override;
    std::size_t DropUnusedSounds() override;

    // What a mixer channel holds, as the mixer reports it (volume 0..128).
    struct ChannelInfo {
        VoiceId voice = 0;     // 0: free
        bool playing = false;
        bool paused = false;
        bool loop = false;
        int volume = 0;
        int priority = 0;
        const Mix_Chunk* chunk = nullptr;
    };
    ChannelInfo channel(int index) const;
    int channelCount() const { return int(channels_.size()); }
    // The channel a voice plays on, or -1 (finished, stopped, stolen or dropped).
    int ChannelOf(VoiceId voice) const;
    // Decoded clips held, failed ones included.
    std::size_t cachedClips() const { return cache_.size(); }
    int deviceRate() const { return rate_; }

private:
    struct Voice;
    MixerAudioBackend(int channels, int rate, uint16_t format, int deviceChannels);

    Mix_Chunk* Decode(const AudioClip& clip);
    void ReapFinished();
    int FindChannel(int priority);
    // (Re)starts a voice on its channel from `seconds` into its clip at its pitch.
    void StartOnChannel(Voice& v, double seconds);
    void ApplyPause(Voice& v);
    void ApplyVolume(const Voice& v);
    void Release(int channel);
    Voice* Find(VoiceId id);
    double PositionOf(const Voice& v) const;
    bool HeldByListener(const Voice& v) const;

    int rate_ = 0;
    uint16_t format_ = 0;
    int deviceChannels_ = 0;
    float master_ = 1.0f;
    bool listenerPaused_ = false;
    bool devicePaused_ = false;
    bool toldDropped_ = false;
    bool toldNoPitch_ = false;
    uint64_t startCounter_ = 0;  // orders voices by age for priority ties
    std::map<std::string, Mix_Chunk*> cache_;  // by file path; null for a file that failed
    std::vector<std::unique_ptr<Voice>> channels_;  // the voice on each channel, or null
};

}  // namespace engine
