#pragma once
// ParticleEmitter: the abstract legacy emitter. It owns its particles, emits them every frame at
// a rate between two settings, runs the animator of its game object and queues its renderer.
// Emitters whose game object is active are listed and updated by UpdateAllEmitters.

#include <cstdint>

#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Particles/LegacyParticles.h"

class ParticleEmitter : public Component
{
public:
    static constexpr int kClassID = kParticleEmitterClassID;

    explicit ParticleEmitter(MemoryLabel label);
    ~ParticleEmitter() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    void Deactivate(DeactivateOperation operation) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Every listed emitter, oldest first, once per frame; frames below 1e-4 s do nothing.
    static void UpdateAllEmitters(float deltaTime);
    static int GetListedCount();

    void UpdateEmitter(float deltaTime);
    void EmitForFrame(float deltaTime);
    void EmitCount(int32_t count, float inverseDeltaTime);
    void ComputeEmitterMotion(float inverseDeltaTime, Vector3f& velocity, Matrix3x3f& rotation);
    void ResetEmitterPosition();
    void ClearParticles();
    void SetEmit(bool emit);
    bool GetEmit() const { return m_Emit; }
    bool IsListed() const { return m_Listed; }

    EmitterParticleArray& GetParticles() { return m_Particles; }
    EmitterFrameInfo& GetFrameInfo() { return m_FrameInfo; }

    bool m_Enabled = true;
    float minSize = 0.1f;
    float maxSize = 0.1f;
    float minEnergy = 3.0f;
    float maxEnergy = 3.0f;
    float minEmission = 50.0f;
    float maxEmission = 50.0f;
    Vector3f worldVelocity;
    Vector3f localVelocity;
    Vector3f rndVelocity;
    float emitterVelocityScale = 0.05f;
    Vector3f tangentVelocity;
    float angularVelocity = 0.0f;
    float rndAngularVelocity = 0.0f;
    bool rndRotation = false;
    bool useWorldSpace = true;
    bool oneShot = false;

protected:
    // Fills particles [firstIndex, end) of the array.
    virtual void InitNewParticles(EmitterParticleArray& particles, const Vector3f& emitterVelocity,
                                  const Matrix3x3f& rotation, size_t firstIndex) = 0;

    Vector3f m_EmitterPosition;
    Vector3f m_PreviousEmitterPosition;
    EmitterFrameInfo m_FrameInfo;
    // The frame time of the update that emits.
    float m_FrameDeltaTime = 0.0f;

private:
    void UpdateListMembership();

    EmitterParticleArray m_Particles;
    float m_EmissionRemainder = 0.0f;
    bool m_FirstEmission = true;
    bool m_Emit = true;
    bool m_Listed = false;
};

void RegisterParticleEmitterClass();
