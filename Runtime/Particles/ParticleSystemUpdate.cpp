// The frame update of the particle systems: a main-thread preparation of every listed system, one
// job per system, and a main-thread finish in SyncJobs.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// BeginUpdateAll skips frames shorter than this. PrepareUpdate keeps the previous emitter velocity
// at or below it, since dividing a small movement by so short a time would give a huge speed.
constexpr float kMinFrameDeltaTime = 1e-4f;
// A step below this ends Update before anything is simulated, which also keeps the division
// pendingTime / step away from zero.
constexpr float kMinStep = 1e-5f;

// State that BeginUpdateAll leaves for SyncJobs. There is a single instance, so one frame update
// can be outstanding at a time.
struct UpdateFrame
{
    // A listed system's m_ListIndex is its slot in this vector, so the two must change together.
    std::vector<ParticleSystem*, LabelledStlAllocator<ParticleSystem*, kMemParticles>> list;
    JobScheduler* scheduler = nullptr;
    // Tells a scheduler set to null, which makes the updates run inline, from none set at all,
    // which falls back to the global one.
    bool schedulerSet = false;
    // Systems that cast rays run in the first group, which BeginUpdateAll waits for.
    int raycastGroup = -1;
    // Systems without a raycast budget. BeginUpdateAll leaves this group running and SyncJobs
    // waits for it; -1 means there is no group.
    int group = -1;
    bool jobsOutstanding = false;
    float deltaTime = 0.0f;
};

// The static is built at the first call, so it does not depend on the initialisation order of
// other globals.
UpdateFrame& Frame()
{
    static UpdateFrame frame;
    return frame;
}

JobScheduler* CurrentScheduler()
{
    UpdateFrame& frame = Frame();
    if (frame.schedulerSet)
        return frame.scheduler;
    return IsJobSchedulerCreated() ? &GetJobScheduler() : nullptr;
}

float FixedDeltaTime()
{
    TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}
}  // namespace

struct ParticleSystemUpdate
{
    // Runs as a job, or directly on the calling thread when no job was submitted. A job receives
    // one pointer, so the budget and the delta time travel in the system's fields and must be
    // written before submission.
    static void* RunJob(void* userData)
    {
        auto* system = static_cast<ParticleSystem*>(userData);
        system->Update(false, false, system->m_FrameRaycastBudget, system->m_JobDeltaTime);
        return nullptr;
    }
};

// Must not change between BeginUpdateAll and SyncJobs: the group number kept in the frame belongs
// to the scheduler that issued it, and SyncJobs asks for the current one again.
void ParticleSystem::SetJobScheduler(JobScheduler* scheduler)
{
    Frame().scheduler = scheduler;
    Frame().schedulerSet = true;
}

int ParticleSystem::GetListedCount()
{
    return static_cast<int>(Frame().list.size());
}

// The index must lie in 0 to GetListedCount() - 1. Removal reorders the list, so an index is good
// only until the next removal.
ParticleSystem* ParticleSystem::GetListed(int index)
{
    return Frame().list[static_cast<size_t>(index)];
}

// Listing twice has no effect, because a non-negative m_ListIndex marks a system that is already
// in the list.
void ParticleSystem::AddToList()
{
    if (m_ListIndex >= 0)
        return;
    auto& list = Frame().list;
    if (list.capacity() == 0)
        list.reserve(32);
    m_ListIndex = static_cast<int32_t>(list.size());
    list.push_back(this);
}

// Removes in constant time by moving the last entry into the gap: taking A out of [A, B, C] leaves
// [C, B], with C now at index 0. Order is not kept.
void ParticleSystem::RemoveFromList()
{
    if (m_ListIndex < 0)
        return;
    auto& list = Frame().list;
    ParticleSystem* last = list.back();
    list[static_cast<size_t>(m_ListIndex)] = last;
    last->m_ListIndex = m_ListIndex;
    list.pop_back();
    // Has to come last: when this system is itself the last entry, the assignment through last has
    // just written its old index back.
    m_ListIndex = -1;
}

