/*
 * Keeps an agent's path, position and target in step as either end moves. init allocates the path
 * buffer, reset or assignPath fills it, and the advance and shortcut methods then edit it in place
 * through the splice functions, which look for a polygon shared by the path and a visited list and
 * rebuild the path around it within its capacity. The corner collections only read the corridor.
 * Methods that may alter position, target or path raise revision, which stamp and matches use to
 * tell whether corners pulled earlier still hold. A failed slide or a polygon the filter rejects
 * clears the valid flag and leaves the path in place.
 */
#include "Runtime/Navigation/Crowd/dtAgentCorridor.h"

#include <cstring>

#include "Runtime/Navigation/TileLibrary/NavMemory.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"

namespace agentcorridor_detail
{
// Corners this close to the position (squared, on x-z) are where the agent already is.
constexpr float kCornerReachedSq = 1e-4f;

// For the first P[i] (in the scan's direction) that V holds: i, and the lowest j with V[j] == P[i].
bool findCommonPolygon(const dtPolyRef* path, int m, const dtPolyRef* visited, int n, bool fromEnd, int& i, int& j)
{
    for (int step = 0; step < m; ++step)
    {
        // Scanning from the end finds the shared polygon nearest the target, scanning from the
        // front the one nearest the agent, so a splice drops the longest stretch it can.
        const int at = fromEnd ? m - 1 - step : step;
        int found = -1;
        // Counting down and overwriting leaves the lowest index: for visited A, B, A and a path
        // polygon A, found becomes 2 and then 0.
        for (int k = n - 1; k >= 0; --k)
            if (visited[k] == path[at])
                found = k;
        if (found >= 0)
        {
            i = at;
            j = found;
            return true;
        }
    }
    return false;
}

int indexOf(const dtPolyRef* path, int count, dtPolyRef ref)
{
    for (int i = 0; i < count; ++i)
        if (path[i] == ref)
            return i;
    return -1;
}
}  // namespace agentcorridor_detail

using namespace agentcorridor_detail;

// Visited runs from the old first polygon to the one now stood on, so it goes in reversed. Path A
// B C D with visited A B E shares B at i = 1, j = 1; head is 2 and tail is 2, which gives E B C D.
int spliceVisitedAtStart(dtPolyRef* path, int m, int capacity, const dtPolyRef* visited, int n)
{
    int i = 0, j = 0;
    if (n <= 0 || m <= 0 || !findCommonPolygon(path, m, visited, n, true, i, j))
        return m;
    // The new front has priority over the old rest: with capacity 3 the example above keeps E B C
    // and loses its target end. The outer maximum keeps tail from going negative.
    const int head = navMini(n - j, capacity);
    const int tail = navMaxi(navMini(m - i - 1, capacity - head), 0);
    // The tail has to move before the head is written, or the head could overwrite polygons still
    // needed. The ranges may overlap, hence memmove.
    std::memmove(path + head, path + i + 1, sizeof(dtPolyRef) * size_t(tail));
    for (int k = 0; k < head; ++k)
        path[k] = visited[n - 1 - k];
    return head + tail;
}

// Visited runs outwards from the old last polygon, so it is appended in its own order. Path A B C
// with visited C D gives A B C D; with visited C B F the scan from the front meets B first, and
// the result is A B F without the detour through C.
int spliceVisitedAtEnd(dtPolyRef* path, int m, int capacity, const dtPolyRef* visited, int n)
{
    int i = 0, j = 0;
    if (n <= 0 || m <= 0 || !findCommonPolygon(path, m, visited, n, false, i, j))
        return m;
    // The shared polygon itself stays, and copying starts one past it in visited so that it does
    // not appear twice.
    const int kept = i + 1;
    const int appended = navMaxi(navMini(n - j - 1, capacity - kept), 0);
    std::memcpy(path + kept, visited + j + 1, sizeof(dtPolyRef) * size_t(appended));
    return kept + appended;
}

