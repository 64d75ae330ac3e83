// The crowd's storage and the operations its users call between updates.

#include "Runtime/Navigation/Crowd/dtCrowdSimulation.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "Runtime/Navigation/Crowd/dtCrowdMath.h"
#include "Runtime/Navigation/Crowd/dtNeighbourGrid.h"
#include "Runtime/Navigation/TileLibrary/NavMemory.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"

namespace crowdsimulation_detail
{
// Sizes the neighbour grid's item pool in rebuildGrid: 100 agent slots and 100 obstacle slots ask
// for 800 items.
constexpr int kGridItemsPerBody = 4;
constexpr int kReplaceRayVisits = 32;

// Elements move as raw bytes and no constructor runs, so callers must initialise the slots they
// gain. On failure the array pointer is left as it was, so the caller's old slots and capacity
// still hold.
template <class T>
bool growArray(T*& array, int count)
{
    void* grown = navReallocate(array, sizeof(T) * size_t(count));
    if (grown == nullptr)
        return false;
    array = static_cast<T*>(grown);
    return true;
}

// The crowd slot for avoidance type t: the five slots, larger values taken as the last.
uint8_t clampAvoidanceType(uint8_t type)
{
    // A type of 7 becomes 4, so the result can index m_AvoidanceParams without a further check.
    return type < kAvoidanceSlotCount ? type : uint8_t(kAvoidanceSlotCount - 1);
}
}  // namespace crowdsimulation_detail

using namespace crowdsimulation_detail;

// The smallest of three limits wins. With 2 workers and 500 agents the worker limit is 4 * 2 + 4 =
// 12, the cap is 16 and the agents fill 500 / 50 = 10 slices, so the answer is 10. Below 50 agents
// the division would give 0, which is why that case returns 1 early.
int dtCrowdJobCount(int workerCount, int activeAgents)
{
    if (workerCount <= 0 || activeAgents < kCrowdAgentsPerJob)
        return 1;
    return navMini(navMini(4 * workerCount + 4, kCrowdMaxJobs), activeAgents / kCrowdAgentsPerJob);
}

dtCrowdSimulation* dtAllocCrowd()
{
    void* memory = navAllocate(sizeof(dtCrowdSimulation));
    return memory != nullptr ? new (memory) dtCrowdSimulation() : nullptr;
}

// Undoes dtAllocCrowd by hand: the object was built by placement new in navigation memory, so the
// destructor runs explicitly and the block goes back through navFree. A plain delete would hand it
// to the wrong allocator. Null is accepted.
void dtFreeCrowd(dtCrowdSimulation* crowd)
{
    if (crowd == nullptr)
        return;
    crowd->~dtCrowdSimulation();
    navFree(crowd);
}

dtCrowdSimulation::dtCrowdSimulation() = default;

dtCrowdSimulation::~dtCrowdSimulation()
{
    purge();
}

// ---- set-up ----

bool dtCrowdSimulation::init(int maxAgents, int maxSearchIterations)
{
    // Starting from an empty crowd lets init run again on a used one. It also drops the mesh and
    // all queries, so attachNavMesh has to follow init, not precede it.
    purge();
    m_MaxSearchIterations = maxSearchIterations;
    for (dtAvoidanceParams& params : m_AvoidanceParams)
        params = dtAvoidanceParams();
    // Both growers refuse a capacity that is not larger than the present one, so after the purge a
    // maxAgents of 0 or less makes init fail. What was allocated before a failure stays until the
    // next purge or the destructor.
    if (!growAgents(maxAgents) || !growObstacles(maxAgents))
        return false;
    m_PathResult = static_cast<dtPolyRef*>(navAllocate(sizeof(dtPolyRef) * kCrowdPathResultCapacity));
    return m_PathResult != nullptr;
}

