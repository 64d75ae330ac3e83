#pragma once
// The crowd: moves every navigation agent of a scene over one tile mesh. It keeps pools of agent
// and obstacle slots, turns destination requests into sliced searches, lets each agent follow its
// corridor, steers with arrival braking and separation, avoids bodies and walls by velocity
// sampling, resolves overlaps and carries agents across off-mesh connections.
//
// Every operation runs on the main thread. One update runs its steps in a fixed order; four of
// them are split into up to 16 slices of the active agents that run as job groups (only for 50
// agents or more on a scheduler with workers), each slice with a query of its own, the main
// thread waiting for each group. Results never depend on the slicing.
//
// Positions, targets, velocities and radii that are not usable (dtCrowdMath.h) are refused where
// they come in: addAgent and the destination requests answer false, updateAgentParameters, warpAgent
// and the obstacle setters leave what was there.

#include <cstdint>

#include "Runtime/Navigation/Crowd/dtAvoidanceSampler.h"
#include "Runtime/Navigation/Crowd/dtCrowdTypes.h"
#include "Runtime/Navigation/Crowd/dtLinkOccupancySet.h"
#include "Runtime/Navigation/Crowd/dtPathRequestQueue.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"

class dtContext;
class dtHeightQuery;
class dtNavMesh;
class dtNavMeshQuery;
class dtNeighbourGrid;
class JobScheduler;

inline constexpr int kCrowdMaxJobs = 16;
inline constexpr int kCrowdAgentsPerJob = 50;
inline constexpr int kCrowdPathResultCapacity = 256;
inline constexpr int kCrowdMainQueryNodes = 512;
inline constexpr int kCrowdQueueSearchNodes = 4096;

// The number of jobs an update of that many active agents runs in with that many workers.
int dtCrowdJobCount(int workerCount, int activeAgents);

class dtCrowdSimulation
{
public:
    // One slice of the active agent list, for one job.
    struct JobSlice
    {
        dtCrowdSimulation* crowd;
        int index;
        // Places first .. first + count - 1 of the active list.
        int first;
        int count;
    };

    dtCrowdSimulation();
    ~dtCrowdSimulation();
    dtCrowdSimulation(const dtCrowdSimulation&) = delete;
    dtCrowdSimulation& operator=(const dtCrowdSimulation&) = delete;

    // ---- set-up ----
    bool init(int maxAgents, int maxSearchIterations);
    // The queue, the main query and the 16 job queries for the mesh; query extents (2s, 1.5s, 2s).
    bool attachNavMesh(const dtNavMesh* mesh, float snapSize);
    void setHeightQuery(const dtHeightQuery* query);
    void purge();
    // Null uses the process's scheduler when there is one; without one every step runs inline.
    void setJobScheduler(JobScheduler* scheduler) { m_Scheduler = scheduler; }

    // ---- agents ----
    bool addAgent(const float* position, const dtSimAgentParams& params, int* index);
    void removeAgent(int* index);
    void updateAgentParameters(int index, const dtSimAgentParams& params);
    void invalidateAgentPath(int index);
    void setAgentAreaCosts(int index, const float* costs, int count);
    const dtSimAgent* getAgent(int index) const;
    const dtQueryFilter* getAgentFilter(int index) const;
    const dtLinkTraversal* getLinkTraversal(int index) const;
    void setLinkTraversalRef(int index, dtPolyRef ref);
    bool setAgentDestination(int index, dtPolyRef targetRef, const float* targetPosition);
    bool moveAgentDestination(int index, dtPolyRef targetRef, const float* targetPosition);
    void warpAgent(int index, const float* position);
    bool replaceAgentOnMesh(int index);
    void resetAgentMove(int index);
    void finishLinkTraversal(int index);
    void setAgentStopped(int index, bool stopped);
    float getRemainingDistance(int index) const;
    bool isLinkOccupied(dtPolyRef ref) const { return m_LinkOccupancy.contains(ref); }
    void occupyLink(dtPolyRef ref) { m_LinkOccupancy.add(ref); }

    const dtAvoidanceParams* getAvoidanceParams(int slot) const;
    void setAvoidanceParams(int slot, const dtAvoidanceParams& params);

    // ---- obstacles ----
    bool addObstacle(int* index);
    void removeObstacle(int* index);
    void setObstaclePosition(int index, const float* position);
    void setObstacleVelocity(int index, const float* velocity);
    void setObstacleShape(int index, float radius, float height);
    const dtSimObstacle* getObstacle(int index) const;

    // ---- the step ----
    void update(float dt, dtContext* context);