// Prepares the active systems, drops inactive ones from the list, shares out the ray budget and
// starts the jobs. SyncJobs or EndUpdateAll must follow to finish the systems.
void ParticleSystem::BeginUpdateAll(float dt)
{
    if (dt < kMinFrameDeltaTime)
        return;
    UpdateFrame& frame = Frame();
    frame.deltaTime = dt;
    for (size_t i = 0; i < frame.list.size();)
    {
        ParticleSystem* system = frame.list[i];
        if (system->IsActive())
        {
            // Set before PrepareUpdate, which reserves the sub-emitter event list only for
            // deferred emission. FinishUpdate handles the recorded events on the main thread.
            system->m_State.deferSubEmission = true;
            system->PrepareUpdate(false, dt);
            ++i;
        }
        else
            system->RemoveFromList();
    }
    frame.jobsOutstanding = true;
    // Must precede the grouping below, which sorts systems by whether they received a budget.
    ShareRaycastBudget();

    JobScheduler* scheduler = CurrentScheduler();
    int raycasting = 0;
    for (ParticleSystem* system : frame.list)
        raycasting += system->m_FrameRaycastBudget > 0 ? 1 : 0;
    const int count = static_cast<int>(frame.list.size());
    frame.raycastGroup = scheduler != nullptr ? scheduler->BeginGroup(raycasting) : -1;
    frame.group = scheduler != nullptr ? scheduler->BeginGroup(count - raycasting) : -1;
    for (ParticleSystem* system : frame.list)
    {
        system->m_JobDeltaTime = dt;
        const int group = system->m_FrameRaycastBudget > 0 ? frame.raycastGroup : frame.group;
        // Without a scheduler both groups are -1 and the first test short-circuits, so the null
        // pointer is not used. A refused submission is likewise made up for here, so no system
        // misses its update.
        if (group < 0 || !scheduler->SubmitJob(group, &ParticleSystemUpdate::RunJob, system, nullptr))
            ParticleSystemUpdate::RunJob(system);
    }
    if (frame.raycastGroup >= 0)
    {
        scheduler->WaitForGroup(frame.raycastGroup);
        frame.raycastGroup = -1;
    }
}

// True only in frames in which the system may cast rays. ShareRaycastBudget asks several times per
// frame and relies on equal answers, so the countdown must not move in between.
bool ParticleSystem::NeedsWorldCollision() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_Collision->enabled &&
           m_Collision->type == 1 && m_CollisionCountdown == 0;
}

// Gives each system its rays for this frame. Quality 0 gets one ray per particle outside the
// shared budget; the other qualities divide the budget from the quality settings, first evenly,
// then by handing out what is left.
void ParticleSystem::ShareRaycastBudget()
{
    auto& list = Frame().list;
    int shared = 0;
    for (ParticleSystem* system : list)
    {
        const int32_t quality = system->m_Collision->quality;
        if (quality != system->m_LastCollisionQuality)
        {
            // With an interval of 4 the countdown runs 4, 3, 2, 1, 0, so rays are cast in every
            // fifth frame, the first time four frames after the change. With 0 they are cast in
            // each frame.
            system->m_CollisionInterval = quality == 2 ? 4 : 0;
            system->m_CollisionCountdown = system->m_CollisionInterval;
            system->m_LastCollisionQuality = quality;
        }
        system->m_FrameRaycastBudget = 0;
        if (!system->NeedsWorldCollision())
            continue;
        if (quality == 0)
            system->m_FrameRaycastBudget = static_cast<int64_t>(system->m_Particles.GetCount());
        else
            ++shared;
    }
    if (shared > 0)
    {
        const QualitySettings* settings = GetQualitySettings();
        int64_t budget = settings != nullptr ? settings->GetCurrent().particleRaycastBudget : 0;
        // The division rounds down, so with more systems than rays the share is 0 and the second
        // pass deals out the whole budget. A negative setting counts as none.
        const int64_t share = std::max<int64_t>(budget / shared, 0);
        auto sharing = [](const ParticleSystem* system) {
            return system->m_Collision->quality != 0 && system->NeedsWorldCollision();
        };
        for (ParticleSystem* system : list)
            if (sharing(system))
            {
                // For a budget of 100 and systems of 10 and 200 particles the share is 50: the
                // first takes 10, the second 50, and 40 remain.
                system->m_FrameRaycastBudget = std::min(share, static_cast<int64_t>(system->m_Particles.GetCount()));
                budget = std::max<int64_t>(budget - system->m_FrameRaycastBudget, 0);
            }
        // The rest goes out in list order, up to one ray per particle. In the example above the
        // second system takes the remaining 40 and ends with 90.
        for (ParticleSystem* system : list)
            if (sharing(system))
            {
                const int64_t more = std::min(
                    static_cast<int64_t>(system->m_Particles.GetCount()) - system->m_FrameRaycastBudget, budget);
                system->m_FrameRaycastBudget += more;
                budget -= more;
            }
    }
    // The countdowns advance after both passes, as NeedsWorldCollision tests for 0. All listed
    // systems count down, including those without collision.
    for (ParticleSystem* system : list)
    {
        if (system->m_CollisionCountdown != 0)
            --system->m_CollisionCountdown;
        else
            system->m_CollisionCountdown = system->m_CollisionInterval;
    }
}

