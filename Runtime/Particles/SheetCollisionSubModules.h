#pragma once
// The texture-sheet and sub-emitter modules (and the collision module's header).

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/CollisionModule.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleModuleTransfer.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleArrays;
class ParticleSystem;

class UVModule : public ParticleSystemModule
{
public:
    static constexpr int32_t kMaxTiles = 256;

    UVModule() : ParticleSystemModule(false) {}
    void CheckConsistency()
    {
        animationType = std::clamp(animationType, 0, 1);
        // Past 256 a side the tile product would overflow where frames are computed.
        tilesX = tilesX < 2 ? 1 : std::min(tilesX, kMaxTiles);
        tilesY = tilesY < 2 ? 1 : std::min(tilesY, kMaxTiles);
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

class SubModule : public ParticleSystemModule
{
public:
    static constexpr int kTargets = 6;

    SubModule() : ParticleSystemModule(false) {}
    void CheckConsistency() {}
    // The live systems of a kind's two slots, in slot order; a reference to `owner` itself counts
    // as none. Returns the count (0..2).
    int GetEmitters(int kind, const ParticleSystem* owner, ParticleSystem* out[2]) const;
    int GetBirthEmitters(const ParticleSystem* owner, ParticleSystem* out[2]) const { return GetEmitters(0, owner, out); }
    int GetCollisionEmitters(const ParticleSystem* owner, ParticleSystem* out[2]) const
    {
        return GetEmitters(1, owner, out);
    }
    int GetDeathEmitters(const ParticleSystem* owner, ParticleSystem* out[2]) const { return GetEmitters(2, owner, out); }
    // Births, collisions and deaths in that order (0..6).
    int GetAllEmitters(const ParticleSystem* owner, ParticleSystem* out[6]) const;
    // Resolving slots of kind 0, 1 or 2; 0 for any other kind.
    int CountEmitters(int kind, const ParticleSystem* owner) const;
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
