#pragma once
// EllipsoidParticleEmitter: the legacy emitter that places new particles inside (or on) an
// ellipsoid around the emitter, spread along the path it moved in the frame.

#include "Runtime/Particles/ParticleEmitter.h"

class EllipsoidParticleEmitter final : public ParticleEmitter
{
public:
    static constexpr int kClassID = kEllipsoidParticleEmitterClassID;

    explicit EllipsoidParticleEmitter(MemoryLabel label) : ParticleEmitter(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void InitParticle(EmitterParticle& particle, const Vector3f& emitterVelocity, const Matrix3x3f& rotation,
                      float deltaTime);

    Vector3f ellipsoid = Vector3f(1.0f, 1.0f, 1.0f);
    float minEmitterRange = 0.0f;

protected:
    void InitNewParticles(EmitterParticleArray& particles, const Vector3f& emitterVelocity,
                          const Matrix3x3f& rotation, size_t firstIndex) override;
};

void RegisterEllipsoidParticleEmitterClass();
