/*
 * Applies velocity curves, force curves, wind and speed limits to particles. The velocity module
 * adds to moduleVelocity, forces and wind change velocity, and the clamp limits the sum of the two
 * but writes only velocity. Velocity and force each have two paths: Update advances a range of
 * particles by one step, while UpdateProcedural works out the whole effect from a particle's age
 * with integrated curves. GatherWindSources must fill the runtime state's wind list before the
 * external forces' Update reads it. Per-particle random values are derived again from the
 * particle's seed on each call, so nothing extra is stored.
 */
#include "Runtime/Particles/ForceModules.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/WindZone.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Particles/MultiSegmentCurve.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleModuleMath.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// Each module passes its own offset along with the particle's seed, so that velocity, force and
// clamp don't share the same random values.
constexpr uint32_t kForceOffset = 0x12460F3Bu;
constexpr uint32_t kVelocityOffset = static_cast<uint32_t>(-520366028);
constexpr uint32_t kClampOffset = 0x13371337u;

// The three axis curves integrated (and, for positions, integrated twice) in the closed form.
struct IntegratedAxes
{
    bool fast = false;
    TwoSegmentCurve fastMax[3], fastMin[3], fastMax2[3], fastMin2[3];
    MultiSegmentCurve max[3], min[3], max2[3], min2[3];

    IntegratedAxes(MinMaxCurve* axes[3], bool doubleIntegrate)
    {
        // One flag serves all three axes, so a single axis without a fast form sends all of them
        // down the multi-segment path.
        fast = axes[0]->hasFastForm && axes[1]->hasFastForm && axes[2]->hasFastForm;
        for (int a = 0; a < 3; ++a)
        {
            if (fast)
            {
                // The curves are copied because integration works in place: the module's own
                // curves must stay as they are, and the second copy must be taken before the first
                // is integrated.
                fastMax[a] = fastMax2[a] = axes[a]->fastMax;
                fastMin[a] = fastMin2[a] = axes[a]->fastMin;
                fastMax[a].Integrate();
                fastMin[a].Integrate();
                if (doubleIntegrate)
                {
                    fastMax2[a].DoubleIntegrate();
                    fastMin2[a].DoubleIntegrate();
                }
                continue;
            }
            axes[a]->BuildMultiSegmentPair(max[a], min[a], axes[a]->scalar);
            max2[a] = max[a];
            min2[a] = min[a];
            max[a].Integrate();
            min[a].Integrate();
            // Without doubleIntegrate the second set stays a plain copy, so DoubleIntegral may be
            // used only when it was requested.
            if (doubleIntegrate)
            {
                max2[a].DoubleIntegrate();
                min2[a].DoubleIntegrate();
            }
        }
    }
    // Blends the integrals of the minimum and maximum curves by r. As r is fixed for the particle,
    // this equals the integral of the blended curve. The time is normalized, so the caller
    // multiplies by the lifetime: a constant 3 at t = 0.5 gives 1.5, and a lifetime of 4 makes it
    // 6, which is 3 for 2 seconds.
    float Integral(int a, float t, float r) const
    {
        if (fast)
            return (1.0f - r) * fastMin[a].EvaluateIntegrated(t) + r * fastMax[a].EvaluateIntegrated(t);
        return (1.0f - r) * min[a].EvaluateIntegrated(t) + r * max[a].EvaluateIntegrated(t);
    }
    // Integrating twice over normalized time calls for the lifetime squared. A constant 3 at t =
    // 0.5 gives 0.375, and a lifetime of 4 makes it 6, the same as ½·3·2².
    float DoubleIntegral(int a, float t, float r) const
    {
        if (fast)
            return r * fastMax2[a].EvaluateDoubleIntegrated(t) + (1.0f - r) * fastMin2[a].EvaluateDoubleIntegrated(t);
        return r * max2[a].EvaluateDoubleIntegrated(t) + (1.0f - r) * min2[a].EvaluateDoubleIntegrated(t);
    }
};

