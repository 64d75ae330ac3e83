// How agents move (steps 12 to 16 of the update): entering off-mesh links, steering with arrival
// braking and separation, avoidance, integration, pushing overlaps apart, crossing links, and
// bringing corridors, corners and remaining distances up to date.

#include <cmath>

#include "Runtime/Navigation/Crowd/dtCrowdMath.h"
#include "Runtime/Navigation/Crowd/dtCrowdSimulation.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"

namespace crowdmovement_detail
{
// In agent radii: with radius 0.6 a link triggers within 1.35 of its corner. The same length also
// caps the lead-in of the crossing.
constexpr float kLinkTriggerRadii = 2.25f;
constexpr float kSeparationRadii = 2.5f;
constexpr float kSeparationWeight = 0.7f;
constexpr float kCollisionWeight = 0.7f;
constexpr float kCoincidentDistance = 1e-4f;
constexpr float kCoincidentWeight = 0.01f;
// Pushing one pair apart can press an agent into another, so the pass is repeated.
constexpr int kCollisionIterations = 4;
constexpr float kArrivalTolerance = 1e-4f;
constexpr float kLinkLeadInShare = 0.15f;
// Obstacles count as this priority when agents push apart.
constexpr int32_t kObstaclePriority = 255;

float distance2D(const float* a, const float* b)
{
    return std::sqrt(navVdistSq2D(a, b));
}

// x-z direction from a to b, normalised unless it has no length.
void directionTo(float* out, const float* from, const float* to)
{
    navVset(out, to[0] - from[0], 0.0f, to[2] - from[2]);
    const float length = std::sqrt(out[0] * out[0] + out[2] * out[2]);
    if (length > 0.0f)
    {
        out[0] /= length;
        out[2] /= length;
    }
}

// 1 equal, 2 a more important neighbour, 0 a less important one.
float separationFactor(int32_t own, int32_t other)
{
    return other == own ? 1.0f : (other > own ? 2.0f : 0.0f);
}

// The share of an overlap this agent clears: half between equals, since both move; all of it
// against a more important neighbour; none against a less important one, which gives way itself.
float collisionFactor(int32_t own, int32_t other)
{
    return other == own ? 0.5f : (other > own ? 1.0f : 0.0f);
}

// The share of the avoidance a neighbour is assumed to leave to the agent.
float avoidanceWeight(int32_t own, int32_t other)
{
    return other == own ? 0.5f : (other > own ? 1.0f : 0.0f);
}
}  // namespace crowdmovement_detail

using namespace crowdmovement_detail;

// ---- step 12: link triggers ----

void dtCrowdSimulation::triggerLinks()
{
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        const int slot = m_ActiveAgents[i];
        dtSimAgent& agent = m_Agents[slot];
        if (agent.state == kAgentOnLink)
            continue;
        // This is -1 without corners; the count test in atLink comes first, so the arrays are not
        // read at that index.
        const int last = agent.cornerCount - 1;
        const float reach = kLinkTriggerRadii * agent.radius;
        const bool atLink = agent.cornerCount > 0 && (agent.cornerFlags[last] & kCornerOffMeshConnection) != 0 &&
                            navVdistSq2D(agent.position, &agent.cornerPoints[last * 3]) < reach * reach;
        if (!atLink)
        {
            // The link is no longer in reach or no longer the last corner, so the agent stops
            // waiting and walks on.
            if (agent.state == kAgentWaitingForLink)
                agent.state = kAgentWalking;
            continue;
        }
        // Set before the link is known to be free. An agent that does not get it stands still,
        // since steering gives a waiting agent speed 0, and tries again at the next update. Among
        // several agents the first in the active list wins.
        agent.state = kAgentWaitingForLink;
        const dtPolyRef connection = agent.cornerRefs[last];
        if (isLinkOccupied(connection))
            continue;
        dtLinkTraversal& traversal = m_Traversals[slot];
        if (!agent.corridor.enterOffMeshLink(connection, *m_MainQuery, traversal.entry, traversal.exit))
        {
            agent.corridor.setValid(false);
            continue;
        }
        // Taken only after the corridor has entered the link, so that a failed entry leaves the
        // link free for others.
        occupyLink(connection);
        // The agent is usually not exactly on the entry. The crossing first blends from this
        // position to the entry, so there is no jump.
        navVcopy(traversal.start, agent.position);
        traversal.connection = connection;
        traversal.progress = 0.0f;
        traversal.length = distance2D(traversal.entry, traversal.exit);
        agent.state = kAgentOnLink;
        // Steps later in this update then find no corners or neighbours for an agent that is now
        // moved along the link.
        agent.cornerCount = 0;
        agent.neighbourCount = 0;
    }
}

