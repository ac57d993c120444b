/*
 * Plays sounds for a game object and keeps its own clock for them, so when a sound ends does not
 * depend on the backend. A source has one main voice, started by Play, and a list of one-shot
 * voices. Starting a voice gives it an id from AudioSystem; id 0 means it has none.
 * AudioSystem::Step calls Advance on the sources that OnEnable has listed, and Advance moves the
 * clocks, ends finished voices and sends changed volumes and pitches.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

namespace engine {

namespace detail {
// Sources that are enabled on a live object, in the order they were enabled.
std::vector<AudioSource*>& EnabledAudioSources() {
    static std::vector<AudioSource*> list;
    return list;
}
}  // namespace detail

LS_REGISTER(AudioSource)
void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.LS_FIELD(clip)
        .LS_FIELD(volume)
        .LS_FIELD(pitch)
        .LS_FIELD(loop)
        .LS_FIELD(playOnAwake)
        .LS_FIELD(mute)
        .LS_FIELD(priority)
        .LS_FIELD(spatialBlend)
        .LS_FIELD(ignoreListenerPause)
        .LS_FIELD(group)
        .LS_METHOD(Play)
        .LS_METHOD(Stop)
        .LS_METHOD(Pause)
        .LS_METHOD(UnPause);
}

namespace {
const bool kGroupNames = (TypeRegistry::AddEnum(typeid(AudioGroup), {"Effects", "Music"}), true);
}

float AudioSource::GroupVolume(AudioGroup g) { return groupVolumes_[g == AudioGroup::Music ? 1 : 0]; }

void AudioSource::SetGroupVolume(AudioGroup g, float volume) {
    // A NaN or infinite volume falls back to full; others are clamped, so 1.7 becomes 1.
    groupVolumes_[g == AudioGroup::Music ? 1 : 0] = std::isfinite(volume) ? Mathf::Clamp01(volume) : 1.0f;
}

LS_REGISTER(AudioListener)
void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}

// A source waiting out a delay counts as playing, because playing_ is set as soon as Play is
// called.
bool AudioSource::isPlaying() const { return (playing_ || !oneShots_.empty()) && !paused_; }

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->length : 0.0f;
    time_ = Mathf::Clamp(seconds, 0.0f, length);
    // Without a started voice the time is only stored, and the voice begins from it later.
    if (playing_ && main_.id) AudioSystem::backend().Seek(main_.id, time_);
}

float AudioSource::VoiceVolume(const Voice& v) const {
    // A volume of 0.5, a one-shot scale of 0.8 and a group volume of 0.5 give 0.2.
    return mute ? 0.0f : Mathf::Clamp01(volume) * v.volumeScale * GroupVolume(group);
}

void AudioSource::StartVoice(Voice& v, bool looping) {
    v.id = AudioSystem::NewVoice();
    // Advance skips a voice in its starting frame, so time from before the start is not counted.
    v.startFrame = Time::frameCount;
    VoiceStart start;
    start.volume = VoiceVolume(v);
    start.pitch = pitch;
    start.loop = looping;
    start.startTime = v.time;
    start.priority = clampedPriority();
    start.spatialBlend = spatialBlend;
    start.ignoreListenerPause = ignoreListenerPause;
    AudioSystem::backend().Play(v.id, *v.clip, start);
    v.sentVolume = start.volume;
    v.sentPitch = pitch;
}

void AudioSource::SyncVoice(Voice& v) {
    if (!v.id) return;
    const float vol = VoiceVolume(v);
    if (vol != v.sentVolume) {
        AudioSystem::backend().SetVolume(v.id, vol);
        v.sentVolume = vol;
    }
    if (pitch != v.sentPitch) {
        AudioSystem::backend().SetPitch(v.id, pitch);
        v.sentPitch = pitch;
    }
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('" + gameObject->path() + "')");
        return;
    }
    if (!clip) return;
    AudioBackend& backend = AudioSystem::backend();
    // Play on a playing (or paused) source starts over; on a stopped one it starts at time().
    if (playing_) {
        // The old voice has to stop here, because main_ is replaced below and its id would be
        // lost.
        if (main_.id) backend.Stop(main_.id);
        time_ = 0.0f;
    }
    if (paused_) {
        paused_ = false;
        // Play lifts the pause from the whole source, so held one-shots resume as well.
        for (Voice& v : oneShots_) backend.Pause(v.id, false);
    }
    playing_ = true;
    main_ = Voice{};
    // The voice keeps its own clip, so Advance measures against this one even if the clip field
    // changes during play.
    main_.clip = clip;
    main_.time = time_;
    delay_ = delaySeconds > 0.0f ? delaySeconds : 0.0f;
    if (delay_ == 0.0f) StartVoice(main_, loop);
    else main_.startFrame = Time::frameCount;
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('" + gameObject->path() + "')");
        return;
    }
    if (!oneShot) {
        Log::Warning("PlayOneShot was called with a null AudioClip ('" + gameObject->path() + "')");
        return;
    }
    Voice v;
    v.clip = oneShot;
    v.volumeScale = volumeScale;
    StartVoice(v, false);
    // A one-shot added to a paused source is held at once and resumes with the others in UnPause.
    if (paused_) AudioSystem::backend().Pause(v.id, true);
    oneShots_.push_back(v);
}

void AudioSource::Pause() {
    // With nothing playing the pause is not recorded, so it cannot hold a sound started later.
    if (paused_ || (!playing_ && oneShots_.empty())) return;
    paused_ = true;
    AudioBackend& backend = AudioSystem::backend();
    // A main voice still in its delay has no id to pause; its countdown stops because Advance
    // returns early.
    if (main_.id) backend.Pause(main_.id, true);
    for (Voice& v : oneShots_) backend.Pause(v.id, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioBackend& backend = AudioSystem::backend();
    if (main_.id) backend.Pause(main_.id, false);
    for (Voice& v : oneShots_) backend.Pause(v.id, false);
}

void AudioSource::Stop() {
    AudioBackend& backend = AudioSystem::backend();
    if (main_.id) backend.Stop(main_.id);
    for (Voice& v : oneShots_) backend.Stop(v.id);
    oneShots_.clear();
    main_ = Voice{};
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    delay_ = 0.0f;
}

void AudioSource::Advance(float dt) {
    if (paused_ || (AudioListener::pause && !ignoreListenerPause)) return;
    const int frame = Time::frameCount;
    AudioBackend& backend = AudioSystem::backend();

    if (playing_ && main_.startFrame != frame) {
        float elapsed = dt;
        if (delay_ > 0.0f) {
            delay_ -= dt;
            // With 0.02 s of delay left and a frame of 0.05 s, delay_ falls to -0.03 and the clip
            // advances by 0.03 s.
            elapsed = delay_ > 0.0f ? 0.0f : -delay_;  // the part of the frame after the delay
            if (delay_ <= 0.0f) {
                delay_ = 0.0f;
                // SetTime may have moved the start position during the wait.
                main_.time = time_;
                StartVoice(main_, loop);
            }
        }
        if (!main_.id) elapsed = 0.0f;  // still waiting
        time_ += elapsed * pitch;
        const float length = main_.clip ? main_.clip->length : 0.0f;
        if (main_.id && (time_ >= length || time_ < 0.0f)) {
            // A clip of length 0 must take the other branch, as fmod by zero gives NaN.
            if (loop && length > 0.0f) {
                // For a 2 s clip, 2.3 wraps to 0.3. A negative pitch can reach -0.5, which fmod
                // leaves negative and the next line turns into 1.5.
                time_ = std::fmod(time_, length);
                if (time_ < 0.0f) time_ += length;
            } else {
                backend.Stop(main_.id);
                main_ = Voice{};
                playing_ = false;
                time_ = 0.0f;
            }
        }
    }

    for (Voice& v : oneShots_) {
        if (v.startFrame == frame) continue;
        v.time += dt * pitch;
        const float length = v.clip ? v.clip->length : 0.0f;
        if (v.time >= length || v.time < 0.0f) {
            backend.Stop(v.id);
            // Only marked here and erased after the loop, since erasing inside it would invalidate
            // the iteration.
            v.id = 0;
        }
    }
    std::erase_if(oneShots_, [](const Voice& v) { return v.id == 0; });

    if (playing_) SyncVoice(main_);
    for (Voice& v : oneShots_) SyncVoice(v);
}

// The temporary object is destroyed after the clip's length converted to scaled time: a 2 s clip
// at time scale 0.5 gets 1 scaled second. The floor of 0.01 keeps the delay above zero when the
// scale is 0.
void AudioSource::PlayClipAtPoint(const Asset<AudioClip>& sound, const Vector3& position, float volume) {
    if (!sound) return;
    auto* go = new GameObject("One shot audio");
    go->transform()->SetPosition(position);
    AudioSource* source = go->AddComponent<AudioSource>();
    source->clip = sound;
    source->volume = volume;
    source->spatialBlend = 1.0f;
    source->Play();
    // Destroy counts scaled time while the sound plays in real time.
    Destroy(go, sound->length * std::max(Time::timeScale, 0.01f));
}

void AudioSource::OnEnable() {
    detail::EnabledAudioSources().push_back(this);
    if (playOnAwake && !playedOnAwake_) {
        // Set even when there is no clip, so a clip assigned later does not start by itself on the
        // next enable.
        playedOnAwake_ = true;
        if (clip) Play();
    }
}

void AudioSource::OnDisable() {
    // Stop ends the voices first; once off the list, the source gets no further Advance to end
    // them.
    Stop();
    auto& list = detail::EnabledAudioSources();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
