/*
 * Converts joint angles, limits and drives from stored values, with angles in degrees, to kit
 * descriptions in radians; the functions keep no state.
 */
#include "Runtime/Physics/JointConversions.h"

#include <cmath>


float ToKitAngle(float degrees)
{
    return ((degrees / 360.0f) * 2.0f) * 3.1415927f;
}

float FromKitAngle(float radians)
{
    return ((radians * 0.5f) / 3.1415927f) * 360.0f;
}

physics3d::JointLimitSoftDesc ToKitLinearLimit(const SoftJointLimit& limit)
{
    // Bounciness goes to the kit as restitution and damper as damping, both unscaled.
    physics3d::JointLimitSoftDesc desc;
    desc.value = limit.limit;
    desc.restitution = limit.bounciness;
    desc.spring = limit.spring;
    desc.damping = limit.damper;
    return desc;
}

physics3d::JointLimitSoftDesc ToKitAngularLimit(const SoftJointLimit& limit)
{
    physics3d::JointLimitSoftDesc desc = ToKitLinearLimit(limit);
    // Only the angle is converted, spring and damping stay as copied: a limit of 90 gives 0.25,
    // then 0.5, then about 1.5708.
    desc.value = ToKitAngle(limit.limit);
    return desc;
}

physics3d::JointDriveDesc ToKitDrive(const JointDrive& drive)
{
    physics3d::JointDriveDesc desc;
    desc.driveType = static_cast<uint32_t>(drive.mode);
    desc.spring = drive.positionSpring;
    desc.damping = drive.positionDamper;
    desc.forceLimit = drive.maximumForce == INFINITY ? physics3d::kMaxFloat : drive.maximumForce;
    return desc;
}
