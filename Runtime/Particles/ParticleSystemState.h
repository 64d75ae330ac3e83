#pragma once
// The stored main settings of a particle system and its run-time state.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

// Carries rate emission from one interval to the next.
struct EmissionState
{
    // The fraction of an interval between two rate-emitted particles.
    float spacing = 0.0f;
    // The fraction of a particle carried into the next interval.
    float accumulator = 0.0f;
};

// One wind source as the external forces module sees it for a frame.
struct ParticleWindSource
{
    Vector3f position;
    Vector3f direction;
    int32_t mode = 0;
    float radius = 0.0f;
    float strength = 0.0f;
};

// A collision plane in simulation space: normal . x + distance = 0 on the plane, unit normal.
struct ParticleCollisionPlane
{
    Vector3f normal;
    float distance = 0.0f;
};

// Particles emitted in one sub-step, kept instead of the particles by the closed-form simulation.
struct EmitReplayRecord
{
    // The loop time at the end of the emitting sub-step, and the time since.
    float time = 0.0f;
    float age = 0.0f;
    float accumulator = 0.0f;
    // The age difference between two consecutive rate-emitted particles.
    float spacingTimesStep = 0.0f;
    int32_t count = 0;
    uint64_t rateCount = 0;
};

struct ParticleSystemReadOnlyState
{
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;

    // Stored values out of range (or not numbers) are brought into range.
    void CheckConsistency();
};

struct ParticleSystemRuntimeState
{
    float pendingTime = 0.0f;
    float delayRemaining = 0.0f;
    bool isPlaying = false;
    bool restartPending = true;
    bool emissionStopped = false;
    bool deferSubEmission = false;
    // Set for good once the system served as a sub-emitter: it never emits on its own again.
    bool isSubEmitterTarget = false;
    bool proceduralInvalidated = false;
    bool culled = false;
    double cullTime = 0.0;
    int32_t loopCount = 0;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity;
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f boundsMin;
    Vector3f boundsMax;
    float loopTime = 0.0f;
    EmissionState emission;

    // Copied from other objects before the update job starts, so that the job reads nothing the
    // main thread may change meanwhile.
    Vector3f gravity;
    // The renderer's drawing settings that shape the bounds (render mode -1 without a renderer).
    int32_t rendererMode = -1;
    float rendererVelocityScale = 0.0f;
    float rendererLengthScale = 0.0f;
    std::vector<ParticleWindSource> windSources;
    std::vector<ParticleCollisionPlane> collisionPlanes;
    // World raycasts still allowed in this update, and where the next raycast window starts.
    int64_t raycastBudget = 0;
    int64_t nextRaycastIndex = 0;
    std::vector<EmitReplayRecord> emitReplay;
};
