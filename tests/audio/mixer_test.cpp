// The SDL_mixer backend on SDL's dummy audio driver (no sound card needed): channels, priority
// stealing, the three kinds of pause, volume and loop on the channel, the clip cache, pitch,
// and clip files that cannot be decoded.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "audio/AudioFixture.h"
#include "engine/audio/MixerBackend.h"

using namespace engine;

namespace {

// A 16-bit mono sine of that many seconds: the mixer converts it to the device's format.
std::string ToneWav(double seconds, int rate = 22050) {
    const uint32_t frames = uint32_t(seconds * rate);
    std::string out = "RIFF";
    PutU32(out, 36 + frames * 2);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, 1);
    PutU32(out, uint32_t(rate));
    PutU32(out, uint32_t(rate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, frames * 2);
    for (uint32_t i = 0; i < frames; ++i) PutU16(out, uint16_t(int16_t(8000.0 * std::sin(i * 0.05))));
    return out;
}

class MixerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        auto b = MixerAudioBackend::Open(channels, &why);
        ASSERT_NE(b, nullptr) << why;
        mixer = b.get();
        AudioSystem::SetBackend(std::move(b));
    }

    // A source on its own object playing `clip` (written once as a tone of `seconds`).
    AudioSource* Speaker(const std::string& clip, bool loop = true, int priority = 128, double seconds = 3.0) {
        if (!std::filesystem::exists(AudioFile(clip + ".wav"))) WriteFile(AudioFile(clip + ".wav"), ToneWav(seconds));
        AudioSource* s = MakeSource(AudioClip::Load(clip));
        s->loop = loop;
        s->priority = priority;
        return s;
    }

    MixerAudioBackend::ChannelInfo On(VoiceId voice) const {
        const int ch = mixer->ChannelOf(voice);
        return ch < 0 ? MixerAudioBackend::ChannelInfo{} : mixer->channel(ch);
    }

    // The voice a source's Play just started: the audio system numbers voices in order, so the
    // next number less one (asking for it uses a number up, which does no harm).
    static VoiceId LastVoice() { return AudioSystem::NewVoice() - 1; }

    int channels = 4;
    MixerAudioBackend* mixer = nullptr;
};

TEST_F(MixerTest, VoicesGetChannelsWithTheirVolumeAndLoopAndShareTheDecodedClip) {
    AudioListener::volume = 0.5f;
    Frame(0.016);
    AudioSource* music = Speaker("theme");
    music->volume = 0.8f;
    music->Play();
    const VoiceId musicVoice = LastVoice();
    AudioSource* shot = Speaker("theme", false);
    shot->Play();
    const VoiceId shotVoice = LastVoice();

    const auto a = On(musicVoice), b = On(shotVoice);
    ASSERT_TRUE(a.playing && b.playing);
    EXPECT_NE(mixer->ChannelOf(musicVoice), mixer->ChannelOf(shotVoice));
    EXPECT_TRUE(a.loop);
    EXPECT_FALSE(b.loop);
    EXPECT_EQ(a.volume, std::lround(0.8 * 0.5 * MIX_MAX_VOLUME));
    EXPECT_EQ(b.volume, std::lround(0.5 * MIX_MAX_VOLUME));
    EXPECT_EQ(a.chunk, b.chunk) << "one decoded copy of the clip";
    EXPECT_EQ(mixer->cachedClips(), 1u);

    // Volume changes reach the channel: the source's, mute, and the listener's.
    music->volume = 0.25f;
    Frame(0.016);
    EXPECT_EQ(On(musicVoice).volume, std::lround(0.25 * 0.5 * MIX_MAX_VOLUME));
    AudioListener::volume = 1.0f;
    shot->mute = true;
    Frame(0.016);
    EXPECT_EQ(On(musicVoice).volume, std::lround(0.25 * MIX_MAX_VOLUME));
    EXPECT_EQ(On(shotVoice).volume, 0);

    // A stopped voice frees its channel for the next sound.
    const int freed = mixer->ChannelOf(musicVoice);
    music->Stop();
    EXPECT_EQ(mixer->ChannelOf(musicVoice), -1);
    EXPECT_FALSE(mixer->channel(freed).playing);
    AudioSource* next = Speaker("theme");
    next->Play();
    EXPECT_GE(mixer->ChannelOf(LastVoice()), 0);
}

