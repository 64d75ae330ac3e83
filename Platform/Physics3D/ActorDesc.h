#pragma once
// Descriptions of actors and of the dynamic body an actor may carry.

#include <cstdint>
#include <vector>

#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
struct ShapeDesc;

// Body flags.
enum BodyFlag
{
    kBodyDisableGravity = 1,
    kBodyFrozenPosX = 2,
    kBodyFrozenPosY = 4,
    kBodyFrozenPosZ = 8,
    kBodyFrozenRotX = 16,
    kBodyFrozenRotY = 32,
    kBodyFrozenRotZ = 64,
    kBodyFrozen = 0x7E,
    kBodyKinematic = 0x80,
    kBodyVisualization = 0x100,
    kBodyEnergySleepTest = 0x800,
};

// Actor flags.
enum ActorFlag
{
    kActorDisableCollision = 1,
};

// Force modes: how a force vector acts on the body.
enum ForceMode
{
    kForce = 0,
    kImpulse = 1,
    kVelocityChange = 2,
    kSmoothImpulse = 3,
    kSmoothVelocityChange = 4,
    kAcceleration = 5,
};

struct BodyDesc
{
    Mat34 massLocalPose;            // centre of mass and inertia frame, relative to the actor
    Vec3 massSpaceInertia = Vec3(1, 1, 1);
    float mass = 1.0f;
    Vec3 linearVelocity;
    Vec3 angularVelocity;
    float wakeUpCounter = 0.4f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float maxAngularVelocity = -1.0f; // below 0: the SDK's value
    float CCDMotionThreshold = 0.0f;
    uint32_t flags = kBodyVisualization | kBodyEnergySleepTest;
    float sleepLinearVelocity = -1.0f;
    float sleepAngularVelocity = -1.0f;
    float sleepEnergyThreshold = -1.0f;
    uint32_t solverIterationCount = 4;
    float sleepDamping = 0.0f;
    float contactReportThreshold = kMaxFloat;

    // Positive finite mass and inertia, finite velocities, not negative damping,
    // a solver iteration count of 1..255.
    bool isValid() const;
};

struct ActorDesc
{
    Mat34 globalPose;
    const BodyDesc* body = nullptr; // none: a static actor
    float density = 0.0f;
    uint32_t flags = 0;
    uint16_t group = 0;          // actor group for contact reports
    uint16_t dominanceGroup = 0;
    uint32_t contactReportFlags = 0;
    void* userData = nullptr;
    std::vector<const ShapeDesc*> shapes;

    // A finite pose, a valid body when there is one, and valid shapes; a static
    // actor needs at least one shape.
    bool isValid() const;
};
}
