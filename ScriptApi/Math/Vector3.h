#pragma once
// Vector3: three single-precision components, the engine's Vector3f layout. Arrays of them hold
// the components one element after another.
#include <cmath>
#include <cstdint>

#include "Platform/Managed/List.h"
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine {

struct Vector3 {
    MANAGED_VALUE_TYPE(Vector3)
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // implicit, as in script code

    // 0, 1, 2 are x, y, z; other indexes throw IndexOutOfRangeException.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);

    // t clamped to [0, 1] (NaN stays NaN).
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    // Spherical interpolation by the engine; t clamped there.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 INTERNAL_CALL_Slerp(Vector3& a, Vector3& b, float t);
    // Moves current towards target by at most maxDistanceDelta (away from it when negative).
    static Vector3 StepTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Critically damped follow of a target, over the frame's delta time.
    static Vector3 DampTowards(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime);
    static Vector3 DampTowards(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                               float deltaTime);

    static Vector3 Cross(Vector3 a, Vector3 b) {
        return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static Vector3 Normalize(Vector3 v);
    void Normalize() { *this = Normalize(*this); }
    Vector3 get_normalized() const { return Normalize(*this); }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Project(Vector3 vector, Vector3 onNormal);
    // In degrees; two zero-length vectors give 90.
    static float Angle(Vector3 from, Vector3 to);
    static float Distance(Vector3 a, Vector3 b) {
        float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    static float Magnitude(Vector3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
    float get_magnitude() const { return Magnitude(*this); }
    static float SqrMagnitude(Vector3 a) { return a.x * a.x + a.y * a.y + a.z * a.z; }
    float get_sqrMagnitude() const { return SqrMagnitude(*this); }
    // By component; a NaN in either gives b's component.
    static Vector3 Min(Vector3 a, Vector3 b) {
        return Vector3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return Vector3(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
    }

    static Vector3 get_zero() { return Vector3(0, 0, 0); }
    static Vector3 get_one() { return Vector3(1, 1, 1); }
    static Vector3 get_forward() { return Vector3(0, 0, 1); }
    static Vector3 get_back() { return Vector3(0, 0, -1); }
    static Vector3 get_up() { return Vector3(0, 1, 0); }
    static Vector3 get_down() { return Vector3(0, -1, 0); }
    static Vector3 get_left() { return Vector3(-1, 0, 0); }
    static Vector3 get_right() { return Vector3(1, 0, 0); }

    managed::Ref<managed::String> ToString() const;
    // Each component in the float format, e.g. "F3".
    managed::Ref<managed::String> ToString(const managed::Ref<managed::String>& format) const;
    int32_t GetHashCode() const;
    bool Equals(managed::Object* other) const;
};

inline Vector3 operator+(Vector3 a, Vector3 b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3 operator-(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3 operator-(Vector3 a) { return Vector3(-a.x, -a.y, -a.z); }
inline Vector3 operator*(Vector3 a, float d) { return Vector3(a.x * d, a.y * d, a.z * d); }
inline Vector3 operator*(float d, Vector3 a) { return Vector3(a.x * d, a.y * d, a.z * d); }
inline Vector3 operator/(Vector3 a, float d) { return Vector3(a.x / d, a.y / d, a.z / d); }
// Near-equality; != is "at least the bound", so a NaN makes both false.
bool operator==(Vector3 a, Vector3 b);
bool operator!=(Vector3 a, Vector3 b);

}  // namespace ZelvoEngine

// The vertex and point lists most units name are compiled once, in Vector3.cpp.
extern template class managed::List<ZelvoEngine::Vector2>;
extern template class managed::List<ZelvoEngine::Vector3>;
