// Clip facts read from the files in assets/audio, and what a damaged or missing file gives.
#include <ostream>
#include <sstream>

#include "audio/AudioFixture.h"
#include "engine/reflect/Asset.h"

using namespace engine;

namespace {

struct WavShape {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t frames = 8000;
    bool listChunkFirst = false;   // an odd-sized chunk before "fmt " and "data"
    bool claimsTooMuch = false;    // the header of a recording that was cut short
};

std::string MakeWav(const WavShape& w) {
    const uint16_t blockAlign = uint16_t(w.channels * w.bits / 8);
    const uint32_t dataBytes = w.frames * blockAlign;
    std::string body = "WAVE";
    if (w.listChunkFirst) {
        body += "LIST";
        PutU32(body, 3);
        body += std::string("abc") + '\0';  // padding byte
    }
    body += "fmt ";
    PutU32(body, 16);
    PutU16(body, w.format);
    PutU16(body, w.channels);
    PutU32(body, w.rate);
    PutU32(body, w.rate * blockAlign);
    PutU16(body, blockAlign);
    PutU16(body, w.bits);
    body += "data";
    PutU32(body, w.claimsTooMuch ? 0xFFFFFFFFu : dataBytes);
    body += std::string(dataBytes, '\x01');
    std::string file = "RIFF";
    PutU32(file, uint32_t(body.size()));
    return file + body;
}

struct WavCase {
    const char* name;
    WavShape shape;
    float length;
    int channels, frequency;
};

void PrintTo(const WavCase& c, std::ostream* os) { *os << c.name; }

const WavCase kWavs[] = {
    {"mono 16-bit, one second", {1, 1, 8000, 16, 8000}, 1.0f, 1, 8000},
    {"stereo 44.1 kHz, half a second", {1, 2, 44100, 16, 22050}, 0.5f, 2, 44100},
    {"8-bit after an odd-sized chunk", {1, 1, 11025, 8, 11025, true}, 1.0f, 1, 11025},
    {"24-bit stereo", {1, 2, 48000, 24, 12000}, 0.25f, 2, 48000},
    {"32-bit float", {3, 1, 22050, 32, 44100}, 2.0f, 1, 22050},
    {"header claims more data than the file has", {1, 1, 8000, 16, 4000, false, true}, 0.5f, 1, 8000},
};

class WavTest : public AudioTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavTest, LengthFromTheHeader) {
    const WavCase& c = GetParam();
    WriteFile(AudioFile("shot.wav"), MakeWav(c.shape));
    std::shared_ptr<AudioClip> clip = AudioClip::Load("shot");
    EXPECT_NEAR(clip->length, c.length, 1e-6f) << c.name;
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->frequency, c.frequency);
    EXPECT_EQ(clip->path, AudioFile("shot.wav"));
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, WavTest, ::testing::ValuesIn(kWavs));

