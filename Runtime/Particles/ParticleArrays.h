#pragma once
// The particles of one system as a structure of arrays: element i of every maintained array
// belongs to particle i. Removal is unordered: a killed particle is replaced by the last one.

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleCollisionEvent.h"

class ParticleArrays
{
public:
    static constexpr int kMaxSubEmitAccumulators = 2;
    typedef std::vector<ParticleCollisionEvent, LabelledStlAllocator<ParticleCollisionEvent, kMemParticles>>
        CollisionEventList;

    ParticleArrays() = default;
    ParticleArrays(const ParticleArrays&) = delete;
    ParticleArrays& operator=(const ParticleArrays&) = delete;

    size_t GetCount() const { return position.size(); }
    void Resize(size_t count);
    void Swap(size_t a, size_t b);
    void CopyParticle(size_t destination, size_t source);
    // Copies all of `source`'s particles to [offset, offset + source count), which must exist.
    void CopyRange(const ParticleArrays& source, size_t offset, bool copyRotationAxes, bool copyAccumulators);

    void EnableRotationAxis();
    void EnableRotationSpeed();
    void SetSubEmitAccumulatorCount(int count);
    void SetCollisionEventsEnabled(bool enabled);
    bool GetCollisionEventsEnabled() const { return collisionEventsEnabled; }

    // Makes every maintained array a view of consecutive parts of one block of
    // MaxBytesPerParticle() * count bytes at most.
    void AssignExternal(void* block, size_t count);
    static constexpr size_t MaxBytesPerParticle() { return 21 * 4; }

    ParticleBuffer<Vector3f> position;
    ParticleBuffer<Vector3f> velocity;
    ParticleBuffer<Vector3f> moduleVelocity;
    ParticleBuffer<Vector3f> rotationAxis;
    ParticleBuffer<float> rotation;
    ParticleBuffer<float> rotationSpeed;
    ParticleBuffer<float> size;
    ParticleBuffer<ColorRGBA32> color;
    ParticleBuffer<uint32_t> randomSeed;
    ParticleBuffer<float> remainingLifetime;
    ParticleBuffer<float> startLifetime;
    ParticleBuffer<float> subEmitAccumulator[kMaxSubEmitAccumulators];
    CollisionEventList collisionEvents[2];
    int currentCollisionEvents = 0;
    bool hasRotationAxis = false;
    bool hasRotationSpeed = false;
    bool collisionEventsEnabled = false;
    int32_t subEmitAccumulatorCount = 0;
};

// Moves the last particle over particle `index` and decrements `count`; the caller resizes the
// arrays to the final count after its loop.
void KillParticle(ParticleArrays& particles, size_t index, size_t& count);
