#pragma once
// Vector4: four single-precision components, the engine's Vector4f layout.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine {

struct Vector4 {
    MANAGED_VALUE_TYPE(Vector4)
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0) {}  // implicit, as in script code
    constexpr operator Vector3() const { return Vector3(x, y, z); }  // drops w

    // 0 to 3 are x, y, z, w; other indexes throw IndexOutOfRangeException.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);

    static Vector4 Scale(Vector4 a, Vector4 b) { return Vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float SqrMagnitude(Vector4 a) { return Dot(a, a); }
    float get_sqrMagnitude() const { return Dot(*this, *this); }
    static Vector4 get_zero() { return Vector4(0, 0, 0, 0); }
    static Vector4 get_one() { return Vector4(1, 1, 1, 1); }

    managed::Ref<managed::String> ToString() const;
    int32_t GetHashCode() const;
    bool Equals(managed::Object* other) const;
};

inline Vector4 operator-(Vector4 a, Vector4 b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Vector4 operator/(Vector4 a, float d) { return Vector4(a.x / d, a.y / d, a.z / d, a.w / d); }
// Near-equality. Vector4 has no != (C++ would otherwise derive one from ==), no addition and no
// scaling; deleted so that no conversion to Vector3 supplies them.
bool operator==(Vector4 a, Vector4 b);
bool operator!=(Vector4 a, Vector4 b) = delete;
Vector4 operator+(Vector4 a, Vector4 b) = delete;
Vector4 operator-(Vector4 a) = delete;
Vector4 operator*(Vector4 a, float d) = delete;
Vector4 operator*(float d, Vector4 a) = delete;

namespace detail {
// The four-component text literal, shared with Quaternion.
inline constexpr const char* kFourFloatsFormat = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";
int32_t HashOfFour(float x, float y, float z, float w);
}  // namespace detail

}  // namespace ZelvoEngine
