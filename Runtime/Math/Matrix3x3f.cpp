/*
 * Builds, multiplies, transposes and inverts 3x3 matrices and applies them to vectors. The setters
 * that return a reference overwrite all nine elements, so no earlier content survives, and their
 * calls can be chained. Inversion has no arithmetic of its own here: the matrix is widened to a
 * Matrix4x4f, inverted there and cut back.
 */
#include "Runtime/Math/Matrix3x3f.h"

#include <cmath>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"

Matrix3x3f::Matrix3x3f(float m00, float m10, float m20, float m01, float m11, float m21, float m02, float m12, float m22)
{
    m_Data[0] = m00; m_Data[1] = m10; m_Data[2] = m20;
    m_Data[3] = m01; m_Data[4] = m11; m_Data[5] = m21;
    m_Data[6] = m02; m_Data[7] = m12; m_Data[8] = m22;
}

Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
}

void Matrix3x3f::SetColumn(int column, const Vector3f& v)
{
    m_Data[column * 3 + 0] = v.x;
    m_Data[column * 3 + 1] = v.y;
    m_Data[column * 3 + 2] = v.z;
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (float& v : m_Data)
        v = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    SetZero();
    m_Data[0] = scale.x;
    m_Data[4] = scale.y;
    m_Data[8] = scale.z;
    return *this;
}

// With orthonormal vectors this is the inverse of the matrix that has them as columns.
Matrix3x3f& Matrix3x3f::SetBasisTransposed(const Vector3f& row0, const Vector3f& row1, const Vector3f& row2)
{
    for (int c = 0; c < 3; ++c)
    {
        Get(0, c) = row0[c];
        Get(1, c) = row1[c];
        Get(2, c) = row2[c];
    }
    return *this;
}

// Axis-angle formula; a non-unit axis would add scale and skew. About z by a quarter turn, c = 0
// and s = 1, so element (1, 0) is 1 and x turns onto y.
Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    Get(0, 0) = c + t * x * x;
    Get(0, 1) = t * x * y - s * z;
    Get(0, 2) = t * x * z + s * y;
    Get(1, 0) = t * x * y + s * z;
    Get(1, 1) = c + t * y * y;
    Get(1, 2) = t * y * z - s * x;
    Get(2, 0) = t * x * z - s * y;
    Get(2, 1) = t * y * z + s * x;
    Get(2, 2) = c + t * z * z;
    return *this;
}

namespace matrix3x3_detail
{
// m = a·aᵀ added with the given sign.
void AddOuterProduct(Matrix3x3f& m, const Vector3f& a, float sign)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m.Get(r, c) += sign * a[r] * a[c];
}
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    float e = Dot(from, to);
    // Nearly parallel vectors leave a cross product close to zero, and the division by Dot(v, v)
    // below would break down.
    if (double(e) > 0.999999)
        return SetIdentity();

    if (double(e) < -0.999999)
    {
        // Half-turn about an axis perpendicular to from.
        Vector3f side(0.0f, from.z, -from.y);
        // The first candidate vanishes when from lies along x, so a second one, perpendicular
        // through y, takes over.
        if (SqrMagnitude(side) < 1e-6f)
            side = Vector3f(-from.z, 0.0f, from.x);
        side = Normalize(side);
        Vector3f up = Cross(side, from);
        SetZero();
        // Keeps up and negates from and side. For from = (1, 0, 0), side is (0, 0, 1) and up is
        // (0, 1, 0), which gives diag(-1, 1, -1).
        matrix3x3_detail::AddOuterProduct(*this, up, 1.0f);
        matrix3x3_detail::AddOuterProduct(*this, from, -1.0f);
        matrix3x3_detail::AddOuterProduct(*this, side, -1.0f);
        return *this;
    }

    Vector3f v = Cross(from, to);
    // For unit vectors Dot(v, v) is 1 - e², so h equals 1 / (1 + e); no angle or square root is
    // needed.
    float h = (1.0f - e) / Dot(v, v);
    float hvx = h * v.x, hvz = h * v.z;
    float hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;
    Get(0, 0) = e + hvx * v.x;
    Get(0, 1) = hvxy - v.z;
    Get(0, 2) = hvxz + v.y;
    Get(1, 0) = hvxy + v.z;
    Get(1, 1) = e + h * v.y * v.y;
    Get(1, 2) = hvyz - v.x;
    Get(2, 0) = hvxz - v.y;
    Get(2, 1) = hvyz + v.x;
    Get(2, 2) = e + hvz * v.z;
    return *this;
}

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f out;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out.Get(r, c) = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
    return out;
}

// The product is finished in a temporary before the assignment, so m *= m works.
Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other)
{
    *this = *this * other;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    float t;
    t = Get(0, 1); Get(0, 1) = Get(1, 0); Get(1, 0) = t;
    t = Get(0, 2); Get(0, 2) = Get(2, 0); Get(2, 0) = t;
    t = Get(1, 2); Get(1, 2) = Get(2, 1); Get(2, 1) = t;
    return *this;
}

// The added fourth row and column are those of the identity, so the upper-left part of the 4x4
// inverse is the 3x3 inverse.
bool Matrix3x3f::Invert()
{
    Matrix4x4f wide;
    wide.SetFromMatrix3x3(*this);
    Matrix4x4f inverse;
    bool ok = wide.Invert(inverse);
    *this = Matrix3x3f(inverse);
    return ok;
}

// The usual matrix for normals. On failure the transpose of the zero matrix is still zero, so the
// result matches Invert.
bool Matrix3x3f::InvertTranspose()
{
    bool ok = Invert();
    Transpose();
    return ok;
}

Vector3f Matrix3x3f::MultiplyVector3(const Vector3f& v) const
{
    return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                    m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                    m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
}

// Dots v with each column instead of each row. For a pure rotation this applies the inverse
// without building it.
Vector3f Matrix3x3f::MultiplyVector3Transpose(const Vector3f& v) const
{
    return Vector3f(m_Data[0] * v.x + m_Data[1] * v.y + m_Data[2] * v.z,
                    m_Data[3] * v.x + m_Data[4] * v.y + m_Data[5] * v.z,
                    m_Data[6] * v.x + m_Data[7] * v.y + m_Data[8] * v.z);
}

// Doubling the components first saves repeated factors of two. For q = (0, 0, 1, 0), zz is 2 and
// the result is diag(-1, -1, 1), a half-turn about z.
void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    m.Get(0, 0) = 1.0f - (yy + zz);
    m.Get(1, 0) = xy + wz;
    m.Get(2, 0) = xz - wy;
    m.Get(0, 1) = xy - wz;
    m.Get(1, 1) = 1.0f - (xx + zz);
    m.Get(2, 1) = yz + wx;
    m.Get(0, 2) = xz + wy;
    m.Get(1, 2) = yz - wx;
    m.Get(2, 2) = 1.0f - (xx + yy);
}
