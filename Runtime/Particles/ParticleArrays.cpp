/*
 * Keeps the per-particle arrays of one system in step: a change to the number, order or content of
 * particles is applied to every maintained array, so that one index keeps meaning one particle.
 * The optional arrays take part only while their flag or count says so, and enabling one fills it
 * for the particles already present. Storage is either the buffers' own or one external block that
 * AssignExternal divides up by those same flags, which therefore have to be set before it runs.
 */
#include "Runtime/Particles/ParticleArrays.h"

#include <algorithm>
#include <cstring>
#include <utility>

void ParticleArrays::Resize(size_t count)
{
    position.resize(count);
    velocity.resize(count);
    moduleVelocity.resize(count);
    rotation.resize(count);
    if (hasRotationSpeed)
        rotationSpeed.resize(count);
    size.resize(count);
    color.resize(count);
    randomSeed.resize(count);
    remainingLifetime.resize(count);
    startLifetime.resize(count);
    if (hasRotationAxis)
        rotationAxis.resize(count);
    for (int i = 0; i < subEmitAccumulatorCount; ++i)
        subEmitAccumulator[i].resize(count);
}

namespace
{
template <class T>
void SwapElements(ParticleBuffer<T>& buffer, size_t a, size_t b)
{
    std::swap(buffer[a], buffer[b]);
}

template <class T>
void CopyElements(ParticleBuffer<T>& destination, size_t offset, const ParticleBuffer<T>& source, size_t count)
{
    // With nothing to copy either pointer may be null, which memcpy does not accept even for a
    // length of zero.
    if (count > 0)
        std::memcpy(destination.data() + offset, source.data(), count * sizeof(T));
}
}  // namespace

void ParticleArrays::Swap(size_t a, size_t b)
{
    SwapElements(position, a, b);
    SwapElements(velocity, a, b);
    SwapElements(moduleVelocity, a, b);
    SwapElements(rotation, a, b);
    if (hasRotationSpeed)
        SwapElements(rotationSpeed, a, b);
    SwapElements(size, a, b);
    SwapElements(color, a, b);
    SwapElements(randomSeed, a, b);
    SwapElements(remainingLifetime, a, b);
    SwapElements(startLifetime, a, b);
    if (hasRotationAxis)
        SwapElements(rotationAxis, a, b);
    for (int i = 0; i < subEmitAccumulatorCount; ++i)
        SwapElements(subEmitAccumulator[i], a, b);
}

// Here a is the destination and b the source; b keeps its values, and a equal to b changes
// nothing.
void ParticleArrays::CopyParticle(size_t a, size_t b)
{
    position[a] = position[b];
    velocity[a] = velocity[b];
    moduleVelocity[a] = moduleVelocity[b];
    rotation[a] = rotation[b];
    if (hasRotationSpeed)
        rotationSpeed[a] = rotationSpeed[b];
    size[a] = size[b];
    color[a] = color[b];
    randomSeed[a] = randomSeed[b];
    remainingLifetime[a] = remainingLifetime[b];
    startLifetime[a] = startLifetime[b];
    if (hasRotationAxis)
        rotationAxis[a] = rotationAxis[b];
    for (int i = 0; i < subEmitAccumulatorCount; ++i)
        subEmitAccumulator[i][a] = subEmitAccumulator[i][b];
}

