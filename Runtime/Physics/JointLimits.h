#pragma once
// The value types of joint limits and drives, as stored and as scripts see them.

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
