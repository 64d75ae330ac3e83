/*
 * Registers the physics enumerations with the managed type layer and gives their values the names
 * used as text. Each enumeration takes a pair of entries: one ties the C++ type to its assembly,
 * namespace and script name, the other lists its names with their values. The numbers come from
 * the enumerators in the header, so a changed value is picked up here, while the names are string
 * literals that have to be kept in step by hand.
 */
#include "ScriptApi/Core/PhysicsEnums.h"

#include "Platform/Managed/Text/Enum.h"
#include "Runtime/Mono/MonoManager.h"

namespace ZelvoEngine
{
// An enumerator added to the header needs its own entry in the matching name list, or the list has
// no name for that value. Combined values are listed like single ones: in RigidbodyConstraints, 14
// has the name FreezePosition although it is also the union of the three position flags 2, 4 and
// 8.
MANAGED_ENUM(ForceMode, kEngineAssemblyName, "ZelvoEngine", "ForceMode")
MANAGED_ENUM_NAMES(ForceMode, {"Force", ForceMode::Force}, {"Impulse", ForceMode::Impulse},
                   {"VelocityChange", ForceMode::VelocityChange}, {"Acceleration", ForceMode::Acceleration})
MANAGED_ENUM(RigidbodyConstraints, kEngineAssemblyName, "ZelvoEngine", "RigidbodyConstraints")
MANAGED_ENUM_NAMES(RigidbodyConstraints, {"None", RigidbodyConstraints::None},
                   {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                   {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                   {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                   {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                   {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                   {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                   {"FreezePosition", RigidbodyConstraints::FreezePosition},
                   {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                   {"FreezeAll", RigidbodyConstraints::FreezeAll})
MANAGED_ENUM(CollisionDetectionMode, kEngineAssemblyName, "ZelvoEngine", "CollisionDetectionMode")
MANAGED_ENUM_NAMES(CollisionDetectionMode, {"Discrete", CollisionDetectionMode::Discrete},
                   {"Continuous", CollisionDetectionMode::Continuous},
                   {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic})
MANAGED_ENUM(RigidbodyInterpolation, kEngineAssemblyName, "ZelvoEngine", "RigidbodyInterpolation")
MANAGED_ENUM_NAMES(RigidbodyInterpolation, {"None", RigidbodyInterpolation::None},
                   {"Interpolate", RigidbodyInterpolation::Interpolate},
                   {"Extrapolate", RigidbodyInterpolation::Extrapolate})
MANAGED_ENUM(ConfigurableJointMotion, kEngineAssemblyName, "ZelvoEngine", "ConfigurableJointMotion")
MANAGED_ENUM_NAMES(ConfigurableJointMotion, {"Locked", ConfigurableJointMotion::Locked},
                   {"Limited", ConfigurableJointMotion::Limited}, {"Free", ConfigurableJointMotion::Free})
MANAGED_ENUM(JointProjectionMode, kEngineAssemblyName, "ZelvoEngine", "JointProjectionMode")
MANAGED_ENUM_NAMES(JointProjectionMode, {"None", JointProjectionMode::None},
                   {"PositionAndRotation", JointProjectionMode::PositionAndRotation},
                   {"PositionOnly", JointProjectionMode::PositionOnly})
}  // namespace ZelvoEngine
