/*
 * Converts rotations between quaternions and row-major matrices, and composes, inverts and checks
 * rotations and rigid poses. Vectors are columns multiplied on the right. The inverses are built
 * from transposes, so they hold for orthonormal matrices; nothing here tests or restores that
 * property.
 */
#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
// Expects a unit quaternion, since nothing divides by its squared length. A quarter turn about z,
// (0, 0, 0.7071, 0.7071), gives zz = wz = 1, so the first column becomes (0, 1, 0): x turns into
// y.
Mat33 Mat33::FromQuat(const Quat& q)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Mat33 r;
    r.m[0][0] = 1.0f - (yy + zz);
    r.m[0][1] = xy - wz;
    r.m[0][2] = xz + wy;
    r.m[1][0] = xy + wz;
    r.m[1][1] = 1.0f - (xx + zz);
    r.m[1][2] = yz - wx;
    r.m[2][0] = xz - wy;
    r.m[2][1] = yz + wx;
    r.m[2][2] = 1.0f - (xx + yy);
    return r;
}

Mat33 Mat33::FromColumns(const Vec3& c0, const Vec3& c1, const Vec3& c2)
{
    Mat33 r;
    for (int row = 0; row < 3; ++row)
    {
        r.m[row][0] = c0[row];
        r.m[row][1] = c1[row];
        r.m[row][2] = c2[row];
    }
    return r;
}

// Solves one component from the diagonal and the other three from sums or differences of mirrored
// entries. In each branch s is four times the directly solved component, and the branches pick one
// that is well away from zero for a rotation, as s is the divisor. That component comes out
// positive, so converting q to a matrix and back may return -q, which is the same rotation.
Quat Mat33::ToQuat() const
{
    Quat q;
    float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m[2][1] - m[1][2]) / s;
        q.y = (m[0][2] - m[2][0]) / s;
        q.z = (m[1][0] - m[0][1]) / s;
    }
    else if (m[0][0] > m[1][1] && m[0][0] > m[2][2])
    {
        // A half turn about x has the diagonal (1, -1, -1) and trace -1, so it lands here: s = 4
        // and q.x = 1.
        float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q.w = (m[2][1] - m[1][2]) / s;
        q.x = 0.25f * s;
        q.y = (m[0][1] + m[1][0]) / s;
        q.z = (m[0][2] + m[2][0]) / s;
    }
    else if (m[1][1] > m[2][2])
    {
        float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q.w = (m[0][2] - m[2][0]) / s;
        q.x = (m[0][1] + m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (m[1][2] + m[2][1]) / s;
    }
    else
    {
        float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q.w = (m[1][0] - m[0][1]) / s;
        q.x = (m[0][2] + m[2][0]) / s;
        q.y = (m[1][2] + m[2][1]) / s;
        q.z = 0.25f * s;
    }
    return q;
}

Vec3 Mat33::Transform(const Vec3& v) const
{
    return Vec3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

Vec3 Mat33::TransformTransposed(const Vec3& v) const
{
    // Walks down the columns, which saves building the transposed matrix.
    return Vec3(m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z);
}

Mat33 Mat33::Transposed() const
{
    Mat33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[j][i];
    return r;
}

Mat33 operator*(const Mat33& a, const Mat33& b)
{
    Mat33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

bool IsFinite(const Mat33& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!std::isfinite(m.m[i][j]))
                return false;
    return true;
}

Mat34 Mat34::Inverse() const
{
    Mat33 inverseRotation = M.Transposed();
    // Solving p = M v + t for v gives the translation as minus the transpose applied to t; plain
    // -t would be right only without rotation.
    return Mat34(inverseRotation, -inverseRotation.Transform(t));
}

Mat34 operator*(const Mat34& a, const Mat34& b)
{
    // Pose b acts first, so its translation is rotated by a before a's own is added.
    return Mat34(a.M * b.M, a.M.Transform(b.t) + a.t);
}

bool IsFinite(const Mat34& m)
{
    return IsFinite(m.M) && IsFinite(m.t);
}
}
