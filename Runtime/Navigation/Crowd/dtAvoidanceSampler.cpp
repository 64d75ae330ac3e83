#include "Runtime/Navigation/Crowd/dtAvoidanceSampler.h"

#include <cmath>

#include "Runtime/Navigation/TileLibrary/NavGeometry.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"

namespace avoidancesampler_detail
{
constexpr float kTouchingSq = 1e-4f;
constexpr float kMinimumSpeed = 1e-5f;
constexpr float kTwoPi = 6.2831855f;

float length2D(float x, float z)
{
    return std::sqrt(x * x + z * z);
}

int patternDivisions(uint8_t divisions)
{
    return navMini(navMaxi(divisions, 1), kAvoidanceMaxDivisions);
}

int patternRings(uint8_t rings)
{
    return navMini(navMaxi(rings, 1), kAvoidanceMaxRings);
}

// Point 0 is the centre; then each ring from the outermost, odd rings turned by half a step.
int buildPattern(const dtAvoidanceParams& params, const float* desiredVelocity, float* pattern)
{
    const int divisions = patternDivisions(params.divisions);
    const int rings = patternRings(params.rings);
    const float step = kTwoPi / float(divisions);
    const float start = std::atan2(desiredVelocity[2], desiredVelocity[0]);
    int count = 0;
    pattern[count * 2] = 0.0f;
    pattern[count * 2 + 1] = 0.0f;
    count++;
    for (int ring = 0; ring < rings; ++ring)
    {
        const float radius = float(rings - ring) / float(rings);
        float angle = start + ((ring & 1) != 0 ? step * 0.5f : 0.0f);
        for (int i = 0; i < divisions; ++i)
        {
            pattern[count * 2] = std::cos(angle) * radius;
            pattern[count * 2 + 1] = std::sin(angle) * radius;
            count++;
            angle += step;
        }
    }
    return count;
}
}  // namespace avoidancesampler_detail

using namespace avoidancesampler_detail;

void dtAvoidanceSampler::reset()
{
    m_CircleCount = 0;
    m_SegmentCount = 0;
}

void dtAvoidanceSampler::addCircle(const float* position, float radius, float weight, const float* velocity,
                                   const float* desiredVelocity)
{
    if (m_CircleCount >= kAvoidanceMaxCircles)
        return;
    dtAvoidanceCircle& circle = m_Circles[m_CircleCount++];
    navVcopy(circle.position, position);
    navVcopy(circle.velocity, velocity);
    circle.radius = radius;
    circle.weight = weight;
    navVcopy(circle.desiredVelocity, desiredVelocity);
    navVset(circle.direction, 0, 0, 0);
    navVset(circle.sideNormal, 0, 0, 0);
}

void dtAvoidanceSampler::addSegment(const float* start, const float* end)
{
    if (m_SegmentCount >= kAvoidanceMaxSegments)
        return;
    dtAvoidanceSegment& segment = m_Segments[m_SegmentCount++];
    navVcopy(segment.start, start);
    navVcopy(segment.end, end);
    segment.touched = 0;
}

void dtAvoidanceSampler::prepare(const float* position, const float* desiredVelocity, const dtAvoidanceParams& params,
                                 float maximumSpeed)
{
    for (int i = 0; i < m_CircleCount; ++i)
    {
        dtAvoidanceCircle& circle = m_Circles[i];
        float* direction = circle.direction;
        navVsub(direction, circle.position, position);
        if (navVdot(direction, direction) < 1e-5f)
            direction[0] = 1.0f;
        const float length = navVlength(direction);
        navVset(direction, direction[0] / length, direction[1] / length, direction[2] / length);
        const float cross = (circle.desiredVelocity[0] - desiredVelocity[0]) * direction[2] -
                            (circle.desiredVelocity[2] - desiredVelocity[2]) * direction[0];
        if (cross < 0.01f)
            navVset(circle.sideNormal, -direction[2], 0.0f, direction[0]);
        else
            navVset(circle.sideNormal, direction[2], 0.0f, -direction[0]);
    }
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        dtAvoidanceSegment& segment = m_Segments[i];
        float t = 0.0f;
        segment.touched = pointSegmentDistanceSq2D(position, segment.start, segment.end, t) < kTouchingSq ? 1 : 0;
    }
    m_Params = params;
    m_InverseHorizon = 1.0f / params.timeHorizon;
    m_InverseMaximumSpeed = 1.0f / maximumSpeed;
}