// Waits for the remaining jobs, then finishes each listed system on this thread. Calling it with
// nothing outstanding does nothing, so it can precede any access to particle data.
void ParticleSystem::SyncJobs()
{
    UpdateFrame& frame = Frame();
    if (!frame.jobsOutstanding)
        return;
    if (frame.group >= 0)
    {
        CurrentScheduler()->WaitForGroup(frame.group);
        frame.group = -1;
    }
    // Cleared before the finish loop, so a nested SyncJobs call from FinishUpdate returns at once
    // instead of finishing the systems twice.
    frame.jobsOutstanding = false;
    if (frame.deltaTime >= kMinFrameDeltaTime)
        for (size_t i = 0; i < frame.list.size(); ++i)
            frame.list[i]->FinishUpdate();
}

// Sends messages only after SyncJobs, when no job writes particles any more. Systems that have
// stopped emitting and run empty are then unlisted in a separate pass, so that removal does not
// disturb the message loop.
void ParticleSystem::EndUpdateAll()
{
    SyncJobs();
    auto& list = Frame().list;
    for (size_t i = 0; i < list.size(); ++i)
    {
        ParticleSystem* system = list[i];
        if (system->IsActive() && system->m_Collision->collisionMessages)
            system->SendCollisionMessages();
    }
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem* system = list[i];
        if (system->m_Particles.GetCount() == 0 && system->m_State.isPlaying && system->m_State.emissionStopped)
        {
            system->m_State.isPlaying = false;
            system->RemoveFromList();
        }
        else
            ++i;
    }
}

// Does the whole update on the calling thread, with sub-emission not deferred. It does not wait
// for jobs, so an outstanding frame update has to be synced first.
void ParticleSystem::UpdateNow(bool fixedStep, bool procedural, float time, int64_t raycastBudget)
{
    m_State.deferSubEmission = false;
    PrepareUpdate(fixedStep, time);
    Update(fixedStep, procedural, raycastBudget, time);
    FinishUpdate();
}

float ParticleSystem::GetStepSize(bool fixedStep, float dt)
{
    if (fixedStep)
        return FixedDeltaTime();
    if (dt <= kMaxSubStep)
        return dt;
    // Rounding up keeps each step within kMaxSubStep: a dt of 2.5 times that length gives 3 equal
    // steps. Once the step count reaches its cap, the steps grow longer instead.
    const float steps = std::min(std::ceil(dt / kMaxSubStep), static_cast<float>(kMaxSubStepsPerUpdate));
    return dt / steps;
}

// Collects on the main thread what Update needs from other objects: transform, renderer settings,
// mesh, gravity, wind and collision planes. FinishUpdate releases the wind sources and planes
// again.
void ParticleSystem::PrepareUpdate(bool fixedStep, float dt)
{
    // Taken before ReadTransform refreshes the state. A move of 0.5 units in 0.02 seconds then
    // gives an emitter velocity of 25 units per second.
    const Vector3f previousPosition = m_State.localToWorld.GetPosition();
    ReadTransform(m_State);
    ReadRendererSettings();
    if (m_State.rendererMode == kParticleRenderMesh)
        PrepareMeshParticles(*this, true);
    if (m_State.isPlaying && dt > kMinFrameDeltaTime)
    {
        if (m_ReadOnly.moveWithTransform)
            m_State.emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
        else
            m_State.emitterVelocity = (m_State.localToWorld.GetPosition() - previousPosition) * (1.0f / dt);
    }
    // The job must not read the physics settings while scripts may change them.
    IPhysics* physics = GetIPhysics();
    m_State.gravity = physics != nullptr ? physics->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
    if (m_ExternalForces->enabled)
        m_ExternalForces->GatherWindSources(m_ReadOnly, m_State);
    if (m_Collision->enabled)
        m_Collision->BuildPlanes(m_ReadOnly, m_State);
    if (m_Sub->enabled)
    {
        // Both arrays get the same number of accumulators, because MergeStaging copies them from
        // one to the other. The rotation speeds below are enabled in pairs for the same reason.
        const int births = m_Sub->CountEmitters(kSubEmitterBirth, this);
        m_Particles.SetSubEmitAccumulatorCount(births);
        m_Staging.SetSubEmitAccumulatorCount(births);
    }
    const int targets = GatherSubEmitterTargets();
    if (m_State.deferSubEmission && targets > 0)
    {
        m_SubEventCapacity = SubEmitterEventCapacity(EstimateEmission(fixedStep, dt), targets);
        m_SubEvents.clear();
        // Reserves room for the estimated emission up front, while still on the main thread.
        m_SubEvents.reserve(m_SubEventCapacity);
    }
    if ((m_Rotation->enabled || m_RotationBySpeed->enabled) && !m_Particles.hasRotationSpeed)
    {
        m_Particles.EnableRotationSpeed();
        m_Staging.EnableRotationSpeed();
    }
    MergeStaging();
}

