/*
 * Gives script code its matrix type. Element access, products, comparison, hashing and text are
 * worked out here, while inversion, transposition, the identity test and the TRS, orthographic and
 * perspective builders go to the engine. Row and column access and the matrix product reach the
 * floats through the indexer, so the range check sits in one place. Matrices cross to the engine
 * as copies made by ToEngine and come back through FromEngine, which relies on both types sharing
 * one layout.
 */
#include "ScriptApi/Math/Matrix4x4.h"

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Exception.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Math/ValueText.h"

// Standard layout is also what makes the offsetof checks below well defined.
static_assert(std::is_standard_layout_v<ZelvoEngine::Matrix4x4> && sizeof(ZelvoEngine::Matrix4x4) == sizeof(Matrix4x4f));
// m01 lying four floats in, not one, pins column-by-column storage; a struct stored row by row
// would have the same size and still fail here.
static_assert(offsetof(ZelvoEngine::Matrix4x4, m00) == 0 && offsetof(ZelvoEngine::Matrix4x4, m01) == 4 * sizeof(float) &&
              offsetof(ZelvoEngine::Matrix4x4, m33) == 15 * sizeof(float));

MANAGED_REGISTER(ZelvoEngine::Matrix4x4, kEngineAssemblyName, "ZelvoEngine", "Matrix4x4")
{
    MANAGED_FIELD(m00);
    MANAGED_FIELD(m10);
    MANAGED_FIELD(m20);
    MANAGED_FIELD(m30);
    MANAGED_FIELD(m01);
    MANAGED_FIELD(m11);
    MANAGED_FIELD(m21);
    MANAGED_FIELD(m31);
    MANAGED_FIELD(m02);
    MANAGED_FIELD(m12);
    MANAGED_FIELD(m22);
    MANAGED_FIELD(m32);
    MANAGED_FIELD(m03);
    MANAGED_FIELD(m13);
    MANAGED_FIELD(m23);
    MANAGED_FIELD(m33);
}

namespace ZelvoEngine {

namespace {
// Each handle pairs a C++ signature with a managed method name, so a changed parameter has to be
// changed in both. Parameters marked & in the name appear as pointers in the signature.
const InternalCall<Matrix4x4f(Matrix4x4f*)> s_MatrixInverse("ZelvoEngine.Matrix4x4::INTERNAL_CALL_Inverse(ZelvoEngine.Matrix4x4&)");
const InternalCall<Matrix4x4f(Matrix4x4f*)> s_MatrixTranspose("ZelvoEngine.Matrix4x4::INTERNAL_CALL_Transpose(ZelvoEngine.Matrix4x4&)");
const InternalCall<bool(Matrix4x4f*, Matrix4x4f*)> s_MatrixInvert("ZelvoEngine.Matrix4x4::INTERNAL_CALL_Invert(ZelvoEngine.Matrix4x4&,ZelvoEngine.Matrix4x4&)");
// An instance method: the matrix travels as the pointer argument, which the empty parameter list
// in the name does not show.
const InternalCall<bool(Matrix4x4f*)> s_MatrixIsIdentity("ZelvoEngine.Matrix4x4::get_isIdentity()");
const InternalCall<Matrix4x4f(Vector3f*, Quaternionf*, Vector3f*)> s_MatrixTRS("ZelvoEngine.Matrix4x4::INTERNAL_CALL_TRS(ZelvoEngine.Vector3&,ZelvoEngine.Quaternion&,ZelvoEngine.Vector3&)");
const InternalCall<Matrix4x4f(float, float, float, float, float, float)> s_MatrixOrtho("ZelvoEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,System.Single,System.Single,System.Single)");
const InternalCall<Matrix4x4f(float, float, float, float)> s_MatrixPerspective("ZelvoEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,System.Single)");

// The elements in storage order, for the indexer.
constexpr float Matrix4x4::* kMatrixElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

// Both accessors call this before touching the sixteen-entry element table, where an index outside
// 0 to 15 would be undefined behaviour.
void CheckMatrixIndex(int32_t index) {
    if (index < 0 || index > 15)
        managed::Throw<managed::IndexOutOfRangeException>("Matrix4x4 index out of range: use 0 to 15.");
}
}  // namespace

float Matrix4x4::get_Item(int32_t index) const {
    CheckMatrixIndex(index);
    // The table yields a pointer to member, applied here to this matrix: index 6 selects m21, row
    // 2 of column 1.
    return this->*kMatrixElements[index];
}

void Matrix4x4::set_Item(int32_t index, float value) {
    CheckMatrixIndex(index);
    this->*kMatrixElements[index] = value;
}

// Column 2 covers storage indexes 8 to 11. Column 4 would begin at 16, so the indexer throws.
Vector4 Matrix4x4::GetColumn(int32_t i) const {
    return Vector4(get_Item(i * 4), get_Item(i * 4 + 1), get_Item(i * 4 + 2), get_Item(i * 4 + 3));
}

// Steps by four to move one column at a time: row 1 reads indexes 1, 5, 9 and 13, which are m10,
// m11, m12 and m13.
Vector4 Matrix4x4::GetRow(int32_t i) const { return Vector4(get_Item(i), get_Item(i + 4), get_Item(i + 8), get_Item(i + 12)); }

void Matrix4x4::SetColumn(int32_t i, Vector4 v) {
    set_Item(i * 4, v.x);
    set_Item(i * 4 + 1, v.y);
    set_Item(i * 4 + 2, v.z);
    set_Item(i * 4 + 3, v.w);
}

void Matrix4x4::SetRow(int32_t i, Vector4 v) {
    set_Item(i, v.x);
    set_Item(i + 4, v.y);
    set_Item(i + 8, v.z);
    set_Item(i + 12, v.w);
}

// A new matrix is all zeros, so just the diagonal needs filling. With m33 at 1, a vector's w
// passes through unscaled.
Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 m;
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    m.m33 = 1;
    return m;
}

