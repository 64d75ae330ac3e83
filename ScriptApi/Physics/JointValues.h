#pragma once
// The records of joint motors, springs, limits and drives. Each is a plain
// value of 32-bit fields that the engine reads and writes directly; a changed
// copy takes effect only once assigned back to the joint's property.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine
{
struct JointMotor
{
    MANAGED_VALUE_TYPE(JointMotor)
    float targetVelocity = 0.0f;
    float force = 0.0f;
    int32_t freeSpin = 0; // 0 or 1

    bool get_freeSpin() const { return freeSpin != 0; }
    void set_freeSpin(bool value) { freeSpin = value ? 1 : 0; }
};

struct JointSpring
{
    MANAGED_VALUE_TYPE(JointSpring)
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f; // degrees for hinges
};

// Low then high limit, each as value, bounce, hardness; angles in degrees.
struct JointLimits
{
    MANAGED_VALUE_TYPE(JointLimits)
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;

    void set_min(float value) { min = value; }
    void set_max(float value) { max = value; }
};

struct SoftJointLimit
{
    MANAGED_VALUE_TYPE(SoftJointLimit)
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;

    float get_limit() const { return limit; }
    void set_limit(float value) { limit = value; }
    void set_spring(float value) { spring = value; }
    void set_damper(float value) { damper = value; }
    void set_bounciness(float value) { bounciness = value; }
};

struct JointDrive
{
    MANAGED_VALUE_TYPE(JointDrive)
    int32_t mode = 0;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 0.0f;

    void set_mode(int32_t value) { mode = value; }
    void set_positionSpring(float value) { positionSpring = value; }
    void set_positionDamper(float value) { positionDamper = value; }
    void set_maximumForce(float value) { maximumForce = value; }
};
}  // namespace ZelvoEngine