// Advances the system by dt times its speed. It may run on a worker, so it works from the state
// that PrepareUpdate left behind.
void ParticleSystem::Update(bool fixedStep, bool procedural, int64_t raycastBudget, float dt)
{
    m_State.raycastBudget = raycastBudget;
    const float scaled = std::max(m_ReadOnly.speed, 0.0f) * dt;
    float step = GetStepSize(fixedStep, scaled);
    // Written as a negation so that a NaN step is rejected too. A speed of zero or less gives a
    // zero step here unless fixed steps are used.
    if (!(step >= kMinStep))
        return;
    if (m_State.isPlaying)
    {
        m_State.pendingTime += scaled;
        // Type 1 emission is counted once over the whole scaled time; StepLoop leaves it out of
        // its substeps.
        if (m_Emission.type == 1)
        {
            float t1 = m_State.pendingTime + m_State.loopTime;
            // With a loop length of 5, a loop time of 4.9 and 0.3 pending, a looping system emits
            // at 0.2, while a non-looping one stays at 5.
            t1 = m_ReadOnly.looping ? std::fmod(t1, m_ReadOnly.lengthInSec) : std::min(t1, m_ReadOnly.lengthInSec);
            int32_t total = 0, rateCount = 0;
            if (m_Emission.enabled)
                m_Emission.ComputeEmitCount(m_State.emission, total, rateCount, m_State.emitterVelocity,
                                            m_State.loopTime, t1, scaled, m_ReadOnly.lengthInSec);
            EmitParticles(rateCount, total, t1, scaled, 0.0f);
        }
        // Fixed steps (a long Simulate) are capped too, with longer steps beyond the cap.
        if (m_State.pendingTime / step > kMaxSubStepsPerUpdate)
            step = m_State.pendingTime / kMaxSubStepsPerUpdate;
        StepLoop(step, procedural);
        if (procedural)
            ApplyEmitReplay();
    }
    UpdateBounds();
}

// Consumes pendingTime in whole steps; a remainder shorter than a step waits for the next update.
// In procedural mode only the age of the emission records advances, and Update turns them into
// particles afterwards.
void ParticleSystem::StepLoop(float step, bool procedural)
{
    ParticleSystemRuntimeState& state = m_State;
    if (state.delayRemaining > 0.0f)
    {
        // The start delay uses up time first. A delay of 0.1 with 0.25 pending leaves 0.15 to
        // simulate; a delay of 0.5 with 0.2 pending leaves 0.3 of delay and nothing to simulate.
        const float d = state.delayRemaining - state.pendingTime;
        state.pendingTime = std::max(-d, 0.0f);
        state.delayRemaining = std::max(d, 0.0f);
    }
    if (state.pendingTime < step)
        return;
    const int last = static_cast<int>(state.pendingTime / step) - 1;
    int k = 0;
    while (state.pendingTime >= step)
    {
        const float t0 = state.loopTime;
        state.loopTime += step;
        // Events recorded earlier age along with the system, so that their later handling knows
        // how much time has passed since.
        for (SubEmitterEvent& event : m_SubEvents)
            event.pendingTime += step;
        if (m_ReadOnly.looping && state.loopTime > m_ReadOnly.lengthInSec)
        {
            state.loopTime -= m_ReadOnly.lengthInSec;
            state.loopCount += 1;
        }
        if (!m_ReadOnly.looping)
            state.loopTime = std::min(state.loopTime, m_ReadOnly.lengthInSec);
        const float t1 = state.loopTime;
        if (!m_ReadOnly.looping && t1 >= m_ReadOnly.lengthInSec)
        {
            state.restartPending = true;
            // Once the last particle has died, EndUpdateAll reads this flag to stop the system and
            // unlist it.
            state.emissionStopped = true;
        }
        // Number of substeps still to come after this one: 2, 1, 0 for three steps.
        // InitializeNewParticles uses it to place particles where the emitter was at that time.
        const float remaining = static_cast<float>(last - k);
        if (procedural)
            for (EmitReplayRecord& record : state.emitReplay)
                record.age += step;
        else
            UpdateStep(m_Particles, 0, step);
        if (m_Emission.type != 1 && !state.emissionStopped)
        {
            int32_t total = 0, rateCount = 0;
            if (m_Emission.enabled)
                m_Emission.ComputeEmitCount(state.emission, total, rateCount, state.emitterVelocity, t0, t1, step,
                                            m_ReadOnly.lengthInSec);
            if (procedural)
                AddEmitReplay(rateCount, total, t1, step);
            else
                EmitParticles(rateCount, total, t1, step, remaining);
        }
        state.pendingTime -= step;
        MergeStaging();
        // Refreshes the bounds only when another substep follows; after the last one Update does
        // it.
        if (!procedural && m_ExternalForces->enabled && state.pendingTime >= step)
            UpdateBounds();
        ++k;
    }
}

