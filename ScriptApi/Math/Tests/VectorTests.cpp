/*
 * Checks the vector types' arithmetic, hashing, boxing and text, in many places down to the
 * single-precision bit. ExpectSame carries the bitwise Vector3 comparisons; the vectors' own
 * operator== would not do there, because it accepts nearby values and rejects NaN. Many expected
 * values are short enough to trace by hand through the functions in Vector2.cpp, Vector3.cpp and
 * Vector4.cpp. A change to a constant or to the order of float operations can fail a test even
 * when the printed result looks the same.
 */
#include <gtest/gtest.h>

#include "ScriptApi/Math/Tests/MathTestValues.h"

#include <bit>
#include <cmath>
#include <limits>

#include "Platform/Managed/Boxing.h"
#include "ScriptApi/Math/ValueMath.h"
#include "ScriptApi/Math/Vector4.h"
#include "TestSupport/ManagedExceptions.h"

using namespace ZelvoEngine;
using mathtest::Bits;
using mathtest::kNaN;

namespace {

// Compares bit patterns, so +0 and -0 differ and a NaN matches only a NaN with the same sign and
// payload. Expected zeros must therefore carry the right sign.
void ExpectSame(Vector3 actual, Vector3 expected) {
    EXPECT_EQ(std::bit_cast<uint32_t>(actual.x), std::bit_cast<uint32_t>(expected.x));
    EXPECT_EQ(std::bit_cast<uint32_t>(actual.y), std::bit_cast<uint32_t>(expected.y));
    EXPECT_EQ(std::bit_cast<uint32_t>(actual.z), std::bit_cast<uint32_t>(expected.z));
}
}  // namespace

TEST(VectorTest, ConstantsAreTheSinglePrecisionValues) {
    EXPECT_EQ(detail::kNormalizeEpsilon, 9.99999975e-06f);
    EXPECT_EQ(detail::kEqualityBound, 9.99999944e-11f);
    EXPECT_NE(detail::kEqualityBound, 1e-10f);  // 1.00000001e-10
    EXPECT_EQ(detail::kRad2Deg, 57.2957802f);
}

// The threshold test is a strict > and is false for NaN, so a NaN length takes the zero branch
// too. For (3, 0, 4) the length is 5, giving 3/5 and 4/5.
TEST(VectorTest, NormalisesOnlyAboveTheThreshold) {
    struct Case { Vector3 input; Vector3 expected; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-6f, 0, 0}, {0, 0, 0}},
        {{1e-5f, 0, 0}, {0, 0, 0}},  // the threshold itself is not above it
        {{2e-5f, 0, 0}, {1, 0, 0}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{kNaN, 1, 0}, {0, 0, 0}},
        {{-2, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        ExpectSame(Vector3::Normalize(c.input), c.expected);
        ExpectSame(c.input.get_normalized(), c.expected);
        Vector3 inPlace = c.input;
        inPlace.Normalize();
        ExpectSame(inPlace, c.expected);
        // x and z feed the two-component version. The finite rows have y = 0, so their length is
        // unchanged, and the NaN row keeps its NaN in x.
        Vector2 flat(c.input.x, c.input.z);
        Vector2 normalized = flat.get_normalized();
        EXPECT_EQ(normalized.x, c.expected.x);
        EXPECT_EQ(normalized.y, c.expected.z);
    }
}

