#pragma once
// Mathf: single-precision math for script code. Trigonometry, powers and logarithms go through
// double precision and are narrowed; rounding sends halves to the even neighbour; conversions to
// int saturate. Three functions are the engine's (internal calls).
#include <cmath>
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

class Mathf final : public managed::Object {
    MANAGED_CLASS(Mathf, managed::Object)
public:
    static float Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
    static float Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
    static float Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
    static float Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
    static float Atan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Abs(float f) { return std::fabs(f); }
    // The most negative int stays negative.
    static int32_t Abs(int32_t value) { return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value; }
    // b when either is NaN.
    static float Min(float a, float b) { return a < b ? a : b; }
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    static float Pow(float f, float p) { return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p))); }
    static float Exp(float f) { return static_cast<float>(std::exp(static_cast<double>(f))); }
    // Logarithm of f to base p.
    static float Log(float f, float p) {
        return static_cast<float>(std::log(static_cast<double>(f)) / std::log(static_cast<double>(p)));
    }
    static float Floor(float f) { return std::floor(f); }
    static float Round(float f);
    static int32_t CeilToInt(float f);
    static int32_t FloorToInt(float f);
    static int32_t RoundToInt(float f);
    // 1 for f >= 0 (both zeros), -1 otherwise (NaN included).
    static float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }
    // min is tested first: with min > max a value below min gives min, any other max.
    static float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static int32_t Clamp(int32_t value, int32_t min, int32_t max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static float Clamp01(float value) {
        if (value < 0) return 0;
        if (value > 1) return 1;
        return value;
    }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float SmoothStep(float from, float to, float t);
    // |b - a| below a millionth of the larger magnitude (or eight times the smallest normal float).
    static bool Approximately(float a, float b);
    // Critically damped follow of a target over the frame's delta time.
    static float DampTowards(float current, float target, float& currentVelocity, float smoothTime);
    static float DampTowards(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime);
    static float Repeat(float t, float length) { return t - std::floor(t / length) * length; }
    static float PingPong(float t, float length) { return length - std::fabs(Repeat(t, length + length) - length); }
    static float InverseLerp(float a, float b, float value);

    static int32_t ClosestPowerOfTwo(int32_t value);
    static int32_t NextPowerOfTwo(int32_t value);
    // Gradient noise mapped to about [0, 1].
    static float PerlinNoise(float x, float y);
};

namespace detail {
// Float or double to int: out-of-range values give the nearest limit, NaN gives 0.
int32_t SaturatingToInt(double value);
// Halves to the even neighbour, in double precision.
double RoundHalfToEven(float f);
}  // namespace detail

}  // namespace ZelvoEngine