struct BadCase {
    const char* name;
    std::string bytes;
    const char* reason;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::string Corrupt(std::string wav, std::size_t at, const std::string& with) { return wav.replace(at, with.size(), with); }

const WavShape kGood{};

class BadWavTest : public AudioTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadWavTest, DamagedFileIsAZeroLengthClipWithOneError) {
    const BadCase& c = GetParam();
    WriteFile(AudioFile("boom.wav"), c.bytes);
    std::shared_ptr<AudioClip> clip = AudioClip::Load("boom");
    EXPECT_EQ(clip->length, 0.0f) << c.name;
    EXPECT_EQ(clip->path, "");
    EXPECT_EQ(Log::ErrorCount(), 1u);
    EXPECT_TRUE(Log::Contains(c.reason)) << c.name;
    // Asked again, the same clip, and no second error.
    EXPECT_EQ(AudioClip::Load("boom"), clip);
    EXPECT_EQ(Log::ErrorCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadWavTest,
    ::testing::Values(BadCase{"not RIFF", Corrupt(MakeWav(kGood), 0, "RIFX"), "not a RIFF/WAVE file"},
                      BadCase{"empty", "", "not a RIFF/WAVE file"},
                      BadCase{"compressed", Corrupt(MakeWav(kGood), 20, std::string("\x02\x00", 2)),
                              "unsupported WAVE encoding 2"},
                      BadCase{"zero rate", Corrupt(MakeWav(kGood), 24, std::string(4, '\0')),
                              "zero channels, rate or block size"},
                      BadCase{"cut inside the format chunk", MakeWav(kGood).substr(0, 30), "format chunk too short"},
                      BadCase{"no data chunk", MakeWav(kGood).substr(0, 36), "no data chunk"},
                      BadCase{"data before format", Corrupt(MakeWav(kGood), 12, "data"), "data chunk before the format chunk"},
                      // Past the limits the mixer would unpack the whole file for nothing a game needs.
                      BadCase{"too many channels", MakeWav({1, 300, 8000, 16, 10}), "300 channels, more than the 8 allowed"},
                      BadCase{"rate too high", MakeWav({1, 1, 500000, 8, 10}), "a rate of 500000 Hz, outside 1 to 384000 Hz"},
                      BadCase{"too long", MakeWav({1, 1, 8000, 8, 301 * 8000}), "301.0 s long, longer than the 300 s allowed"}));

TEST_F(AudioTest, AFileLargerThanASoundMayBeIsRefusedWithoutReadingIt) {
    // A sound header in front of 33 MiB (sparse: no room taken on the disk).
    WriteFile(AudioFile("huge.wav"), MakeWav(kGood));
    std::filesystem::resize_file(AudioFile("huge.wav"), std::uintmax_t(33) << 20);
    std::shared_ptr<AudioClip> clip = AudioClip::Load("huge");
    EXPECT_EQ(clip->path, "");
    EXPECT_EQ(clip->length, 0.0f);
    EXPECT_TRUE(Log::Contains("Audio clip \"huge\" cannot be read: " + AudioFile("huge.wav") +
                              ": larger than the 32 MiB allowed"));
    EXPECT_EQ(Log::ErrorCount(), 1u);
}

TEST_F(AudioTest, MissingClipIsReportedOnceAndHasNoLength) {
    std::shared_ptr<AudioClip> clip = AudioClip::Load("ghost");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->length, 0.0f);
    EXPECT_EQ(clip->name, "ghost");
    EXPECT_TRUE(Log::Contains("Audio clip \"ghost\" not found"));
    AudioClip::Load("ghost");
    EXPECT_EQ(Log::ErrorCount(), 1u);
}

TEST_F(AudioTest, NamesCannotLeaveTheAssetsFolder) {
    std::filesystem::create_directories(assets.File("secret"));
    WriteFile(assets.File("secret/x.wav"), MakeWav(kGood));
    for (const char* name : {"../secret/x", "/etc/passwd", "a//b", "./x", "a\\b", ""}) {
        EXPECT_FALSE(Assets::IsSafeName(name)) << name;
        EXPECT_EQ(AudioClip::Load(name)->length, 0.0f) << name;
    }
    EXPECT_TRUE(Assets::IsSafeName("ui/click"));
    EXPECT_TRUE(Log::Contains("is not a valid asset name"));
}

// --- Ogg ---

std::string OggPage(uint64_t granule, const std::string& packet) {
    std::string page = "OggS";
    page += '\0';        // version
    page += '\x02';      // first page of the stream
    PutU64(page, granule);
    PutU32(page, 1234);  // serial
    PutU32(page, 0);     // sequence
    PutU32(page, 0);     // checksum (not checked)
    page += '\x01';      // one segment
    page += char(packet.size());
    return page + packet;
}

std::string VorbisId(uint8_t channels, uint32_t rate) {
    std::string p = "\x01vorbis";
    PutU32(p, 0);
    p += char(channels);
    PutU32(p, rate);
    p += std::string(13, '\0');
    return p;
}

std::string OpusHead(uint8_t channels, uint16_t preSkip) {
    std::string p = "OpusHead";
    p += '\x01';
    p += char(channels);
    PutU16(p, preSkip);
    PutU32(p, 48000);
    p += std::string(3, '\0');
    return p;
}

