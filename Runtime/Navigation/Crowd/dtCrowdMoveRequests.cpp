// Destination requests and path upkeep: at most one request per agent, a sliced search for each
// in the path request queue, the agent standing on its polygon while the search runs, and the
// search-based shortcut of one agent per update (steps 5 and 6 of the update).

#include <cstring>

#include "Runtime/Navigation/Crowd/dtCrowdMath.h"
#include "Runtime/Navigation/Crowd/dtCrowdSimulation.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"

namespace crowdmoverequests_detail
{
constexpr float kShortcutInterval = 0.5f;
constexpr int kShortcutMinimumPolygons = 3;
constexpr int kRetargetSlideVisits = 16;
}  // namespace crowdmoverequests_detail

using namespace crowdmoverequests_detail;

// The index holds only until a request is removed, because removal shifts the later ones down by
// one.
int dtCrowdSimulation::findMoveRequest(int agent) const
{
    for (int i = 0; i < m_MoveRequestCount; ++i)
        if (m_MoveRequests[i].agent == agent)
            return i;
    return -1;
}

dtMoveRequest* dtCrowdSimulation::appendMoveRequest(int agent)
{
    if (m_MoveRequestCount >= m_AgentCapacity)
        return nullptr;
    dtMoveRequest& request = m_MoveRequests[m_MoveRequestCount++];
    // A zeroed request has no retarget waiting and no search handle: retargetRef 0 and queueHandle
    // 0 both mean none.
    std::memset(static_cast<void*>(&request), 0, sizeof(dtMoveRequest));
    request.agent = agent;
    return &request;
}

// Reuses the agent's request when there is one. Going back to pending with handle 0 means that a
// search already queued for the old target is never read, and the trail starts again at the new
// target polygon.
bool dtCrowdSimulation::setAgentDestination(int index, dtPolyRef targetRef, const float* targetPosition)
{
    if (!isValidAgent(index) || !dtIsUsableCrowdVector(targetPosition))
        return false;
    const int found = findMoveRequest(index);
    dtMoveRequest* request = found >= 0 ? &m_MoveRequests[found] : appendMoveRequest(index);
    if (request == nullptr)
        return false;
    request->targetRef = targetRef;
    navVcopy(request->targetPosition, targetPosition);
    request->queueHandle = 0;
    request->state = kRequestPending;
    request->trail[0] = targetRef;
    request->trailCount = 1;
    dtSimAgent& agent = m_Agents[index];
    // An agent on a link keeps its state, since traverseLinks goes on moving it whatever the state
    // says. Set to walking, it would be steered and integrated at the same time.
    if (agent.state != kAgentOnLink)
        agent.state = kAgentWalking;
    agent.hasRequest = 1;
    return true;
}

bool dtCrowdSimulation::moveAgentDestination(int index, dtPolyRef targetRef, const float* targetPosition)
{
    if (!isValidAgent(index) || !dtIsUsableCrowdVector(targetPosition))
        return false;
    const int found = findMoveRequest(index);
    dtMoveRequest* request = found >= 0 ? &m_MoveRequests[found] : appendMoveRequest(index);
    if (request == nullptr)
        return false;
    // Only a new request starts as a retarget. One that is pending or queued keeps its state, so
    // its search goes on and retarget() moves its end instead.
    if (found < 0)
        request->state = kRequestRetarget;
    request->retargetRef = targetRef;
    navVcopy(request->retargetPosition, targetPosition);
    dtSimAgent& agent = m_Agents[index];
    if (agent.state != kAgentOnLink)
        agent.state = kAgentWalking;
    agent.hasRequest = 1;
    return true;
}