TEST_F(MixerTest, FullChannelsGoToMoreImportantSoundsOnly) {
    // Four channels held by priorities 100, 200, 150, 200 (higher number = less important).
    std::vector<VoiceId> held;
    for (int p : {100, 200, 150, 200}) {
        Speaker("a" + std::to_string(held.size()), true, p)->Play();
        held.push_back(LastVoice());
    }
    for (VoiceId v : held) ASSERT_GE(mixer->ChannelOf(v), 0);

    struct Case {
        int priority;
        bool plays;
        VoiceId loses;  // the voice whose channel it takes
    };
    // The oldest of the least important goes first; an equal or less important sound is dropped.
    const Case cases[] = {{64, true, held[1]}, {250, false, 0}, {150, true, held[3]}, {150, false, 0}, {0, true, held[2]}};
    for (const Case& c : cases) {
        const int before = c.loses ? mixer->ChannelOf(c.loses) : -1;
        Speaker("new" + std::to_string(c.priority), true, c.priority)->Play();
        const VoiceId v = LastVoice();
        EXPECT_EQ(mixer->ChannelOf(v) >= 0, c.plays) << "priority " << c.priority;
        if (c.loses) {
            EXPECT_EQ(mixer->ChannelOf(c.loses), -1) << "priority " << c.priority;
            EXPECT_EQ(mixer->ChannelOf(v), before);
        }
    }
    EXPECT_GE(mixer->ChannelOf(held[0]), 0) << "the most important sound keeps playing";
    int told = 0;
    for (const LogLine& l : Log::Recent()) told += l.text.find("channels are busy") != std::string::npos;
    EXPECT_EQ(told, 1) << "dropping is logged once";
}

TEST_F(MixerTest, SourcePauseListenerPauseAndDevicePauseHoldTheRightChannels) {
    AudioSource* game = Speaker("game");
    AudioSource* menu = Speaker("menu");
    menu->ignoreListenerPause = true;
    game->Play();
    const VoiceId g = LastVoice();
    menu->Play();
    const VoiceId m = LastVoice();
    auto paused = [&](VoiceId v) { return mixer->channel(mixer->ChannelOf(v)).paused; };
    ASSERT_FALSE(paused(g) || paused(m));

    AudioListener::pause = true;
    Frame(0.016);
    EXPECT_TRUE(paused(g));
    EXPECT_FALSE(paused(m)) << "ignores the listener pause";

    menu->Pause();
    EXPECT_TRUE(paused(m));
    AudioListener::pause = false;
    Frame(0.016);
    EXPECT_FALSE(paused(g));
    EXPECT_TRUE(paused(m)) << "its own pause still holds";

    // The window going to the background holds everything and gives back the same state.
    mixer->SetDevicePaused(true);
    EXPECT_TRUE(paused(g) && paused(m));
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_TRUE(game->isPlaying());
    mixer->SetDevicePaused(false);
    EXPECT_FALSE(paused(g));
    EXPECT_TRUE(paused(m));
    menu->UnPause();
    EXPECT_FALSE(paused(m));

    // A sound started while the device is held starts held.
    mixer->SetDevicePaused(true);
    Speaker("late")->Play();
    EXPECT_TRUE(paused(LastVoice()));
}

TEST_F(MixerTest, PitchAndStartTimePlayAResampledOrTurnedCopy) {
    AudioSource* s = Speaker("rifle", false);
    s->Play();
    const VoiceId v = LastVoice();
    const Mix_Chunk* decoded = On(v).chunk;
    ASSERT_NE(decoded, nullptr);

    s->pitch = 0.5f;  // slow motion: half speed, twice as long from where it is
    Frame(0.016);
    const Mix_Chunk* slow = On(v).chunk;
    ASSERT_NE(slow, nullptr);
    EXPECT_NE(slow, decoded);
    EXPECT_NEAR(double(slow->alen), 2.0 * decoded->alen, 0.05 * decoded->alen);
    s->pitch = 1.0f;
    Frame(0.016);
    const Mix_Chunk* rest = On(v).chunk;
    ASSERT_NE(rest, nullptr);
    // The device's clock runs in real time, so the part already played may be next to nothing.
    EXPECT_LE(rest->alen, decoded->alen) << "the rest of the clip, at its own speed";
    EXPECT_LT(double(rest->alen), 1.5 * decoded->alen) << "no longer stretched";

    // A loop started part-way plays the whole clip turned to that point, so it loops seamlessly.
    AudioSource* loop = Speaker("rifle");
    loop->SetTime(1.0f);
    loop->Play();
    const Mix_Chunk* turned = On(LastVoice()).chunk;
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->alen, decoded->alen);
    const int frameBytes = 4;  // 16-bit stereo on the device
    const std::size_t offset = std::size_t(mixer->deviceRate()) * frameBytes;  // one second in
    EXPECT_EQ(std::memcmp(turned->abuf, decoded->abuf + offset, 64), 0);
    EXPECT_EQ(std::memcmp(turned->abuf + (decoded->alen - offset), decoded->abuf, 64), 0);
}

