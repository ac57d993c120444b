// Clip facts read from the files in assets/audio, and what a damaged or missing file gives.
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <ostream>
#include <sstream>

#include "audio/AudioFixture.h"
#include "engine/reflect/Asset.h"

using namespace engine;

namespace {

// The cases fill this by position, so the order of the fields matters. The defaults describe one
// second of 16-bit mono.
struct WavShape {
    // The WAVE format code: 1 is integer PCM and 3 is floating point.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t frames = 8000;
    bool listChunkFirst = false;   // an odd-sized chunk before "fmt " and "data"
    bool claimsTooMuch = false;    // the header of a recording that was cut short
};

// Without the LIST chunk the fields sit at fixed offsets that the damaged cases rely on: "fmt " at
// 12, the format code at 20, the rate at 24, "data" at 36 and the samples from 44.
std::string MakeWav(const WavShape& w) {
    // Bytes in one frame, all channels together: 24-bit stereo gives 2 * 24 / 8 = 6, so its 12000
    // frames take 72000 bytes.
    const uint16_t blockAlign = uint16_t(w.channels * w.bits / 8);
    const uint32_t dataBytes = w.frames * blockAlign;
    std::string body = "WAVE";
    if (w.listChunkFirst) {
        body += "LIST";
        // The size leaves out the padding byte, as RIFF requires. A reader that skips just 3 bytes
        // lands on the padding and misses the "fmt " tag.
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
    // The false size is the largest the field can hold, while the samples below are still written
    // at their true number. The length must then come from what is there: 8000 bytes of 16-bit
    // mono at 8000 Hz are 0.5 s.
    PutU32(body, w.claimsTooMuch ? 0xFFFFFFFFu : dataBytes);
    body += std::string(dataBytes, '\x01');
    std::string file = "RIFF";
    // The RIFF size counts everything after itself, "WAVE" included. For the default shape that is
    // 16036 bytes, in a file of 16044.
    PutU32(file, uint32_t(body.size()));
    return file + body;
}

struct WavCase {
    const char* name;
    WavShape shape;
    float length;
    int channels, frequency;
};

// GoogleTest finds this by the argument's type and shows the name in its output, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const WavCase& c, std::ostream* os) { *os << c.name; }

// The length expected is frames over rate, such as 44100 / 22050 = 2 s for the float file. The
// trailing true values switch on the odd-sized chunk and the false data size.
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
    // The path also proves that the clip came from this test's own folder.
    EXPECT_EQ(clip->path, AudioFile("shot.wav"));
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, WavTest, ::testing::ValuesIn(kWavs));

// The reason is a piece of text looked for in the log, so it need not be the whole message.
struct BadCase {
    const char* name;
    std::string bytes;
    const char* reason;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Overwrites bytes in place, so the file keeps its length and every later offset stays valid. It
// works on its own copy of the bytes.
std::string Corrupt(std::string wav, std::size_t at, const std::string& with) { return wav.replace(at, with.size(), with); }

const WavShape kGood{};

class BadWavTest : public AudioTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadWavTest, DamagedFileIsAZeroLengthClipWithOneError) {
    const BadCase& c = GetParam();
    WriteFile(AudioFile("boom.wav"), c.bytes);
    std::shared_ptr<AudioClip> clip = AudioClip::Load("boom");
    EXPECT_EQ(clip->length, 0.0f) << c.name;
    // An empty path marks a clip with no usable file behind it.
    EXPECT_EQ(clip->path, "");
    EXPECT_EQ(Log::ErrorCount(), 1u);
    EXPECT_TRUE(Log::Contains(c.reason)) << c.name;
    // Asked again, the same clip, and no second error.
    EXPECT_EQ(AudioClip::Load("boom"), clip);
    EXPECT_EQ(Log::ErrorCount(), 1u);
}

// The offsets are those of the default header: 0 is the RIFF tag, 12 the "fmt " tag, 20 the format
// code and 24 the rate. Cutting at 30 ends inside the format chunk, and cutting at 36 ends right
// after it. Strings holding zero bytes are given a length, since a plain literal would stop at the
// first zero. The last case has 301 * 8000 one-byte frames at 8000 Hz, one second over the limit.
INSTANTIATE_TEST_SUITE_P(
    Files, BadWavTest,
    ::testing::Values(BadCase{"not RIFF", Corrupt(MakeWav(kGood), 0, "RIFX"), "not a readable RIFF/WAVE file"},
                      BadCase{"empty", "", "not a readable RIFF/WAVE file (Format not recognised"},
                      BadCase{"compressed", Corrupt(MakeWav(kGood), 20, std::string("\x02\x00", 2)),
                              "not a readable RIFF/WAVE file"},
                      BadCase{"zero rate", Corrupt(MakeWav(kGood), 24, std::string(4, '\0')),
                              "not a readable RIFF/WAVE file"},
                      BadCase{"cut inside the format chunk", MakeWav(kGood).substr(0, 30), "not a readable RIFF/WAVE file"},
                      BadCase{"no data chunk", MakeWav(kGood).substr(0, 36), "not a readable RIFF/WAVE file"},
                      BadCase{"data before format", Corrupt(MakeWav(kGood), 12, "data"), "not a readable RIFF/WAVE file"},
                      // Past the limits the mixer would unpack the whole file for nothing a game needs.
                      BadCase{"too many channels", MakeWav({1, 300, 8000, 16, 10}), "300 channels, more than the 8 allowed"},
                      BadCase{"rate too high", MakeWav({1, 1, 500000, 8, 10}), "a rate of 500000 Hz, outside 1 to 384000 Hz"},
                      BadCase{"too long", MakeWav({1, 1, 8000, 8, 301 * 8000}), "301.0 s long, longer than the 300 s allowed"}));

TEST_F(AudioTest, AFileLargerThanASoundMayBeIsRefusedWithoutReadingIt) {
    // A sound header in front of 33 MiB (sparse: no room taken on the disk).
    WriteFile(AudioFile("huge.wav"), MakeWav(kGood));
    // The header still describes one second of sound, so only the size of the file can be the
    // cause of the refusal. The cast widens the 33 before the shift turns it into MiB.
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
    // A name with no file still gives an object, so a caller can read its length without checking
    // for null.
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->length, 0.0f);
    EXPECT_EQ(clip->name, "ghost");
    EXPECT_TRUE(Log::Contains("Audio clip \"ghost\" not found"));
    // The second request must not add to the error count checked below.
    AudioClip::Load("ghost");
    EXPECT_EQ(Log::ErrorCount(), 1u);
}