void ParticleArrays::CopyRange(const ParticleArrays& source, size_t offset, bool copyRotationAxes,
                               bool copyAccumulators)
{
    const size_t n = source.GetCount();
    CopyElements(position, offset, source.position, n);
    CopyElements(velocity, offset, source.velocity, n);
    CopyElements(moduleVelocity, offset, source.moduleVelocity, n);
    CopyElements(rotation, offset, source.rotation, n);
    // An optional array is copied only when both sides maintain it. Otherwise the destination
    // range keeps what it held, which after a growing Resize is uninitialised memory.
    if (hasRotationSpeed && source.hasRotationSpeed)
        CopyElements(rotationSpeed, offset, source.rotationSpeed, n);
    CopyElements(size, offset, source.size, n);
    CopyElements(color, offset, source.color, n);
    CopyElements(randomSeed, offset, source.randomSeed, n);
    CopyElements(remainingLifetime, offset, source.remainingLifetime, n);
    CopyElements(startLifetime, offset, source.startLifetime, n);
    if (copyRotationAxes && hasRotationAxis && source.hasRotationAxis)
        CopyElements(rotationAxis, offset, source.rotationAxis, n);
    if (copyAccumulators)
        for (int i = 0; i < std::min(subEmitAccumulatorCount, source.subEmitAccumulatorCount); ++i)
            CopyElements(subEmitAccumulator[i], offset, source.subEmitAccumulator[i], n);
}

void ParticleArrays::EnableRotationAxis()
{
    hasRotationAxis = true;
    // The filling resize writes only from the old size onwards, so the array is emptied first:
    // with 5 stale elements and 5 particles a direct call would fill nothing.
    rotationAxis.resize(0);
    rotationAxis.resize(GetCount(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleArrays::EnableRotationSpeed()
{
    hasRotationSpeed = true;
    rotationSpeed.resize(0);
    rotationSpeed.resize(GetCount(), 0.0f);
}

void ParticleArrays::SetSubEmitAccumulatorCount(int count)
{
    count = std::clamp(count, 0, kMaxSubEmitAccumulators);
    // Only the added accumulators are zeroed. Going from 2 to 1 merely stops maintaining the
    // second buffer, and going back to 2 empties and refills it, so stale values do not return.
    for (int i = subEmitAccumulatorCount; i < count; ++i)
    {
        subEmitAccumulator[i].resize(0);
        subEmitAccumulator[i].resize(GetCount(), 0.0f);
    }
    subEmitAccumulatorCount = count;
}

void ParticleArrays::SetCollisionEventsEnabled(bool enabled)
{
    if (enabled == collisionEventsEnabled)
        return;
    collisionEventsEnabled = enabled;
    if (!enabled)
    {
        collisionEvents[0].clear();
        collisionEvents[1].clear();
    }
}

// Hands out the block in units of four bytes. With every optional array on, a particle takes 9 for
// the three vectors, 7 for rotation, rotation speed, size, color, seed and the two lifetimes, 3
// for the axis and 2 for the accumulators: the 21 of MaxBytesPerParticle.
void ParticleArrays::AssignExternal(void* block, size_t n)
{
    float* words = static_cast<float*>(block);
    auto take = [&words](size_t count) {
        float* part = words;
        words += count;
        return part;
    };
    position.assign_external(reinterpret_cast<Vector3f*>(take(3 * n)), n);
    velocity.assign_external(reinterpret_cast<Vector3f*>(take(3 * n)), n);
    moduleVelocity.assign_external(reinterpret_cast<Vector3f*>(take(3 * n)), n);
    rotation.assign_external(take(n), n);
    if (hasRotationSpeed)
        rotationSpeed.assign_external(take(n), n);
    size.assign_external(take(n), n);
    color.assign_external(reinterpret_cast<ColorRGBA32*>(take(n)), n);
    randomSeed.assign_external(reinterpret_cast<uint32_t*>(take(n)), n);
    remainingLifetime.assign_external(take(n), n);
    startLifetime.assign_external(take(n), n);
    if (hasRotationAxis)
        rotationAxis.assign_external(reinterpret_cast<Vector3f*>(take(3 * n)), n);
    for (int i = 0; i < subEmitAccumulatorCount; ++i)
        subEmitAccumulator[i].assign_external(take(n), n);
}

// Needs a count of at least 1. The former last particle now sits at the index, so a forward loop
// has to look at the same index again before moving on. Killing the last particle copies it onto
// itself.
void KillParticle(ParticleArrays& particles, size_t index, size_t& count)
{
    // Death sub-emitters fire here once they exist.
    particles.CopyParticle(index, count - 1);
    --count;
}
