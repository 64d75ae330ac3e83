/*
 * Declares the 32-bit enumerations for forces, body constraints, collision detection,
 * interpolation and joints, each with the declaration that makes it known to the managed type
 * layer.
 */
#pragma once
// The enumerations of the 3D physics classes; their values are the engine's
// and pass through the internal calls unchanged.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine
{
enum class ForceMode : int32_t
{
    Force = 0,
    Impulse = 1,
    VelocityChange = 2,
    // The values jump from 2 to 5, so they cannot index a table of four entries.
    Acceleration = 5,
};
MANAGED_ENUM_DECL(ForceMode)

enum class RigidbodyConstraints : int32_t
{
    // The single constraints are bit flags and can be combined with a bitwise or; bit 0 is not
    // used.
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    // 2 + 4 + 8, the three position flags.
    FreezePosition = 14,
    // 16 + 32 + 64, the three rotation flags.
    FreezeRotation = 112,
    // 14 + 112, both groups together.
    FreezeAll = 126,
};
MANAGED_ENUM_DECL(RigidbodyConstraints)

enum class CollisionDetectionMode : int32_t
{
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
};
MANAGED_ENUM_DECL(CollisionDetectionMode)

enum class RigidbodyInterpolation : int32_t
{
    None = 0,
    Interpolate = 1,
    Extrapolate = 2,
};
MANAGED_ENUM_DECL(RigidbodyInterpolation)

enum class ConfigurableJointMotion : int32_t
{
    Locked = 0,
    Limited = 1,
    Free = 2,
};
MANAGED_ENUM_DECL(ConfigurableJointMotion)

enum class JointProjectionMode : int32_t
{
    None = 0,
    PositionAndRotation = 1,
    PositionOnly = 2,
};
MANAGED_ENUM_DECL(JointProjectionMode)
}  // namespace ZelvoEngine
