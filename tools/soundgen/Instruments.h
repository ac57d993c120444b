/*
 * Renders notes, knocks and speech as mono float buffers at kRate. The usual path is to size a
 * buffer from a duration, run local oscillators and filtered noise through it sample by sample,
 * and shape them with Hit or Gate. Speech takes two stages: the ph helpers build a list of Phone
 * values, Speak turns it into a voice, and Radio can then colour that voice. A noise generator
 * passed in by reference is advanced by the call, so the order of calls decides which noise a
 * sound gets. Levels are raw sums, and the caller sets the final peak.
 */
#pragma once
// Building blocks of the game's sounds: struck metal, drums, plucked strings, pads, a formant
// voice with a radio filter. Each returns a fresh buffer; the catalogue mixes them.
#include <initializer_list>
#include <vector>

#include "Synth.h"

namespace soundgen {

// A struck piece of metal: a noise tick plus a few damped modes.
inline Buffer MetalClick(Rng& r, double seconds, std::initializer_list<double> modes, double tau, double tickHz,
                         float tickGain = 1.0f) {
    Buffer b(std::size_t(Samples(seconds)));
    Biquad tick = BandPass(tickHz, 1.2);
    // One oscillator per mode, because each partial must carry its own phase from sample to
    // sample.
    std::vector<Osc> osc(modes.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        float y = tick(r.Noise()) * Hit(t, 0.0002, 0.0025) * tickGain;
        std::size_t k = 0;
        for (double f : modes) {
            // Higher modes start quieter and die sooner. With three modes and tau 0.018 the decays
            // are 18, 12 and 9 ms, and the gains 0.5, 0.25 and 0.17.
            y += osc[k].Sine(f) * Hit(t, 0.0004, tau / (1.0 + 0.5 * double(k))) * float(0.5 / (1.0 + double(k)));
            ++k;
        }
        b[i] = y;
    }
    // No fade-in is needed since Hit starts at 0; the fade-out covers a decay that the buffer's
    // end cuts short.
    FadeEnds(b, 0.0, 0.004);
    return b;
}

// A dull knock: a falling sine and a puff of low noise.
inline Buffer Thud(Rng& r, double seconds, double hzFrom, double hzTo, double tau, double noiseHz) {
    Buffer b(std::size_t(Samples(seconds)));
    Osc o;
    Biquad lp = LowPass(noiseHz);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // Starts at hzFrom and settles on hzTo with 0.6 of tau as its time constant. For 260 to
        // 180 Hz and tau 0.025, the pitch is about 209 Hz after 15 ms.
        const double f = hzTo + (hzFrom - hzTo) * std::exp(-t / (tau * 0.6));
        b[i] = o.Sine(f) * Hit(t, 0.002, tau) + lp(r.Noise()) * Hit(t, 0.001, tau * 0.5) * 1.5f;
    }
    FadeEnds(b, 0.0005, 0.01);
    return b;
}

// Filtered noise under an envelope: slides, rustles, breaths.
inline Buffer NoiseGate(Rng& r, double seconds, Biquad filter, double attack, double release) {
    // The filter comes in by value, so its memory ends with the call. Gate is given the full
    // length and closes the sound at the last sample, which is why there is no FadeEnds.
    Buffer b(std::size_t(Samples(seconds)));
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = filter(r.Noise()) * Gate(double(i) / kRate, attack, release, seconds);
    return b;
}

inline Buffer Kick() {
    Buffer b(std::size_t(Samples(0.4)));
    Osc o;
    // A private, fixed seed makes all kicks identical and leaves the caller's noise stream where
    // it was, so adding a kick does not alter the other instruments.
    Rng r(77);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        b[i] = o.Sine(45.0 + 110.0 * std::exp(-t / 0.035)) * Hit(t, 0.001, 0.16) + r.Noise() * Hit(t, 0.0003, 0.002) * 0.3f;
    }
    FadeEnds(b, 0.0, 0.02);
    return b;
}

inline Buffer Snare(Rng& r) {
    Buffer b(std::size_t(Samples(0.3)));
    Osc o;
    Biquad body = BandPass(1900, 0.8), sizzle = HighPass(5000);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // One noise sample feeds both filters, so body and sizzle are two bands of the same burst.
        const float n = r.Noise();
        b[i] = body(n) * Hit(t, 0.001, 0.06) * 1.6f + sizzle(n) * Hit(t, 0.001, 0.045) * 0.6f +
               o.Sine(185.0) * Hit(t, 0.001, 0.04) * 0.6f;
    }
    FadeEnds(b, 0.0, 0.02);
    return b;
}