// Here visited leads from the path's start towards a polygon further along, so it replaces the
// front in its own order. Path A B C D with visited A E D shares D at i = 3, j = 2; head A E and
// tail D give A E D.
int spliceShortcutAtStart(dtPolyRef* path, int m, int capacity, const dtPolyRef* visited, int n)
{
    int i = 0, j = 0;
    // With j at 0 the shared polygon is the first visited one, so there is nothing to put in front
    // of it and the path stays.
    if (n <= 0 || m <= 0 || !findCommonPolygon(path, m, visited, n, true, i, j) || j < 1)
        return m;
    const int head = navMini(j, capacity);
    // The shared polygon is counted in the tail, not in the head, unlike in spliceVisitedAtStart.
    const int tail = navMaxi(navMini(m - i, capacity - head), 0);
    std::memmove(path + head, path + i, sizeof(dtPolyRef) * size_t(tail));
    std::memcpy(path, visited, sizeof(dtPolyRef) * size_t(head));
    return head + tail;
}

// Forgets path and portals without freeing them, so a corridor that owns buffers has to go through
// release first. The zero changeStamp makes isStale answer true.
void dtAgentCorridor::clear()
{
    revision++;
    navVset(position, 0, 0, 0);
    navVset(target, 0, 0, 0);
    mesh = nullptr;
    path = nullptr;
    count = 0;
    capacity = 0;
    flags = 0;
    changeStamp = 0;
    portals = nullptr;
}

// Frees the old buffers first, so path and portals must be null or come from an earlier init. When
// it returns false the corridor has capacity 0 and no polygons. Failing to get the portal memo
// does not fail the call.
bool dtAgentCorridor::init(const dtNavMesh* navMesh, int pathCapacity)
{
    revision++;
    release();
    if (pathCapacity <= 0)
        return false;
    path = static_cast<dtPolyRef*>(navAllocate(sizeof(dtPolyRef) * size_t(pathCapacity)));
    if (path == nullptr)
        return false;
    // The corners come out the same without it.
    portals = static_cast<dtPortalMemo*>(navAllocate(sizeof(dtPortalMemo)));
    if (portals != nullptr)
    {
        portals->mesh = nullptr;
        portals->count = 0;
    }
    mesh = navMesh;
    capacity = pathCapacity;
    count = 0;
    flags = kCorridorValid;
    changeStamp = mesh != nullptr ? mesh->changeCounter() : 0;
    return true;
}

// Leaves mesh, flags, position and target as they are. The raised revision keeps an older stamp
// from matching even if a later allocation gets the same address for path.
void dtAgentCorridor::release()
{
    revision++;
    navFree(path);
    path = nullptr;
    navFree(portals);
    portals = nullptr;
    capacity = 0;
    count = 0;
}

// Position and target become the same point and the path the single polygon ref. Without a buffer
// only the points, flags and stamp are set. Writing flags whole also drops the partial bit.
void dtAgentCorridor::reset(dtPolyRef ref, const float* point)
{
    revision++;
    navVcopy(position, point);
    navVcopy(target, point);
    if (capacity > 0)
    {
        path[0] = ref;
        count = 1;
    }
    flags = kCorridorValid;
    changeStamp = mesh != nullptr ? mesh->changeCounter() : 0;
}

// Position is not touched, so polygons should begin with the one the agent stands on. The change
// stamp is not renewed either; markStale does that. When n exceeds the capacity, the polygons at
// the target end are the ones dropped.
void dtAgentCorridor::assignPath(const float* newTarget, const dtNavMeshQuery& query, const dtPolyRef* polygons,
                                 int n, bool partial)
{
    revision++;
    navVcopy(target, newTarget);
    count = navMaxi(navMini(n, capacity), 0);
    // memmove allows polygons to point into path itself.
    if (count > 0)
        std::memmove(path, polygons, sizeof(dtPolyRef) * size_t(count));
    flags = uint8_t((count > 0 ? kCorridorValid : 0) | (partial ? kCorridorPartial : 0));
    // The target is put on the surface of the last polygon; if no height is found it keeps the one
    // it was given.
    float height = 0.0f;
    if (count > 0 && query.polygonHeight(path[count - 1], target, &height) == kStatusSucceeded)
        target[1] = height;
}

