// The closed-form side of the particle system: which systems may rebuild their particles from
// emission records, the rebuild itself, the window a restart simulates, culling while invisible,
// and the bounds (analytic for closed-form systems, measured otherwise).

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// Slack in seconds for comparing window times, so that rounding does not add one more step; the
// same amount is added to the final emission accumulator.
constexpr float kWindowMargin = 1e-4f;
// Slightly above 0.7071, half the diagonal of a unit square, so a quad turned by any angle stays
// inside the grown box.
constexpr float kSizeMargin = 0.71f;
constexpr float kStretchThreshold = 1e-5f;
// Offset of the start speed's own draw. The same seed gives the same speed on each rebuild, which
// is why the speed need not be stored.
constexpr uint32_t kStartSpeedOffset = 0x96AA4DE3u;

float FixedStep()
{
    TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}

bool CurvesFit(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    return x.CanUseMultiSegment() && y.CanUseMultiSegment() && z.CanUseMultiSegment();
}

float HighestStartLifetime(const ParticleSystem& system)
{
    return const_cast<ParticleSystem&>(system).GetInitialModule().startLifetime.GetValueRange().highest;
}

// Depth-first search for the longest chain of lifetimes below a system, where base is the sum up
// to that system. With base 5, a target of 2 and its own target of 3, the walk compares 7 and 10
// and returns 10. A system without targets gives 0.
float LongestLifetimeWalk(const ParticleSystem& system, float base, std::vector<const ParticleSystem*>& path)
{
    ParticleSystem* targets[6];
    const int count = const_cast<ParticleSystem&>(system).GetSubModule().GetAllEmitters(&system, targets);
    float longest = 0.0f;
    path.push_back(&system);
    for (int i = 0; i < count; ++i)
    {
        const ParticleSystem* target = targets[i];
        // A system already on the path closes a cycle: its chain was counted once.
        if (std::find(path.begin(), path.end(), target) != path.end())
            continue;
        const float b = base + HighestStartLifetime(*target);
        longest = std::max(longest, std::max(b, LongestLifetimeWalk(*target, b, path)));
    }
    // The path holds just the current chain, so a target shared by two branches is counted in
    // both.
    path.pop_back();
    return longest;
}
}  // namespace

// Decides from the settings alone whether ApplyEmitReplay can rebuild this system. The simulation
// must run in the emitter's space, and each enabled module must have a closed form there.
bool ParticleSystem::ComputeProceduralCapable() const
{
    if (!m_ReadOnly.moveWithTransform)
        return false;
    // A constant or a single curve gives the particles of one record the same lifetime; the other
    // states are refused.
    const int lifetimeState = m_Initial.startLifetime.minMaxState;
    if (lifetimeState != kMinMaxConstant && lifetimeState != kMinMaxCurve)
        return false;
    if (m_Emission.type == 1)
        return false;
    // The rebuild has no step for these modules, so enabling one of them would make its result
    // differ from a stepped simulation.
    if (m_ExternalForces->enabled || m_ClampVelocity->enabled || m_RotationBySpeed->enabled || m_Collision->enabled ||
        m_Sub->enabled)
        return false;
    if (m_Rotation->enabled && !m_Rotation->curve.CanUseMultiSegment())
        return false;
    if (m_Velocity->enabled && !CurvesFit(m_Velocity->x, m_Velocity->y, m_Velocity->z))
        return false;
    // Forces drawn anew each frame depend on the frames that were run, which a closed form cannot
    // reproduce.
    if (m_Force->enabled && (m_Force->randomizePerFrame || !CurvesFit(m_Force->x, m_Force->y, m_Force->z)))
        return false;
    return true;
}

bool ParticleSystem::CanSimulateProcedurally() const
{
    const ParticleSystemRenderer* renderer = GetParticleSystemRenderer(*this);
    return CanSimulateProcedurallyDrawnAs(renderer != nullptr ? renderer->renderMode : -1);
}

// Takes the mode as a parameter so that UpdateBounds can pass its copied value instead of reaching
// for the renderer from a job.
bool ParticleSystem::CanSimulateProcedurallyDrawnAs(int renderMode) const
{
    if (renderMode == kParticleRenderStretched)
        return false;
    return ComputeProceduralCapable() && !m_State.proceduralInvalidated &&
           !m_State.isSubEmitterTarget;
}

