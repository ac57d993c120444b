#pragma once
// Where sounds actually play. The audio system keeps every source's state itself (so a
// headless run behaves the same) and tells the backend about each voice: one per playing
// clip of a source, and one per one-shot.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

using VoiceId = uint64_t;

struct VoiceStart {
    float volume = 1.0f;       // mute and the one-shot scale applied; listener volume is separate
    float pitch = 1.0f;
    bool loop = false;
    float startTime = 0.0f;    // seconds into the clip
    int priority = 128;        // 0 most important .. 256 least
    float spatialBlend = 0.0f;
    bool ignoreListenerPause = false;  // keeps playing through AudioListener::pause
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(VoiceId voice, const AudioClip& clip, const VoiceStart& start) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void Seek(VoiceId voice, float seconds) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // AudioListener::pause: every voice holds except those of sources that ignore it.
    virtual void SetListenerPaused(bool paused) = 0;
    // The whole device holds (the window lost focus or was minimised). Unlike the listener
    // pause this is not game state: nothing the game reads changes.
    virtual void SetDevicePaused(bool paused) {}
    // Frees decoded sounds no voice plays now (low memory); they decode again when played.
    // Returns how many.
    virtual std::size_t DropUnusedSounds() { return 0; }
};

// No device: headless runs and machines without sound.
class SilentAudioBackend final : public AudioBackend {
public:
    void Play(VoiceId, const AudioClip&, const VoiceStart&) override {}
    void Stop(VoiceId) override {}
    void Pause(VoiceId, bool) override {}
    void SetVolume(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void Seek(VoiceId, float) override {}
    void SetMasterVolume(float) override {}
    void SetListenerPaused(bool) override {}
};

class AudioSystem {
public:
    static AudioBackend& backend();
    // Null goes back to the silent backend. Voices already playing are not moved over.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static VoiceId NewVoice();
    // Advances every enabled source by real time (audio ignores the game's time scale). The
    // audio system calls it at the start of each frame.
    static void Step(float unscaledSeconds);
    static void InstallSystem();
};

}  // namespace engine
