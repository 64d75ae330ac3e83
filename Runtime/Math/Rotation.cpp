/*
 * Converts rotations between Euler angles, matrices and quaternions, and builds them from
 * directions. Matrices are the meeting point: a quaternion becomes Euler angles through a matrix,
 * and the direction-based builders first make a matrix and then turn it into a quaternion.
 * Degenerate directions give a fallback or a false result instead of a division by a tiny length.
 * Interpolation and angular distance work on quaternions directly and treat q and -q as one
 * rotation.
 */
#include "Runtime/Math/Rotation.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Math/MathUtility.h"
#include "Runtime/Math/Matrix3x3f.h"

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    // Half angles, because the result is the expanded product qy * qx * qz of three single-axis
    // quaternions.
    float cx = std::cos(euler.x * 0.5f), sx = std::sin(euler.x * 0.5f);
    float cy = std::cos(euler.y * 0.5f), sy = std::sin(euler.y * 0.5f);
    float cz = std::cos(euler.z * 0.5f), sz = std::sin(euler.z * 0.5f);
    return Quaternionf(sx * cy * cz + cx * sy * sz,
                       cx * sy * cz - sx * cy * sz,
                       cx * cy * sz - sx * sy * cz,
                       cx * cy * cz + sx * sy * sz);
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    Vector3f euler;
    MatrixToEuler(m, euler);
    return euler;
}

namespace rotation_detail
{
// The float just below 2π − 0.0001.
constexpr float kWrapUpper = 6.2830853f;

// Adds or removes one turn at most, which is enough for asin and atan2 results in [-π, π]. Tiny
// negatives such as -0.00005 stay as they are, so rounding noise around zero does not jump to
// almost 2π.
float WrapAngle(float angle)
{
    if (angle < -0.0001f)
        return angle + kTwoPI;
    if (angle > kWrapUpper)
        return angle - kTwoPI;
    return angle;
}
}

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler)
{
    using rotation_detail::WrapAngle;
    // For Ry × Rx × Rz this element is -sin(x). Near ±1 the cosine of x vanishes, and the atan2
    // arguments below would both approach zero.
    float m12 = m.Get(1, 2);
    if (m12 < 0.999f && m12 > -0.999f)
    {
        euler.x = WrapAngle(std::asin(-m12));
        euler.y = WrapAngle(std::atan2(m.Get(0, 2), m.Get(2, 2)));
        euler.z = WrapAngle(std::atan2(m.Get(1, 0), m.Get(1, 1)));
        return true;
    }
    if (m12 <= -0.999f)
    {
        // At x = 90° only y - z can be recovered, so it all goes into y: y = 50°, z = 20° comes
        // back as y = 30°, z = 0.
        euler.x = 1.5707964f;
        euler.y = WrapAngle(std::atan2(m.Get(0, 1), m.Get(0, 0)));
        euler.z = 0.0f;
        return false;
    }
    // x = -90°, stored as 270° to match the wrapped range. Here the recoverable angle is y + z,
    // hence the changed sign.
    euler.x = 4.712389f;
    euler.y = WrapAngle(std::atan2(-m.Get(0, 1), m.Get(0, 0)));
    euler.z = 0.0f;
    return false;
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    Quaternionf q;
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        // For a rotation matrix trace + 1 is 4w², so s is first 2w and then 1/(4w), the factor for
        // the off-diagonal differences.
        float s = std::sqrt(trace + 1.0f);
        q.w = 0.5f * s;
        s = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        // With w small, the largest diagonal element picks the component to solve first, which
        // keeps the divisor away from zero. Diagonal (1, -1, -1) gives i = 0, s = 2 and q.x = 1.
        static const int kNext[3] = {1, 2, 0};
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = 0.5f * s;
        s = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    return Normalize(q);
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out)
{
    float viewLength = Magnitude(view);
    if (viewLength < kDegenerateLength)
    {
        out.SetIdentity();
        return false;
    }
    Vector3f forward = view / viewLength;
    // Short when up is parallel to the view or is itself nearly zero; the length test below
    // catches both. Up needs no normalising.
    Vector3f right = Cross(up, forward);
    float rightLength = Magnitude(right);
    if (rightLength < kDegenerateLength)
    {
        out.SetIdentity();
        return false;
    }
    right /= rightLength;
    Vector3f newUp = Cross(forward, right);
    if (std::fabs(SqrMagnitude(newUp) - 1.0f) >= 1e-6f)
        return false;
    out.SetColumn(0, right);
    out.SetColumn(1, newUp);
    out.SetColumn(2, forward);
    return true;
}

bool LookRotation(const Vector3f& view, const Vector3f& up, Quaternionf& out)
{
    // A local matrix takes the identity written on degenerate input, so the caller's quaternion
    // stays untouched.
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, m))
        return false;
    out = MatrixToQuaternion(m);
    return true;
}

Quaternionf FromToRotation(const Vector3f& from, const Vector3f& to)
{
    float fromLength = Magnitude(from), toLength = Magnitude(to);
    if (fromLength < kDegenerateLength || toLength < kDegenerateLength)
        return Quaternionf::identity();
    Matrix3x3f m;
    m.SetFromToRotation(from / fromLength, to / toLength);
    return MatrixToQuaternion(m);
}

Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2In, float t)
{
    Quaternionf q2 = q2In;
    float d = Dot(q1, q2);
    // Negating one end keeps the rotation but takes the shorter arc.
    if (d < 0.0f)
    {
        q2 = -q2;
        d = -d;
    }
    // For unit inputs sin(angle) stays above about 0.31 here; closer pairs use a normalised linear
    // blend, avoiding division by a vanishing sine.
    if (d < 0.95f)
    {
        float angle = std::acos(d);
        return (q1 * std::sin((1.0f - t) * angle) + q2 * std::sin(t * angle)) / std::sin(angle);
    }
    return Normalize(q1 + (q2 - q1) * t);
}

float QuaternionAngularDistance(const Quaternionf& q1, const Quaternionf& q2)
{
    // The absolute value makes q and -q zero apart, and the clamp stops a dot product rounded
    // above 1 from turning acos into NaN. For unit inputs the result lies in [0, π].
    return 2.0f * std::acos(std::min(std::fabs(Dot(q1, q2)), 1.0f));
}
