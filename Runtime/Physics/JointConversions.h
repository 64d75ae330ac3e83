#pragma once
// The joint value types as the kit's descriptions take them.

#include "Platform/Physics3D/JointDesc.h"
#include "Runtime/Physics/JointLimits.h"

// The kit's angles: ((degrees / 360) x 2) x pi in single precision, in that
// order, and back as ((radians x 0.5) / pi) x 360.
float ToKitAngle(float degrees);
float FromKitAngle(float radians);

// A linear limit passes its distance as it is.
physics3d::JointLimitSoftDesc ToKitLinearLimit(const SoftJointLimit& limit);
// An angular limit passes its angle in radians.
physics3d::JointLimitSoftDesc ToKitAngularLimit(const SoftJointLimit& limit);
// An infinite maximum force becomes the kit's largest float.
physics3d::JointDriveDesc ToKitDrive(const JointDrive& drive);
