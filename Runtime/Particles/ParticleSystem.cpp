/*
 * Runs the playback of one particle effect: starting, stopping, clearing, stepping by hand,
 * emitting on request, loading and saving. Flags in m_State link these operations: restartPending
 * makes the next Play rewind, emissionStopped lets Clear end playback, and proceduralInvalidated
 * records that settings changed after the effect began. Play normally puts the system on the list
 * that the frame's jobs advance, while Simulate does its update at once and leaves the system off
 * that list. Loading, deactivation and the mesh messages wait in SyncJobs before they touch data a
 * job may be using.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleTransfer.h"
#include "Runtime/Settings/TimeManager.h"

ParticleSystem::ParticleSystem(MemoryLabel label) : Component(label) {}

ParticleSystem::~ParticleSystem()
{
    // GetListed hands out raw pointers, so a destroyed system must not stay in the list.
    RemoveFromList();
}

// Without a game object or transform the state keeps its previous matrices and scale. The matrix
// is read without scale, so its inverse has none either; the scale travels separately in
// emitterScale.
void ParticleSystem::ReadTransform(ParticleSystemRuntimeState& state) const
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
    if (transform == nullptr)
        return;
    state.localToWorld = transform->GetLocalToWorldMatrixNoScale();
    state.localToWorld.InvertAffine(state.worldToLocal);
    state.emitterScale = transform->GetWorldScaleDiagonal();
}

// Copies the renderer's values into m_State so that the update job need not reach for another
// component. A mode of -1 stands for no renderer.
void ParticleSystem::ReadRendererSettings()
{
    const ParticleSystemRenderer* renderer = GetParticleSystemRenderer(*this);
    m_State.rendererMode = renderer != nullptr ? renderer->renderMode : -1;
    m_State.rendererVelocityScale = renderer != nullptr ? renderer->velocityScale : 0.0f;
    m_State.rendererLengthScale = renderer != nullptr ? renderer->lengthScale : 0.0f;
}

void ParticleSystem::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    // The shape's mesh caches are rebuilt: no job may be sampling them.
    SyncJobs();
    m_Initial.ReseedRandom(m_ReadOnly);
    m_Shape.AwakeFromLoad(m_ReadOnly);
    // Reseeding and the mesh caches are needed in every case; playback and listing are only for an
    // active system loaded in another mode.
    if (mode == kDefaultAwakeFromLoad || !IsActive())
        return;
    ReadTransform(m_State);
    m_State.proceduralInvalidated = false;
    if (IsPlayMode() && m_ReadOnly.playOnAwake)
        Play(true);
    // Particles that already exist need the frame update even when playOnAwake is off.
    if (m_Particles.GetCount() > 0 || m_State.isPlaying)
        AddToList();
}

void ParticleSystem::ResetToContextDefaults()
{
    EnsureRenderer();
}

// Adds a renderer only if the game object has none of that class or a class derived from it, so
// repeated calls add no second one. A failed add is logged and leaves the system without a
// renderer.
void ParticleSystem::EnsureRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->QueryComponentDerivedFrom(kParticleSystemRendererClassID) != nullptr)
        return;
    // Until the renderer class is registered there is nothing to add.
    if (Object::GetTypeRecord(kParticleSystemRendererClassID) == nullptr)
        return;
    std::string error;
    Component* added = AddComponent(*gameObject, kParticleSystemRendererClassID, nullptr, &error);
    if (added == nullptr)
    {
        if (!error.empty())
            LogMessage(error.c_str(), 0, "", 0, 4, 0, 0);
        return;
    }
    static_cast<ParticleSystemRenderer*>(added)->SetMaterial(0, 0);
    static_cast<ParticleSystemRenderer*>(added)->UpdateRenderable();
}

// Starts from each particle's own colour and size, then lets the enabled modules rework the
// record's arrays in place. The by-speed modules run second and so receive what the lifetime
// modules left. Only [first, end) is written, so separate ranges can be filled independently.
void ParticleSystem::ComputeRenderData(const ParticleArrays& particles, ParticleRenderData& record, size_t first,
                                       size_t end) const
{
    for (size_t i = first; i < end; ++i)
    {
        record.colors[i] = particles.color[i];
        record.sizes[i] = particles.size[i];
    }
    if (m_Color->enabled)
        m_Color->Apply(particles, record.colors, first, end);
    if (m_ColorBySpeed->enabled)
        m_ColorBySpeed->Apply(particles, record.colors, first, end);
    if (m_Size->enabled)
        m_Size->Apply(particles, record.sizes, first, end);
    if (m_SizeBySpeed->enabled)
        m_SizeBySpeed->Apply(particles, record.sizes, first, end);
    // A record without a frame array needs no sheet frames; with one, a disabled sheet module
    // still has to fill it, with frame 0.
    if (record.frames == nullptr)
        return;
    if (m_UV->enabled)
        m_UV->UpdateFrames(particles, record.frames, first, end);
    else
        std::fill(record.frames + first, record.frames + end, 0.0f);
}


void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    SyncJobs();
    m_State.restartPending = true;
    // Must be set before Clear, which ends playback only when emission is stopped.
    m_State.emissionStopped = true;
    Clear(false);
    RemoveFromList();
}

void ParticleSystem::Play(bool autoPrewarm)
{
    if (!IsActive())
        return;
    ReadRendererSettings();
    // A sub-emitter target does not start its own emission here: it is only marked as playing and
    // listed, ready for particles from its parent.
    if (m_State.isSubEmitterTarget)
    {
        if (!m_State.isPlaying)
        {
            m_State.isPlaying = true;
            m_State.restartPending = true;
            AddToList();
        }
        return;
    }
    m_State.emissionStopped = false;
    m_State.isPlaying = true;
    if (m_State.restartPending)
    {
        if (m_ReadOnly.prewarm)
        {
            // Simulate calls Play(false) itself, and that false keeps the two from recursing
            // without end.
            if (autoPrewarm && m_ReadOnly.looping)
                Simulate(true, 0.0f);
        }
        else
            m_State.delayRemaining = m_ReadOnly.startDelay;
        // Simulate returns with isPlaying false, and with emission stopped if its window was
        // empty, so both flags are set again here. The clock restarts at 0 while the prewarmed
        // particles stay.
        m_State.isPlaying = true;
        m_State.emissionStopped = false;
        m_State.loopTime = 0.0f;
        m_State.loopCount = 0;
        m_State.proceduralInvalidated = false;
        m_State.pendingTime = 0.0f;
        m_State.emission = EmissionState();
    }
    // A culled system that can be rebuilt in closed form goes to Cull instead of being listed by
    // this call.
    if (m_State.culled && CanSimulateProcedurally())
    {
        Cull();
        return;
    }
    AddToList();
}

// Live particles are kept and isPlaying is untouched, so the system can play out; the next Play
// starts from the beginning.
void ParticleSystem::Stop()
{
    m_State.restartPending = true;
    m_State.emissionStopped = true;
}

void ParticleSystem::Clear(bool refresh)
{
    m_Particles.Resize(0);
    m_Staging.Resize(0);
    m_State.emitReplay.clear();
    // With emission still running, Clear only empties the arrays and the system plays on.
    if (m_State.emissionStopped)
    {
        m_State.isPlaying = false;
        RemoveFromList();
    }
    if (refresh)
    {
        UpdateBounds();
        FinishUpdate();
    }
}

// With restart, rebuilds the effect as it would be at time t; without it, advances the present
// state by t. Either way the system ends paused.
void ParticleSystem::Simulate(bool restart, float t)
{
    bool procedural = false;
    ReadRendererSettings();
    if (restart)
    {
        m_Initial.ReseedRandom(m_ReadOnly);
        m_Shape.ReseedRandom(m_ReadOnly);
        m_State.restartPending = true;
        m_State.emissionStopped = true;
        // Emission was stopped just above, so this Clear also takes the system out of play before
        // Play(false) starts it afresh.
        Clear(true);
        Play(false);
        if (m_State.delayRemaining > 0.0f)
        {
            // The start delay uses up time first. With a delay of 2 and t = 5, the remainder goes
            // to -3, t becomes 3 and the delay 0; with t = 1, t becomes 0 and a delay of 1 is
            // left.
            m_State.delayRemaining -= t;
            t = std::max(-m_State.delayRemaining, 0.0f);
            m_State.delayRemaining = std::max(m_State.delayRemaining, 0.0f);
        }
        float window = 0.0f;
        // The window can differ from t, and replaces it below. When it reports false there is
        // nothing to simulate, so the system is left empty and stopped.
        if (!ComputePrewarmWindow(window, t))
        {
            m_State.restartPending = true;
            m_State.emissionStopped = true;
            Clear(true);
            return;
        }
        t = window;
        procedural = CanSimulateProcedurally();
    }
    else
        m_State.isPlaying = true;
    UpdateNow(true, procedural, t);
    m_State.isPlaying = false;
    // Lets a later Play continue from the simulated state instead of rewinding.
    m_State.restartPending = false;
    RemoveFromList();
}

void ParticleSystem::StartSubEmitterTarget()
{
    if (!IsActive())
        return;
    m_State.isPlaying = true;
    m_State.emissionStopped = true;
    AddToList();
}

void ParticleSystem::Emit(int32_t count)
{
    if (count <= 0)
        return;
    StartSubEmitterTarget();
    // EmitParticles needs the transform as it is now, not as the last update read it. Only the
    // three transform fields are put back afterwards; whatever else emission changes in m_State
    // stays.
    const ParticleSystemRuntimeState saved = m_State;
    ReadTransform(m_State);
    // A rate count of 0 with zero dt makes this a burst of count particles at the current loop
    // time.
    EmitParticles(0, count, m_State.loopTime, 0.0f, 0.0f);
    m_State.localToWorld = saved.localToWorld;
    m_State.worldToLocal = saved.worldToLocal;
    m_State.emitterScale = saved.emitterScale;
}

void ParticleSystem::SetEmissionEnabled(bool enabled)
{
    m_Emission.enabled = enabled;
    // The closed form rebuilds particles from emission records and the settings, so a setting
    // changed midway would alter particles already emitted. The other setters raise the flag for
    // the same reason; Play clears it on a restart.
    m_State.proceduralInvalidated = true;
}

void ParticleSystem::SetEmissionRate(float rate)
{
    m_Emission.rate.SetScalar(rate);
    m_State.proceduralInvalidated = true;
}

void ParticleSystem::SetStartSpeed(float speed)
{
    m_Initial.startSpeed.SetScalar(speed);
    m_State.proceduralInvalidated = true;
}

void ParticleSystem::SetStartLifetime(float lifetime)
{
    m_Initial.startLifetime.SetScalar(lifetime);
    m_State.proceduralInvalidated = true;
}

namespace
{
template <class TransferFunction, class Module>
void TransferSettingsModule(TransferFunction& transfer, Module& module, const char* name)
{
    TransferModuleNode(transfer, module, name);
    // Runs after writes and remaps as well as reads, since all of them share Transfer.
    module.CheckConsistency();
}
}  // namespace

// One function serves writing, reading, remapping and the type tree, so the order and names of
// these calls define the stored layout. A field added or moved here changes all four together.
template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_ReadOnly.lengthInSec, "lengthInSec");
    transfer.Transfer(m_ReadOnly.startDelay, "startDelay");
    transfer.Transfer(m_ReadOnly.speed, "speed");
    transfer.Transfer(m_ReadOnly.randomSeed, "randomSeed");
    transfer.Transfer(m_ReadOnly.looping, "looping");
    transfer.Transfer(m_ReadOnly.prewarm, "prewarm");
    transfer.Transfer(m_ReadOnly.playOnAwake, "playOnAwake");
    transfer.Transfer(m_ReadOnly.moveWithTransform, "moveWithTransform");
    m_ReadOnly.CheckConsistency();
    TransferModuleNode(transfer, m_Initial, "InitialModule");
    m_Initial.CheckConsistency();
    TransferModuleNode(transfer, m_Shape, "ShapeModule");
    m_Shape.CheckConsistency();
    TransferModuleNode(transfer, m_Emission, "EmissionModule");
    m_Emission.CheckConsistency();
    TransferSettingsModule(transfer, *m_Size, "SizeModule");
    TransferSettingsModule(transfer, *m_Rotation, "RotationModule");
    TransferSettingsModule(transfer, *m_Color, "ColorModule");
    TransferSettingsModule(transfer, *m_UV, "UVModule");
    TransferSettingsModule(transfer, *m_Velocity, "VelocityModule");
    TransferSettingsModule(transfer, *m_Force, "ForceModule");
    TransferSettingsModule(transfer, *m_ExternalForces, "ExternalForcesModule");
    TransferSettingsModule(transfer, *m_ClampVelocity, "ClampVelocityModule");
    TransferSettingsModule(transfer, *m_SizeBySpeed, "SizeBySpeedModule");
    TransferSettingsModule(transfer, *m_RotationBySpeed, "RotationBySpeedModule");
    TransferSettingsModule(transfer, *m_ColorBySpeed, "ColorBySpeedModule");
    TransferSettingsModule(transfer, *m_Collision, "CollisionModule");
    TransferSettingsModule(transfer, *m_Sub, "SubModule");
}

void ParticleSystem::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void ParticleSystem::TransferRead(BinaryReadTransfer& transfer)
{
    // The frame's jobs may still be reading the settings and modules that the transfer overwrites.
    SyncJobs();
    Transfer(transfer);
    m_State.proceduralInvalidated = true;
}

void ParticleSystem::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void ParticleSystem::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "ParticleSystem", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace
{
void RegisterParticleSystemClassNow()
{
    // The base class must be known before a class that names it as its parent is registered.
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kParticleSystemClassID, kComponentClassID, "ParticleSystem", sizeof(ParticleSystem),
                          ProduceObject<ParticleSystem>, false);
}


// A script may edit or destroy the sampled mesh while the frame's jobs run: they finish first.
void SampledMeshChanged(Object* receiver, int, MessageData&)
{
    ParticleSystem::SyncJobs();
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().RebuildMeshCache();
}

// Unlike a modified mesh, a deleted one cannot be sampled again, so the shape module forgets it
// instead of rebuilding its cache.
void SampledMeshDeleted(Object* receiver, int, MessageData&)
{
    ParticleSystem::SyncJobs();
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().ForgetMesh();
}

void InitializeParticleSystemClass()
{
    RegisterMessageHandler(kParticleSystemClassID, kOnDidModifyMesh, SampledMeshChanged, kNoMessageParameter);
    RegisterMessageHandler(kParticleSystemClassID, kOnDidModifyMeshDelete, SampledMeshDeleted, kMeshClassID);
}
}  // namespace

void RegisterParticleSystemClass()
{
    RegisterClassCallbacks(kParticleSystemClassID, RegisterParticleSystemClassNow, InitializeParticleSystemClass,
                           nullptr, nullptr);
    // Registers the renderer class along with this one; EnsureRenderer adds nothing until that
    // class has a type record.
    RegisterParticleSystemRendererClass();
}
