// Sound players over frames: play, loop, pause, one-shots, the listener's pause, and what the
// backend is told.
#include "audio/AudioFixture.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

Asset<AudioClip> Clip(const char* name, float seconds) { return AudioClip::Create(name, seconds); }

// The clip is exactly 1 second and the frames are 0.25, which a float holds exactly, so rounding
// does not decide where the end falls. After three frames the position is 0.75. The fourth reaches
// 1.0, and reaching the length is enough to end it.
TEST_F(AudioTest, PlaysToTheEndInRealTimeWhateverTheTimeScale) {
    AudioSource* s = MakeSource(Clip("engine", 1.0f));
    Time::timeScale = 0.0f;  // a paused game still finishes its sounds
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    Frame(0.25);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    // The backend also gets a stop when a clip runs out by itself, not just when Stop is called.
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(backend->calls, (Calls{"play 1 engine vol=1 at=0", "stop 1"}));
}

TEST_F(AudioTest, SoundStartedDuringAFrameAdvancesFromTheNext) {
    AudioSource* s = MakeSource(Clip("beep", 1.0f));
    Frame(0.1);
    s->Play();  // as if from this frame's Update
    // The 0.1 frame ran before Play and must not count: the position is 0.5, not 0.6.
    Frame(0.5);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
}

TEST_F(AudioTest, LoopWrapsAndPitchSpeedsUp) {
    AudioSource* s = MakeSource(Clip("rotor", 1.0f));
    s->loop = true;
    s->Play();
    // Five frames of 0.3 add up to 1.5 seconds. One wrap takes off the clip's 1.0 and leaves 0.5,
    // compared with a tolerance because 0.3 is not exact in binary.
    for (int i = 0; i < 5; ++i) Frame(0.3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-5f);
    // Wrapping sends nothing. The backend gets the loop flag once with the play call and repeats
    // the sound itself, so a second play here would mean the voice was restarted.
    EXPECT_EQ(backend->calls, Calls{"play 1 rotor vol=1 at=0 loop"});

    s->Stop();
    s->loop = false;
    s->pitch = 2.0f;
    // At pitch 2 each 0.3 frame moves the position by 0.6: still inside the clip after one frame,
    // past its end at 1.2 after two.
    s->Play();
    Frame(0.3);
    EXPECT_TRUE(s->isPlaying());
    Frame(0.3);
    EXPECT_FALSE(s->isPlaying()) << "twice the speed ends in half the time";
}

TEST_F(AudioTest, PauseHoldsAndUnPauseResumes) {
    AudioSource* s = MakeSource(Clip("radio", 2.0f));
    s->Play();
    Frame(0.5);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frame(1.0);
    // The second spent paused is not added, so after the resume the position goes from 0.5 to 1.5.
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Frame(1.0);
    EXPECT_FLOAT_EQ(s->time(), 1.5f);
    // Resuming continues voice 1 where it was held. A new play call would start the sound over.
    EXPECT_EQ(backend->calls, (Calls{"play 1 radio vol=1 at=0", "pause 1", "resume 1"}));
    // Pausing a silent source does nothing.
    s->Stop();
    s->Pause();
    s->UnPause();
    // The last call is still the stop, which proves that neither Pause nor UnPause sent anything
    // for a source with no voice.
    EXPECT_EQ(backend->calls.back(), "stop 1");
}