bool AllConstant(MinMaxCurve* axes[3])
{
    return axes[0]->minMaxState == kMinMaxConstant && axes[1]->minMaxState == kMinMaxConstant &&
           axes[2]->minMaxState == kMinMaxConstant;
}

// The axis values of particle i in the per-particle form.
Vector3f AxisValues(MinMaxCurve* axes[3], const ParticleArrays& p, size_t i, uint32_t offset)
{
    float r[3];
    // The seed doesn't change with age, so a particle keeps its place between the minimum and
    // maximum curves for its whole life.
    AxisRandoms(p.randomSeed[i], offset, r);
    const float t = NormalizedAge(p, i);
    return Vector3f(axes[0]->EvaluatePerParticle(t, r[0]), axes[1]->EvaluatePerParticle(t, r[1]),
                    axes[2]->EvaluatePerParticle(t, r[2]));
}

// A box of offsets given in world space, carried into the system's local space.
void WorldBoxToLocal(Vector3f& min, Vector3f& max, const Matrix4x4f& localToWorld)
{
    Matrix4x4f worldToLocal;
    localToWorld.InvertAffine(worldToLocal);
    // The box holds offsets, not places, so only rotation and scale may act on it; the system's
    // position would shift it.
    worldToLocal.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    AABB out;
    // The box is passed as centre and half size, and the result is an axis-aligned box around the
    // transformed one.
    TransformAABBSlow(AABB((min + max) * 0.5f, (max - min) * 0.5f), worldToLocal, out);
    min = out.GetMin();
    max = out.GetMax();
}

// The box of per-axis ranges times `scale`; world-space values are carried into local space.
void ScaledRangeBox(const ValueRange ranges[3], float scale, bool inWorldSpace, const Matrix4x4f& localToWorld,
                    Vector3f& min, Vector3f& max)
{
    for (int a = 0; a < 3; ++a)
    {
        // The scale must not be negative, or the lowest and highest values would change places.
        min[a] = ranges[a].lowest * scale;
        max[a] = ranges[a].highest * scale;
    }
    if (inWorldSpace)
        WorldBoxToLocal(min, max, localToWorld);
}

// A speed s above the limit m moves towards it by `dampen`.
float Reduce(float s, float m, float dampen)
{
    // With s = 10, m = 4 and dampen 0.25 the result is 8.5. A dampen of 1 goes straight to the
    // limit and 0 leaves the speed alone. The step is taken once per call and doesn't depend on
    // dt.
    return s > m ? m * dampen + (1.0f - dampen) * s : s;
}
}  // namespace

// ---- velocity over lifetime ----

void VelocityModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                            ParticleArrays& particles, size_t first, size_t end)
{
    Matrix4x4f matrix;
    const bool transform = GetModuleToSimulationMatrix(readOnly, state, inWorldSpace, matrix);
    MinMaxCurve* axes[3] = {&x, &y, &z};
    // With three constant curves the value is the same for each particle, so the loop can skip the
    // random values and the age.
    const bool constant = AllConstant(axes);
    const Vector3f constantValue(x.scalar, y.scalar, z.scalar);
    for (size_t i = first; i < end; ++i)
    {
        Vector3f v = constant ? constantValue : AxisValues(axes, particles, i, kVelocityOffset);
        if (transform)
            v = matrix.MultiplyVector3(v);
        // Added instead of assigned, so whatever is already in moduleVelocity is kept.
        particles.moduleVelocity[i] = particles.moduleVelocity[i] + v;
    }
}