// ---- step 13: steering ----

float dtCrowdSimulation::distanceToPathEnd(const dtSimAgent& agent, float limit) const
{
    // Straight x-z distance, not the way along the corners. The limit comes back when the end is
    // farther off or not among the corners, so callers read only a result below the limit as the
    // end being near.
    if (agent.cornerCount == 0)
        return navMinf(distance2D(agent.position, agent.corridor.target), limit);
    const int last = agent.cornerCount - 1;
    if ((agent.cornerFlags[last] & kCornerEnd) == 0)
        return limit;
    return navMinf(distance2D(agent.position, &agent.cornerPoints[last * 3]), limit);
}

// Adds the average push away from close agents to the desired velocity. With radius 0.5 the reach
// is 1.25; an equal neighbour at 0.625 has ratio 0.5 and pushes with 0.75 x 0.7 = 0.525. The
// division by the distance makes the offset a unit direction.
void dtCrowdSimulation::separate(dtSimAgent& agent)
{
    const float reach = kSeparationRadii * agent.radius;
    float sum[3] = {0, 0, 0};
    float count = 0.0f;
    for (int n = 0; n < agent.neighbourCount; ++n)
    {
        if (!isAgentId(agent.neighbours[n].id))
            continue;
        const dtSimAgent& other = agentOfId(agent.neighbours[n].id);
        const float dx = agent.position[0] - other.position[0];
        const float dz = agent.position[2] - other.position[2];
        const float distanceSq = dx * dx + dz * dz;
        // Agents on almost the same point give no usable direction and would make the division
        // below blow up; resolveCollisions parts them.
        if (distanceSq < 1e-5f || distanceSq > reach * reach)
            continue;
        const float distance = std::sqrt(distanceSq);
        const float ratio = distance / reach;
        const float weight =
            (1.0f - ratio * ratio) * kSeparationWeight * separationFactor(agent.priority, other.priority) / distance;
        sum[0] += dx * weight;
        sum[2] += dz * weight;
        // Less important neighbours in reach count as well, though their push is 0, and so weaken
        // the average.
        count += 1.0f;
    }
    if (!(count > 1e-4f))
        return;
    agent.desiredVelocity[0] += sum[0] / count;
    agent.desiredVelocity[2] += sum[2] / count;
    const float speedSq = agent.desiredSpeed * agent.desiredSpeed;
    const float lengthSq = navVdot2D(agent.desiredVelocity, agent.desiredVelocity);
    // A stopped or waiting agent has speed 0, so the scale is 0 and separation cannot move it. For
    // a moving one, speed 2 and length 2.5 give 4 / 6.25 = 0.64 and a length of 1.6.
    if (lengthSq > speedSq)
    {
        // The ratio of the squares, so that the result is within the speed.
        const float scale = speedSq / lengthSq;
        agent.desiredVelocity[0] *= scale;
        agent.desiredVelocity[2] *= scale;
    }
}

// Sets the desired speed and velocity from the first corner, then brakes near the path's end and
// adds separation. Of other agents it reads the position and priority, which is why nothing here
// may write the agent's own position.
void dtCrowdSimulation::steerAgent(dtSimAgent& agent)
{
    agent.braking = 0;
    if (agent.state == kAgentIdle || agent.state == kAgentOnLink)
    {
        agent.desiredSpeed = 0.0f;
        navVset(agent.desiredVelocity, 0, 0, 0);
        return;
    }
    float direction[3] = {0, 0, 0};
    if (agent.state == kAgentWalking)
    {
        if (agent.cornerCount > 0)
            directionTo(direction, agent.position, agent.cornerPoints);
        else if (agent.corridor.count > 0)
            directionTo(direction, agent.position, agent.corridor.target);
    }
    agent.desiredSpeed = agent.stopped != 0 || agent.state == kAgentWaitingForLink ? 0.0f : agent.maxSpeed;

    if ((agent.updateFlags & kAgentAutoBraking) != 0)
    {
        const float slowingDistance = 2.0f * agent.radius;
        const float speed = navVlength(agent.velocity);
        const float step = speed * m_DeltaTime;
        const float toEnd = distanceToPathEnd(agent, slowingDistance);
        // Arrived when the next step would reach the end. The second test is for fast agents,
        // whose step is longer than the slowing distance: with slowing distance 1, step 3 and the
        // end at 2, toEnd is cut to 1, and only measuring again with limit 3 finds 2 < 3.
        if ((toEnd < step + kArrivalTolerance && toEnd < slowingDistance) ||
            (slowingDistance < step && distanceToPathEnd(agent, step) < step))
        {
            // Arrived: put on the target at once. Other slices may still read the old position as
            // a neighbour's, so the position and velocity are written after the phase.
            agent.desiredSpeed = 0.0f;
            agent.corridor.snapToEnd();
            agent.snapPending = 1;
            agent.boundary.reset();
            agent.braking = 1;
        }
        else if (toEnd < slowingDistance && toEnd * agent.maxSpeed < slowingDistance * speed)
        {
            // Constant braking that stops at the end: v x v / (2 x distance) taken over one
            // update. Speed 4 with 1 to go and a time step of 0.05 gives 4 - 0.4 = 3.6. toEnd is
            // longer than one step here, so the divisor is not 0 and less than half the speed is
            // lost.
            agent.desiredSpeed = speed - speed * speed * m_DeltaTime / (2.0f * toEnd);
            agent.boundary.reset();
            agent.braking = 1;
        }
    }
    navVset(agent.desiredVelocity, direction[0] * agent.desiredSpeed, 0.0f, direction[2] * agent.desiredSpeed);
    if (agent.neighbourCount > 0)
        separate(agent);
}

