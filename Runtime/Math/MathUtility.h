#pragma once
// Scalar helpers and constants shared by the engine's math types.

#include <cmath>
#include <cstdint>
#include <cstring>

constexpr float kPI = 3.1415927f;
constexpr float kTwoPI = 6.2831855f;
// One float step above the float nearest pi/180 (bits 0x3C8EFA36): the engine's degree factor.
constexpr float kDeg2Rad = 0.017453294f;
constexpr float kRad2Deg = 57.29578f;
// Vectors and quaternions shorter than this count as degenerate in normalising setters.
constexpr float kDegenerateLength = 1e-5f;

inline float Sqr(float v) { return v * v; }

inline bool CompareApproximately(float a, float b, float epsilon = 1e-6f)
{
    return std::fabs(a - b) <= epsilon;
}

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

inline uint32_t FloatBits(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// True for infinities and NaNs: all exponent bits set.
inline bool IsNonFiniteBits(float v) { return (FloatBits(v) & 0x7F800000u) == 0x7F800000u; }
