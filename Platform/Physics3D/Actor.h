#pragma once
// An actor: a static one carries shapes at a fixed pose; a dynamic one has a
// body (mass, velocities, damping, flags) that the scene simulates.

#include <cstdint>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
class Scene;
class Shape;
struct ShapeDesc;

class Actor
{
public:
    virtual ~Actor() = default;

    void* userData = nullptr;

    virtual Scene& getScene() const = 0;
    virtual bool isDynamic() const = 0;

    // ---- shapes ----
    virtual uint32_t getNbShapes() const = 0;
    virtual Shape* const* getShapes() const = 0;
    // Null when the description is invalid.
    virtual Shape* createShape(const ShapeDesc& desc) = 0;
    virtual void releaseShape(Shape& shape) = 0;

    // ---- pose (the actor's frame, not the centre of mass) ----
    virtual void setGlobalPose(const Mat34& pose) = 0;
    virtual void setGlobalPosition(const Vec3& position) = 0;
    virtual void setGlobalOrientation(const Mat33& orientation) = 0;
    virtual void setGlobalOrientationQuat(const Quat& orientation) = 0;
    virtual Mat34 getGlobalPose() const = 0;
    virtual Vec3 getGlobalPosition() const = 0;
    virtual Quat getGlobalOrientationQuat() const = 0;
    // Kinematic bodies: the pose the body reaches at the end of the next step.
    virtual void moveGlobalPose(const Mat34& pose) = 0;
    virtual void moveGlobalPosition(const Vec3& position) = 0;
    virtual void moveGlobalOrientationQuat(const Quat& orientation) = 0;

    virtual void setGroup(uint16_t group) = 0;
    virtual uint16_t getGroup() const = 0;
    virtual void raiseActorFlag(uint32_t flag) = 0;
    virtual void clearActorFlag(uint32_t flag) = 0;
    virtual bool readActorFlag(uint32_t flag) const = 0;

    // ---- body; ignored on a static actor (reads give zero) ----
    virtual void raiseBodyFlag(uint32_t flag) = 0;
    virtual void clearBodyFlag(uint32_t flag) = 0;
    virtual bool readBodyFlag(uint32_t flag) const = 0;
    virtual void setMass(float mass) = 0;
    virtual float getMass() const = 0;
    virtual void setCMassOffsetLocalPosition(const Vec3& position) = 0;
    virtual Mat34 getCMassLocalPose() const = 0;
    virtual Vec3 getCMassGlobalPosition() const = 0;
    virtual void setMassSpaceInertiaTensor(const Vec3& inertia) = 0;
    virtual Vec3 getMassSpaceInertiaTensor() const = 0;
    // Centre of mass and inertia from the non-trigger shapes, scaled so the
    // total mass is totalMass (or from density when totalMass is 0).
    virtual bool updateMassFromShapes(float density, float totalMass) = 0;
    virtual void setLinearDamping(float damping) = 0;
    virtual float getLinearDamping() const = 0;
    virtual void setAngularDamping(float damping) = 0;
    virtual float getAngularDamping() const = 0;
    virtual void setLinearVelocity(const Vec3& velocity) = 0;
    virtual Vec3 getLinearVelocity() const = 0;
    virtual void setAngularVelocity(const Vec3& velocity) = 0;
    virtual Vec3 getAngularVelocity() const = 0;
    virtual Vec3 getPointVelocity(const Vec3& worldPoint) const = 0;
    virtual void setMaxAngularVelocity(float maximum) = 0;
    virtual void setSolverIterationCount(uint32_t count) = 0;
    virtual uint32_t getSolverIterationCount() const = 0;
    virtual bool isSleeping() const = 0;
    virtual void putToSleep() = 0;
    virtual void wakeUp(float wakeCounter) = 0;
    virtual void addForce(const Vec3& force, int mode, bool wakeup) = 0;
    virtual void addLocalForce(const Vec3& force, int mode, bool wakeup) = 0;
    virtual void addTorque(const Vec3& torque, int mode, bool wakeup) = 0;
    virtual void addLocalTorque(const Vec3& torque, int mode, bool wakeup) = 0;
    virtual void addForceAtPos(const Vec3& force, const Vec3& worldPosition, int mode, bool wakeup) = 0;
    // The complete body state; false for a static actor.
    virtual bool saveBodyToDesc(BodyDesc& desc) const = 0;
};
}
