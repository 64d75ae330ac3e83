/*
 * Checks quaternion and matrix arithmetic against values worked out by hand, then the indexers,
 * comparisons, hashes and text of both types. Small whole numbers keep the float results exact, so
 * equality is tested directly; a tolerance appears only where the square root of one half brings
 * in rounding. FromRows lets a matrix be written as it reads on paper, although its elements are
 * numbered down the columns.
 */
#include <gtest/gtest.h>

#include "ScriptApi/Math/Tests/MathTestValues.h"

#include <bit>
#include <cmath>
#include <limits>

#include "Platform/Managed/Boxing.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "TestSupport/ManagedExceptions.h"

using namespace ZelvoEngine;
using mathtest::kNaN;

namespace {
// Sine and cosine of 45 degrees, the half angle a quaternion stores for a quarter turn.
const float kHalfSqrt2 = 0.707106769f;
const Quaternion kQuarterTurnAboutY(0, kHalfSqrt2, 0, kHalfSqrt2);
// Its dot product with itself is not below 1 in single precision.
const Quaternion kExactUnit(0, 0.6f, 0, 0.8f);

// Goes through SetRow because listing the sixteen values in element order would give the
// transposed matrix.
Matrix4x4 FromRows(const float (&rows)[4][4]) {
    Matrix4x4 m;
    for (int r = 0; r < 4; ++r) m.SetRow(r, Vector4(rows[r][0], rows[r][1], rows[r][2], rows[r][3]));
    return m;
}
}  // namespace

TEST(QuaternionTest, ProductsFollowTheWrittenFormulas) {
    Quaternion product = Quaternion(1, 2, 3, 4) * Quaternion(5, 6, 7, 8);
    // x is 4*5 + 1*8 + 2*7 - 3*6 = 24 and w is 4*8 - 1*5 - 2*6 - 3*7 = -6. Swapping the factors
    // would flip the sign of the cross terms, so these numbers also fix the order.
    EXPECT_EQ(product.x, 24);
    EXPECT_EQ(product.y, 48);
    EXPECT_EQ(product.z, 48);
    EXPECT_EQ(product.w, -6);

    Quaternion q(0.1f, -0.2f, 0.3f, 0.9f);
    Quaternion same = Quaternion::get_identity() * q;
    EXPECT_EQ(same.x, q.x);
    EXPECT_EQ(same.y, q.y);
    EXPECT_EQ(same.z, q.z);
    EXPECT_EQ(same.w, q.w);

    Vector3 turned = kQuarterTurnAboutY * Vector3(1, 0, 0);
    EXPECT_NEAR(turned.x, 0, 1e-6f);
    EXPECT_NEAR(turned.y, 0, 1e-6f);
    // A quarter turn about y takes +x to -z, which fixes the direction of rotation.
    EXPECT_NEAR(turned.z, -1, 1e-6f);
    // No normalisation: a doubled quaternion scales what it rotates.
    Vector3 stretched = Quaternion(0, 0, 0, 2) * Vector3(1, 0, 0);
    // With x, y and z all 0, there is nothing for w to multiply, so a w of 2 leaves this vector as
    // it was.
    EXPECT_EQ(stretched.x, 1);
    Vector3 twisted = Quaternion(0, 0, 1, 0) * Vector3(1, 2, 3);  // half turn about z
    EXPECT_EQ(twisted.x, -1);
    EXPECT_EQ(twisted.y, -2);
    EXPECT_EQ(twisted.z, 3);
}

TEST(QuaternionTest, InequalityAndAngleTreatANegationAsTheSameRotation) {
    Quaternion negated(-kQuarterTurnAboutY.x, -kQuarterTurnAboutY.y, -kQuarterTurnAboutY.z, -kQuarterTurnAboutY.w);
    EXPECT_FALSE(kQuarterTurnAboutY != kQuarterTurnAboutY);
    // The inequality looks at the signed dot product, so a negated quaternion counts as different
    // here, while Angle below reports 0 between the same kind of pair.
    EXPECT_TRUE(kQuarterTurnAboutY != negated);  // dot -1
    // A dot product of NaN fails the threshold comparison, so the operator reports no difference.
    EXPECT_FALSE(Quaternion(kNaN, 0, 0, 1) != Quaternion::get_identity());
    EXPECT_TRUE(Quaternion::get_identity() != Quaternion(0, 0, 0, 0.999998f));   // dot at most 0.999999
    EXPECT_FALSE(Quaternion::get_identity() != Quaternion(0, 0, 0, 0.9999995f));  // dot above it
    Quaternion negatedExact(0, -0.6f, 0, -0.8f);
    // The pair is chosen so that its dot product does not fall below 1; a slightly smaller value
    // would give a small angle instead of exactly 0.
    EXPECT_EQ(Quaternion::Angle(kExactUnit, negatedExact), 0);
    EXPECT_EQ(Quaternion::Angle(Quaternion::get_identity(), Quaternion(0, 0, 0, -1)), 0);
    // The dot product is about 0.707, whose arc cosine is 45 degrees, and doubling it gives 90.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::get_identity(), kQuarterTurnAboutY), 90, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(Quaternion(kNaN, 0, 0, 0), Quaternion::get_identity()), 0);  // NaN counts as 1
}