TEST_F(AudioTest, ListenerPauseHoldsEverySourceButKeepsThemPlaying) {
    AudioSource* music = MakeSource(Clip("music", 2.0f));
    AudioSource* menu = MakeSource(Clip("menu", 2.0f));
    menu->ignoreListenerPause = true;
    music->Play();
    menu->Play();
    Frame(0.5);
    AudioListener::pause = true;
    Frame(1.0);
    // Unlike a source's own Pause, the listener's pause leaves isPlaying true, so code waiting for
    // a sound to end does not take a paused game for a finished sound.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->time(), 0.5f);
    EXPECT_FLOAT_EQ(menu->time(), 1.5f) << "a pause menu's sounds go on";
    // The menu clip would now be at 2.5, past its 2.0 length, so it ends even though the listener
    // is still paused.
    Frame(1.0);
    EXPECT_FALSE(menu->isPlaying());
    AudioListener::pause = false;
    Frame(1.0);
    EXPECT_FLOAT_EQ(music->time(), 1.5f);
    // Two frames pass while paused, yet the backend is told once for each change and not once per
    // frame. Each comparison adds 0 or 1 to its count.
    int pauses = 0, resumes = 0;
    for (const std::string& c : backend->calls) {
        pauses += c == "listener paused";
        resumes += c == "listener running";
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    AudioSource* s = MakeSource(Clip("loop", 10.0f));
    s->volume = 0.8f;
    s->PlayOneShot(Clip("shot", 0.5f), 0.5f);
    EXPECT_TRUE(s->isPlaying()) << "a one-shot alone counts as playing";
    // A one-shot's own scale multiplies the source's volume: 0.8 * 0.5 = 0.4. The source's clip
    // has not been started, so it does not appear here.
    EXPECT_EQ(backend->calls, Calls{"play 1 shot vol=0.4 at=0"});
    Frame(0.3);
    s->PlayOneShot(Clip("shell", 1.0f));
    EXPECT_EQ(s->oneShotCount(), 2u);
    Frame(0.3);
    // The shot is now at 0.6 of its 0.5 seconds and is dropped. The shell, started one frame
    // later, is only at 0.3 of 1.0.
    EXPECT_EQ(s->oneShotCount(), 1u);
    s->Play();
    s->Stop();  // ends the clip and every one-shot
    EXPECT_EQ(s->oneShotCount(), 0u);
    EXPECT_FALSE(s->isPlaying());
    // Voices are numbered in the order they start, across clips and one-shots alike. The first
    // stop is the shot running out; the last two come from Stop, which ends the clip's voice
    // before the remaining one-shot.
    EXPECT_EQ(backend->calls, (Calls{"play 1 shot vol=0.4 at=0", "play 2 shell vol=0.8 at=0", "stop 1",
                                     "play 3 loop vol=0.8 at=0", "stop 3", "stop 2"}));
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(Log::Contains("PlayOneShot was called with a null AudioClip"));
}

TEST_F(AudioTest, PlayOnAwakeOnlyTheFirstTimeItIsEnabled) {
    auto* go = new GameObject("Ambience");
    // The object is switched off before the component is added, so the source cannot start before
    // its clip is assigned.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Clip("birds", 5.0f);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);  // switching off stops it
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend->calls.back(), "stop 1");
    // Play on awake was used up by the first activation, so switching the object on again stays
    // silent until someone calls Play.
    go->SetActive(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, DisabledSourceDoesNotPlay) {
    AudioSource* s = MakeSource(Clip("horn", 1.0f));
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Log::Contains("Can not play a disabled audio source ('Speaker')"));
    EXPECT_TRUE(backend->calls.empty());
    // And a source without a clip stays silent without complaint.
    AudioSource* empty = MakeSource();
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
}

TEST_F(AudioTest, PlayRestartsAndATimeSetWhileStoppedIsTheStart) {
    AudioSource* s = MakeSource(Clip("song", 4.0f));
    // Nothing is playing yet, so this sends no seek. The position is kept and goes out as the
    // start point of the play call.
    s->SetTime(1.5f);
    s->Play();
    Frame(0.5);
    EXPECT_FLOAT_EQ(s->time(), 2.0f);
    s->SetTime(9.0f);  // clamped to the clip
    EXPECT_FLOAT_EQ(s->time(), 4.0f);
    s->SetTime(3.0f);
    s->Play();  // while playing: from the start
    EXPECT_EQ(s->time(), 0.0f);
    // Seeks carry the clamped position, so 9 arrives as 4. Restarting does not seek voice 1 back
    // to 0: it stops that voice and starts a new one, which is why the next number is 2.
    EXPECT_EQ(backend->calls, (Calls{"play 1 song vol=1 at=1.5", "seek 1 4", "seek 1 3", "stop 1",
                                     "play 2 song vol=1 at=0"}));
}