void dtCrowdSimulation::retarget(dtMoveRequest& request)
{
    dtSimAgent& agent = m_Agents[request.agent];
    const dtQueryFilter& filter = m_Filters[request.agent];
    // With no search under way the corridor's own end is moved. The request is then done and
    // leaves the list in the same update.
    if (request.state == kRequestRetarget)
    {
        agent.corridor.advanceTarget(request.retargetPosition, *m_MainQuery, filter);
        request.state = kRequestValid;
    }
    else
    {
        // The search already running keeps its end; the trail records where the target went.
        float end[3];
        dtPolyRef visited[kRetargetSlideVisits];
        int visitedCount = 0;
        // Starts at the trail's last polygon and the current target, which is where the previous
        // retarget ended, so that several moves during one search join into one trail.
        m_MainQuery->slideAlongSurface(request.trail[request.trailCount - 1], request.targetPosition,
                                       request.retargetPosition, filter, end, visited, &visitedCount,
                                       kRetargetSlideVisits);
        request.trailCount = spliceVisitedAtEnd(request.trail, request.trailCount, kMoveRequestTrailCapacity, visited,
                                                visitedCount);
        navVcopy(request.targetPosition, end);
    }
    // Marks the retarget as taken; processMoveRequests would otherwise apply it again at the next
    // update.
    request.retargetRef = 0;
    navVset(request.retargetPosition, 0, 0, 0);
}

void dtCrowdSimulation::queueRequest(dtMoveRequest& request)
{
    dtSimAgent& agent = m_Agents[request.agent];
    const dtPolyRef start = agent.corridor.firstPolygon();
    const uint32_t handle = m_PathQueue.request(start, request.targetRef, agent.corridor.position,
                                                request.targetPosition, m_Filters[request.agent]);
    // The queue took nothing. The request stays pending and is offered again at the next update,
    // and the agent keeps its present corridor until then.
    if (handle == 0)
        return;
    request.queueHandle = handle;
    // The agent stands on its polygon while the search runs.
    agent.corridor.assignPath(agent.corridor.position, *m_MainQuery, &start, 1, false);
    request.state = kRequestQueued;
}

// Turns a finished search into the agent's corridor: splice the target's trail onto the end, put
// the polygons crossed meanwhile in front, and clamp the target when the path ends on another
// polygon than the one asked for. Leaves the request queued, valid or failed.
void dtCrowdSimulation::collectRequestResult(dtMoveRequest& request)
{
    dtSimAgent& agent = m_Agents[request.agent];
    dtAgentCorridor& corridor = agent.corridor;
    const dtQueryStatus status = m_PathQueue.getRequestStatus(request.queueHandle);
    if (dtStatusFailed(status))
    {
        request.queueHandle = 0;
        request.state = kRequestFailed;
        corridor.setValid(false);
        return;
    }
    // Neither failed nor succeeded: the search is still running, so the request stays queued and
    // is asked about again at the next update.
    if (!dtStatusSucceeded(status))
        return;

    int count = 0;
    uint32_t startCounter = 0;
    const dtQueryStatus result = m_PathQueue.getPathResult(request.queueHandle, m_PathResult,
                                                           kCrowdPathResultCapacity, &count, &startCounter);
    request.queueHandle = 0;
    corridor.changeStamp = startCounter;
    // A trail of one entry is just the requested polygon, so there is nothing to splice.
    if (request.trailCount >= 2)
        count = spliceVisitedAtEnd(m_PathResult, count, kCrowdPathResultCapacity, request.trail, request.trailCount);
    // The search started on the polygon the agent was put on, which is still the corridor's last
    // one. A result that starts elsewhere cannot be joined to the corridor. The count is tested
    // first so that an empty result is not read.
    if (!dtStatusSucceeded(result) || count <= 0 || m_PathResult[0] != corridor.lastPolygon())
    {
        request.state = kRequestFailed;
        return;
    }
    // The polygons the agent crossed while the search ran come first.
    if (corridor.count >= 2)
    {
        // The corridor's last polygon is left out because the result begins with it. Corridor P Q
        // S and result S T U give prefix 2 and the path P Q S T U. When the buffer is too small,
        // the far end of the result is cut.
        const int prefix = corridor.count - 1;
        const int kept = navMini(count, kCrowdPathResultCapacity - prefix);
        // The result moves up before the prefix is written over its old place; the ranges can
        // overlap, hence memmove.
        std::memmove(m_PathResult + prefix, m_PathResult, sizeof(dtPolyRef) * size_t(navMaxi(kept, 0)));
        std::memcpy(m_PathResult, corridor.path, sizeof(dtPolyRef) * size_t(prefix));
        count = prefix + navMaxi(kept, 0);
    }
    // The path can end elsewhere when the search was partial, the target slid to another polygon
    // or the end was cut. The target then has to lie on the polygon the path really ends on.
    if (m_PathResult[count - 1] != request.targetRef)
    {
        float clamped[3];
        if (m_MainQuery->clampToPolygon(m_PathResult[count - 1], request.targetPosition, clamped) != kStatusSucceeded)
        {
            request.state = kRequestFailed;
            return;
        }
        navVcopy(request.targetPosition, clamped);
    }
    corridor.assignPath(request.targetPosition, *m_MainQuery, m_PathResult, count,
                        (status & kDetailPartialPath) != 0);
    request.state = kRequestValid;
}