    // ---- state ----
    int agentCapacity() const { return m_AgentCapacity; }
    int obstacleCapacity() const { return m_ObstacleCapacity; }
    int obstacleCount() const { return m_ObstacleCount; }
    int maxSearchIterations() const { return m_MaxSearchIterations; }
    const float* queryExtents() const { return m_QueryExtents; }
    dtNavMeshQuery* mainQuery() const { return m_MainQuery; }
    const dtNavMesh* navMesh() const { return m_NavMesh; }
    dtPathRequestQueue& pathQueue() { return m_PathQueue; }
    int moveRequestCount() const { return m_MoveRequestCount; }
    const dtMoveRequest& moveRequest(int index) const { return m_MoveRequests[index]; }
    // Of the last update.
    int activeAgentCount() const { return m_ActiveAgentCount; }
    const int* activeAgents() const { return m_ActiveAgents; }
    int jobCount() const { return m_JobCount; }
    const JobSlice& jobSlice(int index) const { return m_Slices[index]; }
    bool isValidAgent(int index) const;

private:
    // Tests set agent states the public operations reach only over many updates.
    friend struct dtCrowdProbe;
    typedef void (dtCrowdSimulation::*SlicePhase)(const JobSlice& slice);

    // Storage.
    bool growAgents(int capacity);
    bool growObstacles(int capacity);
    void rebuildGrid();
    void initFreeSlot(int index);

    // Requests and path upkeep (steps 5 and 6).
    int findMoveRequest(int agent) const;
    dtMoveRequest* appendMoveRequest(int agent);
    void processMoveRequests();
    void retarget(dtMoveRequest& request);
    void queueRequest(dtMoveRequest& request);
    void collectRequestResult(dtMoveRequest& request);
    void removeMoveRequest(int index);
    void pickShortcutAgent(float dt);

    // The update's order.
    void collectActive();
    void buildSlices();
    void runPhase(SlicePhase phase);
    static void* runSliceJob(void* userData);
    void timerStart(int label);
    void timerStop(int label);

    // Neighbours, boundaries and corners (steps 8 and 11).
    void rebuildNeighbourGrid();
    void findNeighbours(dtSimAgent& agent);
    void updateBoundary(dtSimAgent& agent, const dtQueryFilter& filter, const dtNavMeshQuery& query);
    void updateCorners(dtSimAgent& agent, const dtQueryFilter& filter, const dtNavMeshQuery& query);
    void senseSlice(const JobSlice& slice);

    // Movement (steps 12 to 16).
    void triggerLinks();
    void steerSlice(const JobSlice& slice);
    void steerAgent(dtSimAgent& agent);
    float distanceToPathEnd(const dtSimAgent& agent, float limit) const;
    void applyArrivalSnaps();
    void separate(dtSimAgent& agent);
    void avoidSlice(const JobSlice& slice);
    void integrateSlice(const JobSlice& slice);
    void resolveCollisions();
    void traverseLinks();
    void followUpSlice(const JobSlice& slice);

    // Neighbour-grid ids.
    bool isAgentId(int id) const { return id < m_ActiveAgentCount; }
    const dtSimAgent& agentOfId(int id) const { return m_Agents[m_ActiveAgents[id]]; }
    const dtSimObstacle& obstacleOfId(int id) const { return m_Obstacles[m_ActiveObstacles[id - m_ActiveAgentCount]]; }
    int slotOf(const dtSimAgent& agent) const { return int(&agent - m_Agents); }

    int m_AgentCapacity = 0;
    int m_FreeAgentHead = 0;
    int m_MaxSearchIterations = 0;
    dtSimAgent* m_Agents = nullptr;
    dtLinkTraversal* m_Traversals = nullptr;
    dtQueryFilter* m_Filters = nullptr;
    dtPathRequestQueue m_PathQueue;
    dtAvoidanceParams m_AvoidanceParams[kAvoidanceSlotCount];
    dtNeighbourGrid* m_Grid = nullptr;
    dtPolyRef* m_PathResult = nullptr;
    dtLinkOccupancySet m_LinkOccupancy;
    int* m_ActiveAgents = nullptr;
    int m_ActiveAgentCount = 0;
    int* m_ActiveObstacles = nullptr;
    int m_ActiveObstacleCount = 0;
    int m_ObstacleCapacity = 0;
    int m_ObstacleCount = 0;
    uint8_t* m_ObstacleInUse = nullptr;
    dtSimObstacle* m_Obstacles = nullptr;
    float m_QueryExtents[3] = {0, 0, 0};
    dtMoveRequest* m_MoveRequests = nullptr;
    int m_MoveRequestCount = 0;
    dtNavMeshQuery* m_MainQuery = nullptr;
    const dtNavMesh* m_NavMesh = nullptr;

    // The update's job split.
    dtNavMeshQuery* m_JobQueries[kCrowdMaxJobs] = {};
    JobSlice m_Slices[kCrowdMaxJobs] = {};
    int m_JobCount = 0;
    SlicePhase m_CurrentPhase = nullptr;
    float m_DeltaTime = 0.0f;
    dtContext* m_Context = nullptr;
    JobScheduler* m_Scheduler = nullptr;
};

// A crowd in navigation memory (null without memory), and its release.
dtCrowdSimulation* dtAllocCrowd();
void dtFreeCrowd(dtCrowdSimulation* crowd);