TEST(QuaternionTest, TurnTowardsReturnsTheTargetAtAngleZero) {
    Quaternion same = Quaternion::TurnTowards(Quaternion::get_identity(), Quaternion::get_identity(), 10);
    EXPECT_EQ(same.w, 1);
    Quaternion negated(0, -0.6f, 0, -0.8f);
    // The two quaternions are the same rotation with opposite signs. At angle 0 there is no share
    // to compute, and the target comes back with its own signs, not those of the start.
    Quaternion target = Quaternion::TurnTowards(kExactUnit, negated, 10);
    EXPECT_EQ(target.y, negated.y);
    EXPECT_EQ(target.w, negated.w);
}

TEST(QuaternionTest, HashTextAndEqualsAreThoseOfFourComponents) {
    // -2 has the bits 0xC0000000. The hash shifts w right by 1 and keeps the sign bit, which gives
    // 0xE0000000.
    EXPECT_EQ(Quaternion(0, 0, 0, -2).GetHashCode(), static_cast<int32_t>(0xE0000000u));
    EXPECT_EQ(Quaternion(1, 2, 3, 4).GetHashCode(), Vector4(1, 2, 3, 4).GetHashCode());
    EXPECT_EQ(Quaternion(1, 2, 3, 4).ToString()->ToUtf8(), Vector4(1, 2, 3, 4).ToString()->ToUtf8());
    // Boxed equality takes NaN as equal to NaN and -0 as equal to 0.
    EXPECT_TRUE(Quaternion(1, kNaN, 0, -0.0f).Equals(managed::Box(Quaternion(1, kNaN, 0, 0)).Get()));
    // The four floats match, but the boxed class is another one.
    EXPECT_FALSE(Quaternion(1, 2, 3, 4).Equals(managed::Box(Vector4(1, 2, 3, 4)).Get()));
}

TEST(Matrix4x4Test, IndexersCheckTheCombinedIndex) {
    Matrix4x4 m;
    for (int32_t i = 0; i < 16; ++i) m.set_Item(i, static_cast<float>(i));
    // The element number is row + 4 * column, so row 1 of column 2 is 1 + 8 = 9.
    EXPECT_EQ(m.get_Item(1, 2), 9);  // m12
    EXPECT_EQ(m.m12, 9);
    EXPECT_EQ(m.m01, 4);
    EXPECT_EQ(m.get_Item(4, 0), 4);  // row 4 of column 0 is element 4
    EXPECT_MANAGED_THROW(m.get_Item(16), managed::IndexOutOfRangeException);
    EXPECT_MANAGED_THROW(m.get_Item(-1), managed::IndexOutOfRangeException);
    // Row 0 of column 4 is element 16, one past the end. Only the combined number is checked,
    // which is why row 4 of column 0 passed above.
    EXPECT_MANAGED_THROW(m.set_Item(0, 4, 1), managed::IndexOutOfRangeException);
    EXPECT_MANAGED_THROW(m.GetColumn(4), managed::IndexOutOfRangeException);
    EXPECT_MANAGED_THROW(m.GetRow(4), managed::IndexOutOfRangeException);
    EXPECT_MANAGED_THROW(m.SetRow(-1, Vector4()), managed::IndexOutOfRangeException);
    Vector4 row = m.GetRow(1);
    // Row 1 takes every fourth element from 1 on: 1, 5, 9 and 13.
    EXPECT_EQ(row.x, 1);
    EXPECT_EQ(row.y, 5);
    EXPECT_EQ(row.w, 13);
    Vector4 column = m.GetColumn(3);
    EXPECT_EQ(column.x, 12);
    EXPECT_EQ(column.w, 15);
}