void dtCrowdSimulation::removeMoveRequest(int index)
{
    // Must come before the move below, which overwrites this entry with the next one.
    m_Agents[m_MoveRequests[index].agent].hasRequest = 0;
    // Lowered first, so that count minus index is the number of later entries: removing index 1 of
    // 5 leaves a count of 4 and moves 3. Their order is kept.
    m_MoveRequestCount--;
    std::memmove(m_MoveRequests + index, m_MoveRequests + index + 1,
                 sizeof(dtMoveRequest) * size_t(m_MoveRequestCount - index));
}

// Runs in three passes: apply retargets and queue pending requests, give the queue its search
// iterations, then collect results and drop finished requests. A short search can therefore be
// queued and answered in one update.
void dtCrowdSimulation::processMoveRequests()
{
    for (int i = 0; i < m_MoveRequestCount; ++i)
    {
        dtMoveRequest& request = m_MoveRequests[i];
        const dtSimAgent& agent = m_Agents[request.agent];
        if (agent.active == 0 || agent.hasRequest == 0)
        {
            request.state = kRequestFailed;
            continue;
        }
        // Comes before queueing, so that a pending request searches towards the moved target
        // position.
        if (request.retargetRef != 0)
            retarget(request);
        if (request.state == kRequestPending)
            queueRequest(request);
    }
    m_PathQueue.update(m_MaxSearchIterations);
    for (int i = 0; i < m_MoveRequestCount;)
    {
        dtMoveRequest& request = m_MoveRequests[i];
        if (request.state == kRequestQueued)
            collectRequestResult(request);
        // After a removal the next request sits at i, so the index advances only when this one
        // stays.
        if (request.state == kRequestFailed || request.state == kRequestValid)
            removeMoveRequest(i);
        else
            ++i;
    }
}

// Gives the search to the agent that has waited longest, which keeps the cost to one search per
// update and lets agents take turns. With timers at 0.6, 0.9 and 0.7 the second is chosen and
// starts again from 0, and the third leads next time.
void dtCrowdSimulation::pickShortcutAgent(float dt)
{
    int chosen = -1;
    float longest = kShortcutInterval;
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        dtSimAgent& agent = m_Agents[m_ActiveAgents[i]];
        // The timer stands still while an agent is not walking or its corridor is too short to
        // gain from a shortcut.
        if (agent.state != kAgentWalking || agent.corridor.count < kShortcutMinimumPolygons)
            continue;
        agent.shortcutTimer += dt;
        if (agent.shortcutTimer > longest)
        {
            longest = agent.shortcutTimer;
            chosen = m_ActiveAgents[i];
        }
    }
    if (chosen < 0)
        return;
    m_Agents[chosen].corridor.shortcutBySearch(*m_MainQuery, m_Filters[chosen]);
    m_Agents[chosen].shortcutTimer = 0.0f;
}
