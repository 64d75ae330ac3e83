#pragma once
// ParticleAnimator: ages, colours, pushes, turns and grows the particles of the legacy emitter on
// its game object, which calls it once a frame, and can destroy the game object once the
// particles are gone.

#include <cstdint>

#include "Runtime/Objects/Component.h"
#include "Runtime/Particles/LegacyParticles.h"

class ParticleAnimator final : public Component
{
public:
    static constexpr int kClassID = kParticleAnimatorClassID;
    static constexpr int kColorKeys = 5;

    explicit ParticleAnimator(MemoryLabel label);

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool ShouldAutodestruct(const EmitterFrameInfo& info) const;
    void UpdateParticles(EmitterParticleArray& particles, EmitterFrameInfo& info, float deltaTime);
    void AnimateParticles(EmitterParticleArray& particles, EmitterFrameInfo& info, float deltaTime);

    // Off, armed, or armed with particles seen.
    enum AutodestructState
    {
        kAutodestructOff = 0,
        kAutodestructArmed = 1,
        kAutodestructSeenParticles = 2,
    };
    void SetAutodestruct(bool on);
    int GetAutodestructState() const { return m_Autodestruct; }

    bool doesAnimateColor = true;
    ColorRGBA32 colorAnimation[kColorKeys];
    Vector3f worldRotationAxis;
    Vector3f localRotationAxis;
    float sizeGrow = 0.0f;
    Vector3f rndForce;
    Vector3f force;
    float damping = 1.0f;
    bool stopSimulation = false;

private:
    int m_Autodestruct = kAutodestructOff;
};

void RegisterParticleAnimatorClass();
