#pragma once
// Vector2: two single-precision components, the engine's Vector2f layout.
#include <cmath>
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

struct Vector3;

struct Vector2 {
    MANAGED_VALUE_TYPE(Vector2)
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // From a Vector3: z is dropped. To a Vector3: z is 0 (see Vector3).
    Vector2(const Vector3& v);  // implicit, as in script code

    // 0 is x, 1 is y; other indexes throw IndexOutOfRangeException.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);

    static Vector2 Scale(Vector2 a, Vector2 b) { return Vector2(a.x * b.x, a.y * b.y); }
    void Scale(Vector2 scale) {
        x *= scale.x;
        y *= scale.y;
    }
    void Normalize() { *this = get_normalized(); }
    Vector2 get_normalized() const;
    float get_magnitude() const { return std::sqrt(x * x + y * y); }
    float get_sqrMagnitude() const { return x * x + y * y; }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    static float SqrMagnitude(Vector2 a) { return a.x * a.x + a.y * a.y; }

    static Vector2 get_zero() { return Vector2(0, 0); }
    static Vector2 get_one() { return Vector2(1, 1); }
    static Vector2 get_up() { return Vector2(0, 1); }

    managed::Ref<managed::String> ToString() const;
    int32_t GetHashCode() const;
    bool Equals(managed::Object* other) const;
};

inline Vector2 operator+(Vector2 a, Vector2 b) { return Vector2(a.x + b.x, a.y + b.y); }
inline Vector2 operator-(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y); }
inline Vector2 operator*(Vector2 a, float d) { return Vector2(a.x * d, a.y * d); }
inline Vector2 operator*(float d, Vector2 a) { return Vector2(a.x * d, a.y * d); }
inline Vector2 operator/(Vector2 a, float d) { return Vector2(a.x / d, a.y / d); }
// Near-equality; != is "at least the bound", so a NaN makes both false.
bool operator==(Vector2 a, Vector2 b);
bool operator!=(Vector2 a, Vector2 b);

}  // namespace ZelvoEngine
