/*
 * Lays out and publishes the joint records that scripts fill and the engine reads as raw memory.
 * The static checks at the top tie each script struct to its engine twin by size and by the offset
 * of its last field, so a mismatch stops the build instead of scrambling values. The registrations
 * then expose the fields, and the setters scripts call, under their managed names. A field added
 * to a record needs the same change in the engine struct and an entry in its registration.
 */
#include "ScriptApi/Physics/JointValues.h"

#include <cstddef>

#include "Platform/Managed/String.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Physics/JointLimits.h"

// The engine copies these records as they are.
static_assert(sizeof(ZelvoEngine::JointMotor) == sizeof(::JointMotor) &&
              offsetof(ZelvoEngine::JointMotor, freeSpin) == offsetof(::JointMotor, freeSpin));
// Equal size plus an equal last offset catches an added, removed or resized field.
static_assert(sizeof(ZelvoEngine::JointSpring) == sizeof(::JointSpring) &&
              offsetof(ZelvoEngine::JointSpring, targetPosition) == offsetof(::JointSpring, targetPosition));
// Two floats trading places would leave both numbers equal, so the order from min to maxHardness
// is kept by hand.
static_assert(sizeof(ZelvoEngine::JointLimits) == sizeof(::JointLimits) &&
              offsetof(ZelvoEngine::JointLimits, maxHardness) == offsetof(::JointLimits, maxHardness));
static_assert(sizeof(ZelvoEngine::SoftJointLimit) == sizeof(::SoftJointLimit) &&
              offsetof(ZelvoEngine::SoftJointLimit, damper) == offsetof(::SoftJointLimit, damper));
static_assert(sizeof(ZelvoEngine::JointDrive) == sizeof(::JointDrive) &&
              offsetof(ZelvoEngine::JointDrive, maximumForce) == offsetof(::JointDrive, maximumForce));

// freeSpin is stored as a 32-bit integer, but its accessors speak bool: any nonzero value reads as
// true, and writing stores 1 or 0.
MANAGED_REGISTER(ZelvoEngine::JointMotor, kEngineAssemblyName, "ZelvoEngine", "JointMotor")
{
    MANAGED_FIELD(targetVelocity);
    MANAGED_FIELD(force);
    MANAGED_FIELD(freeSpin);
    MANAGED_METHOD(get_freeSpin);
    MANAGED_METHOD(set_freeSpin);
}

MANAGED_REGISTER(ZelvoEngine::JointSpring, kEngineAssemblyName, "ZelvoEngine", "JointSpring")
{
    MANAGED_FIELD(spring);
    MANAGED_FIELD(damper);
    MANAGED_FIELD(targetPosition);
}

// The setters write one field each and neither clamp nor reorder: set_min(30) on a record whose
// max is 10 leaves min above max.
MANAGED_REGISTER(ZelvoEngine::JointLimits, kEngineAssemblyName, "ZelvoEngine", "JointLimits")
{
    MANAGED_FIELD(min);
    MANAGED_FIELD(minBounce);
    MANAGED_FIELD(minHardness);
    MANAGED_FIELD(max);
    MANAGED_FIELD(maxBounce);
    MANAGED_FIELD(maxHardness);
    MANAGED_METHOD(set_min);
    MANAGED_METHOD(set_max);
}

MANAGED_REGISTER(ZelvoEngine::SoftJointLimit, kEngineAssemblyName, "ZelvoEngine", "SoftJointLimit")
{
    MANAGED_FIELD(limit);
    MANAGED_FIELD(bounciness);
    MANAGED_FIELD(spring);
    MANAGED_FIELD(damper);
    MANAGED_METHOD(get_limit);
    MANAGED_METHOD(set_limit);
    MANAGED_METHOD(set_spring);
    MANAGED_METHOD(set_damper);
    MANAGED_METHOD(set_bounciness);
}

MANAGED_REGISTER(ZelvoEngine::JointDrive, kEngineAssemblyName, "ZelvoEngine", "JointDrive")
{
    MANAGED_FIELD(mode);
    MANAGED_FIELD(positionSpring);
    MANAGED_FIELD(positionDamper);
    MANAGED_FIELD(maximumForce);
    MANAGED_METHOD(set_mode);
    MANAGED_METHOD(set_positionSpring);
    MANAGED_METHOD(set_positionDamper);
    MANAGED_METHOD(set_maximumForce);
}