TEST_F(AudioTest, NamesCannotLeaveTheAssetsFolder) {
    std::filesystem::create_directories(assets.File("secret"));
    // A readable sound of one second outside the audio folder: if "../secret/x" were followed, the
    // length would be 1 and not 0.
    WriteFile(assets.File("secret/x.wav"), MakeWav(kGood));
    for (const char* name : {"../secret/x", "/etc/passwd", "a//b", "./x", "a\\b", ""}) {
        EXPECT_FALSE(Assets::IsSafeName(name)) << name;
        EXPECT_EQ(AudioClip::Load(name)->length, 0.0f) << name;
    }
    // A single slash into a subfolder is allowed; it is the steps upward, absolute paths, doubled
    // slashes, dots and backslashes that are refused.
    EXPECT_TRUE(Assets::IsSafeName("ui/click"));
    EXPECT_TRUE(Log::Contains("is not a valid asset name"));
}

// --- files written by an encoder ---

// A noisy tone of `frames` frames encoded by libsndfile as `format`, as the file's bytes (the
// noise keeps a compressed file long enough to span many pages).
std::string Encoded(int format, int channels, int rate, sf_count_t frames) {
    // Tests run in parallel processes: each writes its own file.
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / ("encoded-" + std::to_string(::getpid()) + ".tmp")).string();
    // libsndfile reads these fields when it opens a file for writing, so the ones not set below
    // must be zero.
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(out, nullptr) << sf_strerror(nullptr);
    // ASSERT macros need a function returning void, so the failure is recorded above and the
    // function leaves by hand.
    if (!out) return {};
    std::vector<float> samples(std::size_t(frames) * std::size_t(channels));
    // A fixed seed gives the same samples on every run, and unsigned arithmetic wraps without
    // harm.
    uint32_t noise = 12345;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits give noise of at most 0.15 either way, so with the 0.5 tone the signal
        // stays within 0.65 and does not clip.
        samples[i] = 0.5f * std::sin(float(i) * 0.05f) + 0.3f * (float(noise >> 8) / float(1 << 24) - 0.5f);
    }
    EXPECT_EQ(sf_writef_float(out, samples.data(), frames), frames);
    // Closing writes out what the encoder still holds and completes the header, so it has to come
    // before the file is read back.
    sf_close(out);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

