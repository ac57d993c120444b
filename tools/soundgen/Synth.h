#pragma once
// Small synthesis kit for the sound generator: oscillators, filters, envelopes, buffers, and
// the WAV writer. Everything is deterministic: the noise comes from our own generator, never
// from the standard library's distributions (which differ between implementations).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

inline int Samples(double seconds) { return int(std::lround(seconds * kRate)); }
inline double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    uint32_t Bits() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float Unit() { return float(Bits() >> 8) / float(1u << 24); }  // [0, 1)
    float Noise() { return Unit() * 2.0f - 1.0f; }                  // [-1, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    uint32_t s_;
};

// Robert Bristow-Johnson's cookbook biquads.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;

    enum class Kind { LowPass, HighPass, BandPass };
    static Biquad Make(Kind kind, double hz, double q) {
        Biquad f;
        f.Set(kind, hz, q);
        return f;
    }
    // Keeps the state, so a filter can sweep.
    void Set(Kind kind, double hz, double q) {
        hz = std::clamp(hz, 10.0, kRate * 0.45);
        const double w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        switch (kind) {
            case Kind::LowPass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
            case Kind::HighPass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
            case Kind::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;  // 0 dB at the centre
        }
        b0 /= a0; b1 /= a0; b2 /= a0;
        a1 = -2.0 * cw / a0;
        a2 = (1.0 - alpha) / a0;
    }
    float operator()(float x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return float(y);
    }
};

inline Biquad LowPass(double hz, double q = 0.707) { return Biquad::Make(Biquad::Kind::LowPass, hz, q); }
inline Biquad HighPass(double hz, double q = 0.707) { return Biquad::Make(Biquad::Kind::HighPass, hz, q); }
inline Biquad BandPass(double hz, double q) { return Biquad::Make(Biquad::Kind::BandPass, hz, q); }

inline void Filter(Buffer& b, Biquad f) {
    for (float& x : b) x = f(x);
}

// Attack then exponential decay (time constant `tau`), 0 before the start.
inline float Hit(double t, double attack, double tau) {
    if (t < 0) return 0.0f;
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / tau));
}

// Linear attack, hold at 1, linear release ending at `length`.
inline float Gate(double t, double attack, double release, double length) {
    if (t < 0 || t >= length) return 0.0f;
    float g = 1.0f;
    if (t < attack) g = float(t / attack);
    if (t > length - release) g = std::min(g, float((length - t) / release));
    return g;
}

// Band-limited edges for the saw and square (polyBLEP), so notes do not alias.
inline double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Osc {
    double phase = 0.0;  // cycles
    double Advance(double hz) {
        const double p = phase;
        phase += hz / kRate;
        phase -= std::floor(phase);
        return p;
    }
    float Sine(double hz) { return float(std::sin(kTwoPi * Advance(hz))); }
    float Saw(double hz) {
        const double dt = hz / kRate, p = Advance(hz);
        return float(2.0 * p - 1.0 - Blep(p, dt));
    }
    float Square(double hz) {
        const double dt = hz / kRate, p = Advance(hz);
        double q = p < 0.5 ? 1.0 : -1.0;
        q += Blep(p, dt);
        q -= Blep(std::fmod(p + 0.5, 1.0), dt);
        return float(q);
    }
    float Triangle(double hz) {
        const double p = Advance(hz);
        return float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    }
};

// Adds `in` into `out` from sample `at`. With `wrap` what runs past the end comes round to the
// start, which is how the loops stay seamless.
inline void Mix(Buffer& out, const Buffer& in, long at, float gain = 1.0f, bool wrap = false) {
    const long n = long(out.size());
    for (long i = 0; i < long(in.size()); ++i) {
        long j = at + i;
        if (wrap) j = ((j % n) + n) % n;
        else if (j < 0 || j >= n) continue;
        out[std::size_t(j)] += in[std::size_t(i)] * gain;
    }
}

inline float Peak(const Buffer& b) {
    float p = 0.0f;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}

inline void Normalize(Buffer& b, float peak) {
    const float p = Peak(b);
    if (p <= 0.0f) return;
    for (float& x : b) x *= peak / p;
}

inline void SoftClip(Buffer& b, float drive) {
    const float k = std::tanh(drive);
    for (float& x : b) x = std::tanh(x * drive) / k;
}

// Short ramps at both ends so a one-shot never starts or stops with a click.
inline void FadeEnds(Buffer& b, double inSeconds, double outSeconds) {
    const std::size_t fi = std::min(b.size(), std::size_t(Samples(inSeconds)));
    const std::size_t fo = std::min(b.size(), std::size_t(Samples(outSeconds)));
    for (std::size_t i = 0; i < fi; ++i) b[i] *= float(i) / float(fi);
    for (std::size_t i = 0; i < fo; ++i) b[b.size() - 1 - i] *= float(i) / float(fo);
}

// A buffer rendered `fade` samples longer than its loop: the extra tail is crossfaded into the
// start (equal power), so noise beds loop without a seam.
inline void CloseLoop(Buffer& b, std::size_t fade) {
    if (b.size() <= fade) return;
    const std::size_t n = b.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        const double t = (double(i) + 0.5) / double(fade);
        b[i] = float(b[i] * std::sin(t * kPi / 2) + b[n + i] * std::cos(t * kPi / 2));
    }
    b.resize(n);
}

// Turns a seamless loop so it begins at an upward zero crossing in its quietest stretch: the
// file then starts and ends near silence, and a player that starts it cold does not click.
inline void RotateToQuietCrossing(Buffer& b) {
    const std::size_t n = b.size(), win = std::size_t(Samples(0.01));
    if (n < 4 * win) return;
    std::vector<double> energy(n);
    double sum = 0.0;
    for (std::size_t i = 0; i < win; ++i) sum += double(b[i]) * b[i];
    std::size_t best = 0;
    double bestScore = 1e300;
    for (std::size_t i = 0; i < n; ++i) {
        const float prev = b[(i + n - 1) % n], cur = b[i];
        // Quiet around it, and the two samples either side as close to zero as can be.
        const double score = sum / double(win) + 4.0 * (double(prev) * prev + double(cur) * cur);
        if (prev < 0.0f && cur >= 0.0f && score < bestScore) {
            bestScore = score;
            best = i;
        }
        sum += double(b[(i + win) % n]) * b[(i + win) % n] - double(cur) * cur;
    }
    std::rotate(b.begin(), b.begin() + long(best), b.end());
}

// 16-bit mono PCM, written beside the target and renamed over it, so a stopped build never
// leaves half a file.
bool WriteWav(const std::string& path, const Buffer& samples, std::string& error);

}  // namespace soundgen
