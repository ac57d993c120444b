// Synthesises every sound of the game into a folder as 16-bit mono WAV files:
//
//     soundgen OUTPUT_DIR
//
// The build runs it, so the sounds are made on the machine that builds the game, the same way
// every time (fixed seeds, no clock, no outside files).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "Instruments.h"

namespace soundgen {

// The whole file is built in memory, then written. On failure it returns false with the reason in
// `error`, and a file already at `path` is left as it was.
bool WriteWav(const std::string& path, const Buffer& samples, std::string& error) {
    std::string bytes;
    // Bytes go out low half first, as WAV requires, whatever the byte order of the machine.
    auto u16 = [&](uint32_t v) {
        bytes += char(v & 0xff);
        bytes += char((v >> 8) & 0xff);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    bytes += "RIFF";
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples. One second of sound gives 88200 data bytes and 88236 here.
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    // The length of the format chunk's body, the six fields that follow.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per sample frame and bits per sample. All three follow from
    // 16-bit mono and must change together with it.
    u32(kRate * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(dataBytes);
    for (float x : samples) {
        // Clamped before scaling, so an overshoot flattens at full level instead of wrapping to
        // the opposite sign. The range used is -32767 to 32767.
        const long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        u16(uint32_t(uint16_t(int16_t(v))));
    }
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushed before the test, so that an error held back by buffering shows up here. The
        // stream's scope ends before the rename, so the file is closed by then.
        out.flush();
        if (!out) {
            error = "cannot write " + temp + ": " + std::strerror(errno);
            return false;
        }
    }
    std::error_code ec;
    // Replaces an existing target. The error_code form reports failure through `ec` rather than by
    // throwing.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename " + temp + ": " + ec.message();
        return false;
    }
    return true;
}

namespace {

// A time as the sample offset Mix expects: At(0.02) is 882.
long At(double seconds) { return Samples(seconds); }

// Runs a filter over a loop twice, keeping the second pass, so its output is periodic too.
void FilterLoop(Buffer& b, Biquad f) {
    Buffer copy = b;
    // The first pass only warms the filter up: it ends in the state that the loop's last sample
    // leaves behind, and the second pass starts from there. From a cold start, the first samples
    // would not continue the last ones.
    for (float x : copy) (void)f(x);
    for (float& x : b) x = f(x);
}

// A music loop on a beat grid. Notes that ring past the end come round to the start.
struct Track {
    double bpm;
    int bars;
    Buffer out;
    // Four beats to the bar: 8 bars at 100 bpm are 32 beats, 19.2 s or 846720 samples. The length
    // is fixed here, and later notes do not extend it.
    Track(double bpm_, int bars_) : bpm(bpm_), bars(bars_), out(std::size_t(Samples(bars_ * 4 * 60.0 / bpm_))) {}
    double Sec(double beats) const { return beats * 60.0 / bpm; }
    // `beat` counts from 0 at the start of the loop, not of the bar.
    void Add(const Buffer& b, double beat, float gain) { Mix(out, b, At(Sec(beat)), gain, true); }
};

// ---- Weapon -----------------------------------------------------------------------------

Buffer GunShot() {
    Rng r(101);
    Buffer b(std::size_t(Samples(1.8)));
    Osc boom;
    Biquad crackHp = HighPass(1800), bodyLp = LowPass(1600), tailLp = LowPass(420), echoLp = LowPass(650);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // Every noise layer filters this one sample, so crack, body, tail and echo sound like one
        // event heard in different bands.
        const float n = r.Noise();
        const float crack = crackHp(n) * Hit(t, 0.0004, 0.010);
        const float body = bodyLp(n) * Hit(t, 0.002, 0.08);
        // The boom drops from 126 towards 36 Hz.
        const float low = boom.Sine(36.0 + 90.0 * std::exp(-t / 0.07)) * Hit(t, 0.003, 0.22);
        const float tail = tailLp(n) * Hit(t, 0.02, 0.45);
        // The shot coming back off distant walls.
        const float echo = echoLp(n) * (Hit(t - 0.31, 0.03, 0.22) * 0.6f + Hit(t - 0.62, 0.05, 0.3) * 0.3f);
        b[i] = crack * 1.3f + body * 1.4f + low * 0.9f + tail * 1.6f + echo * 1.5f;
    }
    // The clip works on the raw sum, so the layer gains also decide how hard it distorts. It
    // changes the peak, so Normalize comes after it.
    SoftClip(b, 1.6f);
    Normalize(b, 0.95f);
    FadeEnds(b, 0.0003, 0.15);
    return b;
}

Buffer Bolt() {
    // One generator runs through all the parts in turn. Inserting, removing or reordering a part
    // changes the noise of those after it.
    Rng r(102);
    Buffer b(std::size_t(Samples(0.62)));
    Mix(b, MetalClick(r, 0.12, {2300, 3900, 6100}, 0.018, 3200), At(0.02));  // handle up
    Mix(b, NoiseGate(r, 0.16, BandPass(2600, 1.5), 0.02, 0.05), At(0.09), 0.25f);  // bolt back
    Mix(b, MetalClick(r, 0.10, {2700, 4400}, 0.012, 4200, 0.7f), At(0.24), 0.6f);
    Mix(b, NoiseGate(r, 0.12, BandPass(2200, 1.5), 0.02, 0.04), At(0.30), 0.2f);  // forward
    // The click and the thud below start together at 0.42 s and are heard as one heavy impact.
    Mix(b, MetalClick(r, 0.16, {1700, 2900, 5200}, 0.025, 2600), At(0.42));      // locked
    Mix(b, Thud(r, 0.12, 260, 180, 0.025, 900), At(0.42), 0.35f);
    Normalize(b, 0.8f);
    FadeEnds(b, 0.0, 0.02);
    return b;
}

Buffer Reload() {
    Rng r(103);
    Buffer b(std::size_t(Samples(1.3)));
    Mix(b, MetalClick(r, 0.10, {1900, 3300}, 0.012, 3000), At(0.04));  // catch released
    Mix(b, NoiseGate(r, 0.22, BandPass(1800, 1.2), 0.03, 0.08), At(0.07), 0.3f);  // clip slides out
    Mix(b, Thud(r, 0.15, 200, 140, 0.03, 700), At(0.30), 0.3f);
    Mix(b, NoiseGate(r, 0.18, BandPass(1500, 1.2), 0.06, 0.03), At(0.62), 0.25f);  // clip goes in
    // As in Bolt, a thud and a click share one start to give the seating its weight.
    Mix(b, Thud(r, 0.2, 190, 130, 0.04, 800), At(0.80), 0.7f);
    Mix(b, MetalClick(r, 0.14, {2100, 3500, 5600}, 0.02, 2800), At(0.80), 0.9f);  // seated
    Mix(b, MetalClick(r, 0.08, {3000, 4800}, 0.01, 4000, 0.6f), At(0.93), 0.4f);
    Normalize(b, 0.8f);
    FadeEnds(b, 0.0, 0.03);
    return b;
}

Buffer ShellDrop() {
    Rng r(104);
    Buffer b(std::size_t(Samples(0.6)));
    // Three bounces at 0, 0.13 and 0.22 s: the gaps shrink and the gain halves each time. The mode
    // frequencies stay close together, so it sounds like the same piece of metal.
    Mix(b, MetalClick(r, 0.25, {4200, 6900, 9100}, 0.05, 6000, 0.5f), At(0.0));
    Mix(b, MetalClick(r, 0.2, {4300, 7000}, 0.04, 6000, 0.5f), At(0.13), 0.5f);
    Mix(b, MetalClick(r, 0.15, {4250, 6950}, 0.03, 6000, 0.5f), At(0.22), 0.25f);
    Normalize(b, 0.5f);
    FadeEnds(b, 0.0, 0.05);
    return b;
}

Buffer ScopeZoom() {
    Rng r(105);
    Buffer b(std::size_t(Samples(0.16)));
    // Clicks at 5, 45 and 85 ms with gains 1, 0.85 and 0.7.
    for (int k = 0; k < 3; ++k) Mix(b, MetalClick(r, 0.04, {3600, 5400}, 0.004, 5000, 0.8f), At(0.005 + 0.04 * k), 1.0f - 0.15f * k);
    Normalize(b, 0.45f);
    FadeEnds(b, 0.0, 0.01);
    return b;
}

// ---- Hits and movement ------------------------------------------------------------------

Buffer BulletWhizz() {
    Rng r(106);
    Buffer b(std::size_t(Samples(0.6)));
    Biquad band = BandPass(3000, 4);
    Osc whistle;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double pass = t - 0.24;  // the moment it goes by: pitch drops, loudness peaks
        // A smooth step from 1 down to 0.55, and 0.775 at the moment of passing. The whistle so
        // slides from 2100 through about 1628 to 1155 Hz.
        const double doppler = 1.0 - 0.45 / (1.0 + std::exp(-pass / 0.03));
        if (i % 32 == 0) band.Set(Biquad::Kind::BandPass, 3400.0 * doppler, 4);
        // A bell curve on the way in and a faster exponential on the way out. Both are 1 at the
        // moment of passing, so they join without a jump.
        const double env = pass < 0 ? std::exp(-pass * pass / (2 * 0.07 * 0.07)) : std::exp(-pass / 0.05);
        b[i] = float((band(r.Noise()) * 1.6f + whistle.Sine(2100.0 * doppler) * 0.12f) * env);
    }
    Normalize(b, 0.7f);
    FadeEnds(b, 0.01, 0.05);
    return b;
}

