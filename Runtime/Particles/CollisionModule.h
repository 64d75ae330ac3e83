#pragma once
// The collision module: particles bounce off up to six planes or, through the physics raycast
// service, off the world's colliders; they lose lifetime, may die and may record events.

#include <cstddef>
#include <cstdint>

#include "Runtime/Particles/ParticleModuleTransfer.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Utilities/CollisionCache.h"

class ParticleArrays;

// Called for each collision after the response, and for each particle the collision kills just
// before it goes: the sub-emitters hook in here.
struct ParticleCollisionHooks
{
    void (*collided)(void* context, ParticleArrays& particles, size_t index);
    void (*dying)(void* context, ParticleArrays& particles, size_t index);
    void* context;
};
struct ParticleSystemReadOnlyState;
struct ParticleSystemRuntimeState;

class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kPlanes = 6;

    CollisionModule() : ParticleSystemModule(false) {}
    // Main thread, before the job: the frame's planes in simulation space.
    void BuildPlanes(const ParticleSystemReadOnlyState& readOnly, ParticleSystemRuntimeState& state) const;
    static void FreePlanes(ParticleSystemRuntimeState& state);
    // Collides particles [fromIndex, count) moved over the last dt; may kill some.
    void Update(const ParticleSystemReadOnlyState& readOnly, ParticleSystemRuntimeState& state,
                ParticleArrays& particles, size_t fromIndex, float dt, const ParticleCollisionHooks* hooks = nullptr);
    void CheckConsistency()
    {
        dampen = ClampSetting(dampen, 0.0f, 1.0f);
        bounce = ClampSetting(bounce, 0.0f, 2.0f);
        energyLossOnCollision = ClampSetting(energyLossOnCollision, 0.0f, 1.0f);
        particleRadius = particleRadius > 0.01f ? particleRadius : 0.01f;
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kPlaneNames[kPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
        TransferModuleEnabled(transfer, enabled);
        transfer.Transfer(type, "type");
        for (int i = 0; i < kPlanes; ++i)
            transfer.TransferPPtr(planes[i], kPlaneNames[i], "PPtr<Transform>");
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        TransferLayerMask(transfer, collidesWith, "collidesWith");
        transfer.Transfer(quality, "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
    }
    int32_t type = 0;
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;
    uint32_t collidesWith = 0xFFFFFFFFu;
    int32_t quality = 0;
    float voxelSize = 0.5f;
    bool collisionMessages = false;
    int32_t planes[kPlanes] = {0, 0, 0, 0, 0, 0};
    // World hits remembered per voxel and direction for quality above 0; never shrinks.
    CollisionCache cache;
};
