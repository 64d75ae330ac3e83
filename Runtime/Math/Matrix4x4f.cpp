/*
 * Builds transforms and projections, combines and inverts them, and applies them to points and
 * directions. Many setters clear the matrix or write the rotation first and fill in translation or
 * single elements afterwards, so the order inside them matters. There are two inverses: a general
 * one with row pivoting, and a direct cofactor one for affine matrices that doesn't read the
 * bottom row. The projections look down negative z and map the near and far planes to depth -1 and
 * 1. The array functions at the end loop over the single-vector products.
 */
#include "Runtime/Math/Matrix4x4f.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/MathUtility.h"
#include "Runtime/Math/Quaternionf.h"

Matrix4x4f::Matrix4x4f(const float data[16])
{
    std::memcpy(m_Data, data, sizeof m_Data);
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& v : m_Data)
        v = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFromMatrix3x3(const Matrix3x3f& m)
{
    SetZero();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    SetIdentity();
    SetPosition(t);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    SetZero();
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    m_Data[15] = 1.0f;
    return *this;
}

// Scaling on the right multiplies whole columns, bottom row included, so it also holds for
// projection matrices. The translation column is left alone.
Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    for (int r = 0; r < 4; ++r)
    {
        Get(r, 0) *= s.x;
        Get(r, 1) *= s.y;
        Get(r, 2) *= s.z;
    }
    return *this;
}

// The offset is taken in the matrix's own axes: with a scale of 2, translating by (1, 0, 0) moves
// the position by 2 along x.
Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    for (int r = 0; r < 4; ++r)
        Get(r, 3) = Get(r, 3) + t.x * Get(r, 0) + t.y * Get(r, 1) + t.z * Get(r, 2);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& row0, const Vector3f& row1, const Vector3f& row2)
{
    SetIdentity();
    for (int c = 0; c < 3; ++c)
    {
        Get(0, c) = row0[c];
        Get(1, c) = row1[c];
        Get(2, c) = row2[c];
    }
    return *this;
}

// Writes all 16 elements itself, so no clearing is needed. The axes are stored as given, without
// normalising or checking them.
Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f* axes[3] = {&x, &y, &z};
    for (int c = 0; c < 3; ++c)
    {
        Get(0, c) = axes[c]->x;
        Get(1, c) = axes[c]->y;
        Get(2, c) = axes[c]->z;
        Get(3, c) = 0.0f;
    }
    SetPosition(position);
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    // This rewrites the whole matrix, translation included, so the position has to be set after
    // it.
    QuaternionToMatrix4x4(rotation, *this);
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTR(position, rotation);
    // Scaling the columns applies scale before rotation. Three rows are enough because the bottom
    // row of these columns is already zero.
    for (int r = 0; r < 3; ++r)
    {
        Get(r, 0) *= scale.x;
        Get(r, 1) *= scale.y;
        Get(r, 2) *= scale.z;
    }
    return *this;
}

// The conjugate inverts only a unit quaternion. Translate then runs the negated position through
// that rotation, so the last column becomes the rotated -position.
Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    // Starting at r + 1 visits each off-diagonal pair once; a full inner loop would swap every
    // pair back.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(Get(r, c), Get(c, r));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    // Half the field of view in radians: 90 degrees gives pi/4 and a cotangent of 1.
    float halfAngle = fovy * 0.5f / 360.0f * 2.0f * kPI;
    float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Must follow SetPerspectiveCotan, which clears the matrix and writes the same scale to x and
    // y. With cotangent 1 and aspect 2, x scale becomes 0.5.
    m_Data[0] = cotangent / aspect;
    return *this;
}

// The bottom row makes w = -z. With zNear = 1 and zFar = 3, row 2 holds -2 and -3: z = -1 gives -1
// / 1 = -1, and z = -3 gives 3 / 3 = 1. The two planes must differ, or depth is zero.
Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero();
    float depth = zNear - zFar;
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zNear + zFar) / depth;
    Get(2, 3) = 2.0f * zNear * zFar / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

// Takes top before bottom, the reverse of SetOrtho. The off-centre terms sit in column 2, where
// they are multiplied by z, so that the later divide by -z turns them into a constant shift.
Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = 2.0f * zNear / (right - left);
    Get(0, 2) = (right + left) / (right - left);
    Get(1, 1) = 2.0f * zNear / (top - bottom);
    Get(1, 2) = (top + bottom) / (top - bottom);
    Get(2, 2) = -(zFar + zNear) / (zFar - zNear);
    Get(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    Get(3, 2) = -1.0f;
    return *this;
}

