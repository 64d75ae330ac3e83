// One crowd update in its fixed order, the split of the active agents into job slices, and the
// sensing phase of each slice: neighbours, walls, corners, the visibility shortcut and the
// validity check (steps 1 to 11).

#include <cmath>

#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Navigation/Crowd/dtContext.h"
#include "Runtime/Navigation/Crowd/dtCrowdSimulation.h"
#include "Runtime/Navigation/Crowd/dtNeighbourGrid.h"
#include "Runtime/Navigation/TileLibrary/NavGeometry.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"

namespace crowdupdate_detail
{
constexpr int kMaxNeighbourCandidates = 64;
constexpr float kTouchingGap = 1e-5f;
constexpr float kNeighbourHorizon = 2.0f;
// Squared distance, so a corner within 0.01 of the corridor's position counts as already reached.
constexpr float kCornerAtPositionSq = 1e-4f;

// Common view of an agent or an obstacle, so that findNeighbours runs one set of tests on both.
// The pointers borrow the body's own arrays, so a view must not outlive the loop step that filled
// it.
struct BodyView
{
    const float* position;
    const float* velocity;
    float radius;
    float height;
};

// Keeps the 8 smallest times in ascending order; a later equal time does not displace a held one.
void keepNeighbour(dtAgentNeighbour* neighbours, int& count, int id, float time)
{
    // The negated comparison also turns away a NaN time once the list is full.
    if (count >= kAgentMaxNeighbours && !(time < neighbours[count - 1].time))
        return;
    // In a full list the search starts on the last slot, so the largest time is overwritten. With
    // times 0 and 0.5 held, adding 0.2 shifts 0.5 to index 2 and lands at index 1.
    int at = count < kAgentMaxNeighbours ? count : kAgentMaxNeighbours - 1;
    while (at > 0 && time < neighbours[at - 1].time)
    {
        neighbours[at] = neighbours[at - 1];
        at--;
    }
    neighbours[at] = dtAgentNeighbour{id, time};
    count = navMini(count + 1, kAgentMaxNeighbours);
}
}  // namespace crowdupdate_detail

using namespace crowdupdate_detail;

// Parallel phases alternate with serial steps on the calling thread. runPhase returns only after
// its slices are done, so each step sees the finished results of the one before it, and the serial
// steps may touch any agent.
void dtCrowdSimulation::update(float dt, dtContext* context)
{
    m_Context = context;
    collectActive();
    if (m_ActiveAgentCount == 0)
        return;
    // An agent adds at most one connection, so room for the active count is enough. Two agents on
    // the same connection share one entry.
    m_LinkOccupancy.reserve(m_ActiveAgentCount);
    for (int i = 0; i < m_ActiveAgentCount; ++i)
        if (m_Traversals[m_ActiveAgents[i]].connection != 0)
            m_LinkOccupancy.add(m_Traversals[m_ActiveAgents[i]].connection);

    timerStart(kCrowdTimerPathRequests);
    if (m_MainQuery != nullptr)
    {
        processMoveRequests();
        pickShortcutAgent(dt);
    }
    timerStop(kCrowdTimerPathRequests);
    timerStart(kCrowdTimerNeighbourGrid);
    // The grid is rebuilt even without a main query, but after the move requests, so that sensing
    // finds the bodies as they stand now.
    rebuildNeighbourGrid();
    timerStop(kCrowdTimerNeighbourGrid);
    if (m_MainQuery == nullptr)
        return;

    m_DeltaTime = dt;
    // The slices index m_ActiveAgents as collectActive left it, so that list must not change
    // before the last phase has run.
    buildSlices();
    runPhase(&dtCrowdSimulation::senseSlice);
    triggerLinks();
    runPhase(&dtCrowdSimulation::steerSlice);
    applyArrivalSnaps();
    // Every avoidance reads the state of before the integration.
    runPhase(&dtCrowdSimulation::avoidSlice);
    runPhase(&dtCrowdSimulation::integrateSlice);
    resolveCollisions();
    traverseLinks();
    runPhase(&dtCrowdSimulation::followUpSlice);
}

// Lists the used slots in ascending order. The position in these lists, not the slot number, is
// what the slices and the grid ids are built on.
void dtCrowdSimulation::collectActive()
{
    m_ActiveAgentCount = 0;
    for (int i = 0; i < m_AgentCapacity; ++i)
        if (m_Agents[i].active != 0)
            m_ActiveAgents[m_ActiveAgentCount++] = i;
    m_ActiveObstacleCount = 0;
    for (int i = 0; i < m_ObstacleCapacity; ++i)
        if (m_ObstacleInUse[i] != 0)
            m_ActiveObstacles[m_ActiveObstacleCount++] = i;
}

