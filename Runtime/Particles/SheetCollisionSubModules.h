#pragma once
// The texture-sheet, collision and sub-emitter modules.

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleModuleTransfer.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleArrays;

class UVModule : public ParticleSystemModule
{
public:
    UVModule() : ParticleSystemModule(false) {}
    void CheckConsistency()
    {
        animationType = std::clamp(animationType, 0, 1);
        tilesX = tilesX < 2 ? 1 : tilesX;
        tilesY = tilesY < 2 ? 1 : tilesY;
        // Whole numbers of cycles, at least 1 (non-numbers included).
        const float whole = std::isfinite(cycles) ? std::trunc(std::min(cycles, 1e6f)) : 1.0f;
        cycles = whole < 2.0f ? 1.0f : whole;
        rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
        frameOverTime.scalar = ClampSetting(frameOverTime.scalar, 0.0f, 1.0f);
        frameOverTime.BuildFastForms();
    }
    void GetTiles(int& x, int& y) const
    {
        x = tilesX;
        y = tilesY;
    }
    // The sheet position in [0, 1) of particles [first, end).
    void UpdateFrames(const ParticleArrays& particles, float* frames, size_t first, size_t end);
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        TransferMinMaxCurve(transfer, frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }
    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = 0;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};

class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kPlanes = 6;

    CollisionModule() : ParticleSystemModule(false) {}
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
};

class SubModule : public ParticleSystemModule
{
public:
    static constexpr int kTargets = 6;

    SubModule() : ParticleSystemModule(false) {}
    void CheckConsistency() {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[kTargets] = {"subEmitterBirth",     "subEmitterBirth1", "subEmitterCollision",
                                                     "subEmitterCollision1", "subEmitterDeath",  "subEmitterDeath1"};
        TransferModuleEnabled(transfer, enabled);
        for (int i = 0; i < kTargets; ++i)
            transfer.TransferPPtr(targets[i], kNames[i], "PPtr<ParticleSystem>");
    }
    int32_t targets[kTargets] = {0, 0, 0, 0, 0, 0};
};