bool dtCrowdSimulation::attachNavMesh(const dtNavMesh* mesh, float snapSize)
{
    // The mesh is only pointed to, and the crowd never frees it, so the caller must keep it alive
    // while it is attached.
    m_NavMesh = mesh;
    // Another mesh can sit where the last one was, with the same counters.
    for (int i = 0; i < m_AgentCapacity; ++i)
        m_Agents[i].steeringStamp.valid = 0;
    // A failure here does not end the function: the remaining queries are still replaced, so none
    // is left bound to the former mesh, and the results are combined at the end.
    const bool queued = m_PathQueue.init(kCrowdPathResultCapacity, kCrowdQueueSearchNodes, mesh);
    dtDestroyNavMeshQuery(m_MainQuery);
    m_MainQuery = dtCreateNavMeshQuery(mesh, kCrowdMainQueryNodes);
    bool jobQueries = true;
    for (dtNavMeshQuery*& query : m_JobQueries)
    {
        dtDestroyNavMeshQuery(query);
        query = dtCreateNavMeshQuery(mesh, 0);
        jobQueries = jobQueries && query != nullptr;
    }
    // These extents bound the nearest-polygon searches of addAgent and replaceAgentOnMesh. A
    // snapSize of 2 gives (4, 3, 4).
    navVset(m_QueryExtents, 2.0f * snapSize, 1.5f * snapSize, 2.0f * snapSize);
    // A job without a query of its own could not run: that fails the attachment too.
    return queued && m_MainQuery != nullptr && jobQueries;
}

// Reaches only the queries that exist at this moment. attachNavMesh creates new ones without
// passing a height source on, so this has to be called again after each attachment.
void dtCrowdSimulation::setHeightQuery(const dtHeightQuery* query)
{
    if (m_MainQuery != nullptr)
        m_MainQuery->setHeightSource(query);
    for (dtNavMeshQuery* jobQuery : m_JobQueries)
        if (jobQuery != nullptr)
            jobQuery->setHeightSource(query);
    if (m_PathQueue.query() != nullptr)
        m_PathQueue.query()->setHeightSource(query);
}

// Releases all storage and puts pointers, counts and capacities back to their empty values. That
// makes it repeatable: init calls it first and the destructor calls it last, whatever state the
// crowd is in.
void dtCrowdSimulation::purge()
{
    // Each corridor owns storage outside its slot, so it must be released while m_Agents is still
    // allocated.
    for (int i = 0; i < m_AgentCapacity; ++i)
        m_Agents[i].corridor.release();
    navFree(m_Agents);
    navFree(m_Traversals);
    navFree(m_Filters);
    navFree(m_MoveRequests);
    navFree(m_ActiveAgents);
    navFree(m_ObstacleInUse);
    navFree(m_Obstacles);
    navFree(m_ActiveObstacles);
    navFree(m_PathResult);
    m_Agents = nullptr;
    m_Traversals = nullptr;
    m_Filters = nullptr;
    m_MoveRequests = nullptr;
    m_ActiveAgents = nullptr;
    m_ObstacleInUse = nullptr;
    m_Obstacles = nullptr;
    m_ActiveObstacles = nullptr;
    m_PathResult = nullptr;
    dtNeighbourGrid::destroy(m_Grid);
    m_Grid = nullptr;
    m_LinkOccupancy.release();
    m_PathQueue.purge();
    dtDestroyNavMeshQuery(m_MainQuery);
    m_MainQuery = nullptr;
    for (dtNavMeshQuery*& query : m_JobQueries)
    {
        dtDestroyNavMeshQuery(query);
        query = nullptr;
    }
    m_NavMesh = nullptr;
    m_AgentCapacity = m_FreeAgentHead = 0;
    m_ObstacleCapacity = m_ObstacleCount = 0;
    m_ActiveAgentCount = m_ActiveObstacleCount = 0;
    m_MoveRequestCount = 0;
    m_JobCount = 0;
}

// ---- storage ----

void dtCrowdSimulation::initFreeSlot(int index)
{
    dtSimAgent& agent = m_Agents[index];
    std::memset(static_cast<void*>(&agent), 0, sizeof(dtSimAgent));
    agent.corridor.clear();
    agent.boundary.reset();
    // Free slots form a linked list through neighbourCount. Growing from 4 to 8 slots links 4 to
    // 5, 5 to 6, 6 to 7 and 7 to 8, and 8, being equal to the new capacity, marks the end.
    agent.neighbourCount = index + 1;
    m_Filters[index] = dtQueryFilter();
    std::memset(static_cast<void*>(&m_Traversals[index]), 0, sizeof(dtLinkTraversal));
}