Buffer HitThud() {
    Rng r(107);
    Buffer b(std::size_t(Samples(0.35)));
    Mix(b, Thud(r, 0.35, 120, 55, 0.06, 900), 0);
    Mix(b, NoiseGate(r, 0.02, BandPass(1800, 1.0), 0.001, 0.015), 0, 0.6f);  // the slap
    Normalize(b, 0.85f);
    FadeEnds(b, 0.0, 0.05);
    return b;
}

Buffer BodyFall() {
    Rng r(108);
    Buffer b(std::size_t(Samples(1.0)));
    Mix(b, NoiseGate(r, 0.45, BandPass(1100, 0.8), 0.05, 0.3), 0, 0.15f);  // clothes and gear
    // The first, heavier landing; a lighter one follows 0.21 s later at about half the gain.
    Mix(b, Thud(r, 0.4, 95, 50, 0.09, 400), At(0.12));
    Mix(b, Thud(r, 0.3, 85, 55, 0.06, 350), At(0.33), 0.55f);
    Mix(b, NoiseGate(r, 0.25, LowPass(600), 0.01, 0.2), At(0.34), 0.2f);
    Normalize(b, 0.85f);
    FadeEnds(b, 0.005, 0.1);
    return b;
}

Buffer Footstep() {
    Rng r(109);
    Buffer b(std::size_t(Samples(0.25)));
    // Heel and toe are each a thud with some grit over it, 50 ms apart, the toe softer.
    Mix(b, Thud(r, 0.15, 140, 80, 0.025, 300), 0, 0.8f);                        // heel
    Mix(b, NoiseGate(r, 0.06, BandPass(2400, 1.0), 0.002, 0.05), 0, 0.25f);     // grit
    Mix(b, Thud(r, 0.12, 160, 90, 0.02, 400), At(0.05), 0.5f);                  // toe
    Mix(b, NoiseGate(r, 0.05, BandPass(3000, 1.0), 0.002, 0.04), At(0.05), 0.15f);
    Normalize(b, 0.6f);
    FadeEnds(b, 0.0, 0.03);
    return b;
}

