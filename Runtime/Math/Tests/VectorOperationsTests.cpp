/*
 * Checks the vector helpers and the float-to-half conversion against hand-worked values, with
 * weight on degenerate input such as zero, parallel, opposite and very large vectors. Where a
 * helper has to choose a fallback direction, the tests fix that choice, so changing it breaks them
 * even if the new vector is equally valid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Math/Tests/MathTestHelpers.h"
#include "Runtime/Math/FloatToHalfConverter.h"
#include "Runtime/Math/VectorOperations.h"

namespace
{
// memcpy moves the bit pattern without breaking the aliasing rules, which allows a NaN with a
// chosen mantissa.
float FromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
}

TEST(VectorOperations, OrthoNormalize)
{
    Vector3f normal(0, 0, 2), tangent(1, 0, 1);
    // Both arguments change in place. normal keeps its direction, and tangent loses its part along
    // it: (1, 0, 1) - (0, 0, 1) = (1, 0, 0).
    OrthoNormalize(normal, tangent);
    ExpectVectorNear(Vector3f(0, 0, 1), normal);
    ExpectVectorNear(Vector3f(1, 0, 0), tangent);

    normal = Vector3f(0, 0, 0);
    tangent = Vector3f(0, 3, 0);
    // A zero normal is replaced by (1, 0, 0), and tangent is then made perpendicular to that.
    OrthoNormalize(normal, tangent);
    ExpectVectorNear(Vector3f(1, 0, 0), normal);
    ExpectVectorNear(Vector3f(0, 1, 0), tangent);

    normal = Vector3f(0, 0, 1);
    tangent = Vector3f(0, 0, 5); // parallel: falls back to a perpendicular vector
    OrthoNormalize(normal, tangent);
    ExpectVectorNear(Vector3f(0, -1, 0), tangent);
}

TEST(VectorOperations, OrthoNormalVector)
{
    ExpectVectorNear(Vector3f(0, -1, 0), OrthoNormalVector(Vector3f(0, 0, 1)));
    ExpectVectorNear(Vector3f(0, 1, 0), OrthoNormalVector(Vector3f(1, 0, 0)));
    Vector3f n = Normalize(Vector3f(0.3f, -0.5f, 0.2f));
    Vector3f p = OrthoNormalVector(n);
    // Many vectors are perpendicular to n, so only the right angle and the unit length are
    // checked.
    EXPECT_NEAR(0.0f, Dot(n, p), 1e-6f);
    EXPECT_NEAR(1.0f, Magnitude(p), 1e-6f);
}

TEST(VectorOperations, NormalizeRobust)
{
    struct Case { Vector3f input; Vector3f expected; float inverseLength; };
    // Zero falls back to (0, 1, 0) with inverse length 0. In the last row 1e30 squared overflows a
    // float, so the vector must be scaled down before its length of 1e30 · √2 is taken.
    const Case cases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(3, 4, 0), Vector3f(0.6f, 0.8f, 0), 0.2f},
        {Vector3f(1e-6f, 0, -2), Vector3f(0, 0, -1), 0.5f},
        {Vector3f(-1e30f, 1e30f, 0), Vector3f(-0.70710678f, 0.70710678f, 0), 0.70710678f / 1e30f},
    };
    for (const Case& c : cases)
    {
        float inverseLength = -1.0f;
        ExpectVectorNear(c.expected, NormalizeRobust(c.input, inverseLength), 1e-6f);
        EXPECT_FLOAT_EQ(c.inverseLength, inverseLength);
    }
}

TEST(VectorOperations, Vector3Slerp)
{
    // 45° between x and y, length halfway between 1 and 2.
    ExpectVectorNear(Vector3f(1.0606602f, 1.0606602f, 0), Vector3Slerp(Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.5f));
    // Opposite vectors turn about a perpendicular axis ((0, 1, 0) for x).
    ExpectVectorNear(Vector3f(0, 0, -1), Vector3Slerp(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f));
    // Degenerate and parallel inputs interpolate linearly.
    ExpectVectorNear(Vector3f(0, 0.5f, 0), Vector3Slerp(Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.5f));
    // The direction is shared, so only the length moves, from 1 to 3, reaching 2 halfway.
    ExpectVectorNear(Vector3f(2, 0, 0), Vector3Slerp(Vector3f(1, 0, 0), Vector3f(3, 0, 0), 0.5f));
}

TEST(FloatToHalfConverter, Conversions)
{
    struct Case { float value; uint16_t half; };
    // 65504 is the largest finite half. 2^-15 is below the smallest normal half, 2^-14, so it is
    // stored in steps of 2^-24: 2^9 = 0x0200. Values too small to store become zero but keep their
    // sign, as 0x8000 shows.
    const Case cases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {0.5f, 0x3800},
        {65504.0f, 0x7BFF},
        {70000.0f, 0x7C00},                          // overflow to infinity
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {FromBits(0x7FC00000u), 0x7E00},             // NaN keeps its top mantissa bits
        {1e-8f, 0x0000},
        {-1e-8f, 0x8000},
        {std::ldexp(1.0f, -24), 0x0001},             // smallest half denormal
        {std::ldexp(1.0f, -15), 0x0200},
        {1.0f / 3.0f, 0x3555},                       // truncated, not rounded
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.half, FloatToHalfConverter::Convert(c.value)) << c.value;
    EXPECT_EQ(1, FloatToHalfConverter::s_Initialized);
}