// Adds slots behind the existing ones, so agent indices stay valid while agent addresses may
// change. The free list must be empty when this is called, because its head is overwritten with
// the first new slot.
bool dtCrowdSimulation::growAgents(int capacity)
{
    if (capacity <= m_AgentCapacity)
        return false;
    // The capacity changes only after all of these succeed. If a later one fails, the earlier
    // arrays are merely larger than m_AgentCapacity says, and a later call can grow them again.
    if (!growArray(m_Agents, capacity) || !growArray(m_MoveRequests, capacity) || !growArray(m_Filters, capacity) ||
        !growArray(m_Traversals, capacity) || !growArray(m_ActiveAgents, capacity) ||
        !m_LinkOccupancy.reserve(capacity))
        return false;
    for (int i = m_AgentCapacity; i < capacity; ++i)
        initFreeSlot(i);
    m_FreeAgentHead = m_AgentCapacity;
    m_AgentCapacity = capacity;
    rebuildGrid();
    return true;
}

bool dtCrowdSimulation::growObstacles(int capacity)
{
    if (capacity <= m_ObstacleCapacity)
        return false;
    if (!growArray(m_ObstacleInUse, capacity) || !growArray(m_Obstacles, capacity) ||
        !growArray(m_ActiveObstacles, capacity))
        return false;
    for (int i = m_ObstacleCapacity; i < capacity; ++i)
    {
        m_ObstacleInUse[i] = 0;
        std::memset(static_cast<void*>(&m_Obstacles[i]), 0, sizeof(dtSimObstacle));
    }
    m_ObstacleCapacity = capacity;
    rebuildGrid();
    return true;
}

// Builds the new grid before giving up the old one, so when memory runs out the crowd goes on with
// the grid it had. Both growers call this after updating their capacity, since the size is taken
// from the two capacities.
void dtCrowdSimulation::rebuildGrid()
{
    dtNeighbourGrid* grid = dtNeighbourGrid::create();
    if (grid == nullptr || !grid->init(kGridItemsPerBody * (m_AgentCapacity + m_ObstacleCapacity)))
    {
        dtNeighbourGrid::destroy(grid);
        return;
    }
    dtNeighbourGrid::destroy(m_Grid);
    m_Grid = grid;
}

// ---- agents ----

bool dtCrowdSimulation::isValidAgent(int index) const
{
    // The range test has to come first, as it guards the array access. Free slots count as
    // invalid.
    return index >= 0 && index < m_AgentCapacity && m_Agents[index].active != 0;
}

bool dtCrowdSimulation::addAgent(const float* position, const dtSimAgentParams& params, int* index)
{
    *index = -1;
    if (!dtIsUsableCrowdVector(position) || !dtIsUsableCrowdRadius(params.radius))
        return false;
    // A head equal to the capacity means that no slot is free. Doubling keeps reallocations rare,
    // and 0 needs its own case because doubling it would give 0 again.
    if (m_FreeAgentHead == m_AgentCapacity && !growAgents(m_AgentCapacity == 0 ? 1 : m_AgentCapacity * 2))
        return false;
    // The reference is taken only after the possible growth, which can move the whole array.
    const int slot = m_FreeAgentHead;
    dtSimAgent& agent = m_Agents[slot];
    m_FreeAgentHead = agent.neighbourCount;

    // The slot's own filter still carries the mask of its last use, so the search for a start
    // polygon uses a temporary filter with the new agent's mask.
    dtQueryFilter snapFilter;
    snapFilter.includeFlags = uint32_t(params.walkableMask);
    dtPolyRef ref = 0;
    float snapped[3];
    const bool found = m_MainQuery != nullptr && m_MainQuery->mesh() != nullptr &&
                       dtStatusSucceeded(m_MainQuery->findNearestPoly(position, m_QueryExtents, snapFilter, &ref,
                                                                       snapped)) &&
                       ref != 0;
    if (!found || !agent.corridor.init(m_NavMesh, kAgentCorridorCapacity))
    {
        // Puts the slot back at the head of the free list, leaving the list exactly as it was
        // before the attempt.
        agent.neighbourCount = m_FreeAgentHead;
        m_FreeAgentHead = slot;
        return false;
    }

    *index = slot;
    agent.corridor.reset(ref, snapped);
    agent.boundary.reset();
    // Must precede updateAgentParameters, which ignores slots that are not active and would leave
    // the new agent without its radius, speed and filter mask.
    agent.active = 1;
    updateAgentParameters(slot, params);
    agent.neighbourCount = 0;
    agent.cornerCount = 0;
    for (float* vector : {agent.collisionDisplacement, agent.desiredVelocity, agent.velocity,
                          agent.avoidanceVelocity, agent.measuredVelocity})
        navVset(vector, 0, 0, 0);
    navVcopy(agent.position, snapped);
    agent.shortcutTimer = 0.0f;
    agent.desiredSpeed = 0.0f;
    agent.remainingDistance = -1.0f;
    agent.state = kAgentIdle;
    agent.stopped = 0;
    agent.braking = 0;
    agent.hasRequest = 0;
    agent.snapPending = 0;
    return true;
}

