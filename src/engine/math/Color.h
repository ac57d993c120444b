/*
 * Holds a colour as four plain floats, with arithmetic, blending, named constants and hex
 * conversion built around them. Arithmetic and blending return their results unclamped, so
 * channels may leave 0..1 between steps; ToHex limits them on output without changing the colour
 * itself. Equality goes through Vector4, so colours compare with the same tolerance as vectors.
 */
#pragma once
// RGBA colour with float channels in 0..1 (alpha defaults to opaque).
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Explicit in both directions, so a vector never turns into a colour unnoticed; x, y, z, w map
    // to r, g, b, a.
    constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;

    // The weights sum to 1, so white gives 1 and an equal-channel grey keeps its value. Alpha
    // plays no part.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const { return Mathf::Max({r, g, b}); }

    // Alpha is added like the other channels: two opaque colours sum to alpha 2.
    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    // Channel by channel (tinting).
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    // The scalar forms scale alpha as well: white * 0.5 is half-transparent grey, not opaque grey.
    friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(float s, Color x) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
    Color& operator+=(Color o) { return *this = *this + o; }
    Color& operator-=(Color o) { return *this = *this - o; }
    Color& operator*=(Color o) { return *this = *this * o; }
    Color& operator*=(float s) { return *this = *this * s; }
    // Equal within the vector tolerance.
    friend bool operator==(Color x, Color y) { return Vector4(x) == Vector4(y); }
    friend bool operator!=(Color x, Color y) { return !(x == y); }

    // t outside 0..1 extrapolates: a channel going from 0.2 to 0.6 gives 0.8 at t = 1.5.
    static Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

    // Reads "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case. On failure out is
    // left as it was and false is returned.
    static bool TryParseHex(std::string_view text, Color& out);
    // "#RRGGBBAA", channels clamped to 0..1 and rounded to the nearest of 256 steps.
    std::string ToHex() const;
};

// Defined after the struct because Color is still incomplete inside its own body; inline lets
// several source files include these definitions.
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// The engine's yellow is slightly warm, not pure (1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
