#pragma once
// The stored settings of the velocity, force, external-forces and clamp-velocity modules. Their
// per-particle behaviour comes later; a system loads, keeps and saves them.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleModuleTransfer.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

// Three per-axis curves.
template <class TransferFunction>
void TransferAxisCurves(TransferFunction& transfer, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z)
{
    TransferMinMaxCurve(transfer, x, "x");
    TransferMinMaxCurve(transfer, y, "y");
    TransferMinMaxCurve(transfer, z, "z");
}

class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false) {}
    void CheckConsistency() {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false) {}
    void CheckConsistency() {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    XorShift128 random;
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}
    void CheckConsistency() {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        transfer.Transfer(multiplier, "multiplier");
    }
    float multiplier = 1.0f;
};

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}
    void CheckConsistency() { dampen = ClampSetting(dampen, 0.0f, 1.0f); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        TransferAxisCurves(transfer, x, y, z);
        TransferMinMaxCurve(transfer, magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }
    MinMaxCurve x, y, z, magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    float dampen = 1.0f;
};