void dtCrowdSimulation::removeAgent(int* index)
{
    if (!isValidAgent(*index))
        return;
    // Has to run while the agent is still active, because it returns early for inactive slots.
    // Otherwise the link the agent was crossing would stay marked as occupied.
    finishLinkTraversal(*index);
    dtSimAgent& agent = m_Agents[*index];
    agent.active = 0;
    agent.corridor.release();
    // The freed slot becomes the head of the list, so the next addAgent reuses it first. An index
    // kept elsewhere may then refer to a different agent.
    agent.neighbourCount = m_FreeAgentHead;
    m_FreeAgentHead = *index;
    *index = -1;
}

void dtCrowdSimulation::updateAgentParameters(int index, const dtSimAgentParams& params)
{
    // An unusable radius rejects the whole set, so none of the other parameters change either.
    if (!isValidAgent(index) || !dtIsUsableCrowdRadius(params.radius))
        return;
    dtSimAgent& agent = m_Agents[index];
    agent.radius = params.radius;
    agent.height = params.height;
    agent.maxAcceleration = params.maxAcceleration;
    agent.maxSpeed = params.maxSpeed;
    agent.priority = params.priority;
    agent.updateFlags = params.updateFlags;
    // The type indexes the five avoidance slots.
    agent.avoidanceType = clampAvoidanceType(params.avoidanceType);
    agent.walkableMask = params.walkableMask;
    // Only a changed mask can make the current path wrong, so repeating the same parameters costs
    // no new search. The default mask of -1 converts to all 32 bits set.
    if (m_Filters[index].includeFlags != uint32_t(params.walkableMask))
    {
        m_Filters[index].includeFlags = uint32_t(params.walkableMask);
        invalidateAgentPath(index);
    }
}

void dtCrowdSimulation::invalidateAgentPath(int index)
{
    if (!isValidAgent(index))
        return;
    dtSimAgent& agent = m_Agents[index];
    // An agent resting on a single polygon, with no corners and a complete path, has nothing to
    // plan again and is left alone.
    if (agent.cornerCount > 0 || agent.corridor.count > 1 || agent.corridor.isPartial())
        agent.corridor.markStale(true);
    if (agent.hasRequest == 0)
        return;
    // A search already running was begun under the old conditions, so it is started over.
    // hasRequest is tested first to spare the lookup for agents without a request.
    const int request = findMoveRequest(index);
    if (request >= 0)
        m_PathQueue.restartIfRunning(m_MoveRequests[request].queueHandle);
}

void dtCrowdSimulation::setAgentAreaCosts(int index, const float* costs, int count)
{
    if (!isValidAgent(index) || count <= 0)
        return;
    // Surplus entries are ignored, and areas beyond count keep their present cost. Unlike a mask
    // change, new costs do not mark the path stale here.
    const int copied = navMini(count, kNavAreaCount);
    for (int i = 0; i < copied; ++i)
        m_Filters[index].areaCost[i] = costs[i];
}

// Answers for free slots too, so callers have to look at active themselves. The pointer should not
// be kept across addAgent, which may reallocate the array.
const dtSimAgent* dtCrowdSimulation::getAgent(int index) const
{
    return index >= 0 && index < m_AgentCapacity ? &m_Agents[index] : nullptr;
}

const dtQueryFilter* dtCrowdSimulation::getAgentFilter(int index) const
{
    return index >= 0 && index < m_AgentCapacity ? &m_Filters[index] : nullptr;
}

const dtLinkTraversal* dtCrowdSimulation::getLinkTraversal(int index) const
{
    return index >= 0 && index < m_AgentCapacity ? &m_Traversals[index] : nullptr;
}

void dtCrowdSimulation::setLinkTraversalRef(int index, dtPolyRef ref)
{
    if (isValidAgent(index))
        m_Traversals[index].connection = ref;
}