// Slides from the first polygon and makes the polygon where the slide ends the new front of the
// path. When the slide fails, position and path stay and only the valid flag goes.
void dtAgentCorridor::advanceStart(const float* newPosition, const dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    // An exact test on x-z: a change of height alone is ignored, and revision stays, so corners
    // already pulled can still be reused.
    if (navVdistSq2D(position, newPosition) == 0.0f)
        return;
    revision++;
    float end[3];
    dtPolyRef visited[kCorridorMaxSlideVisits];
    int visitedCount = 0;
    const dtQueryStatus status = query.slideAlongSurface(firstPolygon(), position, newPosition, filter, end, visited,
                                                         &visitedCount, kCorridorMaxSlideVisits);
    if (dtStatusFailed(status))
    {
        setValid(false);
        return;
    }
    count = spliceVisitedAtStart(path, count, capacity, visited, visitedCount);
    // The height comes from the new first polygon. If that fails the old height is restored,
    // whatever the call left in the variable.
    float height = position[1];
    if (count > 0 && query.polygonHeight(path[0], end, &height) != kStatusSucceeded)
        height = position[1];
    navVset(position, end[0], height, end[2]);
}

// Mirrors advanceStart at the other end: it slides from the last polygon and extends or cuts the
// path there. There is no early return for an unchanged target, so each call raises revision.
void dtAgentCorridor::advanceTarget(const float* newTarget, const dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    revision++;
    float end[3];
    dtPolyRef visited[kCorridorMaxSlideVisits];
    int visitedCount = 0;
    const dtQueryStatus status = query.slideAlongSurface(lastPolygon(), target, newTarget, filter, end, visited,
                                                         &visitedCount, kCorridorMaxSlideVisits);
    if (dtStatusFailed(status))
    {
        setValid(false);
        return;
    }
    count = spliceVisitedAtEnd(path, count, capacity, visited, visitedCount);
    float height = target[1];
    if (count > 0 && query.polygonHeight(path[count - 1], end, &height) != kStatusSucceeded)
        height = target[1];
    navVset(target, end[0], height, end[2]);
}

// The path shrinks to its last polygon, which now holds both position and target. With an empty
// path only the position moves.
void dtAgentCorridor::snapToEnd()
{
    revision++;
    navVcopy(position, target);
    if (count > 0)
    {
        path[0] = path[count - 1];
        count = 1;
    }
}

// Drops the path up to and including the connection and puts the agent at its exit. In A B L C D
// with connection L, at is 2, previous is B, count becomes 5 - 3 = 2 and the path is C D. When the
// connection is already first, nothing is removed and previous stays 0.
bool dtAgentCorridor::enterOffMeshLink(dtPolyRef connection, const dtNavMeshQuery& query, float* entry, float* exit)
{
    revision++;
    const int at = indexOf(path, count, connection);
    // A connection at the very end has no polygon after it to land on.
    if (at < 0 || at == count - 1)
        return false;
    dtPolyRef previous = 0;
    if (at > 0)
    {
        previous = path[at - 1];
        count -= at + 1;
        std::memmove(path, path + at + 1, sizeof(dtPolyRef) * size_t(count));
    }
    // previous goes along with the connection to look up its two ends; the position changes only
    // once they are known.
    if (query.mesh()->connectionEndPoints(previous, connection, entry, exit) != kStatusSucceeded)
        return false;
    navVcopy(position, exit);
    return true;
}

// An empty path is not pulled at all; its status 0 and n = 0 come out of trimCorners as success
// with no corners.
dtQueryStatus dtAgentCorridor::collectCorners(const dtNavMeshQuery& query, int maximum, float* points,
                                              uint8_t* cornerFlags, dtPolyRef* refs, int* cornerCount) const
{
    int n = 0;
    const dtQueryStatus pulled =
        count > 0 ? query.pullStringPath(position, target, path, count, points, cornerFlags, refs, &n, maximum, nullptr,
                                         portals)
                  : 0;
    return trimCorners(points, cornerFlags, refs, n, pulled, cornerCount);
}

