#pragma once
// ParticleSystem: the component that emits, simulates and owns the particles of one effect. It
// holds the main settings, the modules and two particle arrays (the live particles and those
// delivered outside the frame update). Listed systems advance once per frame in jobs between
// BeginUpdateAll and SyncJobs; everything that reads a system's particles calls SyncJobs first.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Objects/Component.h"
#include "Runtime/Particles/EmissionModule.h"
#include "Runtime/Particles/ForceModules.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/OverLifetimeModules.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Runtime/Particles/ShapeModule.h"
#include "Runtime/Particles/SheetCollisionSubModules.h"
#include "Runtime/Particles/SubEmitterEvent.h"

class JobScheduler;
struct ParticleRenderData;

class ParticleSystem : public Component
{
public:
    static constexpr int kClassID = kParticleSystemClassID;
    // Sub-steps are at most this long.
    static constexpr float kMaxSubStep = 0.03f;
    // One update runs at most this many sub-steps; a longer update takes longer sub-steps.
    static constexpr int kMaxSubStepsPerUpdate = 100;

    explicit ParticleSystem(MemoryLabel label);
    ~ParticleSystem() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void ResetToContextDefaults() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    void Deactivate(DeactivateOperation operation) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // ---- operations (main thread) ----
    void Play(bool autoPrewarm = true);
    void Stop();
    void Clear(bool refresh);
    void Simulate(bool restart, float t);
    void Emit(int32_t count);
    bool IsPlaying() const { return m_State.isPlaying; }
    // A time that is not finite is ignored.
    void SetTime(float time)
    {
        if (std::isfinite(time))
            m_State.loopTime = time;
    }
    float GetTime() const { return m_State.loopTime; }
    void SetEmissionEnabled(bool enabled);
    bool GetEmissionEnabled() const { return m_Emission.enabled; }
    void SetEmissionRate(float rate);
    void SetStartSpeed(float speed);
    void SetStartLifetime(float lifetime);
    size_t GetParticleCount() const { return m_Particles.GetCount(); }
    ParticleArrays& GetParticles() { return m_Particles; }
    ParticleArrays& GetStagingParticles() { return m_Staging; }

    // Tiles of the texture sheet: the sheet module's when it is enabled, else 1 x 1.
    void GetUVTiles(int& tilesX, int& tilesY) const
    {
        tilesX = m_UV->enabled ? m_UV->tilesX : 1;
        tilesY = m_UV->enabled ? m_UV->tilesY : 1;
    }
    // Colours and sizes of particles [first, end) for drawing.
    void ComputeRenderData(const ParticleArrays& particles, ParticleRenderData& record, size_t first, size_t end) const;
    void OnRendererBecameVisible();
    void OnRendererBecameInvisible();

    ParticleSystemReadOnlyState& GetReadOnlyState() { return m_ReadOnly; }
    ParticleSystemRuntimeState& GetRuntimeState() { return m_State; }
    InitialModule& GetInitialModule() { return m_Initial; }
    ShapeModule& GetShapeModule() { return m_Shape; }
    EmissionModule& GetEmissionModule() { return m_Emission; }
    SizeModule& GetSizeModule() { return *m_Size; }
    RotationModule& GetRotationModule() { return *m_Rotation; }
    ColorModule& GetColorModule() { return *m_Color; }
    UVModule& GetUVModule() { return *m_UV; }
    VelocityModule& GetVelocityModule() { return *m_Velocity; }
    ForceModule& GetForceModule() { return *m_Force; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForces; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocity; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeed; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeed; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeed; }
    CollisionModule& GetCollisionModule() { return *m_Collision; }
    SubModule& GetSubModule() { return *m_Sub; }
    int GetListIndex() const { return m_ListIndex; }

    // ---- the frame update of every listed system ----
    // dt is the frame's delta time; frames below 1e-4 s do nothing.
    static void BeginUpdateAll(float dt);
    static void EndUpdateAll();
    // Waits for the jobs of the frame and finishes every listed system; once per frame.
    static void SyncJobs();
    // The scheduler the jobs run on; null runs them inline. Not owned.
    static void SetJobScheduler(JobScheduler* scheduler);
    static int GetListedCount();
    static ParticleSystem* GetListed(int index);

    // One update on the main thread (used by Simulate).
    void UpdateNow(bool fixedStep, bool procedural, float time, int64_t raycastBudget = 0);

    // ---- closed form, restart window and bounds ----
    // The settings allow rebuilding particles from emission records alone.
    bool ComputeProceduralCapable() const;
    // Main thread: asks the renderer for its mode.
    bool CanSimulateProcedurally() const;
    // For a renderer drawing in this mode (-1: none); what the update job asks.
    bool CanSimulateProcedurallyDrawnAs(int renderMode) const;
    // The time a restart simulation really simulates to reach t; false when nothing would be left
    // or the times are too large for a fixed step to advance them.
    bool ComputePrewarmWindow(float& simulatedTime, float t);
    // The longest lifetime along the system's chains of sub-emitters, added to `base` per level.
    static float GetLongestSubEmitterLifetime(const ParticleSystem& system, float base);
    bool IsCulled() const { return m_State.culled; }
    // The world raycasts this system may make in the current frame's job.
    int64_t GetFrameRaycastBudget() const { return m_FrameRaycastBudget; }
    // Sends "OnParticleCollision" for the collisions recorded in the frame that just ended.
    void SendCollisionMessages();
    // The sub-step length for a scaled frame time.
    static float GetStepSize(bool fixedStep, float dt);

private:
    friend struct ParticleSystemUpdate;

