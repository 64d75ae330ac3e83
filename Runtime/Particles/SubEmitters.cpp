// Sub-emitters: the frame's snapshots of the target systems, the birth, collision and death
// triggers, the queue the update jobs fill and its delivery on the main thread.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// Bounds the event queue, and ends the step loop in EstimateEmission once a larger sum could not
// raise the clamped capacity any further.
constexpr size_t kMaxSubEmitterEvents = 1024;
// Collisions and deaths have no age to measure, so they ask for the emission between time 0 and
// this time, with a nominal duration of 1.
constexpr float kTriggerWindow = 0.0001f;
}  // namespace

// Results are packed: when slot 0 resolves to nothing, the system of slot 1 lands in out[0]. The
// slot numbers in snapshots and events are these packed indices. Entries past the returned count
// are not written.
int SubModule::GetEmitters(int kind, const ParticleSystem* owner, ParticleSystem* out[2]) const
{
    if (kind < 0 || kind > 2)
        return 0;
    int count = 0;
    for (int slot = 0; slot < 2; ++slot)
    {
        // The two ids of a kind lie side by side: kind 2, slot 1 reads targets[5].
        const int32_t id = targets[kind * 2 + slot];
        Object* object = id != 0 ? ResolveInstanceID(id) : nullptr;
        // An id can name an object of another class, so the class test has to come before the cast
        // below.
        if (object == nullptr || !object->IsDerivedFrom(kParticleSystemClassID) || object == owner)
            continue;
        out[count++] = static_cast<ParticleSystem*>(object);
    }
    return count;
}

// Before kind k at most 2k entries are filled, so out + count still has room for two. The fill
// puts null in the unused tail, which GetEmitters leaves alone. A system named in two slots
// appears twice.
int SubModule::GetAllEmitters(const ParticleSystem* owner, ParticleSystem* out[6]) const
{
    std::fill(out, out + 6, nullptr);
    int count = 0;
    for (int kind = 0; kind < 3; ++kind)
        count += GetEmitters(kind, owner, out + count);
    return count;
}

int SubModule::CountEmitters(int kind, const ParticleSystem* owner) const
{
    ParticleSystem* found[2];
    return GetEmitters(kind, owner, found);
}

// Takes the snapshots from which TriggerSubEmitter computes its counts. With the module off it
// returns before touching m_SubTargets, so snapshots taken earlier stay in place.
int ParticleSystem::GatherSubEmitterTargets()
{
    if (!m_Sub->enabled)
        return 0;
    int total = 0;
    for (int kind = 0; kind < kSubEmitterKinds; ++kind)
    {
        ParticleSystem* found[2];
        const int count = m_Sub->GetEmitters(kind, this, found);
        // Assigning default targets wipes the previous snapshot, so the birth-only fields read 0
        // for the other kinds.
        m_SubTargets[kind].assign(static_cast<size_t>(count), SubEmitterTarget());
        for (int i = 0; i < count; ++i)
        {
            ParticleSystem& system = *found[i];
            SubEmitterTarget& target = m_SubTargets[kind][static_cast<size_t>(i)];
            target.emission.type = system.m_Emission.type;
            target.emission.rate = system.m_Emission.rate;
            std::copy(system.m_Emission.burstTimes, system.m_Emission.burstTimes + EmissionModule::kMaxBursts,
                      target.emission.burstTimes);
            std::copy(system.m_Emission.burstCounts, system.m_Emission.burstCounts + EmissionModule::kMaxBursts,
                      target.emission.burstCounts);
            target.emission.burstCount = system.m_Emission.burstCount;
            if (kind == kSubEmitterBirth)
            {
                target.startLifetimeScalar = system.m_Initial.startLifetime.scalar;
                target.startDelay = system.m_ReadOnly.startDelay;
                // With the largest float, the test t < duration in UpdateBirthSubEmitters does not
                // end the emission of a looping target.
                target.duration =
                    system.m_ReadOnly.looping ? std::numeric_limits<float>::max() : system.m_ReadOnly.lengthInSec;
            }
            target.system = &system;
            // Gathering also writes to the target's own state, so nothing else may be using that
            // system at the same time.
            system.m_State.emissionStopped = true;
            system.m_State.proceduralInvalidated = true;
            system.m_State.isSubEmitterTarget = true;
        }
        total += count;
    }
    return total;
}