void dtCrowdSimulation::timerStart(int label)
{
    if (m_Context != nullptr && m_Context->timerEnabled)
        m_Context->startTimer(label);
}

void dtCrowdSimulation::timerStop(int label)
{
    if (m_Context != nullptr && m_Context->timerEnabled)
        m_Context->stopTimer(label);
}

// Divides what is left by the jobs left, so slice sizes differ by at most one and the last job
// takes the remainder. Ten agents in three jobs give 10/3 = 3, 7/2 = 3 and 4/1 = 4, starting at 0,
// 3 and 6.
void dtCrowdSimulation::buildSlices()
{
    JobScheduler* scheduler = m_Scheduler;
    if (scheduler == nullptr && IsJobSchedulerCreated())
        scheduler = &GetJobScheduler();
    const int workers = scheduler != nullptr ? scheduler->GetWorkerCount() : 0;
    m_JobCount = dtCrowdJobCount(workers, m_ActiveAgentCount);
    int assigned = 0;
    for (int k = 0; k < m_JobCount; ++k)
    {
        const int count = (m_ActiveAgentCount - assigned) / (m_JobCount - k);
        m_Slices[k] = JobSlice{this, k, assigned, count};
        assigned += count;
    }
}

// Static entry point for the scheduler: the slice carries its crowd, and the crowd holds the phase
// to call.
void* dtCrowdSimulation::runSliceJob(void* userData)
{
    const JobSlice& slice = *static_cast<const JobSlice*>(userData);
    (slice.crowd->*(slice.crowd->m_CurrentPhase))(slice);
    return nullptr;
}

void dtCrowdSimulation::runPhase(SlicePhase phase)
{
    // Set before any job is submitted, because runSliceJob reads it from the worker. It must stay
    // unchanged until the group is finished, so phases cannot overlap.
    m_CurrentPhase = phase;
    JobScheduler* scheduler = m_Scheduler;
    if (scheduler == nullptr && IsJobSchedulerCreated())
        scheduler = &GetJobScheduler();
    const int group = m_JobCount > 1 && scheduler != nullptr ? scheduler->BeginGroup(m_JobCount) : -1;
    if (group < 0)
    {
        // One job, or no group to be had: the slices one after another, with the same results.
        for (int k = 0; k < m_JobCount; ++k)
            (this->*phase)(m_Slices[k]);
        return;
    }
    // The jobs receive pointers into m_Slices, which therefore has to stay as it is until the wait
    // below returns.
    for (int k = 0; k < m_JobCount; ++k)
        scheduler->SubmitJob(group, &dtCrowdSimulation::runSliceJob, &m_Slices[k], nullptr);
    scheduler->WaitForGroup(group);
}

// ---- step 8: the neighbour grid ----

void dtCrowdSimulation::rebuildNeighbourGrid()
{
    if (m_Grid == nullptr)
        return;
    // Ids are 16-bit: agents take 0 up to agents - 1 and obstacles follow, so obstacles are the
    // first to be left out when the total passes kGridMaxItems.
    const int agents = navMini(m_ActiveAgentCount, kGridMaxItems);
    const int obstacles = navMini(m_ActiveObstacleCount, kGridMaxItems - agents);
    float cellWidth = 0.0f, cellDepth = 0.0f;
    for (int k = 0; k < agents + obstacles; ++k)
    {
        const bool isAgent = k < agents;
        const float radius = isAgent ? m_Agents[m_ActiveAgents[k]].radius : m_Obstacles[m_ActiveObstacles[k - agents]].radius;
        const float* velocity =
            isAgent ? m_Agents[m_ActiveAgents[k]].velocity : m_Obstacles[m_ActiveObstacles[k - agents]].velocity;
        // A body the update left at NaN or infinity would make the cells 0 or endless wide.
        const float width = 2.0f * radius + 2.0f * std::fabs(velocity[0]);
        const float depth = 2.0f * radius + 2.0f * std::fabs(velocity[2]);
        if (std::isfinite(width) && std::isfinite(depth))
        {
            cellWidth = navMaxf(cellWidth, width);
            cellDepth = navMaxf(cellDepth, depth);
        }
    }
    m_Grid->clear(cellWidth, cellDepth);
    for (int k = 0; k < agents; ++k)
    {
        const dtSimAgent& agent = m_Agents[m_ActiveAgents[k]];
        // The id is the index in the active list, and the rectangle comes from the same function
        // that findNeighbours queries with, so both sides look equally far ahead.
        m_Grid->addItem(uint16_t(k), agentSweepRect(agent.position, agent.velocity, agent.radius));
    }
    for (int k = 0; k < obstacles; ++k)
    {
        const dtSimObstacle& obstacle = m_Obstacles[m_ActiveObstacles[k]];
        m_Grid->addItem(uint16_t(agents + k), agentSweepRect(obstacle.position, obstacle.velocity, obstacle.radius));
    }
}