// Any valid agent gets the new position, but only an idle one has its corridor moved along. For
// that agent the final position is the one the corridor reached, which can differ from the one
// asked for.
void dtCrowdSimulation::warpAgent(int index, const float* position)
{
    if (!isValidAgent(index) || !dtIsUsableCrowdVector(position))
        return;
    dtSimAgent& agent = m_Agents[index];
    navVcopy(agent.position, position);
    agent.remainingDistance = -1.0f;
    if (agent.state != kAgentIdle || m_MainQuery == nullptr)
        return;
    agent.corridor.advanceStart(position, *m_MainQuery, m_Filters[index]);
    agent.corridor.reset(agent.corridor.firstPolygon(), agent.corridor.position);
    navVcopy(agent.position, agent.corridor.position);
    agent.cornerCount = 0;
}

// Finds a polygon near the corridor's position again and rebuilds a minimal path there. The
// corridor is marked stale and partial so that it counts as needing a new search, while one
// provisional corner lets a moving agent keep its heading until then.
bool dtCrowdSimulation::replaceAgentOnMesh(int index)
{
    if (!isValidAgent(index) || m_MainQuery == nullptr)
        return false;
    dtSimAgent& agent = m_Agents[index];
    const dtQueryFilter& filter = m_Filters[index];
    dtPolyRef ref = 0;
    float nearest[3];
    m_MainQuery->findNearestPoly(agent.corridor.position, m_QueryExtents, filter, &ref, nearest);
    if (ref == 0)
    {
        // Comes before setValid because it resets the corridor, and the invalid mark has to be the
        // last word.
        resetAgentMove(index);
        agent.corridor.setValid(false);
        agent.cornerCount = 0;
        return false;
    }
    navVcopy(agent.position, nearest);
    agent.corridor.reset(ref, nearest);
    agent.corridor.markStale(true);
    agent.corridor.setPartial(true);
    if (agent.cornerCount == 0)
        return true;

    // The old corners belonged to the old path. Only the first is kept, as a direction to aim a
    // ray at.
    agent.cornerCount = 1;
    float oldCorner[3];
    navVcopy(oldCorner, agent.cornerPoints);
    float fraction = 0.0f;
    float hitPosition[3], hitNormal[3];
    dtPolyRef visited[kReplaceRayVisits];
    int visitedCount = 0;
    m_MainQuery->castRay(ref, nearest, oldCorner, filter, &fraction, hitPosition, hitNormal, visited, &visitedCount,
                         kReplaceRayVisits);
    // The single remaining corner is now the end of the path, whichever flag it had before.
    agent.cornerFlags[0] = kCornerEnd;
    // Without visited polygons there is no path to assign, and reading the last entry below would
    // use index -1. The corner falls back to the agent's own place.
    if (visitedCount == 0)
    {
        navVcopy(agent.cornerPoints, nearest);
        agent.cornerRefs[0] = ref;
        return true;
    }
    float point[3];
    // Stops the corner where the ray was blocked: from x = 0 towards x = 8 a fraction of 0.25
    // gives x = 2. The limit of 1 keeps the point from passing the old corner.
    navVlerp(point, nearest, oldCorner, navMinf(fraction, 1.0f));
    agent.corridor.assignPath(point, *m_MainQuery, visited, visitedCount, true);
    navVcopy(agent.cornerPoints, point);
    agent.cornerRefs[0] = visited[visitedCount - 1];
    return true;
}

void dtCrowdSimulation::resetAgentMove(int index)
{
    if (!isValidAgent(index))
        return;
    // Runs first because it may move the agent to the link's exit and set it walking. The corridor
    // reset below then uses that position, and the idle state set afterwards replaces walking.
    finishLinkTraversal(index);
    dtSimAgent& agent = m_Agents[index];
    agent.cornerCount = 0;
    agent.hasRequest = 0;
    agent.corridor.reset(agent.corridor.firstPolygon(), agent.position);
    agent.state = kAgentIdle;
    agent.remainingDistance = -1.0f;
    navVset(agent.desiredVelocity, 0, 0, 0);
}

// Ends a crossing at once by placing the agent at the link's exit and freeing the link for others.
// A connection of 0 means there is nothing to finish, so repeated calls do no harm.
void dtCrowdSimulation::finishLinkTraversal(int index)
{
    if (!isValidAgent(index))
        return;
    dtLinkTraversal& traversal = m_Traversals[index];
    if (traversal.connection == 0)
        return;
    // Needs the reference, so it has to come before the connection is cleared.
    m_LinkOccupancy.remove(traversal.connection);
    // The points and the progress stay: the traversal step of this update may still read them.
    traversal.connection = 0;
    dtSimAgent& agent = m_Agents[index];
    agent.state = kAgentWalking;
    navVcopy(agent.position, traversal.exit);
}

