#include "ScriptApi/Math/Mathf.h"

#include <limits>

#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Math/TimeDeltaCall.h"

MANAGED_REGISTER(ZelvoEngine::Mathf, kEngineAssemblyName, "ZelvoEngine", "Mathf") { builder.Sealed(); }

namespace ZelvoEngine {

namespace {
const InternalCall<int32_t(int32_t)> s_ClosestPowerOfTwo("ZelvoEngine.Mathf::ClosestPowerOfTwo(System.Int32)");
const InternalCall<int32_t(int32_t)> s_NextPowerOfTwo("ZelvoEngine.Mathf::NextPowerOfTwo(System.Int32)");
const InternalCall<float(float, float)> s_PerlinNoise("ZelvoEngine.Mathf::PerlinNoise(System.Single,System.Single)");

constexpr float kApproximateFactor = 1e-6f;
constexpr float kApproximateFloor = 9.40395481e-38f;  // eight times the smallest normal float
constexpr float kMinFloatSmoothTime = 1e-4f;
}  // namespace

int32_t detail::SaturatingToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double detail::RoundHalfToEven(float f) {
    double d = f;
    double integral = std::trunc(d);  // both parts carry d's sign, so d = integral + fraction exactly
    double fraction = d - integral;
    bool integralIsEven = std::fmod(integral, 2.0) == 0;
    if (f >= 0) {
        if (fraction == 0.5) return integralIsEven ? integral : integral + 1;
        return std::floor(d + 0.5);
    }
    if (fraction == -0.5) return integralIsEven ? integral : integral - 1;
    return std::ceil(d - 0.5);  // also NaN
}

float Mathf::Round(float f) { return static_cast<float>(detail::RoundHalfToEven(f)); }
int32_t Mathf::RoundToInt(float f) { return detail::SaturatingToInt(detail::RoundHalfToEven(f)); }
int32_t Mathf::CeilToInt(float f) { return detail::SaturatingToInt(std::ceil(f)); }
int32_t Mathf::FloorToInt(float f) { return detail::SaturatingToInt(std::floor(f)); }

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    float h = t * (3.0f * t) + t * (t * (t * -2.0f));
    return to * h + from * (1.0f - h);
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < Max(kApproximateFactor * Max(std::fabs(a), std::fabs(b)), kApproximateFloor);
}

float Mathf::DampTowards(float current, float target, float& currentVelocity, float smoothTime) {
    return DampTowards(current, target, currentVelocity, smoothTime, INFINITY, gTimeGetDeltaTime());
}

float Mathf::DampTowards(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                         float deltaTime) {
    if (smoothTime < kMinFloatSmoothTime) smoothTime = kMinFloatSmoothTime;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float factor = 1.0f / (((x + 1.0f) + x * (x * 0.48f)) + x * (x * (x * 0.235f)));
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float adjustedTarget = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    float output = adjustedTarget + (change + temp) * factor;
    if ((target - current > 0) == (output > target)) {  // overshot (or already there)
        output = target;
        // A paused frame (deltaTime 0) at the target would give 0 / 0 and keep the velocity NaN for good.
        currentVelocity = deltaTime != 0 ? (output - target) / deltaTime : 0.0f;
    } else {
        currentVelocity = (currentVelocity - omega * temp) * factor;
    }
    return output;
}

float Mathf::InverseLerp(float a, float b, float value) {
    if (a < b) {
        if (value < a) return 0;
        if (value > b) return 1;
        return (value - a) / (b - a);
    }
    if (a > b) {
        if (value < b) return 1;
        if (value > a) return 0;
        return 1.0f - (value - b) / (a - b);
    }
    return 0;
}

int32_t Mathf::ClosestPowerOfTwo(int32_t value) { return s_ClosestPowerOfTwo(value); }
int32_t Mathf::NextPowerOfTwo(int32_t value) { return s_NextPowerOfTwo(value); }
float Mathf::PerlinNoise(float x, float y) { return s_PerlinNoise(x, y); }

}  // namespace ZelvoEngine
