#pragma once
// What the legacy emitter, animator and renderer share: the particle record, the per-frame record
// of an emitter, the three random generators (re-seeded at every level load) and the transfer of
// their small value fields.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

struct EmitterParticle
{
    Vector3f position;
    Vector3f velocity;
    float size = 0.0f;
    float rotation = 0.0f;
    float angularVelocity = 0.0f;
    float energy = 0.0f;
    float startEnergy = 0.0f;
    ColorRGBA32 color;
};
static_assert(sizeof(EmitterParticle) == 48, "legacy particle layout");

typedef std::vector<EmitterParticle, LabelledStlAllocator<EmitterParticle, kMemParticles>> EmitterParticleArray;

// The most particles one legacy emitter holds.
inline constexpr int32_t kMaxLegacyParticles = 16250;

struct EmitterFrameInfo
{
    Vector3f boundsMin;
    Vector3f boundsMax;
    float maxParticleSize = 0.0f;
    float maxGrownParticleSize = 0.0f;
    float maxEnergy = 0.0f;
    bool useWorldSpace = false;
    bool everEmitted = false;
    bool emit = false;

    EmitterFrameInfo() { ResetBounds(); }
    void ResetBounds();
    void Grow(const Vector3f& point);
};

enum LegacyRandomGenerator
{
    kLegacyEmissionRandom = 0,
    kLegacyEllipsoidRandom = 1,
    kLegacyAnimatorRandom = 2,
};
XorShift128& GetLegacyRandom(LegacyRandomGenerator generator);
// Back to the seeds 5, 3 and 2.
void ReseedLegacyEmissionRandom();
void ReseedLegacyEllipsoidRandom();
void ReseedLegacyAnimatorRandom();

// "x", "y", "z" under a "Vector3f" node.
template <class TransferFunction>
void TransferLegacyVector(TransferFunction& transfer, Vector3f& value, const char* name, int32_t flags = 0)
{
    constexpr int32_t kVectorNodeFlag = 0x200000;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.BeginTransfer(name, "Vector3f", &value, flags | kVectorNodeFlag);
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    transfer.Transfer(value.z, "z");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.EndTransfer();
}

// One packed "rgba" word under a "ColorRGBA" node of version 2.
template <class TransferFunction>
void TransferLegacyColor(TransferFunction& transfer, ColorRGBA32& color, const char* name, int32_t flags = 0)
{
    uint32_t packed = color.AsUInt32();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer(name, "ColorRGBA", &color, flags);
        transfer.SetVersion(2);
    }
    transfer.Transfer(packed, "rgba", 1);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.EndTransfer();
    color = ColorRGBA32::FromUInt32(packed);
}
