// The sounds the build synthesises: every one the game uses is there, readable, of a sensible
// length, audible, not clipped, and the loops join up without a click.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "audio/AudioFixture.h"

using namespace engine;

namespace {

// The bounds are wide on purpose: they catch an empty or runaway sound, not a small change of
// length.
struct Expected {
    const char* name;
    float minSeconds, maxSeconds;
    bool loop;
};

const Expected kSounds[] = {
    {"gun_shot", 0.8f, 3.0f, false},       {"bolt", 0.3f, 1.2f, false},          {"reload", 0.6f, 2.0f, false},
    {"shell_drop", 0.2f, 1.0f, false},     {"scope_zoom", 0.05f, 0.4f, false},   {"bullet_whizz", 0.2f, 1.0f, false},
    {"hit_thud", 0.1f, 0.6f, false},       {"body_fall", 0.4f, 1.5f, false},     {"footstep", 0.1f, 0.5f, false},
    {"explosion", 1.5f, 5.0f, false},      {"ui_click", 0.02f, 0.2f, false},     {"typing_tick", 0.01f, 0.1f, false},
    {"countdown_beep", 0.1f, 0.5f, false}, {"lock_on", 0.1f, 0.5f, false},       {"coin", 0.2f, 1.0f, false},
    {"level_complete", 1.0f, 4.0f, false}, {"level_failed", 1.0f, 4.0f, false},  {"player_hurt", 0.15f, 0.8f, false},
    {"voice_enemy_down", 0.5f, 2.0f, false}, {"voice_mission_complete", 0.5f, 2.0f, false},
    {"voice_mission_failed", 0.5f, 2.0f, false}, {"voice_reloading", 0.4f, 2.0f, false},
    {"helicopter_loop", 1.0f, 6.0f, true}, {"engine_loop", 1.0f, 6.0f, true},    {"siren_loop", 2.0f, 8.0f, true},
    {"rain_loop", 1.0f, 6.0f, true},       {"music_menu", 8.0f, 24.0f, true},    {"music_mission", 8.0f, 24.0f, true},
    {"music_hunt", 8.0f, 24.0f, true},
};

// The 16-bit samples of a mono PCM file, from its data chunk.
std::vector<int16_t> Samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Skips "RIFF", the file size and "WAVE" to reach the first chunk.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        // The bytes are read as unsigned, as a negative char would spoil the upper bits; each is
        // widened before its shift.
        const uint32_t size = uint32_t(p[4]) | uint32_t(p[5]) << 8 | uint32_t(p[6]) << 16 | uint32_t(p[7]) << 24;
        if (bytes.compare(at, 4, "data") == 0) {
            // Takes the smaller of the size claimed and the bytes left, so a wrong header cannot
            // make the copy run past the end.
            std::vector<int16_t> out(std::min<std::size_t>(size, bytes.size() - at - 8) / 2);
            std::memcpy(out.data(), bytes.data() + at + 8, out.size() * 2);
            return out;
        }
        // Chunks start on even offsets: a chunk of 3 bytes moves on by 8 + 3 + 1 = 12.
        at += 8 + size + (size & 1u);
    }
    // Without a data chunk the result is empty, which the caller asserts against.
    return {};
}

// Uses no fixture, because it reads the files directly and goes through neither the clip cache nor
// an assets folder.
TEST(GeneratedSounds, EverySoundIsThereAudibleUnclippedAndLoopsJoin) {
    const std::string dir = AudioClip::GeneratedFolder();
    ASSERT_FALSE(dir.empty());
    for (const Expected& e : kSounds) {
        // Puts the sound's name on every failure in this round of the loop.
        SCOPED_TRACE(e.name);
        const std::string path = dir + "/" + e.name + ".wav";
        std::ifstream in(path, std::ios::binary);
        // A failed assertion ends the whole test, so the sounds after it in the table are not
        // checked.
        ASSERT_TRUE(in) << path;
        std::string error;
        const std::optional<SoundFileInfo> info = ReadWavInfo(in, error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->channels, 1);
        EXPECT_EQ(info->bitsPerSample, 16);
        EXPECT_TRUE(info->frequency == 22050 || info->frequency == 44100);
        EXPECT_GE(info->length, e.minSeconds);
        EXPECT_LE(info->length, e.maxSeconds);

        const std::vector<int16_t> s = Samples(path);
        ASSERT_FALSE(s.empty());
        int peak = 0, railed = 0, maxStep = 0;
        double energy = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Widened to int, since the absolute value of -32768 does not fit in 16 bits.
            const int v = s[i];
            peak = std::max(peak, std::abs(v));
            // Counts the samples at either end of the range, where a signal that was too loud
            // would have been flattened.
            railed += v >= 32767 || v <= -32767;
            energy += double(v) * v;
            // The largest jump between neighbours is the yardstick for the loop's seam; the first
            // sample has no neighbour before it.
            if (i) maxStep = std::max(maxStep, std::abs(v - s[i - 1]));
        }
        // A fifth of full scale, 6553.
        EXPECT_GT(peak, 32767 / 5) << "too quiet";
        // The root mean square catches what the peak cannot: one loud click in a silent file.
        EXPECT_GT(std::sqrt(energy / double(s.size())), 300.0) << "mostly silence";
        EXPECT_EQ(railed, 0) << "clipped";
        if (e.loop) {
            // Starts and ends near zero, and the jump round the loop is no bigger than one
            // the sound makes anyway.
            EXPECT_LT(std::abs(int(s.front())), 1200);
            EXPECT_LT(std::abs(int(s.back())), 1200);
            // With a first sample of 300 and a last of -250 the seam jumps by 550, which passes
            // only if the sound itself steps that far somewhere. The floor of 200 spares very
            // smooth loops.
            EXPECT_LE(std::abs(int(s.front()) - int(s.back())), std::max(maxStep, 200));
        } else {
            EXPECT_LT(std::abs(int(s.front())), 200) << "a one-shot starts without a click";
            EXPECT_LT(std::abs(int(s.back())), 200) << "and ends without one";
        }
    }
}

TEST_F(AudioTest, ClipNamesFindTheGeneratedSoundsUnlessTheAssetsHaveTheirOwn) {
    std::shared_ptr<AudioClip> shot = AudioClip::Load("gun_shot");
    // The test's own audio folder has no such file, so the lookup goes on to the generated ones.
    EXPECT_EQ(shot->path, AudioClip::GeneratedFolder() + "/gun_shot.wav");
    EXPECT_GT(shot->length, 0.5f);
    EXPECT_EQ(Log::ErrorCount(), 0u);

    // A recording in the assets folder takes the generated sound's place.
    std::ifstream src(shot->path, std::ios::binary);
    // The copy holds the same bytes, so only the path can tell which file was used.
    WriteFile(AudioFile("gun_shot.wav"), std::string((std::istreambuf_iterator<char>(src)), std::istreambuf_iterator<char>()));
    // The name is already remembered with the generated file, and the new one would not be looked
    // for otherwise.
    AudioClip::ClearCache();
    EXPECT_EQ(AudioClip::Load("gun_shot")->path, AudioFile("gun_shot.wav"));
}

}  // namespace