TEST(VectorTest, EqualityIsBelowTheBoundAndInequalityAtOrAboveIt) {
    EXPECT_TRUE(Vector3(1, 0, 0) == Vector3(1.000005f, 0, 0));  // squared distance about 2.5e-11
    EXPECT_FALSE(Vector3(1, 0, 0) != Vector3(1.000005f, 0, 0));
    // 1.00001f is stored as about 1.00001001, so the squared distance is about 1.003e-10, just
    // over the bound.
    EXPECT_FALSE(Vector3(1, 0, 0) == Vector3(1.00001f, 0, 0));
    EXPECT_TRUE(Vector3(1, 0, 0) != Vector3(1.00001f, 0, 0));
    // With a NaN both tests fail.
    EXPECT_FALSE(Vector3(kNaN, 0, 0) == Vector3(0, 0, 0));
    EXPECT_FALSE(Vector3(kNaN, 0, 0) != Vector3(0, 0, 0));
    EXPECT_FALSE(Vector2(kNaN, 0) == Vector2(0, 0));
    EXPECT_FALSE(Vector2(kNaN, 0) != Vector2(0, 0));
    // The squared distance is 9e-12, well below the bound.
    EXPECT_TRUE(Vector2(0, 0) == Vector2(0, 3e-6f));
    EXPECT_TRUE(Vector4(0, 0, 0, 1) == Vector4(0, 0, 0, 1.000005f));
    EXPECT_FALSE(Vector4(0, 0, 0, 1) == Vector4(0, 0, 0, 1.00001f));
}

TEST(VectorTest, HashesFollowTheBitPatternsAndSignedShifts) {
    // 1 = 0x3F800000, 2 = 0x40000000, 3 = 0x40400000, -1 = 0xBF800000, -2 = 0xC0000000.
    EXPECT_EQ(Vector2(1, 2).GetHashCode(), 0x3F800000);
    // y gives 0x3F800000 << 2 = 0xFE000000, and 0x40000000 ^ 0xFE000000 = 0xBE000000. In the case
    // before, y = 2 has its one set bit shifted out, which leaves the hash of x.
    EXPECT_EQ(Vector2(2, 1).GetHashCode(), static_cast<int32_t>(0xBE000000u));
    // y = 2 again shifts to zero; z gives 0x40400000 >> 2 = 0x10100000, and 0x3F800000 ^
    // 0x10100000 = 0x2F900000.
    EXPECT_EQ(Vector3(1, 2, 3).GetHashCode(), 0x2F900000);
    // The sign bit is copied in from the left: 0xBF800000 >> 2 = 0xEFE00000, where a logical shift
    // would give 0x2FE00000.
    EXPECT_EQ(Vector3(0, 0, -1).GetHashCode(), static_cast<int32_t>(0xEFE00000u));  // arithmetic shift
    EXPECT_EQ(Vector4(0, 0, 0, -2).GetHashCode(), static_cast<int32_t>(0xE0000000u));
    EXPECT_EQ(Vector4(0, 0, 1, 0).GetHashCode(), 0x0FE00000);
    EXPECT_NE(Vector3(0, 0, 0).GetHashCode(), Vector3(-0.0f, 0, 0).GetHashCode());
}

TEST(VectorTest, EqualsComparesBoxedValuesComponentByComponent) {
    Vector3 v(1, -0.0f, kNaN);
    EXPECT_TRUE(v.Equals(managed::Box(Vector3(1, 0, kNaN)).Get()));  // -0 equals +0, NaN equals NaN
    EXPECT_FALSE(v.Equals(managed::Box(Vector3(1, 0, 0)).Get()));
    EXPECT_FALSE(v.Equals(nullptr));
    // The class must match exactly: a boxed Vector2 is refused although x and y agree and
    // converting it would give z = 0.
    EXPECT_FALSE(Vector3(1, 2, 0).Equals(managed::Box(Vector2(1, 2)).Get()));
    EXPECT_TRUE(Vector2(1, 2).Equals(managed::Box(Vector2(1, 2)).Get()));
    EXPECT_TRUE(Vector4(1, 2, 3, 4).Equals(managed::Box(Vector4(1, 2, 3, 4)).Get()));
    // A boxed value answers through its type.
    EXPECT_TRUE(managed::Box(Vector3(1, 2, 3))->Equals(managed::Box(Vector3(1, 2, 3)).Get()));
    EXPECT_EQ(managed::Box(Vector3(1, 2, 3))->GetHashCode(), 0x2F900000);
}

