/*
 * Checks the conversions between Euler angles, quaternions and matrices, and the functions that
 * build, blend and measure rotations. The functions under test work in radians; the local
 * RotationMatrix takes degrees and converts them. Quaternions are mostly compared through
 * ExpectSameRotation, since either sign stands for the same rotation, and some tests rotate a
 * vector instead and look at where it lands.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Tests/MathTestHelpers.h"
#include "Runtime/Math/MathUtility.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Rotation.h"

namespace
{
// axis is passed on as given, so callers hand in a unit vector.
Matrix3x3f RotationMatrix(const Vector3f& axis, float degrees)
{
    Matrix3x3f m;
    m.SetAxisAngle(axis, degrees * kDeg2Rad);
    return m;
}
}

TEST(Rotation, EulerToQuaternionQuarterTurnAboutY)
{
    Quaternionf q = EulerToQuaternion(Vector3f(0, kPI / 2, 0));
    ExpectSameRotation(Quaternionf(0, kHalfSqrt2, 0, kHalfSqrt2), q, 1e-6f);
    ExpectVectorNear(Vector3f(0, kPI / 2, 0), QuaternionToEuler(q), 1e-5f);
}

TEST(Rotation, EulerOrderIsZThenXThenY)
{
    // (90°, 90°, 0): x maps y to z, then y maps z to x.
    ExpectVectorNear(Vector3f(1, 0, 0), RotateVectorByQuat(EulerToQuaternion(Vector3f(kPI / 2, kPI / 2, 0)), Vector3f(0, 1, 0)));
    // (0, 90°, 90°): z maps x to y, which y leaves alone.
    ExpectVectorNear(Vector3f(0, 1, 0), RotateVectorByQuat(EulerToQuaternion(Vector3f(0, kPI / 2, kPI / 2)), Vector3f(1, 0, 0)));

    // Same as the quaternion product qy ⊗ qx ⊗ qz.
    Vector3f e(0.3f, -1.2f, 2.0f);
    Quaternionf qx = AxisAngleToQuaternion(Vector3f(1, 0, 0), e.x);
    Quaternionf qy = AxisAngleToQuaternion(Vector3f(0, 1, 0), e.y);
    Quaternionf qz = AxisAngleToQuaternion(Vector3f(0, 0, 1), e.z);
    // The right operand applies first, so the product turns about z, then x, then y.
    ExpectSameRotation(qy * qx * qz, EulerToQuaternion(e));
}

TEST(Rotation, QuaternionToEulerWrapsIntoPositiveRange)
{
    ExpectVectorNear(Vector3f(0, 0, 0), QuaternionToEuler(Quaternionf::identity()));
    Quaternionf minus10AboutY = AxisAngleToQuaternion(Vector3f(0, 1, 0), -10.0f * kDeg2Rad);
    // -10° comes back as 350°, which is 6.1086524 radians.
    EXPECT_NEAR(6.1086524f, QuaternionToEuler(minus10AboutY).y, 1e-5f);

    // Round trip away from the gimbal cases.
    Vector3f e(0.4f, 2.5f, 5.0f);
    // The angles already lie between 0 and 2π and x is well below 90°. With x beyond 90° another
    // triple describes the same rotation, so the input need not come back.
    ExpectVectorNear(e, QuaternionToEuler(EulerToQuaternion(e)), 1e-4f);
}

TEST(Rotation, MatrixToEulerGimbalCases)
{
    Vector3f euler;
    // false reports the gimbal case, but euler is still filled in, with z set to 0. Below, -90°
    // wraps to 270°, or 4.712389.
    EXPECT_FALSE(MatrixToEuler(RotationMatrix(Vector3f(1, 0, 0), 90.0f), euler));
    EXPECT_FLOAT_EQ(1.5707964f, euler.x);
    EXPECT_EQ(0.0f, euler.z);
    EXPECT_FALSE(MatrixToEuler(RotationMatrix(Vector3f(1, 0, 0), -90.0f), euler));
    EXPECT_FLOAT_EQ(4.712389f, euler.x);

    // With x at +90° the y and z rotations mix; the y found must reproduce the matrix.
    Matrix3x3f m = RotationMatrix(Vector3f(0, 1, 0), 30.0f) * RotationMatrix(Vector3f(1, 0, 0), 90.0f);
    EXPECT_FALSE(MatrixToEuler(m, euler));
    // z is fixed at 0, so the whole 30° has to show up in y.
    EXPECT_NEAR(30.0f * kDeg2Rad, euler.y, 1e-4f);
}

TEST(Rotation, MatrixToQuaternionCoversEveryBranch)
{
    // Trace positive, then the half-turns that pick x, y and z as the largest diagonal.
    ExpectSameRotation(AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 3)), 0.7f), MatrixToQuaternion(RotationMatrix(Normalize(Vector3f(1, 2, 3)), 0.7f / kDeg2Rad)));
    // The diagonal (1, -1, -1) has trace -1, which makes w zero. Deriving the other components by
    // dividing by w would fail here, so the largest diagonal element decides which component is
    // found first.
    ExpectSameRotation(Quaternionf(1, 0, 0, 0), MatrixToQuaternion(Matrix3x3f(1, 0, 0, 0, -1, 0, 0, 0, -1)));
    ExpectSameRotation(Quaternionf(0, 1, 0, 0), MatrixToQuaternion(Matrix3x3f(-1, 0, 0, 0, 1, 0, 0, 0, -1)));
    ExpectSameRotation(Quaternionf(0, 0, 1, 0), MatrixToQuaternion(Matrix3x3f(-1, 0, 0, 0, -1, 0, 0, 0, 1)));
    Vector3f axis = Normalize(Vector3f(-1, 0.5f, 2));
    // The trace is 1 + 2 · cos 170° ≈ -0.97, so a largest-diagonal branch is also tried with a w
    // that is not zero.
    ExpectSameRotation(AxisAngleToQuaternion(axis, 170.0f * kDeg2Rad), MatrixToQuaternion(RotationMatrix(axis, 170.0f)));
}

TEST(Rotation, LookRotation)
{
    // Four nines are no unit quaternion, so the comparison passes only if the call has written q.
    Quaternionf q(9, 9, 9, 9);
    ASSERT_TRUE(LookRotation(Vector3f(0, 0, 5), Vector3f(0, 1, 0), q));
    ExpectSameRotation(Quaternionf::identity(), q);
    // The identity looks along z, so looking along x is a quarter turn about y.
    ASSERT_TRUE(LookRotation(Vector3f(1, 0, 0), Vector3f(0, 1, 0), q));
    ExpectSameRotation(Quaternionf(0, kHalfSqrt2, 0, kHalfSqrt2), q);

    Quaternionf untouched(9, 9, 9, 9);
    // A zero direction, or one parallel to up, gives no usable basis. The quaternion form then
    // leaves its output as it was.
    EXPECT_FALSE(LookRotation(Vector3f(0, 0, 0), Vector3f(0, 1, 0), untouched));
    EXPECT_FALSE(LookRotation(Vector3f(0, 3, 0), Vector3f(0, 1, 0), untouched));
    EXPECT_EQ(Quaternionf(9, 9, 9, 9), untouched);

    Matrix3x3f m;
    // The matrix form also returns false, and the elements read here are then those of the
    // identity.
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), m));
    EXPECT_EQ(1.0f, m.Get(0, 0));
    EXPECT_EQ(0.0f, m.Get(0, 1));
}

TEST(Rotation, FromToRotation)
{
    // Only the directions count: lengths 3 and 0.5 still give a plain quarter turn about z. A zero
    // vector has no direction and yields the identity.
    ExpectSameRotation(Quaternionf(0, 0, kHalfSqrt2, kHalfSqrt2), FromToRotation(Vector3f(3, 0, 0), Vector3f(0, 0.5f, 0)));
    ExpectSameRotation(Quaternionf::identity(), FromToRotation(Vector3f(0, 0, 0), Vector3f(0, 1, 0)));
    Vector3f from(1, 2, -1), to(-3, 0.5f, 2);
    // A rotation keeps length, so both sides are normalised before they are compared.
    ExpectVectorNear(Normalize(to), RotateVectorByQuat(FromToRotation(from, to), Normalize(from)));
}

TEST(Rotation, SlerpAndAngularDistance)
{
    Quaternionf q = Normalize(Quaternionf(0.2f, 0.3f, -0.1f, 0.9f));
    // Blending q with -q as they stand would cancel to zero halfway, so one sign has to be
    // flipped. The next check requires the result to keep the sign of the first argument.
    ExpectSameRotation(q, QuaternionSlerp(q, -q, 0.5f));
    EXPECT_GT(Dot(q, QuaternionSlerp(q, -q, 0.5f)), 0.0f);

    Quaternionf quarter = AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI / 2);
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI / 4), QuaternionSlerp(Quaternionf::identity(), quarter, 0.5f));
    // Close rotations take the normalised linear path.
    Quaternionf small = AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.2f);
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.1f), QuaternionSlerp(Quaternionf::identity(), small, 0.5f), 1e-4f);
    // t is not clamped.
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI), QuaternionSlerp(Quaternionf::identity(), quarter, 2.0f), 1e-4f);

    EXPECT_NEAR(kPI / 2, QuaternionAngularDistance(Quaternionf::identity(), quarter), 1e-5f);
    // An angle taken from a dot product is very sensitive near zero: a dot of 1 - 1e-7 already
    // means 2 · acos ≈ 0.0009, hence the wider tolerance.
    EXPECT_NEAR(0.0f, QuaternionAngularDistance(q, -q), 1e-3f);
}

// A rotation left at its default of four zero components is the identity wherever it is normalised
// or turned into a matrix.
TEST(Rotation, AZeroQuaternionNormalisesAndTurnsIntoTheIdentity)
{
    const Quaternionf zero(0, 0, 0, 0);
    for (const Quaternionf& q : {Normalize(zero), NormalizeSafe(zero)})
    {
        EXPECT_EQ(q.x, 0.0f);
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_EQ(q.z, 0.0f);
        EXPECT_EQ(q.w, 1.0f);
    }
    Matrix3x3f m;
    // zero goes in without being normalised first, so the matrix functions must cope with it
    // themselves.
    QuaternionToMatrix(zero, m);
    Matrix4x4f trs;
    trs.SetTRS(Vector3f(1, 2, 3), zero, Vector3f(1, 1, 1));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(m.Get(r, c), r == c ? 1.0f : 0.0f) << r << ", " << c;
            EXPECT_EQ(trs.Get(r, c), r == c ? 1.0f : 0.0f) << r << ", " << c;
        }
    // A short but non-zero quaternion still normalises to its own direction.
    const Quaternionf small = Normalize(Quaternionf(0, 0, 1e-10f, 0));
    // 1e-10 squared is 1e-20, which a float can still hold, so the length is not zero and the
    // direction is kept.
    EXPECT_FLOAT_EQ(small.z, 1.0f);
}