Buffer Explosion() {
    Rng r(110);
    Buffer b(std::size_t(Samples(3.2)));
    Biquad blast = LowPass(6000), rumble = LowPass(220), mid = BandPass(700, 0.7);
    Osc sub;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // The blast closes from 6250 towards 250 Hz, so the bright front quickly gives way to the
        // rumble.
        if (i % 32 == 0) blast.Set(Biquad::Kind::LowPass, 250.0 + 6000.0 * std::exp(-t / 0.12), 0.7);
        const float n = r.Noise();
        b[i] = blast(n) * Hit(t, 0.002, 0.3) * 1.3f + sub.Sine(26.0 + 60.0 * std::exp(-t / 0.2)) * Hit(t, 0.006, 0.5) +
               rumble(n) * Hit(t, 0.04, 0.9) * 2.5f + mid(n) * Hit(t, 0.01, 0.35) * 0.5f;
    }
    // Debris: sparse crackles, fewer as it settles.
    for (int k = 0; k < 70; ++k) {
        // The power above 1 crowds the crackles towards the start: a draw of 0.5 lands at about
        // 0.75 s rather than 1.22 s. The latest falls before 2.32 s, well inside the buffer.
        const double at = 0.12 + 2.2 * std::pow(r.Unit(), 1.8);
        Mix(b, NoiseGate(r, 0.012, BandPass(r.Range(1500, 5000), 2), 0.0005, 0.01), At(at),
            r.Range(0.05f, 0.25f) * float(std::exp(-at / 1.2)));
    }
    SoftClip(b, 1.4f);
    Normalize(b, 0.95f);
    FadeEnds(b, 0.0005, 0.4);
    return b;
}