void dtCrowdSimulation::steerSlice(const JobSlice& slice)
{
    for (int i = 0; i < slice.count; ++i)
        steerAgent(m_Agents[m_ActiveAgents[slice.first + i]]);
}

// Must run after all steering slices are done and before integration. With the velocity at 0, the
// integration step leaves the agent on the target.
void dtCrowdSimulation::applyArrivalSnaps()
{
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        dtSimAgent& agent = m_Agents[m_ActiveAgents[i]];
        if (agent.snapPending == 0)
            continue;
        agent.snapPending = 0;
        navVcopy(agent.position, agent.corridor.position);
        navVset(agent.velocity, 0, 0, 0);
    }
}

// ---- step 14: avoidance, then integration ----

void dtCrowdSimulation::avoidSlice(const JobSlice& slice)
{
    // One sampler serves the whole slice; reset() drops the previous agent's circles and walls.
    dtAvoidanceSampler sampler;
    for (int i = 0; i < slice.count; ++i)
    {
        dtSimAgent& agent = m_Agents[m_ActiveAgents[slice.first + i]];
        if (agent.state == kAgentOnLink)
            continue;
        if ((agent.updateFlags & kAgentAvoid) == 0)
        {
            // Integration reads the avoidance velocity of agents that are not braking, so it has
            // to be filled without avoidance too.
            navVcopy(agent.avoidanceVelocity, agent.desiredVelocity);
            continue;
        }
        sampler.reset();
        for (int n = 0; n < agent.neighbourCount; ++n)
        {
            const int id = agent.neighbours[n].id;
            if (isAgentId(id))
            {
                const dtSimAgent& other = agentOfId(id);
                // The velocities of other agents are read here, while only the own avoidance
                // velocity is written. Velocities change in integrateSlice, so that pass must not
                // begin before all avoidance slices are done.
                sampler.addCircle(other.position, other.radius, avoidanceWeight(agent.priority, other.priority),
                                  other.velocity, other.desiredVelocity);
            }
            else
            {
                const dtSimObstacle& obstacle = obstacleOfId(id);
                // An obstacle does not give way, so the agent takes the whole avoidance, and the
                // obstacle's actual velocity also serves as its desired one.
                sampler.addCircle(obstacle.position, obstacle.radius, 1.0f, obstacle.velocity, obstacle.velocity);
            }
        }
        const float* p = agent.position;
        for (int s = 0; s < agent.boundary.count; ++s)
        {
            // The order of the ends decides the open side. For an agent at the origin, a wall from
            // x -1, z 1 to x 1, z 1 gives 2 and is added; with the ends swapped it gives -2 and is
            // skipped. An agent in line with the wall gives 0 and keeps it.
            const float* a = agent.boundary.segments[s].start;
            const float* b = agent.boundary.segments[s].end;
            // Only walls the agent faces from their open side.
            if ((a[2] - p[2]) * (b[0] - p[0]) - (a[0] - p[0]) * (b[2] - p[2]) >= 0.0f)
                sampler.addSegment(a, b);
        }
        sampler.sampleVelocity(agent.position, agent.velocity, agent.desiredVelocity,
                               m_AvoidanceParams[agent.avoidanceType], agent.radius, agent.desiredSpeed,
                               agent.avoidanceVelocity);
    }
}

