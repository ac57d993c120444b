/*
 * Holds the active audio backend and drives the enabled sources once a frame. The frame system
 * passes unscaled time to Step, which first forwards a changed listener pause or volume and then
 * advances the sources. The values last sent are kept beside the backend, so an unchanged setting
 * costs no call.
 */
#include "engine/audio/AudioBackend.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"

namespace engine {

namespace detail {
std::vector<AudioSource*>& EnabledAudioSources();
}

namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    // Starts at 1 because sources read id 0 as a voice that has not started.
    VoiceId nextVoice = 1;
    bool sentPause = false;
    float sentVolume = 1.0f;
};

AudioState& A() {
    static AudioState s;
    return s;
}

class AudioFrameSystem final : public EngineSystem {
public:
    void BeginFrame() override { AudioSystem::Step(Time::unscaledDeltaTime); }
};

// Built on first use, since kInstalled asks for it during static initialisation.
AudioFrameSystem& System() {
    static AudioFrameSystem system;
    return system;
}

const bool kInstalled = [] {
    AudioSystem::InstallSystem();
    return true;
}();

}  // namespace

AudioBackend& AudioSystem::backend() { return *A().backend; }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = A();
    s.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // A new backend knows nothing of the listener's state, so it is sent at once and recorded.
    // Recording without sending would make Step see no change and leave the backend at its own
    // defaults.
    s.backend->SetMasterVolume(AudioListener::volume);
    s.backend->SetListenerPaused(AudioListener::pause);
    s.sentVolume = AudioListener::volume;
    s.sentPause = AudioListener::pause;
}

VoiceId AudioSystem::NewVoice() { return A().nextVoice++; }

void AudioSystem::Step(float unscaledSeconds) {
    AudioState& s = A();
    if (AudioListener::pause != s.sentPause) {
        s.sentPause = AudioListener::pause;
        s.backend->SetListenerPaused(s.sentPause);
    }
    if (AudioListener::volume != s.sentVolume) {
        s.sentVolume = AudioListener::volume;
        s.backend->SetMasterVolume(s.sentVolume);
    }
    // Nothing in Advance calls game code, so the list cannot change under us.
    for (AudioSource* source : detail::EnabledAudioSources()) source->Advance(unscaledSeconds);
}

void AudioSystem::InstallSystem() {
    (void)kInstalled;
    World::Get().AddSystem(&System(), SystemSlot::Audio);
}

}  // namespace engine