void dtCrowdSimulation::setAgentStopped(int index, bool stopped)
{
    if (isValidAgent(index))
        m_Agents[index].stopped = stopped ? 1 : 0;
}

float dtCrowdSimulation::getRemainingDistance(int index) const
{
    if (!isValidAgent(index))
        return dtInfinity();
    const dtSimAgent& agent = m_Agents[index];
    // Negative means not computed. A stored infinity passes this test as well and is returned as
    // it is.
    if (agent.remainingDistance >= 0.0f)
        return agent.remainingDistance;
    if (agent.state == kAgentOnLink)
        return dtInfinity();
    if (m_MainQuery == nullptr)
        return dtInfinity();
    // Computes the distance afresh from the corridor's next corners. The result is not stored, so
    // until remainingDistance is set elsewhere each call repeats the work.
    float points[kAgentMaxCorners * 3];
    uint8_t flags[kAgentMaxCorners];
    dtPolyRef refs[kAgentMaxCorners];
    int count = 0;
    agent.corridor.collectCorners(*m_MainQuery, kAgentMaxCorners, points, flags, refs, &count);
    return estimateRemainingDistance(agent.position, points, flags, count, agent.corridor);
}

const dtAvoidanceParams* dtCrowdSimulation::getAvoidanceParams(int slot) const
{
    return slot >= 0 && slot < kAvoidanceSlotCount ? &m_AvoidanceParams[slot] : nullptr;
}

void dtCrowdSimulation::setAvoidanceParams(int slot, const dtAvoidanceParams& params)
{
    if (slot >= 0 && slot < kAvoidanceSlotCount)
        m_AvoidanceParams[slot] = params;
}

// ---- obstacles ----

bool dtCrowdSimulation::addObstacle(int* index)
{
    *index = -1;
    int slot = -1;
    // Takes the lowest free slot by a linear scan, which ends as soon as one is found.
    for (int i = 0; i < m_ObstacleCapacity && slot < 0; ++i)
        if (m_ObstacleInUse[i] == 0)
            slot = i;
    if (slot < 0)
    {
        // Remembers the old capacity, which is the index of the first slot that growth adds: going
        // from 8 to 16 yields slot 8.
        const int first = m_ObstacleCapacity;
        if (!growObstacles(m_ObstacleCapacity == 0 ? 1 : m_ObstacleCapacity * 2))
            return false;
        slot = first;
    }
    // A reused slot still holds the previous obstacle's data. The new one starts at the origin
    // with zero velocity, radius and height until the setters are called.
    std::memset(static_cast<void*>(&m_Obstacles[slot]), 0, sizeof(dtSimObstacle));
    m_ObstacleInUse[slot] = 1;
    m_ObstacleCount++;
    *index = slot;
    return true;
}

void dtCrowdSimulation::removeObstacle(int* index)
{
    // A free or out-of-range index is ignored, so removing the same obstacle twice cannot lower
    // the count twice.
    if (*index < 0 || *index >= m_ObstacleCapacity || m_ObstacleInUse[*index] == 0)
        return;
    m_ObstacleInUse[*index] = 0;
    m_ObstacleCount--;
    *index = -1;
}

void dtCrowdSimulation::setObstaclePosition(int index, const float* position)
{
    if (index >= 0 && index < m_ObstacleCapacity && m_ObstacleInUse[index] != 0 && dtIsUsableCrowdVector(position))
        navVcopy(m_Obstacles[index].position, position);
}

void dtCrowdSimulation::setObstacleVelocity(int index, const float* velocity)
{
    if (index >= 0 && index < m_ObstacleCapacity && m_ObstacleInUse[index] != 0 && dtIsUsableCrowdVector(velocity))
        navVcopy(m_Obstacles[index].velocity, velocity);
}

void dtCrowdSimulation::setObstacleShape(int index, float radius, float height)
{
    // An unusable radius also leaves the height unchanged, so the two values always come from the
    // same call.
    if (index < 0 || index >= m_ObstacleCapacity || m_ObstacleInUse[index] == 0 || !dtIsUsableCrowdRadius(radius))
        return;
    m_Obstacles[index].radius = radius;
    m_Obstacles[index].height = height;
}

const dtSimObstacle* dtCrowdSimulation::getObstacle(int index) const
{
    return index >= 0 && index < m_ObstacleCapacity ? &m_Obstacles[index] : nullptr;
}