// ---- Interface ---------------------------------------------------------------------------

Buffer UiClick() {
    Rng r(111);
    Buffer b(std::size_t(Samples(0.07)));
    Osc o;
    Biquad tick = BandPass(4200, 1.5);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // A short pitched blip gives the click its tone, and an even shorter tick of noise gives
        // it its edge.
        b[i] = o.Sine(1650) * Hit(t, 0.0005, 0.008) + tick(r.Noise()) * Hit(t, 0.0002, 0.002) * 1.5f;
    }
    Normalize(b, 0.55f);
    FadeEnds(b, 0.0, 0.01);
    return b;
}

Buffer TypingTick() {
    Rng r(112);
    Buffer b(std::size_t(Samples(0.04)));
    Osc o;
    Biquad tick = BandPass(3500, 2);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        b[i] = tick(r.Noise()) * Hit(t, 0.0002, 0.003) * 2.0f + o.Sine(2600) * Hit(t, 0.0003, 0.004) * 0.4f;
    }
    // Set lower than the 0.55 of UiClick.
    Normalize(b, 0.4f);
    FadeEnds(b, 0.0, 0.008);
    return b;
}

Buffer Beep(double hz, double seconds, float peak) {
    Buffer b(std::size_t(Samples(seconds)));
    Osc a, c;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // The octave above at a quarter level adds some edge. Gate closes exactly at the end, so
        // no separate fade is needed.
        b[i] = (a.Sine(hz) + c.Sine(hz * 2) * 0.25f) * Gate(t, 0.004, 0.03, seconds);
    }
    Normalize(b, peak);
    return b;
}

Buffer CountdownBeep() {
    Buffer b(std::size_t(Samples(0.25)));
    // The beep fills 0.18 s of the 0.25 s buffer; the rest stays silent.
    Mix(b, Beep(880, 0.18, 1.0f), 0);
    Normalize(b, 0.6f);
    return b;
}

Buffer LockOn() {
    Buffer b(std::size_t(Samples(0.26)));
    Mix(b, Beep(1320, 0.07, 1.0f), 0);
    // A fourth higher than the first beep, after a gap of 50 ms.
    Mix(b, Beep(1760, 0.09, 1.0f), At(0.12));
    Normalize(b, 0.5f);
    return b;
}

Buffer Coin() {
    Buffer b(std::size_t(Samples(0.6)));
    Osc o;
    Biquad lp = LowPass(5000);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = t < 0.075 ? Midi(83) : Midi(88);  // B5 then E6
        // Both envelopes are 0 at 0.075 s, so the jump in pitch falls in silence and does not
        // click. If the time of the change moves, it must move in both lines.
        const float env = t < 0.075 ? Gate(t, 0.002, 0.005, 0.075) : Hit(t - 0.075, 0.002, 0.14);
        b[i] = lp(o.Square(hz)) * env;
    }
    Normalize(b, 0.45f);
    FadeEnds(b, 0.0, 0.05);
    return b;
}

Buffer LevelComplete() {
    Rng r(113);
    Buffer b(std::size_t(Samples(2.4)));
    const double notes[] = {72, 76, 79, 84};
    // The four notes climb 0.13 s apart; at 0.55 s they return together as bells over a pad.
    for (int k = 0; k < 4; ++k) Mix(b, Pluck(r, Midi(notes[k]), 0.8, 0.997), At(0.13 * k), 0.6f);
    for (double n : notes) Mix(b, Bell(n, 1.8, 2.0, 1.5, 0.7), At(0.55), 0.22f);
    Mix(b, Pad({60, 64, 67}, 1.8, 0.05, 0.8, 1800), At(0.55), 0.25f);
    Normalize(b, 0.8f);
    FadeEnds(b, 0.001, 0.3);
    return b;
}

Buffer LevelFailed() {
    Buffer b(std::size_t(Samples(2.8)));
    const double notes[] = {67, 66, 65, 64};
    // Three short falling semitones and a long last note. That one starts at 3 x 0.36 = 1.08 s,
    // where the pad below joins it.
    for (int k = 0; k < 4; ++k) Mix(b, Bell(notes[k], k == 3 ? 1.6 : 0.5, 2.0, 1.2, k == 3 ? 0.7 : 0.25), At(0.36 * k), 0.5f);
    Mix(b, Pad({40, 47, 52, 55}, 1.7, 0.1, 0.9, 900), At(1.08), 0.35f);
    Normalize(b, 0.8f);
    FadeEnds(b, 0.001, 0.3);
    return b;
}