TEST_F(MixerTest, LowMemoryFreesDecodedSoundsNoVoicePlaysAndKeepsThoseThatDo) {
    AudioSource* music = Speaker("music");
    AudioSource* paused = Speaker("held");
    AudioSource* shot = Speaker("shot", false, 128, 0.05);
    music->Play();
    paused->Play();
    const VoiceId heldVoice = LastVoice();
    paused->Pause();
    shot->Play();
    shot->Stop();
    AudioSource* broken = Speaker("broken");
    WriteFile(AudioFile("broken.wav"), "RIFF----WAVEjunk, not a sound");
    broken->Play();
    ASSERT_EQ(mixer->cachedClips(), 4u);

    // Only the stopped shot goes: the music plays, the paused voice resumes from its chunk,
    // and a file that failed stays remembered so it is not reported again.
    EXPECT_EQ(mixer->DropUnusedSounds(), 1u);
    EXPECT_EQ(mixer->cachedClips(), 3u);
    paused->UnPause();
    EXPECT_TRUE(On(heldVoice).playing);
    EXPECT_FALSE(On(heldVoice).paused);
    EXPECT_TRUE(music->isPlaying());
    const std::size_t errors = Log::ErrorCount();
    broken->Stop();
    broken->Play();
    EXPECT_EQ(Log::ErrorCount(), errors);

    // Played again, the shot decodes again.
    shot->Play();
    EXPECT_TRUE(On(LastVoice()).playing);
    EXPECT_EQ(mixer->cachedClips(), 4u);
}

TEST_F(MixerTest, ClipThatCannotBeDecodedIsAnErrorNamingTheFileAndPlaysNothing) {
    AudioSource* s = Speaker("radio");
    WriteFile(AudioFile("radio.wav"), "RIFF----WAVEjunk, not a sound");  // replaced after loading
    s->Play();
    EXPECT_EQ(mixer->ChannelOf(LastVoice()), -1);
    EXPECT_TRUE(Log::Contains("Audio: cannot decode " + AudioFile("radio.wav")));
    for (int i = 0; i < channels; ++i) EXPECT_FALSE(mixer->channel(i).playing);

    // Reported once; the next play of it is quietly nothing.
    const std::size_t errors = Log::ErrorCount();
    s->Stop();
    s->Play();
    EXPECT_EQ(Log::ErrorCount(), errors);
    EXPECT_EQ(mixer->ChannelOf(LastVoice()), -1);

    // A clip with no file at all (its load already said so) plays nothing either.
    AudioSource* ghost = MakeSource(AudioClip::Load("ghost"));
    ghost->Play();
    EXPECT_EQ(mixer->ChannelOf(LastVoice()), -1);
    EXPECT_TRUE(Log::Contains("Audio clip \"ghost\" not found"));
}

TEST_F(MixerTest, OnlyOneDeviceAtATime) {
    std::string why;
    EXPECT_EQ(MixerAudioBackend::Open(4, &why), nullptr);
    EXPECT_EQ(why, "the audio device is already open");
}

// SDL's disk driver stands in for a machine whose sound device cannot be opened: its output
// file lies in a folder that does not exist.
TEST(MixerDeviceFailure, AFailedOpenKeepsTheSubsystemForTheRunAndARetryReusesIt) {
    TempDir dir;
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", (dir.path + "/missing/out.raw").c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        EXPECT_EQ(MixerAudioBackend::Open(4, &why), nullptr) << attempt;
        EXPECT_EQ(why.rfind("cannot open the audio device", 0), 0u) << why;
        // Not taken down (that waits on the driver's device watcher), nor counted twice.
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << attempt;
    }
    // A later open that works takes over the one reference and gives it back when closed.
    SDL_setenv("SDL_DISKAUDIOFILE", (dir.path + "/out.raw").c_str(), 1);
    std::string why;
    auto mixer = MixerAudioBackend::Open(4, &why);
    ASSERT_NE(mixer, nullptr) << why;
    mixer.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // Taken down by someone else meanwhile, the subsystem is brought up again.
    SDL_setenv("SDL_DISKAUDIOFILE", (dir.path + "/missing/out.raw").c_str(), 1);
    EXPECT_EQ(MixerAudioBackend::Open(4, &why), nullptr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixer = MixerAudioBackend::Open(4, &why);
    EXPECT_NE(mixer, nullptr) << why;
    mixer.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