dtQueryStatus dtAgentCorridor::collectCorners(const dtNavMeshQuery& query, int maximum, float* points,
                                              uint8_t* cornerFlags, dtPolyRef* refs, int* cornerCount,
                                              int fewerMaximum, dtPulledCorners* fewer) const
{
    if (fewerMaximum > kCorridorMaxPulledCorners)
    {
        // Not room for them: what fewer holds serves no later collection.
        fewer->count = 0;
        // The failed status makes collectPulledCorners give no corners.
        fewer->status = kStatusFailed | kDetailBadArgument;
        return collectCorners(query, maximum, points, cornerFlags, refs, cornerCount);
    }
    int n = 0;
    dtPullPrefix prefix{};
    prefix.capacity = fewerMaximum;
    const dtQueryStatus pulled = count > 0 ? query.pullStringPath(position, target, path, count, points, cornerFlags,
                                                                  refs, &n, maximum, &prefix, portals)
                                           : 0;
    // A pull that stopped at fewerMaximum corners shares all but its last with this one.
    fewer->count = count > 0 ? prefix.count : 0;
    fewer->status = count > 0 ? prefix.status : 0;
    // This has to come before trimCorners, which shifts points, cornerFlags and refs in place;
    // fewer must hold the corners as pulled.
    if (fewer->count > 0)
    {
        // With a prefix count of 2, shared is 1: the first corner is copied from the full pull and
        // the second comes from prefix.last.
        const int shared = fewer->count - 1;
        std::memcpy(fewer->points, points, sizeof(float) * 3 * size_t(shared));
        std::memcpy(fewer->flags, cornerFlags, size_t(shared));
        std::memcpy(fewer->refs, refs, sizeof(dtPolyRef) * size_t(shared));
        navVcopy(&fewer->points[shared * 3], prefix.last);
        fewer->flags[shared] = prefix.lastFlags;
        fewer->refs[shared] = prefix.lastRef;
    }
    return trimCorners(points, cornerFlags, refs, n, pulled, cornerCount);
}

// Copies before trimming so that pulled stays unchanged and can serve again. The output arrays
// need room for pulled.count corners, even if fewer remain after the trim.
dtQueryStatus dtAgentCorridor::collectPulledCorners(const dtPulledCorners& pulled, float* points,
                                                    uint8_t* cornerFlags, dtPolyRef* refs, int* cornerCount) const
{
    const int n = pulled.count;
    if (n > 0)
    {
        std::memcpy(points, pulled.points, sizeof(float) * 3 * size_t(n));
        std::memcpy(cornerFlags, pulled.flags, size_t(n));
        std::memcpy(refs, pulled.refs, sizeof(dtPolyRef) * size_t(n));
    }
    return trimCorners(points, cornerFlags, refs, n, pulled.status, cornerCount);
}

dtQueryStatus dtAgentCorridor::trimCorners(float* points, uint8_t* cornerFlags, dtPolyRef* refs, int n,
                                           dtQueryStatus pulled, int* cornerCount) const
{
    *cornerCount = 0;
    // A failed pull is reported as success with no corners, so callers have to look at
    // cornerCount.
    if (dtStatusFailed(pulled) || n <= 0)
        return kStatusSucceeded;

    // Skips leading corners within 0.01 units, the root of 1e-4. Corners 0.005, 3 and 7 units away
    // leave the last two. An off-mesh connection is kept however near it is, as the agent still
    // has to take it.
    int first = 0;
    while (first < n && (cornerFlags[first] & kCornerOffMeshConnection) == 0 &&
           navVdistSq2D(&points[first * 3], position) <= kCornerReachedSq)
        first++;
    if (first > 0)
    {
        n -= first;
        std::memmove(points, points + first * 3, sizeof(float) * 3 * size_t(n));
        std::memmove(cornerFlags, cornerFlags + first, size_t(n));
        std::memmove(refs, refs + first, sizeof(dtPolyRef) * size_t(n));
    }
    // Corners beyond a connection can only be walked to after crossing it, so the list ends with
    // the connection itself.
    for (int i = 0; i < n; ++i)
        if ((cornerFlags[i] & kCornerOffMeshConnection) != 0)
        {
            n = i + 1;
            break;
        }
    *cornerCount = n;
    // Only the partial path detail is passed on; other detail bits of the pull are masked out.
    return kStatusSucceeded | (pulled & kDetailPartialPath);
}

// Records the mesh of the query, which does the pulling, rather than the corridor's own. A null
// mesh can be stamped, but matches refuses it.
dtCorridorStamp dtAgentCorridor::stamp(const dtNavMesh* queryMesh) const
{
    dtCorridorStamp result{};
    navVcopy(result.position, position);
    navVcopy(result.target, target);
    result.mesh = queryMesh;
    result.path = path;
    result.count = count;
    result.revision = revision;
    result.meshChanges = queryMesh != nullptr ? queryMesh->changeCounter() : 0;
    result.meshTileChanges = queryMesh != nullptr ? queryMesh->tileChangeCounter() : 0;
    result.valid = 1;
    return result;
}

