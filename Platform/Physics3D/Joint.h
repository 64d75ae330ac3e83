#pragma once
// A joint between two actors, or between an actor and the world.

#include <cstdint>

#include "Platform/Physics3D/JointDesc.h"

namespace physics3d
{
class Scene;

enum JointState
{
    kJointUnbound = 0,
    kJointSimulating = 1,
    kJointBroken = 2,
};

class Joint
{
public:
    virtual ~Joint() = default;

    void* userData = nullptr;

    virtual JointType getType() const = 0;
    virtual Scene& getScene() const = 0;
    virtual JointState getState() const = 0;
    // The actors at index 0 and 1 (null for the world).
    virtual void getActors(Actor** actor0, Actor** actor1) const = 0;
    // Breaks when the constraint force exceeds maxForce or its torque maxTorque.
    virtual void setBreakable(float maxForce, float maxTorque) = 0;
    virtual void getBreakable(float& maxForce, float& maxTorque) const = 0;

    // The complete live state into a description of this joint's kind; false
    // for a description of another kind.
    virtual bool saveToDesc(JointDesc& desc) const = 0;
    // Replaces the state; an invalid description or one of another kind is
    // ignored (false).
    virtual bool loadFromDesc(const JointDesc& desc) = 0;

    // Revolute only (others ignore them; reads give the defaults). Values a
    // description would refuse are refused.
    virtual void setLimits(const JointLimitPairDesc& limits) = 0;
    virtual JointLimitPairDesc getLimits() const = 0;
    virtual void setMotor(const MotorDesc& motor) = 0;
    virtual MotorDesc getMotor() const = 0;
    virtual void setSpring(const SpringDesc& spring) = 0;
    virtual SpringDesc getSpring() const = 0;
    virtual void setFlags(uint32_t flags) = 0;
    virtual uint32_t getFlags() const = 0;
    // The angle about the axis in radians, -pi..pi, and its rate.
    virtual float getAngle() const = 0;
    virtual float getVelocity() const = 0;

    // D6 only: the drive targets alone.
    virtual void setDrivePosition(const Vec3& position) = 0;
    virtual void setDriveOrientation(const Quat& orientation) = 0;
    virtual void setDriveLinearVelocity(const Vec3& velocity) = 0;
    virtual void setDriveAngularVelocity(const Vec3& velocity) = 0;
};
}
