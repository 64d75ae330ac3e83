#pragma once
// Joint descriptions: the part every joint kind shares; the revolute joint
// (a hinge about the local axis, with limits, a motor and a spring); the
// distance joint (a range of distances between the anchors, hard or
// springy); and the six-degree-of-freedom (D6) joint with per-axis motions,
// soft limits and drives. Frames are
// given per end (index 0 and 1) in the frame of that end's actor, or in world
// space for an end without an actor.

#include <cstdint>

#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
class Actor;

enum JointType
{
    kJointRevolute = 1,
    kJointDistance = 6,
    kJointD6 = 9,
};

// Joint flags.
enum JointFlag
{
    kJointCollisionEnabled = 1,
    kJointVisualization = 2,
};

struct JointDesc
{
    explicit JointDesc(JointType jointType) : type(jointType) {}
    virtual ~JointDesc() = default;

    JointType type;
    Actor* actor[2] = {nullptr, nullptr};
    Vec3 localNormal[2] = {Vec3(0, 1, 0), Vec3(0, 1, 0)};
    Vec3 localAxis[2] = {Vec3(0, 0, 1), Vec3(0, 0, 1)};
    Vec3 localAnchor[2];
    float maxForce = kMaxFloat;
    float maxTorque = kMaxFloat;
    float solverExtrapolationFactor = 1.0f;
    void* userData = nullptr;
    uint32_t jointFlags = kJointVisualization;

    // Two different actors (or one and the world), every actor present dynamic,
    // unit axes and normals (squared length within 0.1 of 1) that are nearly
    // perpendicular (|dot| at most 0.1), finite frames and break maxima above 0.
    virtual bool isValid() const;
};

// A hard limit: angle in radians.
struct JointLimitDesc
{
    float value = 0.0f;
    float restitution = 0.0f; // 0..1
    float hardness = 1.0f;    // 0..1
    bool isValid() const;
};

struct JointLimitPairDesc
{
    JointLimitDesc low;
    JointLimitDesc high;
    // Both valid, low not above high.
    bool isValid() const;
};

struct MotorDesc
{
    float velTarget = kMaxFloat; // radians per second
    float maxForce = 0.0f;       // not negative
    bool freeSpin = false;       // only drives, never brakes
    bool isValid() const;
};

struct SpringDesc
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetValue = 0.0f;
    // Spring and damper not negative; finite values.
    bool isValid() const;
};

enum RevoluteJointFlag
{
    kRevoluteLimitEnabled = 1,
    kRevoluteMotorEnabled = 2,
    kRevoluteSpringEnabled = 4,
};

struct RevoluteJointDesc : JointDesc
{
    RevoluteJointDesc() : JointDesc(kJointRevolute) {}

    JointLimitPairDesc limit;
    MotorDesc motor;
    SpringDesc spring;
    float projectionDistance = 1.0f;
    float projectionAngle = 0.0872f;
    uint32_t flags = 0;
    int projectionMode = 0;

    // The shared rules, plus: limit restitutions and hardnesses within 0..1
    // with low not above high, a motor force and a spring and damper not
    // negative, a projection distance not negative and angle at least 0.02.
    bool isValid() const override;
};

enum DistanceJointFlag
{
    kDistanceMaxEnabled = 1,
    kDistanceMinEnabled = 2,
    kDistanceSpringEnabled = 4,
};

struct DistanceJointDesc : JointDesc
{
    DistanceJointDesc() : JointDesc(kJointDistance) {}

    float maxDistance = 0.0f;
    float minDistance = 0.0f;
    SpringDesc spring;
    uint32_t flags = 0;

    // The shared rules, plus: distances, spring and damper not negative, and
    // the maximum not below the minimum when both are enabled.
    bool isValid() const override;
};

// D6 motion of one degree of freedom.
enum D6JointMotion
{
    kD6MotionLocked = 0,
    kD6MotionLimited = 1,
    kD6MotionFree = 2,
};

// Drive type bits.
enum D6JointDriveType
{
    kD6DrivePosition = 1,
    kD6DriveVelocity = 2,
};

enum D6JointFlag
{
    kD6SlerpDrive = 1,
    kD6GearEnabled = 2,
};

enum JointProjectionMode
{
    kJointProjectionNone = 0,
    kJointProjectionPointDistance = 1,
    kJointProjectionLinearDistance = 2,
};

struct JointLimitSoftDesc
{
    float value = 0.0f;       // distance, or angle in radians
    float restitution = 0.0f;
    float spring = 0.0f;
    float damping = 0.0f;
};

struct JointLimitSoftPairDesc
{
    JointLimitSoftDesc low;
    JointLimitSoftDesc high;
};

struct JointDriveDesc
{
    uint32_t driveType = 0;
    float spring = 0.0f;
    float damping = 0.0f;
    float forceLimit = kMaxFloat;
};

struct D6JointDesc : JointDesc
{
    D6JointDesc() : JointDesc(kJointD6) {}

    int xMotion = kD6MotionFree, yMotion = kD6MotionFree, zMotion = kD6MotionFree;
    int swing1Motion = kD6MotionFree, swing2Motion = kD6MotionFree, twistMotion = kD6MotionFree;
    JointLimitSoftDesc linearLimit;
    JointLimitSoftDesc swing1Limit;
    JointLimitSoftDesc swing2Limit;
    JointLimitSoftPairDesc twistLimit;
    JointDriveDesc xDrive, yDrive, zDrive;
    JointDriveDesc swingDrive, twistDrive, slerpDrive;
    Vec3 drivePosition;
    Quat driveOrientation;
    Vec3 driveLinearVelocity;
    Vec3 driveAngularVelocity;
    int projectionMode = kJointProjectionNone;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872f;
    float gearRatio = 1.0f;
    uint32_t flags = 0;

    // The shared rules, plus: no slerp drive with a locked angular motion;
    // limited swings within 0..pi, and within pi/2 when the other swing is free;
    // a limited twist within -pi..pi with low not above high; finite values.
    bool isValid() const override;
};
}