TEST(VectorTest, IndexersCoverTheirComponentsAndRefuseOthers) {
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v.get_Item(2), 3);
    v.set_Item(1, 5);
    EXPECT_EQ(v.y, 5);
    EXPECT_MANAGED_THROW(v.get_Item(3), managed::IndexOutOfRangeException);
    EXPECT_MANAGED_THROW(v.set_Item(-1, 0), managed::IndexOutOfRangeException);
    Vector4 w(1, 2, 3, 4);
    EXPECT_EQ(w.get_Item(3), 4);
    EXPECT_MANAGED_THROW(w.get_Item(4), managed::IndexOutOfRangeException);
    Vector2 p(1, 2);
    EXPECT_EQ(p.get_Item(1), 2);
    EXPECT_MANAGED_THROW(p.set_Item(2, 0), managed::IndexOutOfRangeException);
    // The message names the type and its valid indexes, so the two texts differ.
    EXPECT_NE(testsupport::ThrownMessage([&] { v.get_Item(3); }), testsupport::ThrownMessage([&] { p.get_Item(2); }));
}

TEST(VectorTest, InterpolationAndStepping) {
    Vector3 a(1, 2, 3), b(5, 6, 7);
    ExpectSame(Vector3::Lerp(a, b, 2), b);
    ExpectSame(Vector3::Lerp(a, b, -1), a);
    ExpectSame(Vector3::Lerp(a, b, 0.5f), Vector3(3, 4, 5));
    // NaN fails both t < 0 and t > 1, so it passes the clamp and reaches the sum.
    EXPECT_TRUE(std::isnan(Vector3::Lerp(a, b, kNaN).x));
    ExpectSame(Vector3::StepTowards(a, a, 0), a);
    ExpectSame(Vector3::StepTowards(Vector3(0, 0, 0), Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
    ExpectSame(Vector3::StepTowards(Vector3(0, 0, 0), Vector3(10, 0, 0), 20), Vector3(10, 0, 0));
    // 10 <= -2 is false, so x is 10 / 10 * -2 = -2. y is 0 / 10 * -2 = -0, and adding current's +0
    // makes it +0, as the bitwise check needs.
    ExpectSame(Vector3::StepTowards(Vector3(0, 0, 0), Vector3(10, 0, 0), -2), Vector3(-2, 0, 0));
}

TEST(VectorTest, AnglesProjectionsAndClamping) {
    EXPECT_EQ(Vector3::Angle(Vector3(1, 0, 0), Vector3(0, 1, 0)), std::acos(0.0f) * 57.2957802f);
    EXPECT_EQ(Vector3::Angle(Vector3(1, 0, 0), Vector3(-1, 0, 0)), std::acos(-1.0f) * 57.2957802f);
    EXPECT_EQ(Vector3::Angle(Vector3(0, 0, 0), Vector3(0, 0, 0)), std::acos(0.0f) * 57.2957802f);
    EXPECT_NEAR(Vector3::Angle(Vector3(1, 0, 0), Vector3(-1, 0, 0)), 180.0f, 1e-4f);
    ExpectSame(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 0, 0)), Vector3(0, 0, 0));
    // d = 2 * 2 = 4, s = 4: (4 * 2 / 4) on y.
    ExpectSame(Vector3::Project(Vector3(1, 2, 3), Vector3(0, 2, 0)), Vector3(0, 2, 0));
    ExpectSame(Vector3::ClampMagnitude(Vector3(0, 3, 4), 2), Vector3(0, 0.6f * 2, 0.8f * 2));
    // Squaring hides the sign of the limit: 25 > 4, so the unit vector (0, 0.6, 0.8) is scaled by
    // -2, which reverses it and turns the 0 into -0.
    ExpectSame(Vector3::ClampMagnitude(Vector3(0, 3, 4), -2), Vector3(-0.0f, -1.2f, -1.6f));
    // 25 > 25 is false, so a vector exactly at the limit comes back untouched, without the
    // rounding of a normalise step.
    ExpectSame(Vector3::ClampMagnitude(Vector3(0, 3, 4), 5), Vector3(0, 3, 4));
    // For y, NaN < 5 is false and picks 5; for z, 3 < NaN is false and picks NaN. Swapping the
    // arguments would change both.
    ExpectSame(Vector3::Min(Vector3(1, kNaN, 3), Vector3(2, 5, kNaN)), Vector3(1, 5, kNaN));
    ExpectSame(Vector3::Max(Vector3(1, kNaN, 3), Vector3(2, 5, 0)), Vector3(2, 5, 3));
}

