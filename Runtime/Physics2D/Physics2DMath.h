#pragma once
// Small helpers shared by the 2D physics classes: clamping of stored values,
// the twist of a rotation about the world z axis, and rotations about z.

#include <cmath>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"

// Degrees to radians as the 2D components convert them.
constexpr float kDegreesToRadians2D = 0.017453292f;
// The bound of most stored 2D values.
constexpr float kLargestStoredValue2D = 1000000.0f;

// Keeps value within [low, high]; NaN, which no range holds, becomes fallback.
inline float ClampStoredValue(float value, float low, float high, float fallback)
{
    if (std::isnan(value))
        return fallback;
    return value < low ? low : (value > high ? high : value);
}

inline bool IsFiniteVector2(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A point of a shape or a joint anchor in its body's frame: finite, and
// within 1000000 units (squared 1e12) of the body's origin, as polygon paths
// must be. Farther out single precision cannot hold a shape for Box2D.
inline bool IsShapePointInRange2D(const Vector2f& point)
{
    return IsFiniteVector2(point) && point.x * point.x + point.y * point.y <= 1e12f;
}

// Where a body may stand: Box2D's own sums and squares of world coordinates
// overflow (and reach its assertions) for bodies placed near the float limits.
inline bool IsBodyPositionInRange2D(float x, float y)
{
    const float kFarthestCoordinate = 1e15f;
    return std::fabs(x) <= kFarthestCoordinate && std::fabs(y) <= kFarthestCoordinate;
}

// The angle in radians of the rotation's twist about the world z axis.
inline float TwistAngle(const Quaternionf& rotation)
{
    return 2.0f * std::atan2(rotation.z, rotation.w);
}

// The rotation by angle radians about the world z axis.
inline Quaternionf ZRotation(float angle)
{
    return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

// The rotation about the world z axis by the angle whose cosine and sine are
// given, by the half-angle formulas: no trigonometry for poses Box2D already
// holds as a cosine and a sine.
inline Quaternionf ZRotationFromCosSin(float cosine, float sine)
{
    if (cosine >= 0.0f)
    {
        const float w = std::sqrt(0.5f * (1.0f + cosine));
        return Quaternionf(0.0f, 0.0f, sine / (2.0f * w), w);
    }
    const float z = std::copysign(std::sqrt(0.5f * (1.0f - cosine)), sine);
    return Quaternionf(0.0f, 0.0f, z, sine / (2.0f * z));
}

// The rotation with its twist about z replaced by angle; tilts about x and y stay.
inline Quaternionf ReplaceTwist(const Quaternionf& rotation, float angle)
{
    return ZRotation(angle - TwistAngle(rotation)) * rotation;
}