TEST_F(AudioTest, OggLengthFromTheLastPage) {
    WriteFile(AudioFile("wind.ogg"), OggPage(0, VorbisId(2, 44100)) + OggPage(44100, std::string(40, 'x')) +
                                         OggPage(3 * 44100 / 2, std::string(40, 'y')));
    std::shared_ptr<AudioClip> wind = AudioClip::Load("wind");
    EXPECT_FLOAT_EQ(wind->length, 1.5f);
    EXPECT_EQ(wind->channels, 2);
    EXPECT_EQ(wind->frequency, 44100);
    EXPECT_TRUE(wind->lengthKnown);

    WriteFile(AudioFile("voice.ogg"), OggPage(0, OpusHead(1, 312)) + OggPage(48000 + 312, std::string(20, 'z')));
    EXPECT_FLOAT_EQ(AudioClip::Load("voice")->length, 1.0f);
}

TEST_F(AudioTest, OggWithoutAReadableEndCountsAsOneSecond) {
    // Every later page says "no packet ends here".
    WriteFile(AudioFile("odd.ogg"), OggPage(0, VorbisId(1, 22050)) + OggPage(~uint64_t(0), std::string(30, 'q')));
    std::shared_ptr<AudioClip> odd = AudioClip::Load("odd");
    EXPECT_FLOAT_EQ(odd->length, 1.0f);
    EXPECT_FALSE(odd->lengthKnown);
    EXPECT_EQ(Log::ErrorCount(), 0u);

    WriteFile(AudioFile("flac.ogg"), OggPage(0, "\x7f" "FLAC" + std::string(20, '\0')));
    EXPECT_EQ(AudioClip::Load("flac")->length, 0.0f);
    EXPECT_TRUE(Log::Contains("unknown Ogg codec"));
}

TEST_F(AudioTest, WavIsPreferredAndADamagedWavFallsBackToOgg) {
    WriteFile(AudioFile("music.wav"), MakeWav({1, 1, 8000, 16, 16000}));
    WriteFile(AudioFile("music.ogg"), OggPage(0, VorbisId(1, 8000)) + OggPage(8000, "x"));
    EXPECT_FLOAT_EQ(AudioClip::Load("music")->length, 2.0f);

    WriteFile(AudioFile("theme.wav"), "RIFF, but not really");
    WriteFile(AudioFile("theme.ogg"), OggPage(0, VorbisId(1, 8000)) + OggPage(4000, "x"));
    EXPECT_FLOAT_EQ(AudioClip::Load("theme")->length, 0.5f);
    EXPECT_EQ(AudioClip::Load("theme")->path, AudioFile("theme.ogg"));
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

// --- the asset field ---

class RecordingContext : public LoadContext {
public:
    std::vector<std::string> failures;
    bool Fail(const json::Value&, const std::string& message) override {
        failures.push_back(message);
        return false;
    }
    void RequestRef(const json::Value&, const TypeInfo&, void*, Assign) override {}
};

TEST_F(AudioTest, ClipFieldsReadAndWriteTheClipName) {
    WriteFile(AudioFile("shot.wav"), MakeWav(kGood));
    const FieldCodec& codec = CodecFor<Asset<AudioClip>>();
    EXPECT_STREQ(codec.typeName, "asset");
    RecordingContext ctx;
    Asset<AudioClip> field;
    ASSERT_TRUE(codec.read(&field, json::Value("shot"), ctx));
    ASSERT_TRUE(field);
    EXPECT_EQ(field.get(), AudioClip::Load("shot").get()) << "shared with every other user of the name";
    EXPECT_EQ(codec.write(&field).asString(), "shot");

    Asset<AudioClip> copy;
    codec.copy(&copy, &field);
    EXPECT_EQ(copy, field);

    EXPECT_TRUE(codec.read(&field, json::Value(), ctx));
    EXPECT_FALSE(field);
    EXPECT_TRUE(codec.write(&field).isNull());

    EXPECT_FALSE(codec.read(&field, json::Value(3), ctx));
    EXPECT_FALSE(codec.read(&field, json::Value("../../etc/passwd"), ctx));
    EXPECT_EQ(ctx.failures, (std::vector<std::string>{"expected an asset name",
                                                      "\"../../etc/passwd\" is not a valid asset name"}));
}

}  // namespace