void dtCrowdSimulation::integrateSlice(const JobSlice& slice)
{
    const float dt = m_DeltaTime;
    for (int i = 0; i < slice.count; ++i)
    {
        dtSimAgent& agent = m_Agents[m_ActiveAgents[slice.first + i]];
        // Holds the old position, not a velocity, until followUpSlice turns it into the distance
        // moved per time. Stored before the link test because agents on links are measured too.
        navVcopy(agent.measuredVelocity, agent.position);
        if (agent.state == kAgentOnLink)
            continue;
        // Moves with the velocity of the previous update; the one chosen now takes effect at the
        // next.
        navVmad(agent.position, agent.position, agent.velocity, dt);
        const float change = agent.maxAcceleration * dt;
        if (agent.braking != 0)
        {
            // A braking agent slows down at once, without the acceleration limit, as it would
            // otherwise run past the end. Speeding up stays limited.
            if (navVdot(agent.desiredVelocity, agent.desiredVelocity) > navVdot(agent.velocity, agent.velocity))
                approachVelocity(agent.velocity, agent.desiredVelocity, change);
            else
                navVcopy(agent.velocity, agent.desiredVelocity);
            // While braking the avoidance result is not used; both velocities are set to the one
            // really taken, and resolveCollisions then reads it as the desired velocity.
            navVcopy(agent.desiredVelocity, agent.velocity);
            navVcopy(agent.avoidanceVelocity, agent.velocity);
        }
        else
        {
            approachVelocity(agent.velocity, agent.avoidanceVelocity, change);
        }
    }
}

// ---- step 15: collisions and link traversal ----

void dtCrowdSimulation::resolveCollisions()
{
    // Each round first works out all displacements from the same positions and only then applies
    // them, so the result does not depend on who moves first.
    for (int iteration = 0; iteration < kCollisionIterations; ++iteration)
    {
        for (int i = 0; i < m_ActiveAgentCount; ++i)
        {
            const int slot = m_ActiveAgents[i];
            dtSimAgent& agent = m_Agents[slot];
            if (agent.state == kAgentOnLink)
                continue;
            float* displacement = agent.collisionDisplacement;
            navVset(displacement, 0, 0, 0);
            float count = 0.0f;
            for (int n = 0; n < agent.neighbourCount; ++n)
            {
                const int id = agent.neighbours[n].id;
                const bool isAgent = isAgentId(id);
                const float* otherPosition = isAgent ? agentOfId(id).position : obstacleOfId(id).position;
                const float otherRadius = isAgent ? agentOfId(id).radius : obstacleOfId(id).radius;
                const int32_t otherPriority = isAgent ? agentOfId(id).priority : kObstaclePriority;
                // An agent id is an index into the active list, not a slot. Obstacles have no
                // slot, so the active count stands in for one in the side choice below.
                const int otherSlot = isAgent ? m_ActiveAgents[id] : m_ActiveAgentCount;
                const float reach = agent.radius + otherRadius;
                float dx = agent.position[0] - otherPosition[0];
                float dz = agent.position[2] - otherPosition[2];
                const float distanceSq = dx * dx + dz * dz;
                if (distanceSq > reach * reach)
                    continue;
                const float distance = std::sqrt(distanceSq);
                float weight = 0.0f;
                // Dividing by such a distance would give a huge push. Two agents heading the same
                // way part to opposite sides, as the higher slot goes left and the lower right.
                // One without a desired velocity gets no push from this.
                if (distance < kCoincidentDistance)
                {
                    // On one point: apart sideways to the own desired velocity, the side by slot.
                    const bool left = slot > otherSlot;
                    dx = left ? -agent.desiredVelocity[2] : agent.desiredVelocity[2];
                    dz = left ? agent.desiredVelocity[0] : -agent.desiredVelocity[0];
                    weight = kCoincidentWeight;
                }
                else
                {
                    // Two equal agents of radius 0.5 at distance 0.8 overlap by 0.2. Each moves
                    // 0.2 x 0.5 x 0.7 = 0.07, which leaves 0.06 for the next round. The division
                    // by the distance makes the offset a unit direction.
                    weight = (reach - distance) * collisionFactor(agent.priority, otherPriority) * kCollisionWeight /
                             distance;
                }
                displacement[0] += dx * weight;
                displacement[2] += dz * weight;
                count += 1.0f;
            }
            if (count > 1e-4f)
            {
                displacement[0] /= count;
                displacement[2] /= count;
            }
        }
        for (int i = 0; i < m_ActiveAgentCount; ++i)
        {
            dtSimAgent& agent = m_Agents[m_ActiveAgents[i]];
            // The displacement of an agent on a link was not worked out in this round and may be
            // an old one.
            if (agent.state != kAgentOnLink)
                navVadd(agent.position, agent.position, agent.collisionDisplacement);
        }
    }
}