inline Buffer Hat(Rng& r, double tau = 0.022) {
    Buffer b(std::size_t(Samples(0.12)));
    // Two equal high-passes in series double the steepness of the cut below 7 kHz.
    Biquad hp = HighPass(7000), hp2 = HighPass(7000);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = hp2(hp(r.Noise())) * Hit(double(i) / kRate, 0.0005, tau);
    FadeEnds(b, 0.0, 0.01);
    return b;
}

// Karplus-Strong: a noise burst circulating in a damped delay line rings like a string.
inline Buffer Pluck(Rng& r, double hz, double seconds, double damping = 0.996, double brightness = 0.6) {
    Buffer b(std::size_t(Samples(seconds)));
    // The line holds one period, rounded to whole samples: 440 Hz gives 100. The floor of 2 keeps
    // the modulo and the averaging meaningful for very high pitches.
    const std::size_t n = std::max<std::size_t>(2, std::size_t(std::lround(kRate / hz)));
    std::vector<float> line(n);
    Biquad soften = LowPass(800.0 + 9000.0 * brightness);
    for (float& x : line) x = soften(r.Noise());
    float prev = 0.0f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float y = line[i % n];
        // Averaging with the previous sample is a gentle low-pass, so high partials fade first,
        // and damping takes a little more on each trip round. A damping above 1 would make the
        // string grow instead of decay.
        line[i % n] = float(damping * 0.5 * (y + prev));
        prev = y;
        b[i] = y;
    }
    // The burst can begin at any value, hence the 1 ms fade-in. The fade-out is 30% of the note
    // but at most 0.2 s.
    FadeEnds(b, 0.001, std::min(0.2, seconds * 0.3));
    return b;
}

// Two detuned saws and a sine per note through a soft low-pass: a slow string-like chord.
inline Buffer Pad(const std::vector<double>& notes, double seconds, double attack = 0.35, double release = 0.5,
                  double cutoff = 1400.0) {
    Buffer b(std::size_t(Samples(seconds)));
    std::vector<Osc> osc(notes.size() * 3);
    for (std::size_t k = 0; k < osc.size(); ++k) osc[k].phase = 0.137 * double(k);  // no shared edges
    Biquad lp = LowPass(cutoff, 0.6);
    for (std::size_t i = 0; i < b.size(); ++i) {
        float y = 0.0f;
        std::size_t k = 0;
        for (double note : notes) {
            const double hz = Midi(note);
            // The detuned pair beats slowly: for note 57 (220 Hz) the saws run at 220.66 and
            // 219.34 Hz, about 1.3 beats a second. The oscillators lie in threes per note, so k
            // must advance by 3.
            y += osc[k].Saw(hz * 1.003) * 0.35f + osc[k + 1].Saw(hz * 0.997) * 0.35f + osc[k + 2].Sine(hz) * 0.3f;
            k += 3;
        }
        b[i] = lp(y) * Gate(double(i) / kRate, attack, release, seconds);
    }
    return b;
}

// A plucky bass: saw and square with a filter that closes after the attack.
inline Buffer Bass(double note, double seconds, double openness = 1.0) {
    Buffer b(std::size_t(Samples(seconds)));
    Osc a, c, sub;
    Biquad lp = LowPass(400);
    const double hz = Midi(note);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // Retuned every 32 samples, under a millisecond, to spare the trigonometry. Set keeps the
        // filter's memory, so the sweep is smooth. At openness 0.4 the cutoff falls from 620
        // towards 180 Hz; the 400 Hz set above is replaced before the first sample.
        if (i % 32 == 0) lp.Set(Biquad::Kind::LowPass, 180.0 + 1100.0 * openness * std::exp(-t / 0.09), 1.1);
        const float y = a.Saw(hz) * 0.5f + c.Square(hz * 0.5) * 0.25f + sub.Sine(hz * 0.5) * 0.5f;
        b[i] = lp(y) * Gate(t, 0.004, 0.04, seconds);
    }
    return b;
}

// Two-operator FM: ratio 2 sounds like soft electric keys, 3.5 like a bell.
inline Buffer Bell(double note, double seconds, double ratio = 2.0, double index = 2.0, double tau = 0.6) {
    Buffer b(std::size_t(Samples(seconds)));
    const double hz = Midi(note);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // The modulation fades with a 0.25 s constant, apart from the loudness, so with the
        // default tau the tone turns purer before it goes quiet.
        const double mod = index * std::exp(-t / 0.25) * std::sin(kTwoPi * hz * ratio * t);
        b[i] = float(std::sin(kTwoPi * hz * t + mod)) * Hit(t, 0.003, tau);
    }
    FadeEnds(b, 0.0, std::min(0.3, seconds * 0.3));
    return b;
}

