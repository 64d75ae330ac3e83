#pragma once
#include <cstddef>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Math/Vector4f.h"

class Matrix3x3f;
struct Quaternionf;

// 4x4 float matrix, column-major: element (row r, column c) at index 4c + r, translation in
// elements 12 to 14. Points are column vectors multiplied on the right, so A × B applies B first.
class Matrix4x4f
{
public:
    float m_Data[16];

    Matrix4x4f() { SetIdentity(); }
    // From 16 floats in storage order.
    explicit Matrix4x4f(const float data[16]);

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    void SetPosition(const Vector3f& p) { m_Data[12] = p.x; m_Data[13] = p.y; m_Data[14] = p.z; }
    Vector4f GetRow(int row) const { return Vector4f(Get(row, 0), Get(row, 1), Get(row, 2), Get(row, 3)); }
    Vector4f GetColumn(int column) const { return Vector4f(m_Data[column * 4], m_Data[column * 4 + 1], m_Data[column * 4 + 2], m_Data[column * 4 + 3]); }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    // Upper-left 3x3 from m; the rest of the last row and column 0, element 15 = 1.
    Matrix4x4f& SetFromMatrix3x3(const Matrix3x3f& m);
    Matrix4x4f& SetTranslate(const Vector3f& t);
    Matrix4x4f& SetScale(const Vector3f& s);
    // In place: self × diag(s, 1).
    Matrix4x4f& Scale(const Vector3f& s);
    // In place: self × translation(t).
    Matrix4x4f& Translate(const Vector3f& t);
    // Rows 0, 1, 2 = the given vectors, zero translation, element 15 = 1.
    Matrix4x4f& SetBasisTransposed(const Vector3f& row0, const Vector3f& row1, const Vector3f& row2);
    Matrix4x4f& SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // translation × rotation
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    // translation × rotation × scale
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // rotation⁻¹ × translation(−position)
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& Transpose();

    // Vertical field of view in degrees.
    Matrix4x4f& SetPerspective(float fovy, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

    // self = self × other
    Matrix4x4f& operator*=(const Matrix4x4f& other);

    bool IsIdentity(float epsilon = 1e-5f) const;
    bool CompareApproximately(const Matrix4x4f& other, float epsilon = 1e-5f) const;
    // Computed in double precision.
    double GetDeterminant() const;
    // General inverse by Gauss-Jordan elimination; only exact zero pivots fail, leaving out all zeros.
    bool Invert(Matrix4x4f& out) const;
    // Inverse of an affine matrix; a near-singular 3x3 part fails and leaves out all zeros.
    bool InvertAffine(Matrix4x4f& out) const;

    Vector3f MultiplyPoint3(const Vector3f& p) const;
    Vector3f MultiplyVector3(const Vector3f& v) const;
    Vector4f MultiplyVector4(const Vector4f& v) const;
    // Point with the perspective divide; false (and zero) when |w| is not above 1e-7.
    bool PerspectiveMultiplyPoint3(const Vector3f& p, Vector3f& out) const;

    // Copies the 64 bytes; source and destination may overlap.
    static void Copy(const Matrix4x4f& source, Matrix4x4f& destination);
};

// out = a × b (out must not alias a or b)
void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
// Upper three rows of a × b for affine a and b; bottom row (0, 0, 0, 1).
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b);

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& m);

enum MatrixScaleClass
{
    kMatrixNoScale = 0,
    kMatrixUniformScale = 1,
    kMatrixNonUniformScale = 2,
};
// 0 no scale, 1 uniform (uniformScale set to it), 2 non-uniform. uniformScale is 1 otherwise.
int ClassifyMatrixScale(const Matrix4x4f& matrix, float& uniformScale, float epsilon = 1e-6f);

// output[i] = 3x3 part × input[i]
void TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* input, Vector3f* output, int count);
void TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* input, size_t inputStride, Vector3f* output, size_t outputStride, int count);
// output[i] = upper three rows × (input[i], 1)
void TransformPoints3x4(const Matrix4x4f& matrix, const Vector3f* input, Vector3f* output, int count);
void TransformPoints3x4(const Matrix4x4f& matrix, const Vector3f* input, size_t inputStride, Vector3f* output, size_t outputStride, int count);
