/*
 * Runs the legacy emitters: active ones sit in a static list, and UpdateAllEmitters takes them
 * through one frame each. Within a frame the emitter first refreshes its frame info, then emits
 * new particles, then lets the animator move all of them, and last tells the renderer whether
 * there is anything to show. Emission turns a random rate into a whole count, enlarges the
 * particle array and leaves the new tail to the derived class's InitNewParticles. The previous and
 * current emitter positions are shared state: their difference becomes inherited velocity, so they
 * are made equal wherever a jump must not count as movement.
 */
#include "Runtime/Particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleAnimator.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
constexpr float kMinEmitterDeltaTime = 1e-4f;
constexpr float kMaxEmitterEnergy = 1e20f;
constexpr int32_t kMaxEmitterReserve = kMaxLegacyParticles + 1;
constexpr int32_t kEmitterSettingFlag = 0x800;

// The listed emitters, oldest first.
std::vector<ParticleEmitter*>& List()
{
    static std::vector<ParticleEmitter*> list;
    return list;
}

Transform* TransformOf(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

// Truncation towards zero of a value that may be negative or huge: 0 below 0.
int32_t TruncateCount(float value)
{
    // 2147483520 is the largest float below 2^31; converting anything larger to int32_t would be
    // undefined. A value that is not a number fails the comparison and gives 0.
    return value > 0.0f ? static_cast<int32_t>(std::min(value, 2147483520.0f)) : 0;
}
}  // namespace

ParticleEmitter::ParticleEmitter(MemoryLabel label) : Component(label) {}

ParticleEmitter::~ParticleEmitter()
{
    // The list holds plain pointers, so an emitter must leave it before its memory goes;
    // UpdateAllEmitters relies on this to recognise destroyed emitters.
    if (m_Listed)
    {
        auto& list = List();
        list.erase(std::find(list.begin(), list.end(), this));
    }
}

int ParticleEmitter::GetListedCount()
{
    return static_cast<int>(List().size());
}

// m_Listed mirrors presence in the list. That is why the result of find can be erased without a
// check, and why an emitter cannot be entered twice.
void ParticleEmitter::UpdateListMembership()
{
    const bool active = IsActive();
    if (active == m_Listed)
        return;
    auto& list = List();
    if (active)
        list.push_back(this);
    else
        list.erase(std::find(list.begin(), list.end(), this));
    m_Listed = active;
}

void ParticleEmitter::UpdateAllEmitters(float deltaTime)
{
    // Written as a negated comparison so that a frame time that is not a number is rejected too.
    if (!(deltaTime >= kMinEmitterDeltaTime))
        return;
    // A copy: an update may destroy emitters or add new ones, which wait for the next frame.
    const std::vector<ParticleEmitter*> emitters = List();
    // The copied pointer is only compared until it is found in the live list, so an emitter
    // destroyed by an earlier update in this loop is never dereferenced.
    for (ParticleEmitter* emitter : emitters)
        if (std::find(List().begin(), List().end(), emitter) != List().end())
            emitter->UpdateEmitter(deltaTime);
}

void ParticleEmitter::UpdateEmitter(float deltaTime)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || !m_Enabled)
        return;
    m_FrameDeltaTime = deltaTime;
    m_FrameInfo.maxParticleSize = m_FrameInfo.maxGrownParticleSize = maxSize;
    m_FrameInfo.maxEnergy = std::clamp(maxEnergy, 0.0f, kMaxEmitterEnergy);
    // Clamping passes a value that is not a number straight through, and only such a value differs
    // from itself; it becomes 0.
    if (!(m_FrameInfo.maxEnergy == m_FrameInfo.maxEnergy))
        m_FrameInfo.maxEnergy = 0.0f;
    m_FrameInfo.useWorldSpace = useWorldSpace;
    // Only ever set here, and cleared by Deactivate, so it remembers an emission even after
    // emitting is switched off.
    if (m_Emit)
        m_FrameInfo.everEmitted = true;
    m_FrameInfo.emit = m_Emit;

    auto* animator = static_cast<ParticleAnimator*>(gameObject->QueryComponentDerivedFrom(kParticleAnimatorClassID));
    // An empty one-shot emitter would otherwise start another burst in the very frame in which its
    // animator is ready to destroy it.
    const bool aboutToGo =
        animator != nullptr && oneShot && m_Particles.empty() && animator->ShouldAutodestruct(m_FrameInfo);
    if (m_Emit && !aboutToGo)
        EmitForFrame(deltaTime);
    // Runs after emission, so particles born in this frame are already moved by it.
    if (animator != nullptr)
        animator->UpdateParticles(m_Particles, m_FrameInfo, deltaTime);
    if (auto* renderer = static_cast<Renderer*>(gameObject->QueryComponentDerivedFrom(kParticleRendererClassID)))
    {
        // Visible exactly while there are particles; the registration pass follows in this frame.
        renderer->SetRenderable(!m_Particles.empty());
        if (!m_Particles.empty())
            renderer->MarkBoundsDirty();
        renderer->SetPendingRegistration(true);
    }
}

