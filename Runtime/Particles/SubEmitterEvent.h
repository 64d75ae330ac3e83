#pragma once
// What a sub-emitter trigger hands over: a snapshot of each target's emission for the frame, and
// one queued emission into a target.

#include <cstdint>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Particles/EmissionModule.h"

class ParticleSystem;

// Sub-emitter kinds.
enum SubEmitterKind
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
    kSubEmitterKinds = 3,
};

struct SubEmitterTarget
{
    // The target's emission type, rate and bursts.
    EmissionModule emission;
    // Birth targets only; 0 for the others.
    float startLifetimeScalar = 0.0f;
    float startDelay = 0.0f;
    // The largest float when the target loops.
    float duration = 0.0f;
    ParticleSystem* system = nullptr;
};

struct SubEmitterEvent
{
    float spacing = 0.0f;
    float accumulator = 0.0f;
    // The parent particle's position and total velocity, in world space.
    Vector3f position;
    Vector3f velocity;
    int32_t kind = 0;
    int32_t slot = 0;
    int32_t count = 0;
    int32_t rateCount = 0;
    float step = 0.0f;
    // The time in the target's loop that selects its start values.
    float time = 0.0f;
    float pendingTime = 0.0f;
};
