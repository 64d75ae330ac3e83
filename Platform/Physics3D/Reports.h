#pragma once
// The callbacks through which a scene reports what happened during a step.
// They run inside Scene::fetchResults on the calling thread.

#include <cstdint>
#include <vector>

#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
class Actor;
class Joint;
class Shape;

// Trigger status bits (the trigger flags of the shape).
enum TriggerFlag
{
    kTriggerOnEnter = 1,
    kTriggerOnLeave = 2,
    kTriggerOnStay = 4,
};

class UserTriggerReport
{
public:
    virtual ~UserTriggerReport() = default;
    virtual void onTrigger(Shape& triggerShape, Shape& otherShape, uint32_t status) = 0;
};

// Contact pair flags: which events of a touching pair are reported.
enum ContactPairFlag
{
    kNotifyOnStartTouch = 2,
    kNotifyOnEndTouch = 4,
    kNotifyOnTouch = 8,
};

struct ContactPoint
{
    Vec3 position;
    float separation = 0.0f;
};

// The points of one contact patch share its normal, which points from
// actor 1 towards actor 0.
struct ContactPatch
{
    Vec3 normal;
    std::vector<ContactPoint> points;
};

// The patches between one shape of each actor. A shape released during the
// step is null and marked deleted.
struct ContactShapePair
{
    Shape* shapes[2] = {nullptr, nullptr};
    bool deleted[2] = {false, false};
    std::vector<ContactPatch> patches;
};

struct ContactPair
{
    Actor* actors[2] = {nullptr, nullptr};
    bool isDeletedActor[2] = {false, false};
    Vec3 sumNormalForce;
    Vec3 sumFrictionForce;
    // Each actor's linear velocity when the step began, before its contacts
    // were solved (zero for a static actor): what the bodies hit with.
    Vec3 velocitiesBeforeStep[2];
    std::vector<ContactShapePair> shapePairs; // empty for an end-of-touch event
};

class UserContactReport
{
public:
    virtual ~UserContactReport() = default;
    virtual void onContactNotify(ContactPair& pair, uint32_t events) = 0;
};

class UserNotify
{
public:
    virtual ~UserNotify() = default;
    // Returns whether the kit releases the broken joint now; otherwise it
    // stays in the broken state until the owner releases it.
    virtual bool onJointBreak(float breakingForce, Joint& brokenJoint) = 0;
    virtual void onWake(Actor** actors, uint32_t count) = 0;
    virtual void onSleep(Actor** actors, uint32_t count) = 0;
};

// Collects every hit of a ray; returning false stops the query.
struct RaycastHit;
class UserRaycastReport
{
public:
    virtual ~UserRaycastReport() = default;
    virtual bool onHit(const RaycastHit& hit) = 0;
};

// Receives the shapes an overlap query found, in batches.
class UserEntityReport
{
public:
    virtual ~UserEntityReport() = default;
    virtual bool onEvent(uint32_t count, Shape** shapes) = 0;
};
}