Matrix4x4 Matrix4x4::get_identity() {
    Matrix4x4 m;
    m.m00 = m.m11 = m.m22 = m.m33 = 1;
    return m;
}

// The by-value parameter is a private copy that can bind to the internal call's non-const
// reference, even when get_inverse passes a const matrix.
Matrix4x4 Matrix4x4::Inverse(Matrix4x4 m) { return INTERNAL_CALL_Inverse(m); }
Matrix4x4 Matrix4x4::Transpose(Matrix4x4 m) { return INTERNAL_CALL_Transpose(m); }
bool Matrix4x4::Invert(Matrix4x4 inMatrix, Matrix4x4& dest) { return INTERNAL_CALL_Invert(inMatrix, dest); }
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s) { return INTERNAL_CALL_TRS(pos, q, s); }

Matrix4x4 Matrix4x4::INTERNAL_CALL_Inverse(Matrix4x4& m) {
    Matrix4x4f engineMatrix = ToEngine(m);
    return FromEngine(s_MatrixInverse(&engineMatrix));
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_Transpose(Matrix4x4& m) {
    Matrix4x4f engineMatrix = ToEngine(m);
    return FromEngine(s_MatrixTranspose(&engineMatrix));
}

// dest is assigned whatever the result, so a false return does not mean that the caller's matrix
// was left alone. Both inputs are copied before the call, which lets dest and inMatrix be the same
// object.
bool Matrix4x4::INTERNAL_CALL_Invert(Matrix4x4& inMatrix, Matrix4x4& dest) {
    Matrix4x4f engineIn = ToEngine(inMatrix);
    Matrix4x4f engineOut = ToEngine(dest);
    bool inverted = s_MatrixInvert(&engineIn, &engineOut);
    dest = FromEngine(engineOut);
    return inverted;
}

bool Matrix4x4::get_isIdentity() const {
    // The copy also supplies the non-const pointer the call takes, which this const method could
    // not get from its own object.
    Matrix4x4f engineMatrix = ToEngine(*this);
    return s_MatrixIsIdentity(&engineMatrix);
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s) {
    Vector3f position = ToEngine(pos), scale = ToEngine(s);
    Quaternionf rotation = ToEngine(q);
    return FromEngine(s_MatrixTRS(&position, &rotation, &scale));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return FromEngine(s_MatrixOrtho(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    return FromEngine(s_MatrixPerspective(fov, aspect, zNear, zFar));
}

// Elements are passed row by row although they are stored by column, so each printed line is one
// matrix row. The last line ends in a newline too.
managed::Ref<managed::String> Matrix4x4::ToString() const {
    return detail::FormatFloats(
        "{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
        "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
        {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33});
}

managed::Ref<managed::String> Matrix4x4::ToString(const managed::Ref<managed::String>& format) const {
    return detail::FormatFloatsAs(
        "{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n", format,
        {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33});
}

// The columns are shifted by different amounts before being combined. A plain XOR would ignore
// column order and let two equal columns cancel out.
int32_t Matrix4x4::GetHashCode() const {
    return GetColumn(0).GetHashCode() ^ detail::HashShl(GetColumn(1).GetHashCode(), 2) ^
           detail::HashShr(GetColumn(2).GetHashCode(), 2) ^ detail::HashShr(GetColumn(3).GetHashCode(), 1);
}

bool Matrix4x4::Equals(managed::Object* other) const {
    // The class test must come before Unbox, which reads the object as a Matrix4x4. Null and
    // objects of another class give false.
    if (other == nullptr || other->GetClass() != StaticClass()) return false;
    Matrix4x4 that = managed::Unbox<Matrix4x4>(other);
    for (int32_t column = 0; column < 4; ++column) {
        Vector4 mine = GetColumn(column), theirs = that.GetColumn(column);
        // Elements are compared with SameFloat, while operator== uses the Vector4 near-equality,
        // so the two can disagree on nearly equal matrices.
        if (!(detail::SameFloat(mine.x, theirs.x) && detail::SameFloat(mine.y, theirs.y) &&
              detail::SameFloat(mine.z, theirs.z) && detail::SameFloat(mine.w, theirs.w)))
            return false;
    }
    return true;
}

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    // Filling a separate result keeps the operands intact while they are still being read, so m =
    // m * m works.
    Matrix4x4 result;
    for (int32_t row = 0; row < 4; ++row) {
        for (int32_t column = 0; column < 4; ++column) {
            // Row of lhs times column of rhs, so rhs acts first on a vector. With lhs scaling by 2
            // and rhs moving x by 5, element (0, 3) is 2 * 5 = 10; in the opposite order it is 5.
            float sum = lhs.get_Item(row, 0) * rhs.get_Item(0, column) + lhs.get_Item(row, 1) * rhs.get_Item(1, column) +
                        lhs.get_Item(row, 2) * rhs.get_Item(2, column) + lhs.get_Item(row, 3) * rhs.get_Item(3, column);
            result.set_Item(row, column, sum);
        }
    }
    return result;
}

// Treats v as a column vector and, unlike MultiplyPoint, does not divide by w. A w of 1 adds the
// translation in column 3, a w of 0 leaves it out.
Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    return Vector4(m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
                   m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w);
}

bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    for (int32_t column = 0; column < 4; ++column)
        if (!(lhs.GetColumn(column) == rhs.GetColumn(column))) return false;
    return true;
}

}  // namespace ZelvoEngine