    void AddToList();
    void RemoveFromList();
    void StartSubEmitterTarget();
    void ReadTransform(ParticleSystemRuntimeState& state) const;
    // Copies what the update job needs of the renderer into the runtime state.
    void ReadRendererSettings();
    void EnsureRenderer();

    static void ShareRaycastBudget();
    bool NeedsWorldCollision() const;
    void PrepareUpdate(bool fixedStep, float dt);
    void Update(bool fixedStep, bool procedural, int64_t raycastBudget, float dt);
    void AddEmitReplay(int32_t rateCount, int32_t total, float t1, float step);
    void ApplyEmitReplay();
    void Cull();
    void UpdatePostSimulation(ParticleArrays& particles, size_t first, float dt);
    void FinishUpdate();
    void StepLoop(float step, bool procedural);
    void UpdateStep(ParticleArrays& particles, size_t first, float dt);
    void UpdateModules(ParticleArrays& particles, size_t first, size_t end, float dt);
    void Integrate(ParticleArrays& particles, size_t first, float dt);
    void EmitParticles(int32_t rateCount, int32_t total, float t, float dt, float remaining);
    void InitializeNewParticles(ParticleArrays& particles, const EmissionState& emission, const Matrix4x4f& emitMatrix,
                                size_t first, int32_t rateCount, const Vector3f& emitterVelocity, float dt, float t,
                                float lead);

    // ---- sub-emitters ----
    int GatherSubEmitterTargets();
    int32_t EstimateEmission(bool fixedStep, float dt) const;
    void UpdateBirthSubEmitters(ParticleArrays& particles, size_t first, size_t end, float dt);
    void TriggerDeathSubEmitters(ParticleArrays& particles, size_t index);
    // Emission of target `slot` of `kind` for particle `index` over [t0, t1] of a sub-system of
    // the given duration; queued while the frame's jobs run, else delivered at once.
    void TriggerSubEmitter(int kind, int slot, const ParticleArrays& particles, size_t index, float t0, float t1,
                           float duration, float& accumulator);
    void ProcessSubEmitterEvents();
    void FreeSubEmitterFrame();
    static void OnParticleCollided(void* system, ParticleArrays& particles, size_t index);
    static void OnParticleDying(void* system, ParticleArrays& particles, size_t index);

public:
    void EmitFromSubEmitterEvent(const SubEmitterEvent& event, bool intoStaging);

private:
    void MergeStaging();
    void UpdateBounds();

    ParticleArrays m_Particles;
    ParticleArrays m_Staging;
    ParticleSystemReadOnlyState m_ReadOnly;
    ParticleSystemRuntimeState m_State;
    InitialModule m_Initial;
    ShapeModule m_Shape{this};
    EmissionModule m_Emission;
    // The other modules hold settings only until their behaviour is built.
    std::unique_ptr<SizeModule> m_Size = std::make_unique<SizeModule>();
    std::unique_ptr<RotationModule> m_Rotation = std::make_unique<RotationModule>();
    std::unique_ptr<ColorModule> m_Color = std::make_unique<ColorModule>();
    std::unique_ptr<UVModule> m_UV = std::make_unique<UVModule>();
    std::unique_ptr<VelocityModule> m_Velocity = std::make_unique<VelocityModule>();
    std::unique_ptr<ForceModule> m_Force = std::make_unique<ForceModule>();
    std::unique_ptr<ExternalForcesModule> m_ExternalForces = std::make_unique<ExternalForcesModule>();
    std::unique_ptr<ClampVelocityModule> m_ClampVelocity = std::make_unique<ClampVelocityModule>();
    std::unique_ptr<SizeBySpeedModule> m_SizeBySpeed = std::make_unique<SizeBySpeedModule>();
    std::unique_ptr<RotationBySpeedModule> m_RotationBySpeed = std::make_unique<RotationBySpeedModule>();
    std::unique_ptr<ColorBySpeedModule> m_ColorBySpeed = std::make_unique<ColorBySpeedModule>();
    std::unique_ptr<CollisionModule> m_Collision = std::make_unique<CollisionModule>();
    std::unique_ptr<SubModule> m_Sub = std::make_unique<SubModule>();
    // The frame's snapshots of the sub-emitter targets by kind, and the queued emissions.
    std::vector<SubEmitterTarget> m_SubTargets[kSubEmitterKinds];
    std::vector<SubEmitterEvent> m_SubEvents;
    size_t m_SubEventCapacity = 0;
    float m_JobDeltaTime = 1.0f;
    int64_t m_FrameRaycastBudget = 0;
    int32_t m_LastCollisionQuality = -1;
    int32_t m_CollisionInterval = 0;
    int32_t m_CollisionCountdown = 0;
    float m_FixedDeltaTime = 0.02f;
    int32_t m_ListIndex = -1;
};

void RegisterParticleSystemClass();

// The event buffer for an emission estimate and a number of targets: within [0, 1024].
size_t SubEmitterEventCapacity(int64_t estimate, int targets);
