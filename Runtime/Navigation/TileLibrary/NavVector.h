/*
 * Component-wise arithmetic, products and distances on float triples, with the two scalar types'
 * min, max and clamp beside them. Callers own the arrays, and each pointer must reach three
 * floats. The names ending in 2D leave out y, the height, and measure on the ground plane.
 * Distances build on the squared forms, which spare the square root when only a comparison is
 * needed.
 */
#pragma once
// Small helpers on y-up positions held as three floats.

#include <cmath>
#include <cstdint>

inline constexpr float kNavFloatMax = 3.4028235e38f;

inline void navVcopy(float* out, const float* a)
{
    out[0] = a[0];
    out[1] = a[1];
    out[2] = a[2];
}

inline void navVset(float* out, float x, float y, float z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// Each component is written after its own inputs are read and uses no other component, so out may
// be a or b.
inline void navVsub(float* out, const float* a, const float* b)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline void navVadd(float* out, const float* a, const float* b)
{
    out[0] = a[0] + b[0];
    out[1] = a[1] + b[1];
    out[2] = a[2] + b[2];
}

// out = a + b * s
inline void navVmad(float* out, const float* a, const float* b, float s)
{
    out[0] = a[0] + b[0] * s;
    out[1] = a[1] + b[1] * s;
    out[2] = a[2] + b[2] * s;
}

// out = a + (b - a) * t
inline void navVlerp(float* out, const float* a, const float* b, float t)
{
    // t is not clamped, so a value outside 0..1 gives a point beyond the ends.
    out[0] = a[0] + (b[0] - a[0]) * t;
    out[1] = a[1] + (b[1] - a[1]) * t;
    out[2] = a[2] + (b[2] - a[2]) * t;
}

inline float navVdot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline float navVdot2D(const float* a, const float* b)
{
    return a[0] * b[0] + a[2] * b[2];
}

inline float navVdistSq(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}

inline float navVdist(const float* a, const float* b)
{
    return std::sqrt(navVdistSq(a, b));
}

inline float navVlength(const float* a)
{
    return std::sqrt(navVdot(a, a));
}

inline float navVdistSq2D(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}

// Points closer than 1/16384 are one point.
inline bool navVequal(const float* a, const float* b)
{
    // Both sides are squared, so no root is taken; a NaN component makes the comparison false.
    return navVdistSq(a, b) < 1.0f / (16384.0f * 16384.0f);
}

// With a NaN the comparison fails and b is returned, so the argument order decides whether the NaN
// survives.
inline float navMinf(float a, float b) { return a < b ? a : b; }
inline float navMaxf(float a, float b) { return a > b ? a : b; }
// NaN comes out as lo.
inline float navClampf(float v, float lo, float hi)
{
    // The test is written as v >= lo so that a NaN fails it and takes the lo branch.
    return v >= lo ? (v <= hi ? v : hi) : lo;
}
inline int navMini(int a, int b) { return a < b ? a : b; }
inline int navMaxi(int a, int b) { return a > b ? a : b; }

// The next power of two at or above v (1 for 0).
uint32_t navNextPow2(uint32_t v);
// floor(log2(v)); 0 for 0.
uint32_t navIlog2(uint32_t v);
