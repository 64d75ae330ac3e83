#pragma once
// Quaternion: a rotation as x, y, z (the vector part) and w, the engine's Quaternionf layout.
// Script code never normalises one; the engine does where its conversions need it.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine {

struct Quaternion {
    MANAGED_VALUE_TYPE(Quaternion)
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static Quaternion get_identity() { return Quaternion(0, 0, 0, 1); }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees about the axis.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards);
    // Turns from towards to by at most maxDegreesDelta (what other code calls RotateTowards).
    static Quaternion TurnTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static Quaternion UnclampedSlerp(Quaternion from, Quaternion to, float t);
    // The conjugate, (-x, -y, -z, w): no division by the squared length.
    static Quaternion Inverse(Quaternion rotation);
    // In degrees; a rotation and its negation give 0.
    static float Angle(Quaternion a, Quaternion b);
    // Euler angles in degrees.
    Vector3 get_eulerAngles() const;
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler);
    static Vector3 Internal_ToEulerRad(Quaternion rotation);
    static Quaternion Internal_FromEulerRad(Vector3 euler);

    // The internal calls, reachable as static methods that pass their references on.
    static Quaternion INTERNAL_CALL_AngleAxis(float angle, Vector3& axis);
    static Quaternion INTERNAL_CALL_FromToRotation(Vector3& fromDirection, Vector3& toDirection);
    static Quaternion INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards);
    static Quaternion INTERNAL_CALL_UnclampedSlerp(Quaternion& from, Quaternion& to, float t);
    static Quaternion INTERNAL_CALL_Inverse(Quaternion& rotation);
    static Vector3 INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation);
    static Quaternion INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler);

    managed::Ref<managed::String> ToString() const;
    int32_t GetHashCode() const;
    bool Equals(managed::Object* other) const;
};

// The Hamilton product: lhs applied after rhs.
inline Quaternion operator*(Quaternion a, Quaternion b) {
    return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// The point rotated by q (taken as unit length), through q's matrix form.
inline Vector3 operator*(Quaternion q, Vector3 p) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return Vector3((1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
                   (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
                   (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z);
}

// Different rotations: the dot product is at most 0.999999 (false when a NaN is involved).
// Quaternion has no ==.
inline bool operator!=(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) <= 0.999999f; }

}  // namespace ZelvoEngine
