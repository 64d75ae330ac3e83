#pragma once
// Quaternions as float4 (x, y, z, w), w the scalar part. QuatMul(a, b) rotates by b, then by a.

#include "Runtime/Animator/Stridon/Float4.h"

namespace stridon
{
inline float4 QuatIdentity() { return {0, 0, 0, 1}; }

inline float4 QuatMul(const float4& a, const float4& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline float4 QuatConj(const float4& q) { return {-q.x, -q.y, -q.z, q.w}; }

// A zero quaternion stays zero.
inline float4 QuatNormalize(const float4& q) { return q * ReciprocalSqrt(Dot4(q, q)); }

// v (2w² - 1) + 2w (q x v) + 2q (q . v), for a unit q; the last lane of the result is 0.
inline float4 QuatRotate(const float4& q, const float4& v)
{
    const float4 u{q.x, q.y, q.z, 0};
    const float4 vector{v.x, v.y, v.z, 0};
    return vector * (2.0f * q.w * q.w - 1.0f) + Cross3(u, vector) * (2.0f * q.w) + u * (2.0f * Dot3(u, vector));
}

// The shortest rotation taking direction `from` onto direction `to`: normalize(from x to,
// from . to + |from| |to|). Opposite directions have no single one: a half turn about an axis
// perpendicular to `from`, always the same for the same `from`.
inline float4 QuatFromTo(const float4& from, const float4& to)
{
    const float4 axis = Cross3(from, to);
    const float4 arc{axis.x, axis.y, axis.z, Dot3(from, to) + std::sqrt(Dot3(from, from) * Dot3(to, to))};
    if (Dot4(arc, arc) > 1e-12f * Dot3(from, from) * Dot3(to, to))
        return QuatNormalize(arc);
    const float4 side = Cross3(from, std::fabs(from.x) < 0.9f * std::sqrt(Dot3(from, from)) ? float4{1, 0, 0, 0}
                                                                                          : float4{0, 1, 0, 0});
    return QuatNormalize(float4{side.x, side.y, side.z, 0});
}

// b, or -b when it lies on the other side of a: the shorter way from a.
inline float4 QuatAlign(const float4& a, const float4& b) { return Dot4(a, b) < 0 ? -b : b; }

// normalize(a + t (±b - a)), b flipped onto a's side first.
inline float4 QuatLerp(const float4& a, const float4& b, float t) { return QuatNormalize(Lerp(a, QuatAlign(a, b), t)); }

// The rotation whose axes are the columns x, y and z (orthonormal, right-handed).
float4 RotationFromAxes(const float4& x, const float4& y, const float4& z);
}  // namespace stridon