void VelocityModule::UpdateProcedural(const ParticleSystemReadOnlyState& readOnly,
                                      const ParticleSystemRuntimeState& state, ParticleArrays& particles)
{
    Matrix4x4f matrix;
    const bool transform = GetModuleToSimulationMatrix(readOnly, state, inWorldSpace, matrix);
    MinMaxCurve* axes[3] = {&x, &y, &z};
    // Only the first integral is needed here: velocity integrated once is already a position
    // offset.
    const IntegratedAxes integrated(axes, false);
    const size_t count = particles.GetCount();
    for (size_t i = 0; i < count; ++i)
    {
        float r[3];
        AxisRandoms(particles.randomSeed[i], kVelocityOffset, r);
        const float t = NormalizedAge(particles, i);
        const float life = particles.startLifetime[i];
        Vector3f v(x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2]));
        // The offset covers all the movement since birth, not one step. It must therefore be added
        // once to a position that doesn't yet contain it.
        Vector3f offset(life * integrated.Integral(0, t, r[0]), life * integrated.Integral(1, t, r[1]),
                        life * integrated.Integral(2, t, r[2]));
        if (transform)
        {
            v = matrix.MultiplyVector3(v);
            offset = matrix.MultiplyVector3(offset);
        }
        particles.moduleVelocity[i] = particles.moduleVelocity[i] + v;
        particles.position[i] = particles.position[i] + offset;
    }
}

void VelocityModule::GetProceduralBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& localToWorld,
                                         float maxLifetime) const
{
    // The integrated ranges are per unit of lifetime, so the longest lifetime scales them to the
    // largest offset.
    const ValueRange ranges[3] = {x.GetIntegratedRange(), y.GetIntegratedRange(), z.GetIntegratedRange()};
    ScaledRangeBox(ranges, maxLifetime, inWorldSpace, localToWorld, min, max);
}

// ---- force over lifetime ----

void ForceModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                         ParticleArrays& particles, size_t first, size_t end, float dt)
{
    Matrix4x4f matrix;
    const bool transform = GetModuleToSimulationMatrix(readOnly, state, inWorldSpace, matrix);
    MinMaxCurve* axes[3] = {&x, &y, &z};
    // Per-frame randomness rules out the constant shortcut, because that path draws from the
    // module's generator for each particle.
    const bool constant = AllConstant(axes) && !randomizePerFrame;
    for (size_t i = first; i < end; ++i)
    {
        Vector3f a;
        if (constant)
            a = Vector3f(x.scalar, y.scalar, z.scalar);
        else if (randomizePerFrame)
        {
            const float t = NormalizedAge(particles, i);
            // Separate declarations fix the order of the draws; as arguments of one call their
            // order would be unspecified. The generator is shared by all particles, so results
            // depend on how many are updated and in which order.
            const float rx = random.GetFloat(), ry = random.GetFloat(), rz = random.GetFloat();
            a = Vector3f(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz));
        }
        else
            a = AxisValues(axes, particles, i, kForceOffset);
        if (transform)
            a = matrix.MultiplyVector3(a);
        // Only velocity changes here; the position is left alone.
        particles.velocity[i] = particles.velocity[i] + a * dt;
    }
}

void ForceModule::UpdateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                                   ParticleArrays& particles)
{
    Matrix4x4f matrix;
    const bool transform = GetModuleToSimulationMatrix(readOnly, state, inWorldSpace, matrix);
    MinMaxCurve* axes[3] = {&x, &y, &z};
    // Both integrals are needed: the first turns acceleration into velocity, the second into
    // position.
    const IntegratedAxes integrated(axes, true);
    const size_t count = particles.GetCount();
    for (size_t i = 0; i < count; ++i)
    {
        float r[3];
        AxisRandoms(particles.randomSeed[i], kForceOffset, r);
        const float t = NormalizedAge(particles, i);
        const float life = particles.startLifetime[i];
        Vector3f velocityOffset, positionOffset;
        for (int a = 0; a < 3; ++a)
        {
            velocityOffset[a] = life * integrated.Integral(a, t, r[a]);
            // The lifetime enters twice, once for each integration over normalized time.
            positionOffset[a] = life * life * integrated.DoubleIntegral(a, t, r[a]);
        }
        if (transform)
        {
            velocityOffset = matrix.MultiplyVector3(velocityOffset);
            positionOffset = matrix.MultiplyVector3(positionOffset);
        }
        // Both offsets count from birth, so position and velocity must hold values without this
        // force on entry.
        particles.position[i] = particles.position[i] + positionOffset;
        particles.velocity[i] = particles.velocity[i] + velocityOffset;
    }
}