// Records one step's emission for a later rebuild, cut so that all records together stay within
// the particle limit. With 90 recorded, a limit of 100 and a total of 20, the new record holds 10.
// Nothing is added once the limit is reached or when total is zero or negative.
void ParticleSystem::AddEmitReplay(int32_t rateCount, int32_t total, float t1, float step)
{
    int64_t sum = 0;
    for (const EmitReplayRecord& record : m_State.emitReplay)
        sum += record.count;
    const int64_t newTotal = std::min<int64_t>(sum + std::max(total, 0), m_Initial.maxNumParticles);
    if (newTotal <= sum)
        return;
    EmitReplayRecord record;
    record.time = t1;
    // Taken from the live emission state, so the record matches the step only if this is called
    // before the state moves on.
    record.accumulator = m_State.emission.accumulator;
    record.spacingTimesStep = m_State.emission.spacing * step;
    record.count = static_cast<int32_t>(newTotal - sum);
    record.rateCount = static_cast<uint64_t>(std::max(rateCount, 0));
    m_State.emitReplay.push_back(record);
}

// Throws the particles away and builds them again from the records. Each record emits its
// particles, places them and moves them along their ballistic path to the current age; the
// rotation, velocity and force modules then work once over the complete array.
void ParticleSystem::ApplyEmitReplay()
{
    ParticleArrays& p = m_Particles;
    p.Resize(0);
    const Matrix4x4f emitMatrix = m_ReadOnly.moveWithTransform ? Matrix4x4f() : m_State.localToWorld;
    const Vector3f g = m_Initial.GetGravity(m_ReadOnly, m_State);
    std::vector<EmitReplayRecord>& records = m_State.emitReplay;
    for (size_t r = 0; r < records.size();)
    {
        const EmitReplayRecord record = records[r];
        const size_t first = p.GetCount();
        m_Initial.EmitFromReplay(m_ReadOnly, m_State, p, record);
        if (p.GetCount() == first)
        {
            // Every particle of the record has outlived its lifetime.
            records[r] = records.back();
            records.pop_back();
            continue;
        }
        if (m_Shape.enabled)
            m_Shape.PlaceNewParticles(m_State, p, emitMatrix, first);
        const float u0 = record.time / m_ReadOnly.lengthInSec;
        for (size_t j = first; j < p.GetCount(); ++j)
        {
            const size_t l = j - first;
            const float speed = m_Initial.startSpeed.Evaluate(u0, SeedRandom(p.randomSeed[j], kStartSpeedOffset));
            // Until here the velocity is only a direction; the speed has to go in before the path
            // is evaluated.
            p.velocity[j] = p.velocity[j] * speed;
            // Only the first rateCount particles are spread over the step; the rest share the
            // record's age. With age 1, accumulator 0.5 and a spacing of 0.01 s, particle 2 is 1 +
            // 2.5 * 0.01 = 1.025 s old.
            const float spread = static_cast<uint64_t>(l) < record.rateCount ? 1.0f : 0.0f;
            const float u =
                record.age + (static_cast<float>(l) + record.accumulator) * record.spacingTimesStep * spread;
            // The position needs the starting velocity, so it comes before the velocity update.
            // Speed 2 under gravity -10 for 1 s moves by 2 - 5 = -3 and ends at speed -8.
            p.position[j] = p.position[j] + p.velocity[j] * u + g * (u * u * 0.5f);
            p.velocity[j] = p.velocity[j] + g * u;
        }
        ++r;
    }
    if (m_Rotation->enabled && p.GetCount() > 0)
        m_Rotation->UpdateProcedural(m_State, p);
    if (m_Velocity->enabled)
        m_Velocity->UpdateProcedural(m_ReadOnly, m_State, p);
    if (m_Force->enabled)
        m_Force->UpdateProcedural(m_ReadOnly, m_State, p);
}

float ParticleSystem::GetLongestSubEmitterLifetime(const ParticleSystem& system, float base)
{
    std::vector<const ParticleSystem*> path;
    return LongestLifetimeWalk(system, base, path);
}

