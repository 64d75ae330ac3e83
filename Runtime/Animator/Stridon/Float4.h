#pragma once
// The unit of the animation runtime's arithmetic: four floats, 16-byte aligned. Positions and
// scales carry a last lane that nothing reads.

#include <cfloat>
#include <cmath>

namespace stridon
{
struct alignas(16) float4
{
    float x = 0, y = 0, z = 0, w = 0;
};

struct float2
{
    float x = 0, y = 0;
};

inline float4 operator+(const float4& a, const float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline float4 operator-(const float4& a, const float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline float4 operator-(const float4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
// Lane by lane.
inline float4 operator*(const float4& a, const float4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
inline float4 operator*(const float4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline float4 operator*(float s, const float4& a) { return a * s; }
inline bool operator==(const float4& a, const float4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

inline float Dot4(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float Dot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float4 Cross3(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}
inline float Length3(const float4& a) { return std::sqrt(Dot3(a, a)); }

// Results that would overflow stay at the largest float, so 1/0 stays finite and 0 x (1/0) is 0.
inline float ClampFinite(float v)
{
    return v > FLT_MAX ? FLT_MAX : (v < -FLT_MAX ? -FLT_MAX : v);
}
inline float Reciprocal(float v) { return ClampFinite(1.0f / v); }
inline float ReciprocalSqrt(float v) { return ClampFinite(1.0f / std::sqrt(v)); }
// 1 / s lane by lane, for dividing by a scale.
inline float4 Reciprocal(const float4& s) { return {Reciprocal(s.x), Reciprocal(s.y), Reciprocal(s.z), Reciprocal(s.w)}; }

inline float4 Lerp(const float4& a, const float4& b, float t) { return a + (b - a) * t; }
}  // namespace stridon