void ForceModule::GetProceduralBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& localToWorld,
                                      float maxLifetime) const
{
    const ValueRange ranges[3] = {x.GetDoubleIntegratedRange(), y.GetDoubleIntegratedRange(),
                                  z.GetDoubleIntegratedRange()};
    // Acceleration acts on position through the square of time, hence the squared lifetime.
    ScaledRangeBox(ranges, maxLifetime * maxLifetime, inWorldSpace, localToWorld, min, max);
}

// ---- external forces ----

void ExternalForcesModule::GatherWindSources(const ParticleSystemReadOnlyState&,
                                             ParticleSystemRuntimeState& state) const
{
    const WindZoneList& list = GetWindZones();
    // The list is rebuilt from copies of the zones' settings, so Update reads only the runtime
    // state and never the zones.
    state.windSources.clear();
    state.windSources.reserve(static_cast<size_t>(list.Count()));
    TimeManager* time = GetTimeManager();
    const float sinceLoad = time != nullptr ? static_cast<float>(time->GetTimeSinceLevelLoad()) : 0.0f;
    for (const WindZoneList::Node* node = list.First(); node != list.End(); node = node->next)
    {
        const WindZoneSettings settings = node->zone->GetSettings();
        ParticleWindSource source;
        source.position = settings.localToWorld.GetPosition();
        // The third column of the matrix is the zone's local z axis in world space.
        source.direction = Vector3f(settings.localToWorld.Get(0, 2), settings.localToWorld.Get(1, 2),
                                    settings.localToWorld.Get(2, 2));
        source.mode = settings.mode;
        source.radius = settings.radius;
        const float a = sinceLoad * 3.1415927f * settings.pulseFrequency;
        // Three cosines of different speeds make the gusts look irregular, and the factor keeps
        // their sum within about -1 to 1. With main 2, pulseMagnitude 0.5 and a = 0, pulse is
        // 0.999 and the strength 2.999.
        const float pulse = (std::cos(a) + std::cos(0.375f * a) + std::cos(0.05f * a)) * 0.333f;
        source.strength = settings.main * (settings.pulseMagnitude * pulse + 1.0f);
        state.windSources.push_back(source);
    }
}

void ExternalForcesModule::ReleaseWindSources(ParticleSystemRuntimeState& state)
{
    state.windSources.clear();
    // Clearing alone would keep the capacity; this asks for the memory back as well.
    state.windSources.shrink_to_fit();
}

