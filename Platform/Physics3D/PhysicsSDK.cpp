/*
 * Keeps one process-wide factory pointer that SDK creation is forwarded to, and supplies default
 * parameter values. A factory has to be installed before creation can succeed.
 */
#include "Platform/Physics3D/PhysicsSDK.h"

#include <atomic>

namespace physics3d
{
namespace
{
std::atomic<PhysicsSDKFactory> gFactory{nullptr};
}

void SetPhysicsSDKFactory(PhysicsSDKFactory factory)
{
    gFactory.store(factory);
}

PhysicsSDKFactory GetPhysicsSDKFactory()
{
    return gFactory.load();
}

PhysicsSDK* CreatePhysicsSDK(uint32_t version, UserAllocator* allocator, UserOutputStream* output,
                             const PhysicsSDKDesc& desc)
{
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces the factory in between.
    PhysicsSDKFactory factory = gFactory.load();
    return factory != nullptr ? factory(version, allocator, output, desc) : nullptr;
}

float DefaultSDKParameter(int parameter)
{
    switch (parameter)
    {
    case kSkinWidth:
        return 0.025f;
    case kDefaultSleepLinVelSquared:
        return 0.15f * 0.15f;
    case kDefaultSleepAngVelSquared:
        return 0.14f * 0.14f;
    case kBounceThreshold:
        return -2.0f;
    case kMaxAngularVelocity:
        return 7.0f;
    case kContinuousCD:
        return 0.0f;
    case kCCDEpsilon:
        return 0.01f;
    case kAdaptiveForce:
        return 1.0f;
    // Unlisted indices give 0, which a caller cannot tell from a real default of 0.
    default:
        return 0.0f;
    }
}
}