// Finds how little must be simulated to show the system at time t: one longest lifetime plus the
// remainder of t over the fixed step, since older particles are gone by then. It also sets the
// loop time and emission phase at which that run starts. On false, m_State has not been changed.
bool ParticleSystem::ComputePrewarmWindow(float& simulatedTime, float t)
{
    const float f = FixedStep();
    float lifetime = HighestStartLifetime(*this);
    const float duration = m_ReadOnly.lengthInSec;
    // A system that does not loop has lost its last particle by then.
    if (!m_ReadOnly.looping && lifetime + duration < t)
        return false;
    if (m_Sub->enabled)
        lifetime = std::max(lifetime, GetLongestSubEmitterLifetime(*this, lifetime));
    const float r = std::fmod(t, f);
    simulatedTime = lifetime + r;
    float start = t - lifetime - r;
    float length = 0.0f;
    float sign = 1.0f;
    // Less than one lifetime has passed and no prewarming is wanted, so the run starts at 0 and
    // covers at most t.
    if (!m_ReadOnly.prewarm && start < 0.0f)
    {
        simulatedTime = std::min(simulatedTime, t);
        start = 0.0f;
    }
    else
    {
        if (!m_ReadOnly.prewarm)
            simulatedTime = std::min(simulatedTime, t);
        sign = start < 0.0f ? -1.0f : 1.0f;
        // With prewarming, t = 0, lifetime 3 and duration 5, the start is -3: the length becomes
        // 3, the start wraps to 2 and the end is 5, exactly one loop.
        length = std::fabs(start);
        // One fmod instead of adding the duration until the start is not negative: that loop never
        // ends once the duration is below half a unit in the last place of the start.
        if (start < 0.0f)
        {
            start = std::fmod(start, duration);
            if (start < 0.0f)
                start += duration;
        }
    }
    const float end = start + length;
    // Above 2^20 neighbouring floats are 0.125 apart, so adding 0.02 changes nothing and the
    // stepping loop below would never end. The negated comparisons also catch NaN.
    if (!(start + f > start) || !(end + f > end) || !std::isfinite(simulatedTime))
    {
        LogMessage("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too "
                   "large value.",
                   0, "", 0, 1, GetInstanceID(), 0);
        return false;
    }
    m_State.loopTime = std::fmod(start, duration);

    float phase = 0.0f;
    if (start + kWindowMargin < end)
    {
        // A dry run on a copy of the module with a fresh state: the emitted counts are thrown away
        // and only the accumulator left at the end is used.
        EmissionModule emission = m_Emission;
        EmissionState scratch;
        const Vector3f still(0.0f, 0.0f, 0.0f);
        for (float w = start;; w += f)
        {
            if (m_Emission.enabled)
            {
                int32_t total = 0, rateCount = 0;
                emission.ComputeEmitCount(scratch, total, rateCount, still, std::fmod(w, duration),
                                          std::fmod(w + f, duration), f, duration);
            }
            if (!(w + f + kWindowMargin < end))
                break;
        }
        phase = scratch.accumulator;
    }
    // For a start before zero the dry run covered time that lies ahead of it, so the phase is
    // mirrored.
    m_State.emission.accumulator = (sign > 0.0f ? phase : 1.0f - phase) + kWindowMargin;
    return true;
}

// Drops the particles and takes the system off the update list, keeping the time so that
// OnRendererBecameVisible can work out how long it was away.
void ParticleSystem::Cull()
{
    if (!IsPlayMode())
        return;
    m_State.culled = true;
    Clear(false);
    TimeManager* time = GetTimeManager();
    m_State.cullTime = time != nullptr ? time->GetCurTime() : 0.0;
    RemoveFromList();
}

void ParticleSystem::OnRendererBecameInvisible()
{
    // Jobs may still be using the particles, so they have to finish before the state is read or
    // cleared.
    SyncJobs();
    ReadRendererSettings();
    const ParticleSystemRenderer* renderer = GetParticleSystemRenderer(*this);
    // Only closed-form systems are culled, because the return has to jump over the missed time in
    // one go.
    if (renderer == nullptr || renderer->GetSceneHandle() < 0 || m_State.culled || !CanSimulateProcedurally())
        return;
    Cull();
}