TEST(Matrix4x4Test, ProductsAndTransformsFollowTheWrittenSums) {
    Matrix4x4 a = FromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    Matrix4x4 b = FromRows({{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {1, 1, 1, 1}});
    Matrix4x4 product = a * b;
    // Row 0 of a times column 0 of b is 1*2 + 4*1 = 6; the last row of b adds 4 to each entry of
    // this row.
    EXPECT_EQ(product.GetRow(0).x, 6);
    EXPECT_EQ(product.GetRow(0).y, 10);
    EXPECT_EQ(product.GetRow(0).z, 16);
    EXPECT_EQ(product.GetRow(0).w, 4);
    EXPECT_EQ(product.GetRow(1).x, 18);
    EXPECT_EQ(product.GetRow(1).z, 36);
    Vector4 transformed = a * Vector4(1, 0, 0, 1);
    // The vector picks the first and last columns, so x is 1 + 4 = 5.
    EXPECT_EQ(transformed.x, 5);
    EXPECT_EQ(transformed.y, 13);
    EXPECT_EQ(transformed.z, 21);
    EXPECT_EQ(transformed.w, 29);

    Vector3 point = a.MultiplyPoint3x4(Vector3(1, 1, 1));
    // A point takes the translation column as well, 1 + 2 + 3 + 4 = 10, while the direction below
    // leaves it out and gives 6.
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 26);
    EXPECT_EQ(point.z, 42);
    Vector3 direction = a.MultiplyVector(Vector3(1, 1, 1));
    EXPECT_EQ(direction.x, 6);
    Vector3 scaled = Matrix4x4::Scale(Vector3(2, 3, 4)).MultiplyVector(Vector3(1, 1, 1));
    EXPECT_EQ(scaled.x, 2);
    EXPECT_EQ(scaled.y, 3);
    EXPECT_EQ(scaled.z, 4);
    Vector3 unchanged = Matrix4x4::get_identity().MultiplyPoint(Vector3(1, -2, 3));
    EXPECT_EQ(unchanged.x, 1);
    EXPECT_EQ(unchanged.y, -2);
    EXPECT_EQ(unchanged.z, 3);
    Matrix4x4 projective = Matrix4x4::get_identity();
    projective.m33 = 2;
    // MultiplyPoint divides by the fourth component, here 2, so z is 8 / 2 = 4.
    EXPECT_EQ(projective.MultiplyPoint(Vector3(4, 6, 8)).z, 4);
    projective.m33 = 0;
    // A fourth component of 0 raises nothing and gives infinity. Only x is compared, since y and z
    // become 0 / 0.
    EXPECT_EQ(projective.MultiplyPoint(Vector3(4, 0, 0)).x, std::numeric_limits<float>::infinity());
}

TEST(Matrix4x4Test, ComparisonHashEqualsAndText) {
    Matrix4x4 a = Matrix4x4::get_identity();
    Matrix4x4 b = a;
    // The operators allow a small difference: 1e-6 in one element still counts as equal, 1e-3 does
    // not.
    b.m12 = 1e-6f;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.m12 = 1e-3f;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(Matrix4x4::get_zero() == Matrix4x4());

    Matrix4x4 h;
    h.m01 = 1;   // column 1 = (1, 0, 0, 0): its hash 0x3F800000, shifted left by 2
    h.m33 = -2;  // column 3 = (0, 0, 0, -2): its hash 0xE0000000, shifted right by 1
    // 0x3F800000 shifted left by 2 loses its top bits and leaves 0xFE000000; 0xE0000000 shifted
    // right by 1 with its sign kept is 0xF0000000.
    EXPECT_EQ(h.GetHashCode(), static_cast<int32_t>(0xFE000000u ^ 0xF0000000u));

    EXPECT_TRUE(a.Equals(managed::Box(Matrix4x4::get_identity()).Get()));
    Matrix4x4 withNaN = a;
    withNaN.m20 = kNaN;
    // Equals has to find a matrix equal to its own box even when an element is NaN.
    EXPECT_TRUE(withNaN.Equals(managed::Box(withNaN).Get()));
    EXPECT_FALSE(a.Equals(managed::Box(Vector4()).Get()));

    Matrix4x4 translation = Matrix4x4::get_identity();
    translation.m03 = 5;
    std::string text = translation.ToString()->ToUtf8();
    // Only the first line is compared: row 0, split by tabs, with the translation last and five
    // decimals by default.
    EXPECT_EQ(text.substr(0, text.find('\n')), "1.00000\t0.00000\t0.00000\t5.00000");
    std::string formatted = translation.ToString(managed::String::FromUtf8("F1"))->ToUtf8();
    EXPECT_EQ(formatted.substr(0, formatted.find('\n')), "1.0\t0.0\t0.0\t5.0");
}