void ParticleEmitter::EmitForFrame(float deltaTime)
{
    int32_t capacity;
    // A one-shot emitter needs room for one burst, rounded to the nearest whole number.
    if (oneShot)
        capacity = maxEmission > static_cast<float>(kMaxLegacyParticles) ? kMaxLegacyParticles
                                                                         : TruncateCount(maxEmission + 0.5f);
    else
    {
        // A steady emitter holds about rate times lifetime particles. The product is rounded up,
        // so 2.25 gives 3; the default 50 per second for 3 seconds gives 151, because 150.99999994
        // is not representable as a float.
        const float wanted = maxEmission * maxEnergy;
        capacity = wanted > static_cast<float>(kMaxLegacyParticles) ? kMaxEmitterReserve : TruncateCount(wanted + 0.99999994f);
    }
    if (m_Particles.capacity() < static_cast<size_t>(capacity))
        m_Particles.reserve(static_cast<size_t>(capacity));

    const float r = GetLegacyRandom(kLegacyEmissionRandom).GetFloat();
    // The random value weighs the minimum: with 50 and 100, r = 0.25 gives 12.5 + 75 = 87.5 per
    // second.
    float rate = minEmission * r + maxEmission * (1.0f - r);
    rate = std::min(rate, static_cast<float>(capacity));
    int32_t count;
    // A burst starts only once the previous one has died out completely.
    if (oneShot)
        count = m_Particles.empty() ? TruncateCount(rate + 0.5f) : 0;
    else
    {
        // The fraction is carried to the next frame, so that slow rates still emit. At 50 per
        // second and 0.016 s the first frame accumulates 0.8 and emits none, the next reaches 1.6,
        // emits one and keeps 0.6.
        const float accumulated = rate * deltaTime + m_EmissionRemainder;
        count = TruncateCount(accumulated);
        // A rate that is not a number carries nothing over.
        m_EmissionRemainder = std::isfinite(accumulated) && accumulated > 0.0f ? accumulated - count : 0.0f;
    }
    // The room left is negative if the array already exceeds a capacity lowered by new settings;
    // the test for at least one particle below then skips emission.
    count = std::min<int64_t>(count, static_cast<int64_t>(capacity) - static_cast<int64_t>(m_Particles.size()));

    if (useWorldSpace)
    {
        // Shifted once per frame whether or not anything is emitted, so the difference spans
        // exactly one frame of movement.
        m_PreviousEmitterPosition = m_EmitterPosition;
        if (Transform* transform = TransformOf(*this))
            m_EmitterPosition = transform->GetPosition();
    }
    else
        m_EmitterPosition = m_PreviousEmitterPosition = Vector3f(0.0f, 0.0f, 0.0f);
    if (count >= 1)
        EmitCount(count, deltaTime > 0.00001f ? 1.0f / deltaTime : 1.0f);
}

void ParticleEmitter::EmitCount(int32_t count, float inverseDeltaTime)
{
    if (count <= 0)
        return;
    // Before the first emission the stored positions may be far from the transform, and the jump
    // would become a huge inherited velocity.
    if (m_FirstEmission)
    {
        ResetEmitterPosition();
        m_FirstEmission = false;
    }
    const size_t oldSize = m_Particles.size();
    // Added in 64 bits, since a large count could overflow 32; the total stops at
    // kMaxLegacyParticles.
    const size_t newSize = static_cast<size_t>(
        std::min<int64_t>(static_cast<int64_t>(oldSize) + count, static_cast<int64_t>(kMaxLegacyParticles)));
    if (newSize <= oldSize)
        return;
    m_Particles.resize(newSize, EmitterParticle());
    Vector3f velocity;
    Matrix3x3f rotation;
    ComputeEmitterMotion(inverseDeltaTime, velocity, rotation);
    InitNewParticles(m_Particles, velocity, rotation, oldSize);
}