// ---- Voices ------------------------------------------------------------------------------

using namespace ph;

Buffer VoiceEnemyDown() {
    // The last numbers are the pitch at the start and end of the phrase and the seed of the voice;
    // the radio noise has its own seed. No Normalize follows, as Radio has already limited the
    // words.
    return Radio(Speak({V(0.11, 530, 1840, 2480, 1.12), N(0.05), V(0.05, 500, 1500, 2500), M(0.06),
                        V(0.12, 270, 2290, 3010, 1.05), Gap(0.05), T(0.05),
                        Glide(0.26, 730, 1090, 2440, 440, 1020, 2240, 0.95), N(0.09)},
                       128, 100, 201),
                 301);
}

Buffer VoiceMissionComplete() {
    // Opens with the same five sounds as VoiceMissionFailed, apart from the pitch of the first
    // vowel, so a change to one opening probably belongs in both.
    return Radio(Speak({M(0.05), V(0.08, 390, 1990, 2550, 1.12), Sh(0.10), V(0.04, 500, 1500, 2500), N(0.05),
                        Gap(0.03), T(0.05), V(0.04, 500, 1500, 2500), M(0.04), T(0.05), L(0.04),
                        V(0.18, 270, 2290, 3010, 1.06), T(0.06)},
                       130, 102, 202),
                 302);
}

Buffer VoiceMissionFailed() {
    return Radio(Speak({M(0.05), V(0.08, 390, 1990, 2550, 1.08), Sh(0.10), V(0.04, 500, 1500, 2500), N(0.05),
                        Gap(0.04), Ff(0.08), Glide(0.24, 530, 1840, 2480, 390, 2200, 2800, 0.96), L(0.07), T(0.05)},
                       124, 92, 203),
                 303);
}

Buffer VoiceReloading() {
    return Radio(Speak({R(0.05), V(0.07, 270, 2290, 3010, 1.1), L(0.05), Glide(0.18, 570, 840, 2410, 440, 1020, 2240, 1.05),
                        T(0.04), V(0.06, 390, 1990, 2550, 0.97), Ng(0.11, 0.92)},
                       132, 108, 204),
                 304);
}

Buffer PlayerHurt() {
    // Goes without Radio and falls from 175 to 118 Hz in 0.27 s. Speak leaves its level open,
    // hence the Normalize.
    Buffer b = Speak({Sh(0.03), Glide(0.24, 640, 1190, 2390, 560, 1000, 2300, 1.0)}, 175, 118, 205);
    Normalize(b, 0.7f);
    return b;
}

// ---- Loops -------------------------------------------------------------------------------

// The noise bed of a loop: rendered past the end and folded back over the start.
Buffer Bed(Rng& r, std::size_t n, std::initializer_list<Biquad> filters) {
    // The surplus is what CloseLoop folds over the start, which brings the result back to exactly
    // n samples. The filters start cold, but that stretch lies where the tail is still the louder
    // part of the crossfade.
    const std::size_t fade = std::size_t(Samples(0.25));
    Buffer b(n + fade);
    for (float& x : b) x = r.Noise();
    for (Biquad f : filters) Filter(b, f);
    CloseLoop(b, fade);
    return b;
}

void FinishLoop(Buffer& b, float peak) {
    // The rotation moves the start of the loop, so anything placed at a fixed time must be mixed
    // in before this. Loops get no FadeEnds, which would put a dip into every round.
    RotateToQuietCrossing(b);
    Normalize(b, peak);
}

Buffer HelicopterLoop() {
    Rng r(120);
    const std::size_t n = std::size_t(Samples(2.0));
    Buffer b(n, 0.0f);
    // Main rotor: 16 blade slaps a loop, every other one harder (the "whop-whop").
    for (int k = 0; k < 16; ++k) {
        Buffer slap(std::size_t(Samples(0.12)));
        Biquad lp = LowPass(380);
        Osc o;
        for (std::size_t i = 0; i < slap.size(); ++i) {
            const double t = double(i) / kRate;
            slap[i] = lp(r.Noise()) * Hit(t, 0.004, 0.03) * 2.5f + o.Sine(58) * Hit(t, 0.005, 0.045);
        }
        // Sixteen steps of 0.125 s fill the 2 s exactly, so the rhythm runs on across the loop
        // point.
        Mix(b, slap, At(k * 0.125), k % 2 ? 0.6f : 1.0f, true);
    }
    // Turbine whine and tail rotor: whole cycles per loop, so they join up.
    Osc whine, whine2, tail;
    Buffer tone(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // One full swell per loop. The tones beneath make 3000, 6000 and 160 cycles in the 2 s; a
        // new frequency has to be a multiple of 0.5 Hz to close as well.
        const float swell = float(0.8 + 0.2 * std::sin(kTwoPi * t / 2.0));
        tone[i] = (whine.Sine(1500) * 0.03f + whine2.Sine(3000) * 0.01f) * swell + tail.Square(80) * 0.12f;
    }
    FilterLoop(tone, LowPass(2000));
    Mix(b, tone, 0);
    Mix(b, Bed(r, n, {LowPass(700), LowPass(700)}), 0, 0.5f);
    FinishLoop(b, 0.8f);
    return b;
}

