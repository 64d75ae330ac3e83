#pragma once
// Four-lane float helpers for the vectorised kernels: SSE where the compiler offers it, else
// plain arrays with the same arithmetic order.

#include <cstring>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define ENGINE_SIMD4F_SSE 1
#endif

#if ENGINE_SIMD4F_SSE
struct Simd4f
{
    __m128 v;
};
inline Simd4f Load4(const float* p) { return Simd4f{_mm_loadu_ps(p)}; }
inline Simd4f Splat(float s) { return Simd4f{_mm_set1_ps(s)}; }
inline Simd4f Zero4() { return Simd4f{_mm_setzero_ps()}; }
inline Simd4f operator+(Simd4f a, Simd4f b) { return Simd4f{_mm_add_ps(a.v, b.v)}; }
inline Simd4f operator*(Simd4f a, Simd4f b) { return Simd4f{_mm_mul_ps(a.v, b.v)}; }
inline void Store4(float* p, Simd4f a) { _mm_storeu_ps(p, a.v); }
inline bool AnyLaneBelowZero(Simd4f a) { return _mm_movemask_ps(_mm_cmplt_ps(a.v, _mm_setzero_ps())) != 0; }
#else
struct Simd4f
{
    float v[4];
};
inline Simd4f Load4(const float* p) { return Simd4f{{p[0], p[1], p[2], p[3]}}; }
inline Simd4f Splat(float s) { return Simd4f{{s, s, s, s}}; }
inline Simd4f Zero4() { return Simd4f{{0, 0, 0, 0}}; }
inline Simd4f operator+(Simd4f a, Simd4f b) { return Simd4f{{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
inline Simd4f operator*(Simd4f a, Simd4f b) { return Simd4f{{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}}; }
inline void Store4(float* p, Simd4f a) { std::memcpy(p, a.v, sizeof a.v); }
inline bool AnyLaneBelowZero(Simd4f a) { return a.v[0] < 0.0f || a.v[1] < 0.0f || a.v[2] < 0.0f || a.v[3] < 0.0f; }
#endif

// The first three lanes only: nothing is written past a 12-byte element.
inline void Store3(void* p, Simd4f a)
{
    float lanes[4];
    Store4(lanes, a);
    std::memcpy(p, lanes, 3 * sizeof(float));
}

// The four columns of a column-major 4x4 matrix.
struct Simd4fColumns
{
    Simd4f c0, c1, c2, c3;
};
inline Simd4fColumns LoadColumns(const float* m)
{
    return Simd4fColumns{Load4(m), Load4(m + 4), Load4(m + 8), Load4(m + 12)};
}

// column0·x + column1·y + column2·z (+ column3), accumulated left to right.
inline Simd4f TransformPointSimd(const Simd4fColumns& m, const float* p)
{
    return m.c0 * Splat(p[0]) + m.c1 * Splat(p[1]) + m.c2 * Splat(p[2]) + m.c3;
}
inline Simd4f TransformDirectionSimd(const Simd4fColumns& m, const float* d)
{
    return m.c0 * Splat(d[0]) + m.c1 * Splat(d[1]) + m.c2 * Splat(d[2]);
}
