#pragma once
// Matrix4x4: sixteen floats stored column by column, the engine's Matrix4x4f layout. Element
// mRC is row R of column C; storage index i holds row i % 4 of column i / 4, and column 3 holds
// the translation of an affine transform. A new matrix is the zero matrix.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector4.h"

namespace ZelvoEngine {

struct Matrix4x4 {
    MANAGED_VALUE_TYPE(Matrix4x4)
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    // Storage index 0 to 15; other indexes throw IndexOutOfRangeException.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    // The element at storage index row + column * 4: only that combined index is checked.
    float get_Item(int32_t row, int32_t column) const { return get_Item(row + column * 4); }
    void set_Item(int32_t row, int32_t column, float value) { set_Item(row + column * 4, value); }

    Vector4 GetColumn(int32_t i) const;
    Vector4 GetRow(int32_t i) const;
    void SetColumn(int32_t i, Vector4 v);
    void SetRow(int32_t i, Vector4 v);

    // Projective: divides by the transformed w (one division).
    Vector3 MultiplyPoint(Vector3 v) const {
        float x = m00 * v.x + m01 * v.y + m02 * v.z + m03;
        float y = m10 * v.x + m11 * v.y + m12 * v.z + m13;
        float z = m20 * v.x + m21 * v.y + m22 * v.z + m23;
        float w = m30 * v.x + m31 * v.y + m32 * v.z + m33;
        float k = 1.0f / w;
        return Vector3(x * k, y * k, z * k);
    }
    Vector3 MultiplyPoint3x4(Vector3 v) const {
        return Vector3(m00 * v.x + m01 * v.y + m02 * v.z + m03, m10 * v.x + m11 * v.y + m12 * v.z + m13,
                       m20 * v.x + m21 * v.y + m22 * v.z + m23);
    }
    Vector3 MultiplyVector(Vector3 v) const {
        return Vector3(m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z);
    }

    static Matrix4x4 Scale(Vector3 v);
    static Matrix4x4 get_zero() { return Matrix4x4(); }
    static Matrix4x4 get_identity();

    // Engine calls: a singular matrix inverts to the zero matrix (Invert: false).
    static Matrix4x4 Inverse(Matrix4x4 m);
    static Matrix4x4 Transpose(Matrix4x4 m);
    static bool Invert(Matrix4x4 inMatrix, Matrix4x4& dest);
    Matrix4x4 get_inverse() const { return Inverse(*this); }
    Matrix4x4 get_transpose() const { return Transpose(*this); }
    bool get_isIdentity() const;
    // Scales by s, then rotates by q, then translates by pos.
    static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s);
    void SetTRS(Vector3 pos, Quaternion q, Vector3 s) { *this = TRS(pos, q, s); }
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);

    // The internal calls, reachable as static methods that pass their references on.
    static Matrix4x4 INTERNAL_CALL_Inverse(Matrix4x4& m);
    static Matrix4x4 INTERNAL_CALL_Transpose(Matrix4x4& m);
    static bool INTERNAL_CALL_Invert(Matrix4x4& inMatrix, Matrix4x4& dest);
    static Matrix4x4 INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s);

    // The elements in row order.
    managed::Ref<managed::String> ToString() const;
    managed::Ref<managed::String> ToString(const managed::Ref<managed::String>& format) const;
    int32_t GetHashCode() const;
    bool Equals(managed::Object* other) const;
};

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
Vector4 operator*(const Matrix4x4& m, Vector4 v);
// Column by column, the Vector4 near-equality; != is its negation.
bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs);
inline bool operator!=(const Matrix4x4& lhs, const Matrix4x4& rhs) { return !(lhs == rhs); }

}  // namespace ZelvoEngine