TEST(VectorTest, ConversionsAndArithmeticPassNaNAndInfinity) {
    Vector3 fromTwo(1, 2);
    EXPECT_EQ(fromTwo.z, 0);
    Vector2 dropped = Vector3(1, 2, 3);
    EXPECT_EQ(dropped.x, 1);
    EXPECT_EQ(dropped.y, 2);
    Vector4 widened = Vector3(1, 2, 3);
    EXPECT_EQ(widened.w, 0);
    Vector3 narrowed = Vector4(1, 2, 3, 4);
    ExpectSame(narrowed, Vector3(1, 2, 3));
    // Division makes no check for zero: 1/0, -1/0 and 0/0 give infinity, minus infinity and NaN.
    Vector3 divided = Vector3(1, -1, 0) / 0.0f;
    EXPECT_EQ(divided.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(divided.y, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(divided.z));
    EXPECT_EQ(Vector2::Distance(Vector2(0, 0), Vector2(3, 4)), 5);
    EXPECT_EQ(Vector3::Cross(Vector3(1, 0, 0), Vector3(0, 1, 0)).z, 1);
    Vector2 scaled(2, 3);
    scaled.Scale(Vector2(4, 5));
    EXPECT_EQ(scaled.x, 8);
    EXPECT_EQ(scaled.y, 15);
}

TEST(VectorTest, DampTowardsFollowsTheConstantsAndOrderToTheBit) {
    // Expected values computed step by step in single precision outside this code.
    Vector3 velocity(0, 0, 0);
    // The gap of 5 exceeds 4 * 0.5 = 2, so change is clamped to (-1.2, -1.6, 0). With omega = 4
    // and x = 0.2 the factor is about 0.819, giving a velocity near (0.786, 1.048) and an output
    // near (0.0207, 0.0276).
    Vector3 output = Vector3::DampTowards(Vector3(0, 0, 0), Vector3(3, 4, 0), velocity, 0.5f, 4, 0.05f);
    ExpectSame(output, Vector3(Bits(0x3ca9b4c0), Bits(0x3ce24680), 0));
    ExpectSame(velocity, Vector3(Bits(0x3f4943b3), Bits(0x3f862d23), 0));

    velocity = Vector3(100, 100, 0);  // overshoots: lands on the target with zero velocity
    // Here factor is 1 / 6.8 and the raw output about (9.03, 9.59), past (3, 4), so the overshoot
    // branch replaces it.
    output = Vector3::DampTowards(Vector3(0, 0, 0), Vector3(3, 4, 0), velocity, 0.5f, 1e9f, 0.5f);
    ExpectSame(output, Vector3(3, 4, 0));
    ExpectSame(velocity, Vector3(0, 0, 0));

    velocity = Vector3(0, 0, 0);  // already there
    // The dot product in the overshoot test is exactly 0 here, which does not count as
    // overshooting.
    output = Vector3::DampTowards(Vector3(1, 2, 3), Vector3(1, 2, 3), velocity, 0.3f, INFINITY, 0.02f);
    ExpectSame(output, Vector3(1, 2, 3));
    ExpectSame(velocity, Vector3(0, 0, 0));
}

TEST(VectorTest, TextFormsShareAndDifferAsTheyShould) {
    // 2.25 is exact in binary, so F1 meets a true tie and rounds it away from zero to 2.3.
    EXPECT_EQ(Vector3(1, 2.25f, -3).ToString()->ToUtf8(), "(1.0, 2.3, -3.0)");
    EXPECT_EQ(Vector3(1, 2.25f, -3).ToString(managed::String::FromUtf8("F3"))->ToUtf8(), "(1.000, 2.250, -3.000)");
    EXPECT_EQ(Vector2(0.5f, 4).ToString()->ToUtf8(), "(0.5, 4.0)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString()->ToUtf8(), "(1.0, 2.0, 3.0, 4.0)");
    EXPECT_EQ(managed::Box(Vector3(1, 2, 3))->ToString()->ToUtf8(), "(1.0, 2.0, 3.0)");
}
