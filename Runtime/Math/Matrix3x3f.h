#pragma once
#include "Runtime/Math/Vector3f.h"

class Matrix4x4f;
struct Quaternionf;

// 3x3 float matrix, column-major: element (row r, column c) at index 3c + r.
class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() { SetIdentity(); }
    // From nine floats in storage order.
    Matrix3x3f(float m00, float m10, float m20, float m01, float m11, float m21, float m02, float m12, float m22);
    // The upper-left 3x3 of a 4x4 matrix.
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }
    Vector3f GetColumn(int column) const { return Vector3f(&m_Data[column * 3]); }
    void SetColumn(int column, const Vector3f& v);

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& SetScale(const Vector3f& scale);
    // Rows 0, 1, 2 become the given vectors.
    Matrix3x3f& SetBasisTransposed(const Vector3f& row0, const Vector3f& row1, const Vector3f& row2);
    // Rotation of angle radians about a unit axis.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // The rotation taking the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    // self = self × other
    Matrix3x3f& operator*=(const Matrix3x3f& other);
    Matrix3x3f& Transpose();
    // In place; a singular matrix becomes all zeros and false is returned.
    bool Invert();
    bool InvertTranspose();

    Vector3f MultiplyVector3(const Vector3f& v) const;
    Vector3f MultiplyVector3Transpose(const Vector3f& v) const;
};

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b);

// 3x3 rotation of a unit quaternion; no normalisation is done.
void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m);