// Replays the steps of the frame and sums the particles alive in each, without subtracting deaths.
// With 10 alive and three steps that emit 2 each, the sum is 12 + 14 + 16 = 42, and the result 42
// + 5 + 16 = 63.
int32_t ParticleSystem::EstimateEmission(bool fixedStep, float dt) const
{
    const float step = GetStepSize(fixedStep, dt);
    int64_t running = static_cast<int64_t>(m_Particles.GetCount());
    // Written as negations so that a step that is not a number also leaves here. A step of 0 would
    // keep the loop below from using up the remaining time.
    if (!(step <= dt) || !(step > 0.0f))
        return static_cast<int32_t>(std::min<int64_t>(running + 5, INT32_MAX));
    // The copy and the scratch state take the changes of the trial run, so the real remainder is
    // not advanced by an estimate.
    EmissionModule emission = m_Emission;
    EmissionState scratch;
    int64_t sum = 0;
    float t0 = m_State.loopTime;
    float remaining = dt;
    // Past the buffer's largest capacity the estimate makes no difference.
    while (remaining >= step && sum + 5 + running <= static_cast<int64_t>(kMaxSubEmitterEvents))
    {
        remaining -= step;
        float t1 = t0 + step;
        float length = step;
        // After the wrap t1 can be smaller than t0, so length keeps the full step: in a loop of 5,
        // going from 4.9 by 0.2 ends near 0.1 with length 0.2.
        if (m_ReadOnly.looping)
            t1 = std::fmod(t1, m_ReadOnly.lengthInSec);
        else
        {
            // At the end of a single run the interval shrinks: in a run of 5, going from 4.9 by
            // 0.2 gives length 0.1, and the next step gives 0.
            t1 = std::min(t1, m_ReadOnly.lengthInSec);
            length = t1 - t0;
        }
        if (m_Emission.enabled)
        {
            int32_t total = 0, rateCount = 0;
            emission.ComputeEmitCount(scratch, total, rateCount, m_State.emitterVelocity, t0, t1, length,
                                      m_ReadOnly.lengthInSec);
            running += total;
        }
        sum += running;
        t0 = t1;
    }
    return static_cast<int32_t>(std::min<int64_t>(sum + 5 + running, INT32_MAX));
}

size_t SubEmitterEventCapacity(int64_t estimate, int targets)
{
    // 64 bits: a large estimate times the targets must not wrap to a negative capacity.
    const int64_t wanted = estimate * static_cast<int64_t>(targets);
    // An estimate of 63 with 2 targets gives 126, one of 600 gives 1024, and no targets give 0,
    // which queues nothing.
    return static_cast<size_t>(std::clamp<int64_t>(wanted, 0, static_cast<int64_t>(kMaxSubEmitterEvents)));
}

void ParticleSystem::UpdateBirthSubEmitters(ParticleArrays& p, size_t first, size_t end, float dt)
{
    const std::vector<SubEmitterTarget>& births = m_SubTargets[kSubEmitterBirth];
    // The smaller count keeps i valid both for the particles' accumulator arrays and for the
    // snapshots.
    const int accumulators = std::min(p.subEmitAccumulatorCount, static_cast<int32_t>(births.size()));
    for (int i = 0; i < accumulators; ++i)
    {
        const float delay = births[static_cast<size_t>(i)].startDelay;
        const float duration = births[static_cast<size_t>(i)].duration;
        for (size_t j = first; j < end && j < p.GetCount(); ++j)
        {
            // The age at the start of the step, for a remaining lifetime that already has dt taken
            // off. Lifetime 2, remaining 1.5 and dt 0.1 give 0.4; a start delay of 0.3 then makes
            // the window 0.1 to 0.2. A particle younger than dt counts as age 0.
            const float age = p.startLifetime[j] - p.remainingLifetime[j] - dt;
            const float t = std::max(age, 0.0f) - delay;
            if (t >= 0.0f && t < duration)
                TriggerSubEmitter(kSubEmitterBirth, i, p, j, t, std::min(duration, t + dt), duration,
                                  p.subEmitAccumulator[i][j]);
        }
    }
}

