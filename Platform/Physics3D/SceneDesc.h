/*
 * Carries the settings for a new scene as plain values with defaults, so a caller changes just the
 * fields it needs and passes the rest on.
 */
#pragma once
// What a scene is made from.

#include <cstdint>

#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
enum TimeStepMethod
{
    kTimeStepFixed = 0,
    kTimeStepVariable = 1,
};

// Separate bits, combined by OR in SceneDesc::flags: both together give 0x44.
enum SceneFlag
{
    kSceneSeparateThread = 0x4,
    kSceneDisableMutex = 0x40,
};

struct SceneDesc
{
    Vec3 gravity;
    float maxTimestep = 1.0f / 60.0f;
    uint32_t maxIter = 8;
    int timeStepMethod = kTimeStepFixed;
    uint32_t flags = 0;
    uint32_t internalThreadCount = 0;
    uint32_t backgroundThreadCount = 0;
    uint32_t upAxis = 0;
    uint32_t subdivisionLevel = 5;
    int staticStructure = 4;
    int dynamicStructure = 0;
    uint32_t dynamicTreeRebuildRateHint = 100;
    uint32_t solverBatchSize = 32;

    // Finite gravity, a positive time step and 1..128 iterations.
    bool isValid() const;
};
}