// With the bottom row (0, 0, 0, 1), w stays 1 and there is no perspective; the off-centre terms
// are therefore plain translations in column 3.
Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = 2.0f / (right - left);
    Get(0, 3) = -(left + right) / (right - left);
    Get(1, 1) = 2.0f / (top - bottom);
    Get(1, 3) = -(bottom + top) / (top - bottom);
    Get(2, 2) = -2.0f / (zFar - zNear);
    Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& other)
{
    // MultiplyMatrices4x4 reads its inputs while writing its output, so the result needs a
    // separate matrix.
    Matrix4x4f temp;
    MultiplyMatrices4x4(*this, other, temp);
    *this = temp;
    return *this;
}

bool Matrix4x4f::IsIdentity(float epsilon) const
{
    Matrix4x4f identity;
    return CompareApproximately(identity, epsilon);
}

bool Matrix4x4f::CompareApproximately(const Matrix4x4f& other, float epsilon) const
{
    // The negated test makes a NaN difference count as unequal. The comparison is strict, so an
    // epsilon of 0 rejects even identical matrices.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(m_Data[i] - other.m_Data[i]) < epsilon))
            return false;
    return true;
}

double Matrix4x4f::GetDeterminant() const
{
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = Get(r, c);
    // Expansion along row 0 with 2x2 minors of rows 2 and 3.
    double s0 = m[2][0] * m[3][1] - m[2][1] * m[3][0];
    double s1 = m[2][0] * m[3][2] - m[2][2] * m[3][0];
    double s2 = m[2][0] * m[3][3] - m[2][3] * m[3][0];
    double s3 = m[2][1] * m[3][2] - m[2][2] * m[3][1];
    double s4 = m[2][1] * m[3][3] - m[2][3] * m[3][1];
    double s5 = m[2][2] * m[3][3] - m[2][3] * m[3][2];
    // c0 to c3 are the 3x3 minors left after striking out row 0 and one column. They share the six
    // 2x2 minors above, and the alternating signs are applied in the return.
    double c0 = m[1][1] * s5 - m[1][2] * s4 + m[1][3] * s3;
    double c1 = m[1][0] * s5 - m[1][2] * s2 + m[1][3] * s1;
    double c2 = m[1][0] * s4 - m[1][1] * s2 + m[1][3] * s0;
    double c3 = m[1][0] * s3 - m[1][1] * s1 + m[1][2] * s0;
    return m[0][0] * c0 - m[0][1] * c1 + m[0][2] * c2 - m[0][3] * c3;
}

namespace matrix4x4_detail
{
// Row operation target -= factor × source over columns [first, 8); identity-side columns
// whose source entry is zero are skipped.
void SubtractRow(float* target, const float* source, float factor, int first)
{
    // Columns before first keep stale values. That is harmless to the elimination, since entries
    // below the diagonal are not read again.
    for (int j = first; j < 8; ++j)
    {
        if (j >= 4 && source[j] == 0.0f)
            continue;
        target[j] -= factor * source[j];
    }
}

void ScaleIdentitySide(float* row, float factor)
{
    for (int j = 4; j < 8; ++j)
        row[j] *= factor;
}

// Moves the row with the largest magnitude in column col to rows[first], comparing
// from the bottom up and swapping only when the lower one is strictly larger.
void PivotFromBottom(float* rows[4], int first, int col)
{
    // One bubble pass. For magnitudes 1, 3, 2 from first downwards, 3 rises to the top and leaves
    // 3, 1, 2. Only pointers move, so both halves of a row stay together.
    for (int i = 3; i > first; --i)
        if (std::fabs(rows[i][col]) > std::fabs(rows[i - 1][col]))
            std::swap(rows[i], rows[i - 1]);
}
}