void ParticleSystem::UpdateStep(ParticleArrays& p, size_t first, float dt)
{
    UpdateModules(p, first, p.GetCount(), dt);
    Integrate(p, first, dt);
    UpdatePostSimulation(p, first, dt);
}

// Runs after Integrate, so birth sub-emitters and collision see the positions at the end of the
// step.
void ParticleSystem::UpdatePostSimulation(ParticleArrays& p, size_t first, float dt)
{
    if (m_Sub->enabled)
        UpdateBirthSubEmitters(p, first, p.GetCount(), dt);
    if (m_Collision->enabled)
    {
        const ParticleCollisionHooks hooks{&ParticleSystem::OnParticleCollided, &ParticleSystem::OnParticleDying,
                                           this};
        m_Collision->Update(m_ReadOnly, m_State, p, first, dt, &hooks);
    }
}

// Works on the range [first, end), which lets InitializeNewParticles run it for a single particle.
// The order matters: the clamp follows the modules that add velocity, and rotation by speed
// follows the clamp.
void ParticleSystem::UpdateModules(ParticleArrays& p, size_t first, size_t end, float dt)
{
    m_Initial.Update(m_ReadOnly, m_State, p, first, end, dt);
    if (m_Rotation->enabled)
        m_Rotation->Update(m_ReadOnly, m_State, p, first, end);
    if (m_Velocity->enabled)
        m_Velocity->Update(m_ReadOnly, m_State, p, first, end);
    if (m_Force->enabled)
        m_Force->Update(m_ReadOnly, m_State, p, first, end, dt);
    if (m_ExternalForces->enabled)
        m_ExternalForces->Update(m_ReadOnly, m_State, p, first, end, dt);
    if (m_ClampVelocity->enabled)
        m_ClampVelocity->Update(m_ReadOnly, m_State, p, first, end);
    if (m_RotationBySpeed->enabled)
        m_RotationBySpeed->Update(m_ReadOnly, m_State, p, first, end);
}

void ParticleSystem::Integrate(ParticleArrays& p, size_t first, float dt)
{
    size_t count = p.GetCount();
    for (size_t i = first; i < count;)
    {
        p.remainingLifetime[i] -= dt;
        if (p.remainingLifetime[i] < 0.0f)
        {
            // Must precede KillParticle, which overwrites slot i with the last particle. The index
            // is not advanced then, so the moved particle is aged as well.
            TriggerDeathSubEmitters(p, i);
            KillParticle(p, i, count);
        }
        else
            ++i;
    }
    // Dead particles are cut off before the loops below, which therefore move survivors only.
    p.Resize(count);
    for (size_t i = first; i < count; ++i)
        p.position[i] = p.position[i] + (p.velocity[i] + p.moduleVelocity[i]) * dt;
    if (p.hasRotationSpeed)
        for (size_t i = first; i < count; ++i)
            p.rotation[i] += p.rotationSpeed[i] * dt;
}