struct dtAvoidanceSampler::AgentTerms
{
    // Per circle: the other body's assumed velocity, its offset from the agent, and the squared
    // distance left between them before they touch.
    float assumedX[kAvoidanceMaxCircles];
    float assumedZ[kAvoidanceMaxCircles];
    float offsetX[kAvoidanceMaxCircles];
    float offsetZ[kAvoidanceMaxCircles];
    float clearance[kAvoidanceMaxCircles];
    // Per segment: its direction, the agent's offset from its start and their cross product.
    float wallX[kAvoidanceMaxSegments];
    float wallZ[kAvoidanceMaxSegments];
    float fromStartX[kAvoidanceMaxSegments];
    float fromStartZ[kAvoidanceMaxSegments];
    float cross[kAvoidanceMaxSegments];
};

void dtAvoidanceSampler::computeTerms(const float* position, const float* velocity, float radius,
                                      AgentTerms& terms) const
{
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const dtAvoidanceCircle& circle = m_Circles[i];
        terms.assumedX[i] = velocity[0] + circle.weight * (circle.velocity[0] - velocity[0]);
        terms.assumedZ[i] = velocity[2] + circle.weight * (circle.velocity[2] - velocity[2]);
        const float sx = circle.position[0] - position[0];
        const float sz = circle.position[2] - position[2];
        const float reach = circle.radius + radius;
        terms.offsetX[i] = sx;
        terms.offsetZ[i] = sz;
        terms.clearance[i] = sx * sx + sz * sz - reach * reach;
    }
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const dtAvoidanceSegment& segment = m_Segments[i];
        const float dx = segment.end[0] - segment.start[0];
        const float dz = segment.end[2] - segment.start[2];
        const float wx = position[0] - segment.start[0];
        const float wz = position[2] - segment.start[2];
        terms.wallX[i] = dx;
        terms.wallZ[i] = dz;
        terms.fromStartX[i] = wx;
        terms.fromStartZ[i] = wz;
        terms.cross[i] = dz * wx - dx * wz;
    }
}

float dtAvoidanceSampler::circlesTimeAndSide(const float* candidate, const AgentTerms& terms, float& side) const
{
    float earliest = m_Params.timeHorizon;
    float sideSum = 0.0f;
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const dtAvoidanceCircle& circle = m_Circles[i];
        // The candidate relative to the other body's assumed velocity.
        const float ax = candidate[0] - terms.assumedX[i];
        const float az = candidate[2] - terms.assumedZ[i];
        float circleSide = (ax * circle.direction[0] + az * circle.direction[2]) * 0.5f + 0.5f;
        circleSide = navMinf(circleSide, 2.0f * (ax * circle.sideNormal[0] + az * circle.sideNormal[2]));
        sideSum += navClampf(circleSide, 0.0f, 1.0f);

        const float aa = ax * ax + az * az;
        if (aa < 1e-4f)
            continue;
        const float b = ax * terms.offsetX[i] + az * terms.offsetZ[i];
        const float discriminant = b * b - aa * terms.clearance[i];
        if (!(discriminant >= 0.0f))
            continue;
        const float root = std::sqrt(discriminant);
        float t = (b - root) / aa;
        // Already overlapping: the way out counts at half.
        if (t < 0.0f && (b + root) / aa > 0.0f)
            t = -0.5f * t;
        if (t >= 0.0f && t < earliest)
            earliest = t;
    }
    side = m_CircleCount > 0 ? sideSum / float(m_CircleCount) : 0.0f;
    return earliest;
}