void ParticleSystem::TriggerDeathSubEmitters(ParticleArrays& p, size_t index)
{
    if (!m_Sub->enabled)
        return;
    for (size_t slot = 0; slot < m_SubTargets[kSubEmitterDeath].size(); ++slot)
    {
        // Starts at 0 for each slot and is dropped afterwards, so no fraction carries over from
        // one death to another.
        float accumulator = 0.0f;
        TriggerSubEmitter(kSubEmitterDeath, static_cast<int>(slot), p, index, 0.0f, kTriggerWindow, 1.0f,
                          accumulator);
    }
}

// The context must be the ParticleSystem whose particles are passed in; the cast does not check
// it.
void ParticleSystem::OnParticleCollided(void* context, ParticleArrays& p, size_t index)
{
    auto* system = static_cast<ParticleSystem*>(context);
    if (!system->m_Sub->enabled)
        return;
    for (size_t slot = 0; slot < system->m_SubTargets[kSubEmitterCollision].size(); ++slot)
    {
        float accumulator = 0.0f;
        system->TriggerSubEmitter(kSubEmitterCollision, static_cast<int>(slot), p, index, 0.0f, kTriggerWindow, 1.0f,
                                  accumulator);
    }
}

void ParticleSystem::OnParticleDying(void* context, ParticleArrays& p, size_t index)
{
    static_cast<ParticleSystem*>(context)->TriggerDeathSubEmitters(p, index);
}

void ParticleSystem::TriggerSubEmitter(int kind, int slot, const ParticleArrays& p, size_t index, float t0, float t1,
                                       float duration, float& accumulator)
{
    std::vector<SubEmitterTarget>& targets = m_SubTargets[kind];
    if (slot < 0 || static_cast<size_t>(slot) >= targets.size())
        return;
    SubEmitterTarget& target = targets[static_cast<size_t>(slot)];
    const bool local = m_ReadOnly.moveWithTransform;
    const Vector3f velocity = p.velocity[index] + p.moduleVelocity[index];
    EmissionState emission;
    emission.accumulator = accumulator;
    int32_t total = 0, rateCount = 0;
    target.emission.ComputeEmitCount(emission, total, rateCount, velocity, t0, t1, t1 - t0, duration);
    // Stored before the early return, so that steps too short to emit a whole particle still add
    // up for the next call.
    accumulator = emission.accumulator;
    if (total <= 0)
        return;

    SubEmitterEvent event;
    event.spacing = emission.spacing;
    event.accumulator = emission.accumulator;
    // Events are in world space because the target may simulate in another space than the parent.
    event.position = local ? m_State.localToWorld.MultiplyPoint3(p.position[index]) : p.position[index];
    event.velocity = local ? m_State.localToWorld.MultiplyVector3(velocity) : velocity;
    event.kind = kind;
    event.slot = slot;
    event.count = total;
    event.rateCount = rateCount;
    event.step = t1 - t0;
    event.time = kind == kSubEmitterBirth ? t0 : 0.0f;
    if (!m_State.deferSubEmission)
    {
        if (target.system != nullptr)
            target.system->EmitFromSubEmitterEvent(event, true);
        return;
    }
    // Once the queue is full, further events are dropped.
    if (m_SubEvents.size() < m_SubEventCapacity)
        m_SubEvents.push_back(event);
}