// Short saw chord with a fast decay: the action theme's stabs.
inline Buffer Stab(const std::vector<double>& notes, double seconds) {
    Buffer b(std::size_t(Samples(seconds)));
    std::vector<Osc> osc(notes.size() * 2);
    Biquad lp = LowPass(2500, 0.8);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        float y = 0.0f;
        std::size_t k = 0;
        for (double note : notes) {
            y += osc[k].Saw(Midi(note) * 1.004) * 0.5f + osc[k + 1].Saw(Midi(note) * 0.996) * 0.5f;
            k += 2;
        }
        // The cutoff falls from 3600 towards 600 Hz, so the chord bites first and dulls as it
        // decays.
        if (i % 32 == 0) lp.Set(Biquad::Kind::LowPass, 600.0 + 3000.0 * std::exp(-t / 0.08), 0.8);
        b[i] = lp(y) * Hit(t, 0.003, 0.12);
    }
    FadeEnds(b, 0.0, 0.03);
    return b;
}

// One sound of speech: vowels and voiced consonants glide between formant targets; the
// unvoiced ones are shaped noise.
struct Phone {
    // The order of the fields matters: the helpers below fill them by position.
    enum Kind { Vowel, Voiced, S, Sh, F, Stop, Gap } kind;
    double seconds;
    // Unvoiced kinds do not steer the formants, but the first phone's values are still where the
    // voice starts, whatever its kind.
    double f1 = 500, f2 = 1500, f3 = 2500;  // formants at the start ...
    double e1 = 0, e2 = 0, e3 = 0;          // ... and the end (0: the same)
    // Multiplies the falling base pitch, to stress or relax one sound.
    double pitch = 1.0;
};

namespace ph {
inline Phone V(double s, double f1, double f2, double f3, double pitch = 1.0) {
    return {Phone::Vowel, s, f1, f2, f3, 0, 0, 0, pitch};
}
inline Phone Glide(double s, double f1, double f2, double f3, double e1, double e2, double e3, double pitch = 1.0) {
    return {Phone::Vowel, s, f1, f2, f3, e1, e2, e3, pitch};
}
inline Phone M(double s) { return {Phone::Voiced, s, 280, 900, 2200}; }
inline Phone N(double s) { return {Phone::Voiced, s, 280, 1700, 2600}; }
inline Phone Ng(double s, double pitch = 1.0) { return {Phone::Voiced, s, 280, 2000, 2700, 0, 0, 0, pitch}; }
inline Phone L(double s) { return {Phone::Voiced, s, 360, 1100, 2700}; }
inline Phone R(double s) { return {Phone::Voiced, s, 420, 1300, 1600}; }
inline Phone Sh(double s) { return {Phone::Sh, s}; }
inline Phone Ff(double s) { return {Phone::F, s}; }
// Silent for the first 65% of its length, then a burst: T(0.05) opens after 32.5 ms.
inline Phone T(double s) { return {Phone::Stop, s}; }
inline Phone Gap(double s) { return {Phone::Gap, s}; }
}  // namespace ph