float dtAvoidanceSampler::segmentsTime(const float* candidate, const AgentTerms& terms) const
{
    float earliest = m_Params.timeHorizon;
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const float dx = terms.wallX[i];
        const float dz = terms.wallZ[i];
        if (m_Segments[i].touched != 0)
        {
            // A wall being touched stops every candidate that does not point away from it.
            if (dz * candidate[0] - dx * candidate[2] <= 0.0f)
                return 0.0f;
            continue;
        }
        const float denominator = dx * candidate[2] - dz * candidate[0];
        if (std::fabs(denominator) < 1e-6f)
            continue;
        const float t = terms.cross[i] / denominator;
        const float u = (terms.fromStartX[i] * candidate[2] - terms.fromStartZ[i] * candidate[0]) / denominator;
        if (t >= 0.0f && u >= 0.0f && u <= 1.0f)
            earliest = navMinf(earliest, t);
    }
    return earliest;
}

float dtAvoidanceSampler::score(const float* candidate, const AgentTerms& terms, const float* velocity,
                                const float* desiredVelocity) const
{
    float side = 0.0f;
    const float circleTime = circlesTimeAndSide(candidate, terms, side);
    // Walls count at half their closeness.
    const float timeOfImpact = navMinf(2.0f * segmentsTime(candidate, terms), circleTime);
    const float fromDesired = length2D(candidate[0] - desiredVelocity[0], candidate[2] - desiredVelocity[2]);
    const float fromCurrent = length2D(candidate[0] - velocity[0], candidate[2] - velocity[2]);
    return m_Params.desiredVelocityWeight * fromDesired * m_InverseMaximumSpeed +
           m_Params.currentVelocityWeight * fromCurrent * m_InverseMaximumSpeed + m_Params.sideWeight * side +
           m_Params.timeOfImpactWeight / (timeOfImpact * m_InverseHorizon + 0.1f);
}

float dtAvoidanceSampler::scoreSample(const float* candidate, const float* position, const float* velocity,
                                      const float* desiredVelocity, float radius) const
{
    AgentTerms terms;
    computeTerms(position, velocity, radius, terms);
    return score(candidate, terms, velocity, desiredVelocity);
}

int dtAvoidanceSampler::sampleVelocity(const float* position, const float* velocity, const float* desiredVelocity,
                                       const dtAvoidanceParams& params, float radius, float desiredSpeed,
                                       float* newVelocity)
{
    if (m_CircleCount == 0 && m_SegmentCount == 0)
    {
        navVcopy(newVelocity, desiredVelocity);
        return 0;
    }
    navVset(newVelocity, 0, 0, 0);
    if (desiredSpeed < kMinimumSpeed)
        return 0;
    prepare(position, desiredVelocity, params, desiredSpeed);

    float pattern[(1 + kAvoidanceMaxRings * kAvoidanceMaxDivisions) * 2];
    const int points = buildPattern(params, desiredVelocity, pattern);
    float centreX = params.velocityBias * desiredVelocity[0];
    float centreZ = params.velocityBias * desiredVelocity[2];
    float spread = desiredSpeed * (1.0f - params.velocityBias);
    const float reachSq = (desiredSpeed + 0.001f) * (desiredSpeed + 0.001f);
    AgentTerms terms;
    computeTerms(position, velocity, radius, terms);
    int scored = 0;
    for (int level = 0; level < params.depth; ++level)
    {
        float bestX = 0.0f, bestZ = 0.0f;
        float lowest = kNavFloatMax;
        for (int i = 0; i < points; ++i)
        {
            const float candidate[3] = {centreX + pattern[i * 2] * spread, 0.0f, centreZ + pattern[i * 2 + 1] * spread};
            if (candidate[0] * candidate[0] + candidate[2] * candidate[2] > reachSq)
                continue;
            scored++;
            const float penalty = score(candidate, terms, velocity, desiredVelocity);
            if (penalty < lowest)
            {
                lowest = penalty;
                bestX = candidate[0];
                bestZ = candidate[2];
            }
        }
        centreX = bestX;
        centreZ = bestZ;
        spread *= 0.5f;
    }
    navVset(newVelocity, centreX, 0.0f, centreZ);
    return scored;
}
