#pragma once
// The value types of joint limits, springs, motors and drives, as stored and
// as scripts see them. Angles are in degrees.

#include <cstdint>

#include "Platform/Physics3D/PhysicsMath.h"

// A limit that may give: "limit" is a distance for a linear limit and an
// angle in degrees for an angular one.
struct SoftJointLimit
{
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;
};

// Drive mode bits: 1 towards the target position, 2 towards the target velocity.
struct JointDrive
{
    int mode = 0;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = physics3d::kMaxFloat;
};

// A hinge spring pulling towards a target angle.
struct JointSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
};

// A hinge motor: velocity in degrees per second; a free-spinning motor only
// drives, it never brakes.
struct JointMotor
{
    float targetVelocity = 0.0f;
    float force = 0.0f;
    int32_t freeSpin = 0;
};

// Hinge limits. Only the angles and bounces are stored; the hardness values
// go to the kit as they are.
struct JointLimits
{
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;
};