// A zeroed stamp has valid 0 and matches nothing. Revision covers edits that leave the path
// pointer and count the same, and the two mesh counters cover changes beneath an unchanged path.
bool dtAgentCorridor::matches(const dtCorridorStamp& stamp, const dtNavMesh* queryMesh) const
{
    // Positions compared bit for bit: the pull of an equal but differently signed zero need not agree.
    return stamp.valid != 0 && stamp.revision == revision && stamp.path == path && stamp.count == count &&
           stamp.mesh == queryMesh && queryMesh != nullptr && stamp.meshChanges == queryMesh->changeCounter() &&
           stamp.meshTileChanges == queryMesh->tileChangeCounter() &&
           std::memcmp(stamp.position, position, sizeof(position)) == 0 &&
           std::memcmp(stamp.target, target, sizeof(target)) == 0;
}

// Casts a ray from position to point and, if it gets more than 99% of the way, takes the polygons
// it crossed as the new front. Position and target do not move.
void dtAgentCorridor::shortcutVisible(const float* point, const dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    revision++;
    float fraction = 0.0f;
    float hitPosition[3], hitNormal[3];
    dtPolyRef visited[kCorridorMaxRayVisits];
    int visitedCount = 0;
    query.castRay(firstPolygon(), position, point, filter, &fraction, hitPosition, hitNormal, visited, &visitedCount,
                  kCorridorMaxRayVisits);
    // A ray that stays in one polygon has nothing to shorten. The splice still changes nothing
    // unless a polygon after the first visited one lies on the path.
    if (visitedCount >= 2 && fraction > 0.99f)
        count = spliceShortcutAtStart(path, count, capacity, visited, visitedCount);
}

// Searches briefly from the first to the last polygon and splices the result in. The search keeps
// its state in query between the begin, step and finish calls, so another search must not be
// interleaved on it.
bool dtAgentCorridor::shortcutBySearch(dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    revision++;
    // With fewer than three polygons there is none in between to cut out.
    if (count < 3)
        return false;
    dtQueryStatus status = query.beginPathSearch(path[0], path[count - 1], position, target, &filter);
    if (dtStatusFailed(status))
        return false;
    status = query.stepPathSearch(kCorridorShortcutIterations, nullptr);
    if (!dtStatusSucceeded(status))
        return false;
    dtPolyRef shortcut[kCorridorShortcutPolygons];
    int found = 0;
    status = query.finishPartialPathSearch(path, count, shortcut, &found, kCorridorShortcutPolygons);
    if (!dtStatusSucceeded(status) || found < 1)
        return false;
    count = spliceShortcutAtStart(path, count, capacity, shortcut, found);
    // True means that a search result was handed to the splice, not that the path got shorter.
    return true;
}

// Looks only as far as the polygon of the first corner. For path A B C D and a corner on C, the
// filter is asked about A, B and C, then the link from B to C decides; D is not examined. An
// already invalid corridor stays invalid.
void dtAgentCorridor::checkValidity(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                    dtPolyRef firstCornerRef)
{
    if (!isValid() || count <= 0)
        return;
    // Without a corner the check reaches to the second polygon, or to the first if it is the only
    // one.
    const dtPolyRef reach = firstCornerRef != 0 ? firstCornerRef : path[count > 1 ? 1 : 0];
    if (reach == 0)
        return;
    for (int i = 0; i < count; ++i)
    {
        if (!query.passesFilter(path[i], filter))
        {
            setValid(false);
            return;
        }
        if (path[i] == reach)
        {
            setValid(i == 0 || query.mesh()->hasDynamicLinkTo(path[i - 1], reach));
            return;
        }
    }
    // Reached when the corner's polygon is not on the path and the filter passed the whole path.
    setValid(true);
}

void dtAgentCorridor::setValid(bool valid)
{
    flags = valid ? uint8_t(flags | kCorridorValid) : uint8_t(flags & ~kCorridorValid);
}

void dtAgentCorridor::setPartial(bool partial)
{
    flags = partial ? uint8_t(flags | kCorridorPartial) : uint8_t(flags & ~kCorridorPartial);
}

// Zero is the mark for stale, which isStale tests before it compares counters. Without a mesh the
// corridor is marked stale even for a false argument.
void dtAgentCorridor::markStale(bool stale)
{
    changeStamp = stale || mesh == nullptr ? 0 : mesh->changeCounter();
}

bool dtAgentCorridor::isStale() const
{
    return changeStamp == 0 || mesh == nullptr || changeStamp != mesh->changeCounter();
}
