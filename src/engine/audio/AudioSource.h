#pragma once
// A sound player on an object, and the listener's global pause and volume.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Asset.h"

namespace engine {

// The mixer group a source plays through; each group has its own volume (the player's music
// and effects volumes), applied on top of the source's own.
enum class AudioGroup { Effects, Music };

class AudioSource : public Behaviour {
    LS_OBJECT(AudioSource, Behaviour)
public:
    Asset<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;   // plays when the source is enabled for the first time
    bool mute = false;         // keeps playing, silently
    int priority = 128;        // 0 most important .. 256 least
    float spatialBlend = 0.0f; // 0 2D .. 1 3D
    bool ignoreListenerPause = false;
    AudioGroup group = AudioGroup::Effects;

    // Volume of each group, 0..1; a change reaches playing voices at the next audio step.
    static float GroupVolume(AudioGroup g);
    static void SetGroupVolume(AudioGroup g, float volume);

    // True while the clip or a one-shot plays, also while AudioListener::pause holds it; false
    // after Pause().
    bool isPlaying() const;
    // Seconds into the clip. Setting it before Play starts there.
    float time() const { return time_; }
    void SetTime(float seconds);

    // Starts the clip from the beginning (or from a time set while stopped).
    void Play();
    void PlayDelayed(float delaySeconds);
    // Plays a clip over whatever plays, at volume times volumeScale; Stop ends it too.
    void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();

    // A temporary object at `position` that plays the clip once and goes away.
    static void PlayClipAtPoint(const Asset<AudioClip>& clip, const Vector3& position, float volume = 1.0f);

    int clampedPriority() const { return priority < 0 ? 0 : priority > 256 ? 256 : priority; }
    std::size_t oneShotCount() const { return oneShots_.size(); }

    void OnEnable() override;
    void OnDisable() override;

    // Internal: the audio system's step.
    void Advance(float unscaledSeconds);

private:
    struct Voice {
        VoiceId id = 0;
        Asset<AudioClip> clip;
        float time = 0.0f;
        float volumeScale = 1.0f;
        int startFrame = -1;     // a voice does not advance in the frame it started
        float sentVolume = -1.0f;
        float sentPitch = -1.0f;
    };
    float VoiceVolume(const Voice& v) const;
    void StartVoice(Voice& v, bool looping);
    void SyncVoice(Voice& v);

    bool playing_ = false;     // the main clip
    bool paused_ = false;
    bool playedOnAwake_ = false;
    float time_ = 0.0f;
    float delay_ = 0.0f;       // PlayDelayed: seconds until the clip starts
    Voice main_;
    std::vector<Voice> oneShots_;
    static inline float groupVolumes_[2] = {1.0f, 1.0f};
};

class AudioListener : public Behaviour {
    LS_OBJECT(AudioListener, Behaviour)
public:
    // While true no source advances (except those with ignoreListenerPause); they stay playing.
    static inline bool pause = false;
    static inline float volume = 1.0f;
};

}  // namespace engine
