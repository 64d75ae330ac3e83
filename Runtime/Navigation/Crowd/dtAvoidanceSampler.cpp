/*
 * Picks a velocity by scoring candidates around the desired one and narrowing the search round the
 * best. Between resets, addCircle and addSegment gather the bodies and walls to avoid.
 * sampleVelocity then calls prepare for the values kept in the obstacles, computeTerms for those
 * that depend on the agent, and score for four candidates at a time. score adds up the distance
 * from the desired and current velocities, the side on which bodies are passed and the time to the
 * first hit; the lowest sum wins. Since scoring reads what prepare stored, prepare has to run
 * after the last obstacle is added.
 */
#include "Runtime/Navigation/Crowd/dtAvoidanceSampler.h"

#include <cmath>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Runtime/Navigation/TileLibrary/NavGeometry.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"

namespace avoidancesampler_detail
{
// Squared, so a wall counts as touched within 0.01 units.
constexpr float kTouchingSq = 1e-4f;
// Also keeps the division by the speed in prepare away from zero.
constexpr float kMinimumSpeed = 1e-5f;
constexpr float kTwoPi = 6.2831855f;

using Lanes = dtAvoidanceSampler::Lanes;
using LaneMask = dtAvoidanceSampler::LaneMask;
// Must equal the number of floats in Lanes, since splat, anyLane and the loops over the pattern
// are written for four.
constexpr int kLaneCount = 4;
// The largest pattern, padded to whole groups of lanes.
constexpr int kMaxPatternPoints = (1 + kAvoidanceMaxRings * kAvoidanceMaxDivisions + kLaneCount - 1) / kLaneCount * kLaneCount;

Lanes splat(float value)
{
    return Lanes{value, value, value, value};
}

// Reads four floats whatever the count of points, which is why the pattern is padded. Copying the
// bytes puts no alignment demand on values.
Lanes loadLanes(const float* values)
{
    Lanes lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

bool anyLane(LaneMask mask)
{
    // A lane comparison gives all bits set for true and 0 for false, so a plain or of the lanes is
    // enough.
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
}

// Correctly rounded in every lane, as the scalar square root.
Lanes sqrtLanes(Lanes x)
{
#if defined(__SSE__)
    return _mm_sqrt_ps(x);
#else
    return Lanes{std::sqrt(x[0]), std::sqrt(x[1]), std::sqrt(x[2]), std::sqrt(x[3])};
#endif
}

Lanes absLanes(Lanes x)
{
    // The casts reinterpret the bits rather than convert the numbers, and the mask clears the sign
    // bit.
    return Lanes(LaneMask(x) & 0x7fffffff);
}

Lanes length2D(Lanes x, Lanes z)
{
    return sqrtLanes(x * x + z * z);
}

int patternDivisions(uint8_t divisions)
{
    // The lower bound keeps the angle step from dividing by zero, the upper one keeps the pattern
    // within its arrays.
    return navMini(navMaxi(divisions, 1), kAvoidanceMaxDivisions);
}

int patternRings(uint8_t rings)
{
    return navMini(navMaxi(rings, 1), kAvoidanceMaxRings);
}

// Point 0 is the centre; then each ring from the outermost, odd rings turned by half a step. The
// lanes past the last point are zero.
int buildPattern(const dtAvoidanceParams& params, const float* desiredVelocity, float* patternX, float* patternZ)
{
    const int divisions = patternDivisions(params.divisions);
    const int rings = patternRings(params.rings);
    const float step = kTwoPi / float(divisions);
    // Angles start at the desired direction, so the first point of the outermost ring lies exactly
    // along it.
    const float start = std::atan2(desiredVelocity[2], desiredVelocity[0]);
    int count = 0;
    patternX[count] = 0.0f;
    patternZ[count] = 0.0f;
    count++;
    for (int ring = 0; ring < rings; ++ring)
    {
        // Radii fall evenly from 1: three rings give 1, 2/3 and 1/3. The half step puts the points
        // of one ring between those of the next.
        const float radius = float(rings - ring) / float(rings);
        float angle = start + ((ring & 1) != 0 ? step * 0.5f : 0.0f);
        for (int i = 0; i < divisions; ++i)
        {
            patternX[count] = std::cos(angle) * radius;
            patternZ[count] = std::sin(angle) * radius;
            count++;
            angle += step;
        }
    }
    // 15 points get one padding lane, 16 get none. The returned count leaves the padding out, so
    // it is not taken for a candidate.
    for (int padded = count; padded % kLaneCount != 0; ++padded)
        patternX[padded] = patternZ[padded] = 0.0f;
    return count;
}
}  // namespace avoidancesampler_detail

using namespace avoidancesampler_detail;

void dtAvoidanceSampler::reset()
{
    m_CircleCount = 0;
    m_SegmentCount = 0;
}

// Once the array is full, further circles are dropped without notice, so the ones that matter most
// should be added first. direction and sideNormal are zero until prepare fills them in.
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

// The order of start and end matters: segmentsTime takes the side to keep to from it when the wall
// is touched. Segments past the limit are dropped.
void dtAvoidanceSampler::addSegment(const float* start, const float* end)
{
    if (m_SegmentCount >= kAvoidanceMaxSegments)
        return;
    dtAvoidanceSegment& segment = m_Segments[m_SegmentCount++];
    navVcopy(segment.start, start);
    navVcopy(segment.end, end);
    segment.touched = 0;
}

// Overwrites only the derived values of the obstacles, so it can run again for the same set.
// Neither params.timeHorizon nor maximumSpeed may be zero, as both are divided by.
void dtAvoidanceSampler::prepare(const float* position, const float* desiredVelocity, const dtAvoidanceParams& params,
                                 float maximumSpeed)
{
    for (int i = 0; i < m_CircleCount; ++i)
    {
        dtAvoidanceCircle& circle = m_Circles[i];
        float* direction = circle.direction;
        navVsub(direction, circle.position, position);
        // Two bodies at the same spot have no direction between them; setting x to 1 gives the
        // division below a usable length.
        if (navVdot(direction, direction) < 1e-5f)
            direction[0] = 1.0f;
        const float length = navVlength(direction);
        navVset(direction, direction[0] / length, direction[1] / length, direction[2] / length);
        // The sign tells to which side the other body wants to move, and sideNormal points there,
        // so that score penalises going the same way. With the other body along +x, the agent
        // wanting (1, 0, 0) and the other (0, 0, 1), cross is -1 and sideNormal is +z, which
        // favours passing behind it.
        const float cross = (circle.desiredVelocity[0] - desiredVelocity[0]) * direction[2] -
                            (circle.desiredVelocity[2] - desiredVelocity[2]) * direction[0];
        // Head-on, cross is 0 for both agents. The limit just above zero sends both into the same
        // branch, and as their directions are opposite, so are their side normals: each turns to
        // its own side and they pass.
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

// Depends on the agent and the obstacles but not on the candidate, so one computation serves all
// candidates and levels of a call.
struct dtAvoidanceSampler::AgentTerms
{
    // Per circle: the other body's assumed velocity, its offset from the agent, and the squared
    // distance left between them before they touch.
    float assumedX[kAvoidanceMaxCircles];
    float assumedZ[kAvoidanceMaxCircles];
    float offsetX[kAvoidanceMaxCircles];
    float offsetZ[kAvoidanceMaxCircles];
    // Negative while the two bodies overlap.
    float clearance[kAvoidanceMaxCircles];
    // Per segment: its direction, the agent's offset from its start and their cross product.
    float wallX[kAvoidanceMaxSegments];
    float wallZ[kAvoidanceMaxSegments];
    float fromStartX[kAvoidanceMaxSegments];
    float fromStartZ[kAvoidanceMaxSegments];
    float cross[kAvoidanceMaxSegments];
};

// Fills only the first m_CircleCount and m_SegmentCount entries; the rest stay unset and must not
// be read.
void dtAvoidanceSampler::computeTerms(const float* position, const float* velocity, float radius,
                                      AgentTerms& terms) const
{
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const dtAvoidanceCircle& circle = m_Circles[i];
        // The weight blends from the agent's own velocity at 0 to the other's at 1. With 0.5, own
        // x velocity 1 and the other's -1 give 1 + 0.5 * (-2) = 0, so each body is expected to do
        // half of the avoiding.
        terms.assumedX[i] = velocity[0] + circle.weight * (circle.velocity[0] - velocity[0]);
        terms.assumedZ[i] = velocity[2] + circle.weight * (circle.velocity[2] - velocity[2]);
        const float sx = circle.position[0] - position[0];
        const float sz = circle.position[2] - position[2];
        const float reach = circle.radius + radius;
        terms.offsetX[i] = sx;
        terms.offsetZ[i] = sz;
        // An offset of (3, 4) and radii 1 and 1 give 25 - 4 = 21.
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

// Returns the time to the earliest contact with a circle, capped at the horizon, and in side the
// mean side penalty from 0 to 1. Each lane is a separate candidate.
dtAvoidanceSampler::Lanes dtAvoidanceSampler::circlesTimeAndSide(Lanes candidateX, Lanes candidateZ,
                                                                 const AgentTerms& terms, Lanes& side) const
{
    Lanes earliest = splat(m_Params.timeHorizon);
    Lanes sideSum = splat(0.0f);
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const dtAvoidanceCircle& circle = m_Circles[i];
        // The candidate relative to the other body's assumed velocity.
        const Lanes ax = candidateX - terms.assumedX[i];
        const Lanes az = candidateZ - terms.assumedZ[i];
        // The smaller of two measures counts: how far the candidate heads for the body, and how
        // far it leans to sideNormal. Moving away or to the free side therefore costs nothing
        // after the clamp to 0 .. 1.
        Lanes circleSide = (ax * circle.direction[0] + az * circle.direction[2]) * 0.5f + 0.5f;
        const Lanes towardsSide = 2.0f * (ax * circle.sideNormal[0] + az * circle.sideNormal[2]);
        circleSide = circleSide < towardsSide ? circleSide : towardsSide;
        sideSum += circleSide >= splat(0.0f) ? (circleSide <= splat(1.0f) ? circleSide : splat(1.0f)) : splat(0.0f);

        // Contact is where aa * t * t - 2 * b * t + clearance = 0. For a body 5 units ahead, radii
        // adding up to 1 and a relative speed of 2, aa is 4, b is 10 and clearance is 24, so the
        // discriminant is 4 and t = (10 - 2) / 4 = 2.
        const Lanes aa = ax * ax + az * az;
        const Lanes b = ax * terms.offsetX[i] + az * terms.offsetZ[i];
        const Lanes discriminant = b * b - aa * terms.clearance[i];
        // Leaves out lanes with hardly any relative motion and lanes that miss the body. Their
        // root and quotient may be infinite or not a number, and this mask keeps those out of
        // earliest.
        const LaneMask crossing = ~(aa < splat(1e-4f)) & (discriminant >= splat(0.0f));
        // Skips only the time of contact; the side penalty has already been added.
        if (!anyLane(crossing))
            continue;
        const Lanes root = sqrtLanes(discriminant);
        // With a body 1 unit ahead, radii adding up to 2 and a relative speed of 1, the roots are
        // -1 and 3, and the line below turns t into 0.5.
        Lanes t = (b - root) / aa;
        // Already overlapping: the way out counts at half.
        t = (t < splat(0.0f)) & ((b + root) / aa > splat(0.0f)) ? -0.5f * t : t;
        earliest = crossing & (t >= splat(0.0f)) & (t < earliest) ? t : earliest;
    }
    side = m_CircleCount > 0 ? sideSum / float(m_CircleCount) : splat(0.0f);
    return earliest;
}

// Time until the candidate runs into a wall, at most the horizon, and 0 where a touched wall
// blocks it.
dtAvoidanceSampler::Lanes dtAvoidanceSampler::segmentsTime(Lanes candidateX, Lanes candidateZ,
                                                           const AgentTerms& terms) const
{
    Lanes earliest = splat(m_Params.timeHorizon);
    LaneMask stopped = {};
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const float dx = terms.wallX[i];
        const float dz = terms.wallZ[i];
        // For a touched wall from (0, 0) to (1, 0) a candidate with z below 0 passes; z of 0 or
        // more is stopped, which includes moving along the wall and standing still.
        if (m_Segments[i].touched != 0)
        {
            // A wall being touched stops every candidate that does not point away from it.
            stopped |= dz * candidateX - dx * candidateZ <= splat(0.0f);
            continue;
        }
        // Crosses the agent's path with the wall: t is the time, u the fraction along the wall.
        // For a wall from (0, 0) to (4, 0), an agent at (2, -3) and candidate (0, 1), cross is 12
        // and the denominator 4, so t = 3 and u = 0.5.
        const Lanes denominator = dx * candidateZ - dz * candidateX;
        const Lanes t = terms.cross[i] / denominator;
        const Lanes u = (terms.fromStartX[i] * candidateZ - terms.fromStartZ[i] * candidateX) / denominator;
        // A candidate parallel to the wall has a denominator near zero and is no hit, whatever t
        // and u came out as.
        const LaneMask hit = ~(absLanes(denominator) < splat(1e-6f)) & (t >= splat(0.0f)) & (u >= splat(0.0f)) &
                             (u <= splat(1.0f));
        earliest = hit & ~(earliest < t) ? t : earliest;
    }
    // Being stopped overrides any hit found on the other walls.
    return stopped ? splat(0.0f) : earliest;
}

dtAvoidanceSampler::Lanes dtAvoidanceSampler::score(Lanes candidateX, Lanes candidateZ, const AgentTerms& terms,
                                                    const float* velocity, const float* desiredVelocity) const
{
    Lanes side;
    const Lanes circleTime = circlesTimeAndSide(candidateX, candidateZ, terms, side);
    // Walls count at half their closeness.
    const Lanes wallTime = 2.0f * segmentsTime(candidateX, candidateZ, terms);
    const Lanes timeOfImpact = wallTime < circleTime ? wallTime : circleTime;
    const Lanes fromDesired = length2D(candidateX - desiredVelocity[0], candidateZ - desiredVelocity[2]);
    const Lanes fromCurrent = length2D(candidateX - velocity[0], candidateZ - velocity[2]);
    // Both distances are divided by the maximum speed, so the weights mean the same at any speed.
    // The last term runs from 10 times its weight at time 0 down to about 0.91 times at the
    // horizon; the 0.1 keeps it finite.
    return m_Params.desiredVelocityWeight * fromDesired * m_InverseMaximumSpeed +
           m_Params.currentVelocityWeight * fromCurrent * m_InverseMaximumSpeed + m_Params.sideWeight * side +
           m_Params.timeOfImpactWeight / (timeOfImpact * m_InverseHorizon + 0.1f);
}

// Puts the same candidate in all four lanes and reads the first. It uses the parameters and
// obstacle values of the last prepare and does not test the candidate against the speed limit.
float dtAvoidanceSampler::scoreSample(const float* candidate, const float* position, const float* velocity,
                                      const float* desiredVelocity, float radius) const
{
    AgentTerms terms;
    computeTerms(position, velocity, radius, terms);
    return score(splat(candidate[0]), splat(candidate[2]), terms, velocity, desiredVelocity)[0];
}

// Returns how many candidates were scored, 0 on the two early ways out: with no obstacles the
// desired velocity is copied whole, and below the minimum speed the result is zero. With
// params.depth 0 the result is the desired velocity times the bias.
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

    alignas(16) float patternX[kMaxPatternPoints];
    alignas(16) float patternZ[kMaxPatternPoints];
    const int points = buildPattern(params, desiredVelocity, patternX, patternZ);
    // The bias shifts the pattern towards the desired velocity and shrinks it to match. With bias
    // 0.4 and a desired speed of 3 along x, the centre is 1.2 and the spread 1.8, so the pattern
    // covers x from about -0.6 to 3.
    float centreX = params.velocityBias * desiredVelocity[0];
    float centreZ = params.velocityBias * desiredVelocity[2];
    float spread = desiredSpeed * (1.0f - params.velocityBias);
    // The small margin keeps outermost points at full speed from being lost to rounding.
    const float reachSq = (desiredSpeed + 0.001f) * (desiredSpeed + 0.001f);
    AgentTerms terms;
    computeTerms(position, velocity, radius, terms);
    int scored = 0;
    for (int level = 0; level < params.depth; ++level)
    {
        float bestX = 0.0f, bestZ = 0.0f;
        float lowest = kNavFloatMax;
        // Four candidates are scored at once; the lowest penalty is still taken in pattern order.
        for (int first = 0; first < points; first += kLaneCount)
        {
            const Lanes candidateX = centreX + loadLanes(patternX + first) * spread;
            const Lanes candidateZ = centreZ + loadLanes(patternZ + first) * spread;
            const Lanes penalty = score(candidateX, candidateZ, terms, velocity, desiredVelocity);
            // The last group may be partly padding, and those lanes must not be compared.
            const int lanes = navMini(kLaneCount, points - first);
            for (int lane = 0; lane < lanes; ++lane)
            {
                const float x = candidateX[lane], z = candidateZ[lane];
                if (x * x + z * z > reachSq)
                    continue;
                scored++;
                // The strict comparison lets the earlier point win a tie, so the order of the
                // pattern decides between equals.
                if (penalty[lane] < lowest)
                {
                    lowest = penalty[lane];
                    bestX = x;
                    bestZ = z;
                }
            }
        }
        // The next level searches half as wide around the winner. Point 0 of the pattern scores
        // that winner again, so a further level does not end with a higher penalty.
        centreX = bestX;
        centreZ = bestZ;
        spread *= 0.5f;
    }
    navVset(newVelocity, centreX, 0.0f, centreZ);
    return scored;
}
