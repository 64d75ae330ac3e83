/*
 * Copies vectors and quaternions component by component between engine and kit types, with no
 * change of axes, sign or scale. ToKitPose combines two of these copies into a kit matrix, and two
 * checks detect NaN or infinity.
 */
#pragma once
// Conversions between the engine's math types and the physics kit's.

#include <cmath>

#include "Platform/Physics3D/PhysicsMath.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

inline physics3d::Vec3 ToKit(const Vector3f& v)
{
    return physics3d::Vec3(v.x, v.y, v.z);
}

inline Vector3f FromKit(const physics3d::Vec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

inline physics3d::Quat ToKit(const Quaternionf& q)
{
    return physics3d::Quat(q.x, q.y, q.z, q.w);
}

inline Quaternionf FromKit(const physics3d::Quat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}

inline physics3d::Mat34 ToKitPose(const Vector3f& position, const Quaternionf& rotation)
{
    // FromQuat takes the rotation first, the reverse of this function's own parameter order.
    return physics3d::Mat34::FromQuat(ToKit(rotation), ToKit(position));
}

inline bool IsFiniteVector(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool IsFiniteQuaternion(const Quaternionf& q)
{
    // Looks at finiteness alone: (0, 0, 0, 0) passes although it is not a rotation.
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