Buffer EngineLoop() {
    Rng r(121);
    const std::size_t n = std::size_t(Samples(2.0));
    // 60 firing strokes a loop, each a little different, the same every time round.
    std::vector<float> strength(60);
    for (float& s : strength) s = r.Range(0.8f, 1.0f);
    Buffer b(n);
    Osc h1, h2, h3, h4;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // 30 strokes a second, so 60 in the 2 s loop, one for each entry of `strength`.
        const double cycle = t * 30.0;
        // The last stroke takes the first as its neighbour, so the strength runs on smoothly
        // across the loop point.
        const std::size_t c = std::size_t(cycle) % 60, next = (c + 1) % 60;
        const double u = cycle - std::floor(cycle);
        // Blends between neighbouring strokes to avoid steps in level: at 0.05 s the cycle is 1.5,
        // halfway between strokes 1 and 2.
        const float s = float(strength[c] * (1.0 - u) + strength[next] * u);
        b[i] = (h1.Sine(30) + h2.Sine(60) * 0.7f + h3.Sine(90) * 0.4f + h4.Square(120) * 0.12f) * s;
    }
    FilterLoop(b, LowPass(420));
    Mix(b, Bed(r, n, {LowPass(260), LowPass(260)}), 0, 0.9f);
    FinishLoop(b, 0.75f);
    return b;
}

Buffer SirenLoop() {
    const std::size_t n = std::size_t(Samples(4.0));
    Buffer b(n);
    Osc sq, sine;
    sq.phase = 0.25;  // the square's edges fall on the sine's peaks, not on its zero crossings
    // The wail rises and falls around 900 Hz; the sweep integrates to whole cycles per loop.
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // From 550 Hz at the start up to 1250 at 2 s and back. The cosine averages out over the
        // loop, leaving 900 x 4 = 3600 whole cycles; another length or centre must keep that
        // product whole.
        const double hz = 900.0 - 350.0 * std::cos(kTwoPi * t / 4.0);
        b[i] = sq.Square(hz) * 0.35f + sine.Sine(hz) * 0.65f;
    }
    FilterLoop(b, LowPass(2600));
    FinishLoop(b, 0.6f);
    return b;
}

Buffer RainLoop() {
    Rng r(122);
    const std::size_t n = std::size_t(Samples(3.0));
    // A bright hiss, turned down, over a louder low wash. Both beds are already closed loops, so
    // they can simply be added.
    Buffer b = Bed(r, n, {HighPass(500), LowPass(7000)});
    for (float& x : b) x *= 0.35f;
    Mix(b, Bed(r, n, {LowPass(1200), LowPass(1200)}), 0, 0.8f);
    // About 107 drops a second, each 8 ms long with its own pitch and level. Wrapping lets a drop
    // near the end finish at the start.
    for (int k = 0; k < 320; ++k) {
        Buffer drop = NoiseGate(r, 0.008, BandPass(r.Range(2000, 7000), 3), 0.0003, 0.007);
        Mix(b, drop, long(r.Unit() * float(n)), r.Range(0.1f, 0.45f), true);
    }
    FinishLoop(b, 0.6f);
    return b;
}

// ---- Music -------------------------------------------------------------------------------