TEST_F(AudioTest, PlayDelayedWaitsBeforeTheBackendStarts) {
    AudioSource* s = MakeSource(Clip("siren", 1.0f));
    s->PlayDelayed(0.5f);
    // A source waiting out its delay already counts as playing, although the backend has heard
    // nothing.
    EXPECT_TRUE(s->isPlaying());
    Frame(0.25);
    EXPECT_TRUE(backend->calls.empty());
    EXPECT_EQ(s->time(), 0.0f);
    // The waiting time reaches 0.75 here, 0.25 more than the delay, and that remainder goes to the
    // clip instead of being lost. One more frame of 0.75 then ends it at exactly 1.0.
    Frame(0.5);  // the delay ends a quarter into this frame
    EXPECT_EQ(backend->calls, Calls{"play 1 siren vol=1 at=0"});
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    Frame(0.75);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, EachGroupHasItsOwnVolumeAndAChangeReachesPlayingVoices) {
    AudioSource* music = MakeSource(Clip("theme", 10.0f));
    music->group = AudioGroup::Music;
    music->volume = 0.5f;
    AudioSource* shot = MakeSource(Clip("shot", 10.0f));
    music->Play();
    shot->Play();
    Frame(0.1);
    // The playing voice hears 0.5 * 0.5 = 0.25 on the next frame. The shot never had its group
    // set, and the Effects change below reaches it, so Effects is the default.
    AudioSource::SetGroupVolume(AudioGroup::Music, 0.5f);
    Frame(0.1);
    AudioSource::SetGroupVolume(AudioGroup::Effects, 0.0f);
    AudioSource::SetGroupVolume(AudioGroup::Music, 7.0f);  // held at 1
    Frame(0.1);
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(AudioGroup::Music), 1.0f);
    // A one-shot started now plays at its group's volume from the start.
    AudioSource::SetGroupVolume(AudioGroup::Effects, 0.5f);
    // Stopping before the next frame means the new Effects volume is not sent to voice 2. Volume
    // changes go out during a frame, not when they are set.
    shot->Stop();
    Frame(0.1);
    shot->PlayOneShot(Clip("click", 1.0f), 0.5f);
    Frame(0.1);
    EXPECT_EQ(backend->calls, (Calls{"play 1 theme vol=0.5 at=0", "play 2 shot vol=1 at=0", "volume 1 0.25",
                                     "volume 1 0.5", "volume 2 0", "stop 2", "play 3 click vol=0.25 at=0"}));
}

TEST_F(AudioTest, VolumeMuteAndPitchChangesReachTheBackend) {
    AudioSource* s = MakeSource(Clip("idle", 10.0f));
    s->Play();
    s->volume = 0.5f;
    Frame(0.1);
    s->mute = true;
    Frame(0.1);
    s->mute = false;
    s->pitch = 1.5f;
    s->volume = 3.0f;  // clamped to 1
    // The listener's volume goes out as a separate master value and is not multiplied into the
    // voices: voice 1 gets 1, not 0.25. Unmuting and the new source volume reach it as one call.
    AudioListener::volume = 0.25f;
    Frame(0.1);
    EXPECT_TRUE(s->isPlaying()) << "muted sources keep playing";
    EXPECT_EQ(backend->calls, (Calls{"play 1 idle vol=1 at=0", "volume 1 0.5", "volume 1 0", "master 0.25",
                                     "volume 1 1", "pitch 1 1.5"}));
    s->priority = 400;
    EXPECT_EQ(s->clampedPriority(), 256);
    s->priority = -3;
    EXPECT_EQ(s->clampedPriority(), 0);
}

TEST_F(AudioTest, ZeroLengthClipEndsAtOnce) {
    AudioSource* s = MakeSource(AudioClip::Load("missing"));
    s->loop = true;  // even looping: nothing to repeat
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frame(0.01);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ClipAtAPointPlaysOnATemporaryObject) {
    AudioClip* raw = nullptr;
    {
        // The handle dies with this block, so afterwards the temporary object's source has to keep
        // the clip alive. The raw pointer serves only to compare identity.
        Asset<AudioClip> boom = Clip("boom", 0.5f);
        raw = boom.get();
        AudioSource::PlayClipAtPoint(boom, Vector3(1, 2, 3), 0.7f);
    }
    GameObject* go = GameObject::Find("One shot audio");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    auto* s = go->GetComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip.get(), raw) << "the source keeps the clip alive";
    EXPECT_EQ(backend->calls, Calls{"play 1 boom vol=0.7 at=0"});
    Frame(0.3);
    EXPECT_NE(GameObject::Find("One shot audio"), nullptr);
    // At 0.6 the 0.5 second clip is over, and the temporary object goes with it, so callers have
    // nothing to clean up.
    Frame(0.3);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

}  // namespace