// ---- step 11: sensing ----

void dtCrowdSimulation::findNeighbours(dtSimAgent& agent)
{
    agent.neighbourCount = 0;
    if (m_Grid == nullptr)
        return;
    // Cells are walked in the direction of travel, starting on the agent's side of the rectangle.
    // If the candidate array fills up, the cells left out are then the farther ones.
    const int order = (agent.velocity[0] < 0.0f ? kGridOrderDescendingX : 0) |
                      (agent.velocity[2] < 0.0f ? kGridOrderDescendingZ : 0);
    uint16_t ids[kMaxNeighbourCandidates];
    const int found = m_Grid->queryItems(agentSweepRect(agent.position, agent.velocity, agent.radius), ids,
                                         kMaxNeighbourCandidates, order);
    int count = 0;
    for (int i = 0; i < found; ++i)
    {
        const int id = ids[i];
        BodyView body;
        if (isAgentId(id))
        {
            const dtSimAgent& other = agentOfId(id);
            // Agents of lower priority are ignored, while equal or higher ones count. Obstacles
            // have no such test.
            if (&other == &agent || other.priority < agent.priority)
                continue;
            body = BodyView{other.position, other.velocity, other.radius, other.height};
        }
        else
        {
            const dtSimObstacle& obstacle = obstacleOfId(id);
            body = BodyView{obstacle.position, obstacle.velocity, obstacle.radius, obstacle.height};
        }
        // The vertical spans must overlap or touch, so an agent on a bridge does not react to one
        // below it. A NaN height fails the test and skips the body.
        if (!(agent.position[1] + agent.height >= body.position[1] && body.position[1] + body.height >= agent.position[1]))
            continue;
        const float distance = std::sqrt(navVdistSq2D(agent.position, body.position));
        const float gap = distance - body.radius - agent.radius;
        float time = 0.0f;
        // Touching or overlapping bodies keep time 0 and sort first, even when they are moving
        // apart.
        if (!(gap <= kTouchingGap))
        {
            // Dot product of the relative velocity and the offset to the body, which equals
            // closing speed times distance. Zero or less means the gap is not shrinking.
            const float closing = (agent.velocity[0] - body.velocity[0]) * (body.position[0] - agent.position[0]) +
                                  (agent.velocity[2] - body.velocity[2]) * (body.position[2] - agent.position[2]);
            if (!(closing > 0.0f))
                continue;
            // Multiplying by distance cancels the one inside closing, leaving gap divided by
            // closing speed. At distance 5 with radii of 0.5 the gap is 4; closing at speed 2
            // gives 5 * 4 / 10 = 2, which is just within the horizon.
            time = distance * gap / closing;
            if (!(time <= kNeighbourHorizon))
                continue;
        }
        keepNeighbour(agent.neighbours, count, id, time);
    }
    agent.neighbourCount = count;
}

void dtCrowdSimulation::updateBoundary(dtSimAgent& agent, const dtQueryFilter& filter, const dtNavMeshQuery& query)
{
    const dtAgentCorridor& corridor = agent.corridor;
    // These corners date from before this sensing phase, since senseSlice runs updateCorners only
    // after the boundaries.
    const bool endAhead = agent.cornerCount > 0 && (agent.cornerFlags[0] & (kCornerEnd | kCornerOffMeshConnection)) != 0;
    // Walls are dropped when the path has no polygon or ends in the current one, or when the next
    // corner is the end or an off-mesh connection.
    if (corridor.count == 0 || corridor.lastPolygon() == corridor.firstPolygon() || endAhead)
    {
        agent.boundary.reset();
        return;
    }
    const float range = agent.radius + 2.0f * navVlength(agent.velocity);
    // The walls are gathered again only after the agent has moved a quarter of the range from
    // where they were last centred. Radius 0.5 and speed 1.75 give range 4, so a move of 1
    // triggers it.
    const float quarter = range * 0.25f;
    if (navVdistSq2D(agent.boundary.centre, agent.position) >= quarter * quarter)
        agent.boundary.update(corridor.firstPolygon(), agent.position, range, query, filter);
}