// Menu: a calm A minor progression, arpeggiated, with a keys melody in the second half.
Buffer MusicMenu() {
    Rng r(130);
    Track tr(100, 8);
    const std::vector<double> chords[8] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62},
                                                     {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {56, 59, 64}};
    const double roots[8] = {45, 41, 48, 43, 45, 41, 43, 40};
    // Indexes into `tones`, where 3 is the root an octave up, added below.
    const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4.0;
        tr.Add(Pad(chords[bar], tr.Sec(4.0), 0.35, 0.5, 1300), b0, 0.22f);
        tr.Add(Bass(roots[bar], tr.Sec(1.8), 0.4), b0, 0.35f);
        tr.Add(Bass(roots[bar], tr.Sec(1.8), 0.4), b0 + 2, 0.3f);
        std::vector<double> tones = chords[bar];
        // For the first chord this gives 57, 60, 64 and 69; the pluck plays them another octave
        // higher.
        tones.push_back(tones[0] + 12);
        const int steps = bar == 7 ? 4 : 8;  // the last bar thins out into the loop point
        for (int s = 0; s < steps; ++s) tr.Add(Pluck(r, Midi(tones[std::size_t(arp[s])] + 12), 0.9, 0.995), b0 + 0.5 * s, 0.28f);
        // Bar 4 begins at beat 16, where the melody also enters.
        if (bar >= 4) {
            tr.Add(Kick(), b0, 0.25f);
            for (int s = 0; s < 4; ++s) tr.Add(Hat(r), b0 + s + 0.5, 0.06f);
        }
    }
    // Beats count from the start of the loop, and lengths are in beats too.
    struct Note { double note, beat, length; };
    const Note melody[] = {{76, 16, 1.5}, {74, 17.5, 0.5}, {72, 18, 1}, {71, 19, 1}, {72, 20, 2}, {69, 22, 2},
                           {71, 24, 1.5}, {72, 25.5, 0.5}, {74, 26, 2}, {71, 28, 2}, {68, 30, 1.2}};
    // The extra 0.3 s lets each note ring into the next: 1.5 beats last 0.9 s but sound for 1.2 s.
    for (const Note& m : melody) tr.Add(Bell(m.note, tr.Sec(m.length) + 0.3, 2.0, 1.2, 0.5), m.beat, 0.2f);
    // No FinishLoop here: the tails are already wrapped, and a rotation would move the first beat
    // away from the start of the file.
    Normalize(tr.out, 0.7f);
    return tr.out;
}

// Mission: a D minor pulse with a heartbeat, bell stings and ticking in the second half.
Buffer MusicMission() {
    Rng r(131);
    Track tr(105, 8);
    const std::vector<double> chords[4] = {{50, 53, 57}, {50, 53, 58}, {50, 55, 58}, {49, 52, 57}};
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4.0;
        tr.Add(Pad(chords[bar % 4], tr.Sec(4.0), 0.6, 0.6, 900), b0, 0.25f);
        for (int s = 0; s < 8; ++s) {
            // A semitone above the steady 38, on the seventh eighth-note of every fourth bar.
            const double note = (bar % 4 == 3 && s == 6) ? 39 : 38;  // the half-step rub
            tr.Add(Bass(note, tr.Sec(0.4), 0.5), b0 + 0.5 * s, s % 2 ? 0.22f : 0.3f);
        }
        tr.Add(Kick(), b0, 0.45f);
        // The softer second half of the heartbeat, 0.4 beats or about 0.23 s after the first.
        tr.Add(Kick(), b0 + 0.4, 0.25f);
        // The last bar leaves out its second heartbeat, so the loop breathes before it restarts.
        if (bar < 7) {
            tr.Add(Kick(), b0 + 2, 0.45f);
            tr.Add(Kick(), b0 + 2.4, 0.25f);
        }
        // Sixteenth-note ticks, with the stronger one midway between beats.
        if (bar >= 4)
            for (int s = 0; s < 16; ++s) tr.Add(Hat(r, 0.015), b0 + 0.25 * s, s % 4 == 2 ? 0.07f : 0.035f);
    }
    // Pairs of note and beat. The ratio of 3.5 below makes the overtones inharmonic, hence the
    // metallic ring.
    const double stings[][2] = {{81, 4}, {77, 14}, {86, 20}, {85, 28}};
    for (const auto& s : stings) tr.Add(Bell(s[0], 2.0, 3.5, 2.5, 0.5), s[1], 0.12f);
    Normalize(tr.out, 0.7f);
    return tr.out;
}