// Works on a copy and writes out only at the end or on failure, so out may be this same matrix.
bool Matrix4x4f::Invert(Matrix4x4f& out) const
{
    using namespace matrix4x4_detail;
    float storage[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            storage[r][c] = Get(r, c);
            storage[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    float* rows[4] = {storage[0], storage[1], storage[2], storage[3]};

    // Forward elimination of columns 0 to 2.
    for (int col = 0; col < 3; ++col)
    {
        PivotFromBottom(rows, col, col);
        // After pivoting, a zero here means the column has nothing but zeros from this row down,
        // so the matrix is singular.
        if (rows[col][col] == 0.0f)
        {
            out.SetZero();
            return false;
        }
        for (int i = col + 1; i < 4; ++i)
        {
            // The pivot has the largest magnitude in its column, so the factor stays within -1..1
            // and rounding errors grow less.
            float factor = rows[i][col] / rows[col][col];
            SubtractRow(rows[i], rows[col], factor, col + 1);
        }
    }
    if (rows[3][3] == 0.0f)
    {
        out.SetZero();
        return false;
    }

    // Back substitution, from column 3 up to column 0.
    for (int col = 3; col >= 0; --col)
    {
        // Row col's right half is final after this scaling, since lower rows have already been
        // subtracted from it. The left half isn't updated because its outcome, the identity, is
        // known.
        ScaleIdentitySide(rows[col], 1.0f / rows[col][col]);
        for (int i = col - 1; i >= 0; --i)
        {
            float factor = rows[i][col];
            for (int j = 4; j < 8; ++j)
                rows[i][j] -= factor * rows[col][j];
        }
    }

    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.Get(r, c) = rows[r][c + 4];
    return true;
}

// Takes the bottom row to be (0, 0, 0, 1). The result must go to a different matrix, because out
// is reset while this one is still being read.
bool Matrix4x4f::InvertAffine(Matrix4x4f& out) const
{
    const Matrix4x4f& m = *this;
    float terms[6] = {
        m.Get(0, 0) * m.Get(1, 1) * m.Get(2, 2),
        m.Get(0, 1) * m.Get(1, 2) * m.Get(2, 0),
        m.Get(0, 2) * m.Get(1, 0) * m.Get(2, 1),
        -m.Get(0, 2) * m.Get(1, 1) * m.Get(2, 0),
        -m.Get(0, 1) * m.Get(1, 0) * m.Get(2, 2),
        -m.Get(0, 0) * m.Get(1, 2) * m.Get(2, 1),
    };
    // Positive and negative products summed apart to lose less precision.
    float positive = 0.0f, negative = 0.0f;
    for (float t : terms)
    {
        if (t >= 0.0f)
            positive += t;
        else
            negative += t;
    }
    float det = positive + negative;
    float detSquared = det * det;
    // Equivalent to |det| below about 3.2e-13. A uniform scale of 1e-4 has det 1e-12 and passes;
    // 1e-5 has det 1e-15 and fails, although Invert would accept it.
    if (double(detSquared) < 1e-25)
    {
        out.SetZero();
        return false;
    }

    float invDet = 1.0f / det;
    out.SetIdentity();
    // Transposed cofactors divided by the determinant.
    out.Get(0, 0) = (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) * invDet;
    out.Get(0, 1) = (m.Get(0, 2) * m.Get(2, 1) - m.Get(0, 1) * m.Get(2, 2)) * invDet;
    out.Get(0, 2) = (m.Get(0, 1) * m.Get(1, 2) - m.Get(0, 2) * m.Get(1, 1)) * invDet;
    out.Get(1, 0) = (m.Get(1, 2) * m.Get(2, 0) - m.Get(1, 0) * m.Get(2, 2)) * invDet;
    out.Get(1, 1) = (m.Get(0, 0) * m.Get(2, 2) - m.Get(0, 2) * m.Get(2, 0)) * invDet;
    out.Get(1, 2) = (m.Get(0, 2) * m.Get(1, 0) - m.Get(0, 0) * m.Get(1, 2)) * invDet;
    out.Get(2, 0) = (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0)) * invDet;
    out.Get(2, 1) = (m.Get(0, 1) * m.Get(2, 0) - m.Get(0, 0) * m.Get(2, 1)) * invDet;
    out.Get(2, 2) = (m.Get(0, 0) * m.Get(1, 1) - m.Get(0, 1) * m.Get(1, 0)) * invDet;

    Vector3f t = m.GetPosition();
    // Uses the finished 3x3 inverse, so it has to come last. A scale of 2 with position 6 inverts
    // to scale 0.5 with position -3.
    for (int r = 0; r < 3; ++r)
        out.Get(r, 3) = -(out.Get(r, 0) * t.x + out.Get(r, 1) * t.y + out.Get(r, 2) * t.z);
    return true;
}

// Treats w as 1 and skips the bottom row, so a projection needs PerspectiveMultiplyPoint3 instead.
Vector3f Matrix4x4f::MultiplyPoint3(const Vector3f& p) const
{
    return Vector3f(m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
                    m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
                    m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]);
}

// Leaves out the translation, as suits directions and offsets.
Vector3f Matrix4x4f::MultiplyVector3(const Vector3f& v) const
{
    return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                    m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                    m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
}

Vector4f Matrix4x4f::MultiplyVector4(const Vector4f& v) const
{
    Vector4f out;
    for (int r = 0; r < 4; ++r)
        out[r] = Get(r, 0) * v.x + Get(r, 1) * v.y + Get(r, 2) * v.z + Get(r, 3) * v.w;
    return out;
}