void ParticleSystem::OnRendererBecameVisible()
{
    SyncJobs();
    ReadRendererSettings();
    if (!m_State.culled)
        return;
    m_State.culled = false;
    if (m_State.emissionStopped || !m_State.isPlaying || !IsPlayMode() || !CanSimulateProcedurally())
        return;
    TimeManager* time = GetTimeManager();
    const double now = time != nullptr ? time->GetCurTime() : m_State.cullTime;
    // Time away plus time already played: culled at 20 s, seen again at 50 s, after two loops of 5
    // s and 1 s of the third, gives 30 + 11 = 41. Doubles keep the difference exact enough late in
    // a long session.
    const double t = (now - m_State.cullTime) +
                     (static_cast<double>(m_State.loopCount) * m_ReadOnly.lengthInSec + m_State.loopTime);
    Simulate(true, static_cast<float>(t));
    Play(true);
}

// Closed-form systems get a box from the ranges of their settings, which covers a whole lifetime;
// the others are measured particle by particle. Both are then grown by the largest particle size.
void ParticleSystem::UpdateBounds()
{
    const ParticleArrays& p = m_Particles;
    const size_t count = p.GetCount();
    if (count == 0)
    {
        m_State.boundsMin = m_State.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f low(inf, inf, inf), high(-inf, -inf, -inf);
    // The renderer's mode as last copied on the main thread: the job reads no other object.
    if (CanSimulateProcedurallyDrawnAs(m_State.rendererMode))
    {
        const float lifetime = HighestStartLifetime(*this);
        const ValueRange speeds = m_Initial.startSpeed.GetValueRange();
        const float nearTravel = lifetime * speeds.lowest, farTravel = lifetime * speeds.highest;
        // Without a shape, particles leave the origin along z. Both ends of the speed range are
        // tried because a negative speed travels backwards.
        low = high = Vector3f(0.0f, 0.0f, 0.0f);
        for (float travel : {nearTravel, farTravel})
        {
            low.z = std::min(low.z, travel);
            high.z = std::max(high.z, travel);
        }
        if (m_Shape.enabled)
            m_Shape.GetShapeBounds(low, high, m_State.emitterScale, nearTravel, farTravel);
        const Vector3f fall = m_Initial.GetGravity(m_ReadOnly, m_State) * (lifetime * lifetime * 0.5f);
        // Gravity extends one side per axis: -10 over a 2 s lifetime lowers the bottom by 20 and
        // leaves the top alone.
        for (int a = 0; a < 3; ++a)
            (fall[a] < 0.0f ? low[a] : high[a]) += fall[a];
        const Matrix4x4f& world = m_State.localToWorld;
        Vector3f moduleLow, moduleHigh;
        if (m_Velocity->enabled)
        {
            m_Velocity->GetProceduralBounds(moduleLow, moduleHigh, world, lifetime);
            // Module offsets add to the position, so the lows and the highs are summed instead of
            // merged by minimum and maximum.
            low = low + moduleLow;
            high = high + moduleHigh;
        }
        if (m_Force->enabled)
        {
            m_Force->GetProceduralBounds(moduleLow, moduleHigh, world, lifetime);
            low = low + moduleLow;
            high = high + moduleHigh;
        }
    }
    else
    {
        for (size_t i = 0; i < count; ++i)
        {
            low = Min(low, p.position[i]);
            high = Max(high, p.position[i]);
        }
        if (m_State.rendererMode == kParticleRenderStretched)
            for (size_t i = 0; i < count; ++i)
            {
                const Vector3f v = p.velocity[i] + p.moduleVelocity[i];
                const float squared = SqrMagnitude(v);
                // Particles that hardly move have no tail, and skipping them keeps the division by
                // the speed away from zero.
                if (!(squared > kStretchThreshold))
                    continue;
                const float k =
                    m_State.rendererVelocityScale + m_State.rendererLengthScale * p.size[i] / std::sqrt(squared);
                const Vector3f tail = p.position[i] - p.velocity[i] * k;
                low = Min(low, tail);
                high = Max(high, tail);
            }
    }
    // The factors multiply at their highest values: start size 2 with a size curve up to 1.5 gives
    // 0.71 * 2 * 1.5 = 2.13.
    float margin = kSizeMargin * m_Initial.startSize.GetValueRange().highest;
    if (m_Size->enabled)
        margin *= m_Size->curve.GetValueRange().highest;
    if (m_SizeBySpeed->enabled)
        margin *= m_SizeBySpeed->value.GetValueRange().highest;
    // A negative or NaN margin becomes 0, so growing never turns the box inside out.
    margin = margin > 0.0f ? margin : 0.0f;
    const Vector3f grow(margin, margin, margin);
    m_State.boundsMin = low - grow;
    m_State.boundsMax = high + grow;
}