// The frames a decoder gets out of the file, read to its end.
sf_count_t DecodedFrames(const std::string& path) {
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    // A file that cannot be opened gives -1, which differs from one that opens but holds no
    // frames.
    if (!in) return -1;
    // Sized after opening, since the number of channels is known only then.
    std::vector<float> buffer(std::size_t(1024) * std::size_t(info.channels));
    sf_count_t frames = 0;
    // The count is in frames, not samples, and the last read may be short; a result of 0 ends the
    // loop.
    for (sf_count_t got; (got = sf_readf_float(in, buffer.data(), 1024)) > 0;) frames += got;
    sf_close(in);
    return frames;
}

struct EncodedCase {
    const char* name;
    const char* file;
    int format, channels, rate;
    sf_count_t frames;
};

void PrintTo(const EncodedCase& c, std::ostream* os) { *os << c.name; }

// Lengths such as 12345 and 7777 frames are no round number of codec blocks, so a length rounded
// up to whole blocks would fail.
const EncodedCase kEncoded[] = {
    {"Vorbis mono, 1.5 s", "wind.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 66150},
    {"Vorbis stereo, an odd length", "rain.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050, 12345},
    {"Opus mono, 1 s", "voice.ogg", SF_FORMAT_OGG | SF_FORMAT_OPUS, 1, 48000, 48000},
    {"Opus stereo, 0.3 s", "radio.ogg", SF_FORMAT_OGG | SF_FORMAT_OPUS, 2, 48000, 14400},
    {"WAVE of floats", "hum.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 32000, 7777},
    {"extensible WAVE", "buzz.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 1, 16000, 4000},
};

class EncodedTest : public AudioTest, public ::testing::WithParamInterface<EncodedCase> {};

TEST_P(EncodedTest, LengthIsExactlyTheFramesEncoded) {
    const EncodedCase& c = GetParam();
    WriteFile(AudioFile(c.file), Encoded(c.format, c.channels, c.rate, c.frames));
    // Cuts the four characters of the extension, so "wind.ogg" is asked for as "wind".
    const std::string name = std::string(c.file).substr(0, std::string(c.file).size() - 4);
    std::shared_ptr<AudioClip> clip = AudioClip::Load(name);
    EXPECT_EQ(clip->path, AudioFile(c.file));
    EXPECT_EQ(clip->samples, c.frames);
    // Divided in double and rounded to float once, so long clips lose no precision on the way.
    EXPECT_FLOAT_EQ(clip->length, float(double(c.frames) / c.rate));
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->frequency, c.rate);
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, EncodedTest, ::testing::ValuesIn(kEncoded));

TEST_F(AudioTest, AnOggFileCutShortIsAsLongAsWhatItDecodesTo) {
    const std::string whole = Encoded(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 44100 * 3);
    // Half the bytes can end in the middle of a page and leave no final page to read the length
    // from.
    WriteFile(AudioFile("storm.ogg"), whole.substr(0, whole.size() / 2));
    std::shared_ptr<AudioClip> clip = AudioClip::Load("storm");
    // The expected length is what libsndfile decodes, because the frames that survive the cut
    // cannot be worked out from the byte count.
    const sf_count_t decoded = DecodedFrames(AudioFile("storm.ogg"));
    ASSERT_GT(decoded, 0);
    // Makes sure that the cut really lost sound; otherwise the comparison below would prove
    // nothing.
    EXPECT_LT(decoded, 44100 * 3);
    EXPECT_EQ(clip->samples, decoded);
    EXPECT_FLOAT_EQ(clip->length, float(double(decoded) / 44100));
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(AudioTest, SoundsTheMixerCannotPlayAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* file;
        const char* reason;
    };
    // Each case has a file name of its own, because clips are remembered by name. The Ogg page
    // header contains a zero byte, so its string is given a length of 6.
    const Case cases[] = {
        {"compressed WAVE", Encoded(SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 1, 8000, 8000), "adpcm.wav",
         "unsupported WAVE encoding"},
        {"an Ogg page of another codec", std::string("OggS\0\2", 6) + std::string(50, '\0'), "flac.ogg",
         "not a readable Ogg file"},
        {"Ogg bytes in a .wav", Encoded(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, 800), "vorbis.wav",
         "not a RIFF/WAVE file"},
        {"WAVE bytes in a .ogg", MakeWav(kGood), "pcm.ogg", "not an Ogg Vorbis or Opus file"},
    };
    for (const Case& c : cases) {
        // Starts the error count afresh, so that each case has to log exactly one.
        Log::ClearRing();
        WriteFile(AudioFile(c.file), c.bytes);
        const std::string name = std::string(c.file).substr(0, std::string(c.file).size() - 4);
        std::shared_ptr<AudioClip> clip = AudioClip::Load(name);
        EXPECT_EQ(clip->path, "") << c.what;
        EXPECT_EQ(clip->length, 0.0f) << c.what;
        EXPECT_TRUE(Log::Contains(c.reason)) << c.what;
        EXPECT_EQ(Log::ErrorCount(), 1u) << c.what;
    }
}

TEST_F(AudioTest, WavIsPreferredAndADamagedWavFallsBackToOgg) {
    // The two files differ in length, 2 s against 1 s, so the length alone tells which was taken.
    WriteFile(AudioFile("music.wav"), MakeWav({1, 1, 8000, 16, 16000}));
    WriteFile(AudioFile("music.ogg"), Encoded(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, 8000));
    EXPECT_FLOAT_EQ(AudioClip::Load("music")->length, 2.0f);

    // It begins with the right four letters, so the damage shows only when the header is read.
    WriteFile(AudioFile("theme.wav"), "RIFF, but not really");
    WriteFile(AudioFile("theme.ogg"), Encoded(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, 4000));
    EXPECT_FLOAT_EQ(AudioClip::Load("theme")->length, 0.5f);
    EXPECT_EQ(AudioClip::Load("theme")->path, AudioFile("theme.ogg"));
    // A damaged WAVE file is no error as long as the Ogg file beside it can be used.
    EXPECT_EQ(Log::ErrorCount(), 0u);
}

// --- the asset field ---

class RecordingContext : public LoadContext {
public:
    std::vector<std::string> failures;
    bool Fail(const json::Value&, const std::string& message) override {
        failures.push_back(message);
        // Returning false lets a codec report the failure and fail its read in one statement.
        return false;
    }
    // Does nothing: clip fields are filled within the read itself and need no later reference.
    void RequestRef(const json::Value&, const TypeInfo&, void*, Assign) override {}
};

TEST_F(AudioTest, ClipFieldsReadAndWriteTheClipName) {
    WriteFile(AudioFile("shot.wav"), MakeWav(kGood));
    // The codec works through untyped pointers, so the field handed to it must be of the type it
    // was looked up for.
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

    // A null value is accepted and empties the field, and an empty field is written back as null.
    EXPECT_TRUE(codec.read(&field, json::Value(), ctx));
    EXPECT_FALSE(field);
    EXPECT_TRUE(codec.write(&field).isNull());

    EXPECT_FALSE(codec.read(&field, json::Value(3), ctx));
    EXPECT_FALSE(codec.read(&field, json::Value("../../etc/passwd"), ctx));
    // The list is exact, so it also shows that the two good reads above recorded no failure.
    EXPECT_EQ(ctx.failures, (std::vector<std::string>{"expected an asset name",
                                                      "\"../../etc/passwd\" is not a valid asset name"}));
}

}  // namespace