void ExternalForcesModule::Update(const ParticleSystemReadOnlyState& readOnly,
                                  const ParticleSystemRuntimeState& state, ParticleArrays& particles, size_t first,
                                  size_t end, float dt) const
{
    Matrix4x4f worldToSimulation;
    // Wind is given in world space, while particles that move with the transform are simulated in
    // local space. Otherwise the matrix stays as constructed.
    if (readOnly.moveWithTransform)
        state.localToWorld.InvertAffine(worldToSimulation);
    const AABB bounds((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    for (const ParticleWindSource& source : state.windSources)
    {
        const float s = source.strength * multiplier;
        if (source.mode == 0)
        {
            // Directional wind is the same everywhere, so its change is computed once, outside the
            // loop.
            const Vector3f change = worldToSimulation.MultiplyVector3(source.direction) * (s * dt);
            for (size_t i = first; i < end; ++i)
                particles.velocity[i] = particles.velocity[i] + change;
        }
        else if (source.mode == 1)
        {
            const Vector3f centre = worldToSimulation.MultiplyPoint3(source.position);
            // The negated test also rejects a radius that is not a number and keeps the division
            // by radius below valid. The sphere test skips the whole loop when the particles'
            // bounds are out of reach.
            if (!(source.radius > 0.0f) || !IntersectAABBSphere(bounds, Sphere(centre, source.radius)))
                continue;
            for (size_t i = first; i < end; ++i)
            {
                const Vector3f d = centre - particles.position[i];
                const float l = Magnitude(d);
                const Vector3f n = l > 1e-5f ? d / l : Vector3f(0.0f, 0.0f, 0.0f);
                const float reach = std::min(std::max(l / source.radius, 0.0f), 1.0f);
                // The effect fades with the square of the distance: it is 0.75 at half the radius
                // and 0 from the radius outwards.
                const float falloff = 1.0f - reach * reach;
                particles.velocity[i] = particles.velocity[i] + n * (s * falloff * dt);
            }
        }
    }
}

// ---- clamp velocity ----

void ClampVelocityModule::CheckConsistency()
{
    dampen = ClampSetting(dampen, 0.0f, 1.0f);
    MinMaxCurve* curves[4] = {&x, &y, &z, &magnitude};
    for (MinMaxCurve* curve : curves)
    {
        // Written as a negation so that a limit that is not a number becomes 0 too.
        if (!(curve->scalar > 0.0f))
            curve->scalar = 0.0f;
        // The fast forms are rebuilt after the scalar has been corrected.
        curve->hasFastForm = curve->BuildFastForms();
    }
}

void ClampVelocityModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                                 ParticleArrays& particles, size_t first, size_t end)
{
    if (!separateAxis)
    {
        for (size_t i = first; i < end; ++i)
        {
            // The limit applies to the total motion, so the module velocity is added for the test
            // and taken off again when storing. With velocity 6, module velocity 4, limit 5 and
            // dampen 1, the total falls from 10 to 5 and velocity becomes 1.
            const Vector3f v = particles.velocity[i] + particles.moduleVelocity[i];
            const float limit =
                magnitude.minMaxState == kMinMaxConstant
                    ? magnitude.scalar
                    : magnitude.EvaluatePerParticle(NormalizedAge(particles, i),
                                                    SeedRandom(particles.randomSeed[i], kClampOffset));
            const float s = Magnitude(v);
            // A particle almost at rest has no usable direction, and zero avoids dividing by a
            // tiny length.
            const Vector3f direction = s > 1e-5f ? v / s : Vector3f(0.0f, 0.0f, 0.0f);
            particles.velocity[i] = direction * Reduce(s, limit, dampen) - particles.moduleVelocity[i];
        }
        return;
    }
    Matrix4x4f toSimulation, toModule;
    const bool transform = GetModuleToSimulationMatrix(readOnly, state, inWorldSpace, toSimulation);
    // The axis limits apply in the module's space, so velocities go there and back; the inverse is
    // computed once for the whole range.
    if (transform)
        toSimulation.InvertAffine(toModule);
    for (size_t i = first; i < end; ++i)
    {
        float r[3];
        AxisRandoms(particles.randomSeed[i], kClampOffset, r);
        const float t = NormalizedAge(particles, i);
        const float limits[3] = {x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2])};
        Vector3f v = particles.velocity[i] + particles.moduleVelocity[i];
        if (transform)
            v = toModule.MultiplyVector3(v);
        for (int a = 0; a < 3; ++a)
        {
            // The limit works on the size of the component and the sign is put back: -8 with limit
            // 3 and dampen 0.5 becomes -5.5.
            const float reduced = Reduce(std::fabs(v[a]), limits[a], dampen);
            v[a] = v[a] < 0.0f ? -reduced : reduced;
        }
        // The velocity must be back in simulation space before moduleVelocity, which is kept
        // there, is subtracted.
        if (transform)
            v = toSimulation.MultiplyVector3(v);
        particles.velocity[i] = v - particles.moduleVelocity[i];
    }
}