void dtCrowdSimulation::updateCorners(dtSimAgent& agent, const dtQueryFilter& filter, const dtNavMeshQuery& query)
{
    dtAgentCorridor& corridor = agent.corridor;
    const dtQueryStatus status =
        corridor.matches(agent.steeringStamp, query.mesh())
            ? corridor.collectPulledCorners(agent.steeringCorners, agent.cornerPoints, agent.cornerFlags,
                                            agent.cornerRefs, &agent.cornerCount)
            : corridor.collectCorners(query, kAgentSteeringCorners, agent.cornerPoints, agent.cornerFlags,
                                      agent.cornerRefs, &agent.cornerCount);
    if (agent.cornerCount == 0)
        return;
    if (agent.cornerCount == 1)
    {
        // A lone corner on a partial path marks the corridor invalid instead of trying a shortcut
        // towards it.
        if ((status & kDetailPartialPath) != 0)
            corridor.setValid(false);
        else if (navVdistSq2D(agent.cornerPoints, corridor.position) > kCornerAtPositionSq)
            corridor.shortcutVisible(agent.cornerPoints, query, filter);
        return;
    }
    // With two or more corners, the first can be skipped if the second is in straight reach and
    // going there directly costs less.
    const float* corner0 = &agent.cornerPoints[0];
    const float* corner1 = &agent.cornerPoints[3];
    if (navVdistSq2D(corner1, corridor.position) <= kCornerAtPositionSq)
        return;
    float fraction = 0.0f, normal[3];
    uint32_t flags = 0;
    float direct = 0.0f;
    query.traceCostRay(corridor.firstPolygon(), corridor.position, corner1, filter, &fraction, normal, &flags, &direct,
                       nullptr);
    // Anything but a full ray means that the second corner cannot be reached in a straight line,
    // so the costs need no comparing.
    if (fraction != 1.0f)
        return;
    float toCorner0 = 0.0f, onwards = 0.0f;
    query.traceCostRay(corridor.firstPolygon(), corridor.position, corner0, filter, &fraction, normal, &flags,
                       &toCorner0, nullptr);
    query.traceCostRay(agent.cornerRefs[0], corner0, corner1, filter, &fraction, normal, &flags, &onwards, nullptr);
    // Reach alone is not enough, because the straight line may cross expensive ground. A direct
    // cost of 7 against 3 + 5 takes the shortcut; a direct cost of 8 is a tie and keeps the
    // corner.
    if (direct < toCorner0 + onwards)
        corridor.shortcutVisible(corner1, query, filter);
}

void dtCrowdSimulation::senseSlice(const JobSlice& slice)
{
    // Each slice uses the query of its own index, so no two jobs share a query's search state.
    const dtNavMeshQuery& query = *m_JobQueries[slice.index];
    const int* list = m_ActiveAgents + slice.first;
    for (int i = 0; i < slice.count; ++i)
    {
        dtSimAgent& agent = m_Agents[list[i]];
        if ((agent.updateFlags & kAgentAvoid) != 0 && agent.state != kAgentOnLink)
            findNeighbours(agent);
        else
            agent.neighbourCount = 0;
    }
    // Agents that do not avoid, or are on a link, keep the boundary they had; only their neighbour
    // count is cleared.
    for (int i = 0; i < slice.count; ++i)
    {
        dtSimAgent& agent = m_Agents[list[i]];
        if ((agent.updateFlags & kAgentAvoid) != 0 && agent.state != kAgentOnLink)
            updateBoundary(agent, m_Filters[list[i]], query);
    }
    for (int i = 0; i < slice.count; ++i)
    {
        dtSimAgent& agent = m_Agents[list[i]];
        if (agent.state == kAgentWalking)
            updateCorners(agent, m_Filters[list[i]], query);
        const dtPolyRef firstCorner = agent.cornerCount > 0 ? agent.cornerRefs[0] : 0;
        // Runs for every agent of the slice, walking or not, and after updateCorners, so that a
        // walking agent is checked against its new first corner. Zero stands for no corner.
        agent.corridor.checkValidity(query, m_Filters[list[i]], firstCorner);
    }
}