void ParticleSystem::EmitParticles(int32_t rateCount, int32_t total, float t, float dt, float remaining)
{
    if (total <= 0)
        return;
    const size_t oldCount = m_Particles.GetCount();
    // 64-bit sum: a count near the largest integer must not wrap.
    const int64_t wanted = static_cast<int64_t>(oldCount) + total;
    // The cap cuts from the end of the batch. Rate particles come first in it, so burst particles
    // are the first to be dropped.
    const size_t newCount = static_cast<size_t>(std::min<int64_t>(wanted, m_Initial.maxNumParticles));
    if (newCount <= oldCount)
        return;
    m_Particles.Resize(newCount);
    Matrix4x4f emitMatrix;
    if (!m_ReadOnly.moveWithTransform)
        emitMatrix = m_State.localToWorld;
    InitializeNewParticles(m_Particles, m_State.emission, emitMatrix, oldCount, rateCount, m_State.emitterVelocity, dt,
                           t, remaining);
}

// Gives the particles from first onward their start values, then simulates each over the part of
// the step it has already lived. The lead is the number of whole substeps that follow.
void ParticleSystem::InitializeNewParticles(ParticleArrays& p, const EmissionState& emission,
                                            const Matrix4x4f& emitMatrix, size_t first, int32_t rateCount,
                                            const Vector3f& v, float dt, float t, float lead)
{
    m_Initial.StartNewParticles(m_ReadOnly, p, emitMatrix, first, t);
    if (m_Shape.enabled)
        m_Shape.PlaceNewParticles(m_State, p, emitMatrix, first);

    const float u = t / m_ReadOnly.lengthInSec;
    size_t count = p.GetCount();
    for (size_t j = first; j < count; ++j)
    {
        // The shape has set the direction by now, so the start speed scales it. Inherited emitter
        // velocity is added afterwards, which keeps the shape from turning it.
        const float speed = m_Initial.startSpeed.Evaluate(u, SeedRandom(p.randomSeed[j], 0x96AA4DE3u));
        p.velocity[j] = p.velocity[j] * speed + v * m_Initial.inheritVelocity;
    }

    for (size_t k = first; k < count;)
    {
        const size_t idx = k - first;
        float f = 0.0f;
        // Spreads rate particles over the step: with an accumulator of 0.5 and a spacing of 0.4
        // the first two get 0.2 and 0.6. Burst particles keep 0, born at the end of the step.
        if (idx < static_cast<size_t>(std::max(rateCount, 0)))
            f = std::clamp((static_cast<float>(idx) + emission.accumulator) * emission.spacing, 0.0f, 1.0f);
        const float a = f * dt;
        UpdateModules(p, k, k + 1, a);
        // The emit matrix holds the emitter's final position, so the particle is moved back along
        // its path. At a velocity of 10, f 0.25, lead 2 and dt 0.02 that is 0.45 units.
        p.position[k] = p.position[k] - v * ((f + lead) * dt);
        p.remainingLifetime[k] -= a;
        if (p.remainingLifetime[k] < 0.0f)
        {
            // The former last particle now sits at k and keeps this index's fraction.
            KillParticle(p, k, count);
            continue;
        }
        p.position[k] = p.position[k] + (p.velocity[k] + p.moduleVelocity[k]) * (f * dt);
        if (p.hasRotationSpeed)
            p.rotation[k] += f * p.rotationSpeed[k] * dt;
        if (m_Sub->enabled)
            UpdateBirthSubEmitters(p, k, k + 1, a);
        ++k;
    }
    p.Resize(count);
}

// Appends the staged particles to the live ones and empties the staging array. Optional columns
// are copied only where the live array has them.
void ParticleSystem::MergeStaging()
{
    const size_t staged = m_Staging.GetCount();
    if (staged == 0)
        return;
    const size_t oldCount = m_Particles.GetCount();
    m_Particles.Resize(oldCount + staged);
    m_Particles.CopyRange(m_Staging, oldCount, m_Particles.hasRotationAxis, m_Particles.subEmitAccumulatorCount > 0);
    m_Staging.Resize(0);
}

// Main-thread end of an update. Events are processed before their frame data is freed, and staging
// is merged before the bounds are taken, so that particles staged by then are included.
void ParticleSystem::FinishUpdate()
{
    if (!m_SubEvents.empty())
        ProcessSubEmitterEvents();
    FreeSubEmitterFrame();
    ExternalForcesModule::ReleaseWindSources(m_State);
    CollisionModule::FreePlanes(m_State);
    MergeStaging();
    ParticleSystemRenderer* renderer = GetParticleSystemRenderer(*this);
    if (renderer == nullptr)
        return;
    Vector3f low, high;
    CombineParticleSystemBounds(*this, low, high, true);
    renderer->SetLocalBounds(AABB((low + high) * 0.5f, (high - low) * 0.5f));
}