// A glottal saw through three formant band-passes, pitch falling from f0Start to f0End.
inline Buffer Speak(const std::vector<Phone>& phones, double f0Start, double f0End, uint32_t seed) {
    double total = 0.0;
    // The list must not be empty: its first element is read below, and the total is a divisor.
    for (const Phone& p : phones) total += p.seconds;
    Buffer b(std::size_t(Samples(total + 0.06)));
    Rng r(seed);
    Osc glottis, vibrato;
    Biquad formant[3] = {BandPass(500, 6), BandPass(1500, 10), BandPass(2500, 14)};
    Biquad sh = BandPass(2600, 1.2), f = HighPass(1800), burst = BandPass(2200, 0.9);
    double cur[3] = {phones.front().f1, phones.front().f2, phones.front().f3};
    float voice = 0.0f, hiss = 0.0f;
    // Per-sample steps of two smoothers: 18 ms for the formants, 8 ms for the loudness of voice
    // and hiss.
    const double glide = 1.0 - std::exp(-1.0 / (0.018 * kRate));
    const double ramp = 1.0 - std::exp(-1.0 / (0.008 * kRate));
    std::size_t i = 0;
    double elapsed = 0.0;
    for (const Phone& p : phones) {
        const std::size_t n = std::size_t(Samples(p.seconds));
        for (std::size_t k = 0; k < n && i < b.size(); ++k, ++i) {
            const double u = double(k) / double(n);
            const double target[3] = {p.e1 > 0 ? p.f1 + (p.e1 - p.f1) * u : p.f1, p.e2 > 0 ? p.f2 + (p.e2 - p.f2) * u : p.f2,
                                      p.e3 > 0 ? p.f3 + (p.e3 - p.f3) * u : p.f3};
            const bool voiced = p.kind == Phone::Vowel || p.kind == Phone::Voiced;
            // During unvoiced sounds the formants stay where they were, so the next voiced sound
            // moves on from there.
            if (voiced)
                for (int j = 0; j < 3; ++j) cur[j] += (target[j] - cur[j]) * glide;
            // Q is centre over bandwidth, which keeps the three widths at 70, 110 and 150 Hz
            // wherever the centres go.
            if (i % 32 == 0)
                for (int j = 0; j < 3; ++j) formant[j].Set(Biquad::Kind::BandPass, cur[j], cur[j] / (70.0 + 40.0 * j));
            const float voiceTarget = p.kind == Phone::Vowel ? 1.0f : p.kind == Phone::Voiced ? 0.45f : 0.0f;
            const float hissTarget = p.kind == Phone::Sh ? 0.9f : p.kind == Phone::S ? 0.8f : p.kind == Phone::F ? 0.4f : 0.0f;
            // Both gains ease towards their targets, so a change of phone does not click and
            // neighbouring sounds overlap a little.
            voice += (voiceTarget - voice) * float(ramp);
            hiss += (hissTarget - hiss) * float(ramp);

            // The base pitch falls in a straight line over the whole phrase. From 128 to 100 Hz it
            // is 114 halfway, and a phone with pitch 1.05 sings that at about 120, give or take
            // the 0.6% vibrato.
            const double f0 = (f0Start + (f0End - f0Start) * (elapsed + u * p.seconds) / total) * p.pitch *
                              (1.0 + 0.006 * vibrato.Sine(5.5));
            const float src = glottis.Saw(f0) + r.Noise() * 0.08f;
            const float vowel = formant[0](src) * 1.0f + formant[1](src) * 0.55f + formant[2](src) * 0.3f;
            const float noise = r.Noise();
            float y = vowel * voice * 2.2f + (p.kind == Phone::F ? f(noise) : sh(noise)) * hiss * 0.35f;
            // A stop: held closed, then a short burst as it opens into the next sound.
            if (p.kind == Phone::Stop && u > 0.65) y += burst(noise) * float(std::exp(-(u - 0.65) * p.seconds / 0.006)) * 0.6f;
            b[i] = y;
        }
        elapsed += p.seconds;
    }
    FadeEnds(b, 0.005, 0.04);
    return b;
}

// A small field radio: narrow band, driven hard, a hiss under the words and the squelch of the
// key going down and up.
inline Buffer Radio(Buffer speech, uint32_t seed) {
    const std::size_t lead = std::size_t(Samples(0.07)), tail = std::size_t(Samples(0.16));
    Buffer b(lead + speech.size() + tail, 0.0f);
    // Brings the voice to a known level first, because the tanh below distorts more the louder its
    // input is.
    Normalize(speech, 1.0f);
    for (std::size_t i = 0; i < speech.size(); ++i) b[lead + i] = speech[i];
    Rng r(seed);
    Biquad hp1 = HighPass(380), hp2 = HighPass(380), lp1 = LowPass(3000), lp2 = LowPass(3000);
    Biquad hiss = BandPass(2200, 0.5), squelch = HighPass(900);
    const double keyUp = double(lead + speech.size()) / kRate;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        float y = lp2(lp1(hp2(hp1(b[i]))));
        // Squashes the peaks and keeps the words under 0.8, whatever the filters add.
        y = std::tanh(y * 2.5f) * 0.8f;
        const float n = r.Noise();
        const float bed = Gate(t, 0.02, 0.03, keyUp + 0.03) * 0.035f;
        // Hit is 0 before its start, so the first click sounds at 5 ms and the second as the
        // speech buffer ends. The 70 ms lead lets the first die away before the words.
        const float keys = Hit(t - 0.005, 0.001, 0.02) * 0.5f + Hit(t - keyUp, 0.002, 0.05) * 0.45f;
        b[i] = y + hiss(n) * bed + squelch(n) * keys;
    }
    FadeEnds(b, 0.002, 0.02);
    return b;
}

}  // namespace soundgen