void ParticleSystem::ProcessSubEmitterEvents()
{
    ParticleSystem* targets[kSubEmitterKinds][2] = {};
    int counts[kSubEmitterKinds];
    // Targets are resolved again by id instead of through the snapshot pointers, so a system
    // destroyed since the snapshot is not called.
    for (int kind = 0; kind < kSubEmitterKinds; ++kind)
        counts[kind] = m_Sub->GetEmitters(kind, this, targets[kind]);
    // Delivery may update a target that triggers again: nothing more is queued meanwhile.
    std::vector<SubEmitterEvent> events;
    events.swap(m_SubEvents);
    // With capacity 0 and an empty queue, the size test in TriggerSubEmitter fails, and the vector
    // being walked is a local one that no trigger can reach.
    m_SubEventCapacity = 0;
    for (const SubEmitterEvent& event : events)
    {
        if (event.kind < 0 || event.kind >= kSubEmitterKinds || event.slot < 0 || event.slot >= counts[event.kind])
            continue;
        if (ParticleSystem* target = targets[event.kind][event.slot])
            target->EmitFromSubEmitterEvent(event, false);
    }
}

void ParticleSystem::FreeSubEmitterFrame()
{
    // Swapping with an empty vector releases the memory, which clear() would keep.
    for (std::vector<SubEmitterTarget>& targets : m_SubTargets)
        std::vector<SubEmitterTarget>().swap(targets);
    std::vector<SubEmitterEvent>().swap(m_SubEvents);
    m_SubEventCapacity = 0;
}

void ParticleSystem::EmitFromSubEmitterEvent(const SubEmitterEvent& event, bool intoStaging)
{
    if (event.count < 1)
        return;
    const float speed = Magnitude(event.velocity);
    const Vector3f d = speed > 1e-5f ? event.velocity / speed : Vector3f(0.0f, 0.0f, 0.0f);
    const float c = std::fabs(d.z);
    // Tilts the up vector away from the direction: travel along z gets up = y, travel along x or y
    // gets up = z. A near-zero speed leaves d zero, and the identity is used if no rotation can be
    // built.
    const Vector3f up = Vector3f(0.0f, 1.0f, 0.0f) * c + Vector3f(0.0f, 0.0f, 1.0f) * (1.0f - c);
    Matrix3x3f rotation;
    if (!LookRotationToMatrix(d, up, rotation))
        rotation.SetIdentity();
    Matrix4x4f emitMatrix;
    emitMatrix.SetFromMatrix3x3(rotation);
    emitMatrix.SetPosition(event.position);
    Vector3f velocity = event.velocity;
    if (m_ReadOnly.moveWithTransform)
    {
        // The event is in world space, so a target that simulates in local space needs both the
        // matrix and the velocity converted.
        emitMatrix = m_State.worldToLocal * emitMatrix;
        velocity = m_State.worldToLocal.MultiplyVector3(velocity);
    }
    float t = event.time;
    if (m_ReadOnly.looping)
        t = std::fmod(t, m_ReadOnly.lengthInSec);

    ParticleArrays& p = intoStaging ? m_Staging : m_Particles;
    const size_t oldCount = p.GetCount();
    const int64_t wanted = static_cast<int64_t>(oldCount) + event.count;
    // With 95 particles, a limit of 100 and an event of 10, first is 95 and 5 are added; the rest
    // are discarded.
    const size_t newCount = static_cast<size_t>(std::min<int64_t>(wanted, m_Initial.maxNumParticles));
    p.Resize(std::max(newCount, oldCount));
    const size_t first = std::min(newCount, oldCount);
    EmissionState emission;
    emission.spacing = event.spacing;
    emission.accumulator = event.accumulator;
    if (first < p.GetCount())
        InitializeNewParticles(p, emission, emitMatrix, first, event.rateCount, velocity, event.step, t, 0.0f);
    if (first == 0)
        StartSubEmitterTarget();

    TimeManager* time = GetTimeManager();
    const float fixed = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    // A tiny or non-numeric step would make the catch-up loop below run extremely long or not at
    // all, so it is skipped.
    if (!(fixed > 1e-4f))
        return;
    float pending = event.pendingTime;
    while (pending >= fixed)
    {
        pending -= fixed;
        UpdateStep(p, first, fixed);
    }
}