bool Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& p, Vector3f& out) const
{
    float w = m_Data[3] * p.x + m_Data[7] * p.y + m_Data[11] * p.z + m_Data[15];
    // Only the magnitude counts: a point behind a perspective camera has negative w and still
    // succeeds. A NaN w fails the test and gives zero.
    if (std::fabs(w) > 1e-7f)
    {
        out = MultiplyPoint3(p) / w;
        return true;
    }
    out = Vector3f(0.0f, 0.0f, 0.0f);
    return false;
}

void Matrix4x4f::Copy(const Matrix4x4f& source, Matrix4x4f& destination)
{
    std::memmove(destination.m_Data, source.m_Data, sizeof destination.m_Data);
}

void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    // Each output column is a's columns weighted by the matching column of b.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out.Get(r, c) = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c) + a.Get(r, 3) * b.Get(3, c);
}

// The bottom rows of a and b are not read. As with the full product, out must be a separate
// matrix.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            out.Get(r, c) = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
    // The loop above ran b's translation through a's 3x3 part only; adding a's own translation
    // completes column 3.
    for (int r = 0; r < 3; ++r)
        out.Get(r, 3) += a.Get(r, 3);
    out.Get(3, 0) = out.Get(3, 1) = out.Get(3, 2) = 0.0f;
    out.Get(3, 3) = 1.0f;
}

Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(a, b, out);
    return out;
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& m)
{
    Matrix3x3f rotation;
    QuaternionToMatrix(q, rotation);
    m.SetFromMatrix3x3(rotation);
}

// Compares the lengths of the three axis columns. Lengths lose the sign, so a mirroring scale of
// -1 is reported as no scale.
int ClassifyMatrixScale(const Matrix4x4f& matrix, float& uniformScale, float epsilon)
{
    uniformScale = 1.0f;
    float l0 = Magnitude(matrix.GetAxisX());
    float l1 = Magnitude(matrix.GetAxisY());
    float l2 = Magnitude(matrix.GetAxisZ());
    float minLength = std::min(l0, std::min(l1, l2));
    float maxLength = std::max(l0, std::max(l1, l2));
    double e = epsilon;
    if (double(minLength) >= 1.0 - e && double(maxLength) <= 1.0 + e)
        return kMatrixNoScale;
    // Lengths 2, 2, 2 have ratio 1 and count as uniform with scale 2; 1, 1, 2 have ratio 2 and
    // don't. The zero test prevents a division by zero, so a collapsed axis ends up non-uniform.
    if (minLength != 0.0f && double(maxLength) / double(minLength) < 1.0 + e)
    {
        uniformScale = minLength;
        return kMatrixUniformScale;
    }
    return kMatrixNonUniformScale;
}

namespace matrix4x4_detail
{
// The stride is in bytes, hence the char pointer; this lets vectors be picked out of larger
// interleaved records.
const Vector3f& ElementAt(const Vector3f* base, size_t stride, int i)
{
    return *reinterpret_cast<const Vector3f*>(reinterpret_cast<const char*>(base) + stride * size_t(i));
}

Vector3f& ElementAt(Vector3f* base, size_t stride, int i)
{
    return *reinterpret_cast<Vector3f*>(reinterpret_cast<char*>(base) + stride * size_t(i));
}
}

void TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* input, Vector3f* output, int count)
{
    TransformPoints3x3(matrix, input, sizeof(Vector3f), output, sizeof(Vector3f), count);
}

// Each result is complete before it is stored, so input and output may be the same array with
// equal strides. A count of zero or less does nothing.
void TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* input, size_t inputStride, Vector3f* output, size_t outputStride, int count)
{
    using namespace matrix4x4_detail;
    for (int i = 0; i < count; ++i)
        ElementAt(output, outputStride, i) = matrix.MultiplyVector3(ElementAt(input, inputStride, i));
}

void TransformPoints3x4(const Matrix4x4f& matrix, const Vector3f* input, Vector3f* output, int count)
{
    TransformPoints3x4(matrix, input, sizeof(Vector3f), output, sizeof(Vector3f), count);
}

// Same walk as TransformPoints3x3, but through MultiplyPoint3, so the translation is added and the
// bottom row ignored.
void TransformPoints3x4(const Matrix4x4f& matrix, const Vector3f* input, size_t inputStride, Vector3f* output, size_t outputStride, int count)
{
    using namespace matrix4x4_detail;
    for (int i = 0; i < count; ++i)
        ElementAt(output, outputStride, i) = matrix.MultiplyPoint3(ElementAt(input, inputStride, i));
}