// Hunt: driving E minor rock: drums, eighth-note bass, stabs, and a lead in the second half.
Buffer MusicHunt() {
    Rng r(132);
    Track tr(140, 8);
    const double roots[8] = {40, 40, 36, 38, 40, 40, 36, 35};
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4.0, root = roots[bar];
        tr.Add(Kick(), b0, 0.55f);
        tr.Add(Kick(), b0 + 2, 0.5f);
        tr.Add(Kick(), b0 + 2.5, 0.4f);
        tr.Add(Snare(r), b0 + 1, 0.4f);
        // The last bar trades its second backbeat and its hats for six snares from beat 2 to 3.25,
        // rising in gain from 0.18 to 0.38.
        if (bar == 7) {
            for (int s = 0; s < 6; ++s) tr.Add(Snare(r), b0 + 2 + 0.25 * s, 0.18f + 0.04f * s);  // fill
        } else {
            tr.Add(Snare(r), b0 + 3, 0.4f);
            for (int s = 0; s < 8; ++s) tr.Add(Hat(r), b0 + 0.5 * s, s % 2 ? 0.08f : 0.12f);
        }
        for (int s = 0; s < 8; ++s) {
            // Drops the last bass note, leaving a short hole before the loop comes round.
            if (bar == 7 && s == 7) break;
            tr.Add(Bass(root + (s == 6 ? 12 : 0), tr.Sec(0.42), 0.9), b0 + 0.5 * s, 0.32f);
        }
        // Root, fifth and octave without a third, so the same shape fits over every root.
        tr.Add(Stab({root + 12, root + 19, root + 24}, 0.3), b0, 0.16f);
        tr.Add(Stab({root + 12, root + 19, root + 24}, 0.3), b0 + 1.5, 0.13f);
    }
    // One row per bar and one column per eighth-note; 0 is a rest.
    const double lead[4][8] = {{76, 74, 71, 74, 76, 79, 76, 74},
                               {76, 74, 71, 69, 67, 69, 71, 0},
                               {72, 71, 67, 71, 72, 74, 72, 71},
                               {71, 69, 66, 69, 71, 0, 0, 0}};
    for (int bar = 0; bar < 4; ++bar)
        for (int s = 0; s < 8; ++s)
            if (lead[bar][s] > 0) tr.Add(Pluck(r, Midi(lead[bar][s]), tr.Sec(0.5) + 0.1, 0.993, 0.8), 16 + bar * 4 + 0.5 * s, 0.2f);
    // Works on each sample by itself, so the loop still joins. It sees the raw mix, so raising any
    // gain above also adds distortion.
    SoftClip(tr.out, 1.2f);
    Normalize(tr.out, 0.7f);
    return tr.out;
}

struct Sound {
    // Becomes the file name, with ".wav" added. Two entries with one name would leave only the
    // later sound.
    const char* name;
    std::function<Buffer()> make;
};

// The recipes keep their generators and filters local, so reordering the list changes the order of
// writing but not the sounds.
const Sound kSounds[] = {
    {"gun_shot", GunShot},
    {"bolt", Bolt},
    {"reload", Reload},
    {"shell_drop", ShellDrop},
    {"scope_zoom", ScopeZoom},
    {"bullet_whizz", BulletWhizz},
    {"hit_thud", HitThud},
    {"body_fall", BodyFall},
    {"footstep", Footstep},
    {"explosion", Explosion},
    {"ui_click", UiClick},
    {"typing_tick", TypingTick},
    {"countdown_beep", CountdownBeep},
    {"lock_on", LockOn},
    {"coin", Coin},
    {"level_complete", LevelComplete},
    {"level_failed", LevelFailed},
    {"voice_enemy_down", VoiceEnemyDown},
    {"voice_mission_complete", VoiceMissionComplete},
    {"voice_mission_failed", VoiceMissionFailed},
    {"voice_reloading", VoiceReloading},
    {"player_hurt", PlayerHurt},
    {"helicopter_loop", HelicopterLoop},
    {"engine_loop", EngineLoop},
    {"siren_loop", SirenLoop},
    {"rain_loop", RainLoop},
    {"music_menu", MusicMenu},
    {"music_mission", MusicMission},
    {"music_hunt", MusicHunt},
};

}  // namespace
}  // namespace soundgen

// Exits with 0 when all sounds are written, 1 when a folder or file fails, and 2 for wrong usage,
// so a build can stop on it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen OUTPUT_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    // Makes missing parent folders too; a folder that already exists is not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "soundgen: cannot create " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    int written = 0;
    for (const soundgen::Sound& s : soundgen::kSounds) {
        std::string error;
        // Each sound is rendered just before it is written, so one finished buffer is held at a
        // time. The first failure ends the run, and the files written before it stay.
        if (!soundgen::WriteWav(dir + "/" + s.name + ".wav", s.make(), error)) {
            std::cerr << "soundgen: " << error << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << "soundgen: " << written << " sounds in " << dir << "\n";
    return 0;
}