void dtCrowdSimulation::traverseLinks()
{
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        const int slot = m_ActiveAgents[i];
        dtSimAgent& agent = m_Agents[slot];
        dtLinkTraversal& traversal = m_Traversals[slot];
        // A crossing is recognised by its connection, not by the agent's state. A stopped agent
        // keeps its progress and goes on from there later.
        if (agent.stopped != 0 || traversal.connection == 0 || (agent.updateFlags & kAgentAutoTraverseLinks) == 0)
            continue;
        // Progress is a length in x-z, compared with the link's length; a link is crossed at twice
        // the maximum speed.
        traversal.progress += 2.0f * agent.maxSpeed * m_DeltaTime;
        // Past the end the agent ends a little beyond the exit; the corridor brings it back.
        if (traversal.progress > traversal.length)
            finishLinkTraversal(slot);
        // The first stretch of progress brings the agent from where it stood to the entry, the
        // rest from entry to exit. With radius 0.6 and length 4 the lead-in is min(1.35, 0.6) =
        // 0.6, and progress 2.3 is then 1.7 / 3.4, half way across.
        const float leadIn = navMinf(kLinkTriggerRadii * agent.radius, kLinkLeadInShare * traversal.length);
        float direction[3];
        // A lead-in of 0, from radius 0 or a link without length, fails this test, so the division
        // below is not reached.
        if (traversal.progress < leadIn)
        {
            navVlerp(agent.position, traversal.start, traversal.entry, traversal.progress / leadIn);
            navVsub(direction, traversal.entry, traversal.start);
        }
        else
        {
            // A link without length (entry and exit one above the other) is crossed at once.
            const float span = traversal.length - leadIn;
            const float along = span > 0.0f ? (traversal.progress - leadIn) / span : 1.0f;
            navVlerp(agent.position, traversal.entry, traversal.exit, along);
            navVsub(direction, traversal.exit, traversal.entry);
        }
        const float length = std::sqrt(direction[0] * direction[0] + direction[2] * direction[2]);
        if (length > 0.0f)
        {
            direction[0] /= length;
            direction[2] /= length;
        }
        // This does not move the agent, as integration skips agents on links. Neighbours read it
        // for their avoidance, and the agent leaves the link with it.
        navVset(agent.velocity, direction[0] * agent.maxSpeed, 0.0f, direction[2] * agent.maxSpeed);
    }
}

// ---- step 16: follow-up ----

void dtCrowdSimulation::followUpSlice(const JobSlice& slice)
{
    // Each slice works with a query of its own.
    const dtNavMeshQuery& query = *m_JobQueries[slice.index];
    for (int i = 0; i < slice.count; ++i)
    {
        dtSimAgent& agent = m_Agents[m_ActiveAgents[slice.first + i]];
        float moved[3];
        // Covers integration, collisions and link crossing, but not the correction by the
        // corridor, which comes in the second loop. From x 1.0 to 1.2 in 0.1 gives 2. The time
        // step must not be 0.
        navVsub(moved, agent.position, agent.measuredVelocity);
        navVset(agent.measuredVelocity, moved[0] / m_DeltaTime, moved[1] / m_DeltaTime, moved[2] / m_DeltaTime);
    }
    for (int i = 0; i < slice.count; ++i)
    {
        const int slot = m_ActiveAgents[slice.first + i];
        dtSimAgent& agent = m_Agents[slot];
        if (agent.state == kAgentOnLink)
        {
            agent.remainingDistance = dtInfinity();
            continue;
        }
        agent.corridor.advanceStart(agent.position, query, m_Filters[slot]);
        // The corridor's position is the one reached on the mesh, so a move that went past a wall
        // is taken back here.
        navVcopy(agent.position, agent.corridor.position);
        // Must follow advanceStart, since corners start from the corridor's position. The next
        // update's link triggers and steering use them.
        agent.corridor.collectCorners(query, kAgentMaxCorners, agent.cornerPoints, agent.cornerFlags, agent.cornerRefs,
                                      &agent.cornerCount, kAgentSteeringCorners, &agent.steeringCorners);
        agent.steeringStamp = agent.corridor.stamp(query.mesh());
        agent.remainingDistance = estimateRemainingDistance(agent.position, agent.cornerPoints, agent.cornerFlags,
                                                            agent.cornerCount, agent.corridor);
    }
}