// In world space the local velocity is rotated into the world and part of the emitter's own speed
// is added: a move of 0.4 in 0.02 s at scale 0.05 adds 0.4 * 50 * 0.05 = 1. In local space the
// world velocity is turned into the emitter's space instead, and its movement adds nothing.
void ParticleEmitter::ComputeEmitterMotion(float inverseDeltaTime, Vector3f& velocity, Matrix3x3f& rotation)
{
    Transform* transform = TransformOf(*this);
    if (useWorldSpace)
    {
        rotation.SetIdentity();
        if (transform != nullptr)
        {
            m_EmitterPosition = transform->GetPosition();
            QuaternionToMatrix(transform->GetRotation(), rotation);
        }
        velocity = rotation.MultiplyVector3(localVelocity) + worldVelocity +
                   (m_EmitterPosition - m_PreviousEmitterPosition) * (inverseDeltaTime * emitterVelocityScale);
        return;
    }
    rotation.SetIdentity();
    velocity = localVelocity + (transform != nullptr ? transform->InverseTransformDirection(worldVelocity) : worldVelocity);
}

void ParticleEmitter::ResetEmitterPosition()
{
    Transform* transform = TransformOf(*this);
    m_EmitterPosition = useWorldSpace && transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    m_PreviousEmitterPosition = m_EmitterPosition;
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.resize(0);
    UpdateListMembership();
}

void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    UpdateListMembership();
    // Movement made while emission was off must not count as velocity of the next particles.
    if (emit)
        ResetEmitterPosition();
}

void ParticleEmitter::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    if (IsActive())
        ResetEmitterPosition();
    // A burst needs an empty array, so clearing it lets the emitter fire again after loading.
    if (oneShot)
        ClearParticles();
    UpdateListMembership();
}

void ParticleEmitter::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    m_FrameInfo.everEmitted = false;
    if (m_Listed)
    {
        auto& list = List();
        list.erase(std::find(list.begin(), list.end(), this));
        m_Listed = false;
    }
}

// Reading, writing and the type tree share this one sequence. The order of the calls and the
// alignment after the two bools define the stored layout, so moving, adding or removing a call
// changes the format.
template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_Emit, "m_Emit", kEmitterSettingFlag);
    transfer.Align();
    transfer.Transfer(minSize, "minSize", kEmitterSettingFlag);
    transfer.Transfer(maxSize, "maxSize", kEmitterSettingFlag);
    transfer.Transfer(minEnergy, "minEnergy", kEmitterSettingFlag);
    transfer.Transfer(maxEnergy, "maxEnergy", kEmitterSettingFlag);
    transfer.Transfer(minEmission, "minEmission", kEmitterSettingFlag);
    transfer.Transfer(maxEmission, "maxEmission", kEmitterSettingFlag);
    TransferLegacyVector(transfer, worldVelocity, "worldVelocity", kEmitterSettingFlag);
    TransferLegacyVector(transfer, localVelocity, "localVelocity", kEmitterSettingFlag);
    TransferLegacyVector(transfer, rndVelocity, "rndVelocity", kEmitterSettingFlag);
    transfer.Transfer(emitterVelocityScale, "emitterVelocityScale");
    TransferLegacyVector(transfer, tangentVelocity, "tangentVelocity");
    transfer.Transfer(angularVelocity, "angularVelocity", kEmitterSettingFlag);
    transfer.Transfer(rndAngularVelocity, "rndAngularVelocity", kEmitterSettingFlag);
    transfer.Transfer(rndRotation, "rndRotation", kEmitterSettingFlag);
    transfer.Transfer(useWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(oneShot, "m_OneShot");
}

void ParticleEmitter::TransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }
void ParticleEmitter::TransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); }
// None of the emitter's own fields refers to an object, so the base class's references are all
// there is to remap.
void ParticleEmitter::TransferRemapPPtrs(RemapPPtrTransfer& transfer) { Component::Transfer(transfer); }
// The fields hang under the class's root node, as every stored class's do.
void ParticleEmitter::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "ParticleEmitter", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

template void ParticleEmitter::Transfer(TypeTreeTransfer&);
template void ParticleEmitter::Transfer(BinaryReadTransfer&);
template void ParticleEmitter::Transfer(BinaryWriteTransfer&);

namespace
{
void RegisterEmitterRecord()
{
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kParticleEmitterClassID, kComponentClassID, "ParticleEmitter", sizeof(ParticleEmitter),
                          nullptr, true);
}

void InitializeEmitterClass()
{
    // Must stay paired with the Unregister in CleanupEmitterClass, or the callback would outlast
    // the class.
    GetGlobalCallbacks().levelLoaded.Register(ReseedLegacyEmissionRandom);
}

void CleanupEmitterClass()
{
    GetGlobalCallbacks().levelLoaded.Unregister(ReseedLegacyEmissionRandom);
}
}  // namespace

void RegisterParticleEmitterClass()
{
    RegisterClassCallbacks(kParticleEmitterClassID, RegisterEmitterRecord, InitializeEmitterClass, nullptr, CleanupEmitterClass);
}
