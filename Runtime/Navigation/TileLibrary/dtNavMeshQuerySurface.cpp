// The queries an agent asks while it follows its corridor besides the corners of its path (in
// dtNavMeshQueryStringPull.cpp): moves that stay on the surface, rays across it, the polygons
// around a point and the walls of a polygon.
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/TileLibrary/NavGeometry.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "Runtime/Navigation/TileLibrary/dtSearchNodePool.h"

namespace dtnavmeshquerysurface_detail
{
// A walk over inconsistent tiles could go round forever; no walk on a sound mesh is this long.
constexpr int kMaxRayPolygons = 4096;

// A first-in first-out queue of at most 48 nodes.
class NodeQueue
{
public:
    // pop has no check of its own, so callers ask this first.
    bool empty() const { return m_Size == 0; }
    int size() const { return m_Size; }
    void push(dtSearchNode* node)
    {
        // The slots form a ring. With 48 slots, the head at 47 and two nodes held, the next node
        // goes to slot 1. A push into a full ring would overwrite the oldest node, so callers
        // compare size() with the limit first.
        m_Nodes[(m_Head + m_Size) % kMaxBreadthFirstQueue] = node;
        m_Size++;
    }
    dtSearchNode* pop()
    {
        dtSearchNode* node = m_Nodes[m_Head];
        m_Head = (m_Head + 1) % kMaxBreadthFirstQueue;
        m_Size--;
        return node;
    }

private:
    dtSearchNode* m_Nodes[kMaxBreadthFirstQueue];
    int m_Head = 0;
    int m_Size = 0;
};

// The outlines of the polygons gathered so far, each copied out of its tile once: every new
// neighbour is tested against all of them.
static_assert(kMaxPolygonVertices <= 6, "an outline holds a polygon's vertices");

// The first 32 outlines are kept by result number, not by reference, so a result must keep its
// number for the life of this object. gatherLocalPolygons keeps to that by only ever adding at the
// end.
class ResultOutlines
{
public:
    explicit ResultOutlines(const dtNavMesh& mesh) : m_Mesh(mesh)
    {
        for (int& count : m_Counts)
            count = 0;
    }

    // The prepared outline of result r (whose reference is ref), held or made in scratch.
    const dtConvexOutline2D& of(int r, dtPolyRef ref, dtConvexOutline2D& scratch)
    {
        // The result may refer to scratch, so it must not be used after the caller's scratch is
        // gone.
        if (r < kHeld && m_Counts[r] > 0)
            return m_Outlines[r];
        dtConvexOutline2D& outline = r < kHeld ? m_Outlines[r] : scratch;
        const dtMeshTile* tile = nullptr;
        const dtTilePolygon* polygon = nullptr;
        // The unchecked lookup relies on ref having been resolved before it became a result.
        m_Mesh.resolvePolyRefUnchecked(ref, &tile, &polygon);
        outline.count = dtPolygonVertices(tile, polygon, outline.vertices);
        prepareConvexOutline2D(outline);
        if (r < kHeld)
            m_Counts[r] = outline.count;
        return outline;
    }

private:
    static constexpr int kHeld = 32;

    const dtNavMesh& m_Mesh;
    dtConvexOutline2D m_Outlines[kHeld];
    // 0 until the result's outline is held (a polygon has at least three vertices).
    int m_Counts[kHeld];
};

// A reference that does not resolve counts as not passing, so callers can hand in link references
// as they are. groundOnly also turns away polygons of other types, whatever their flags.
bool polygonPasses(const dtNavMesh& mesh, dtPolyRef ref, const dtQueryFilter& filter, bool groundOnly)
{
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    if (mesh.resolvePolyRef(ref, &tile, &polygon) != kStatusSucceeded)
        return false;
    if (groundOnly && polygon->type() != kPolygonGround)
        return false;
    return filter.passes(polygon->flags);
}

// At most this many links cross one edge towards the polygons beside it.
constexpr int kMaxEdgeNeighbours = 8;

// The polygons across edge j of polygon that pass filter: the links of a tile-border edge, or the
// polygon of the same tile (in the tile with references from base) its neighbour code names.
int passingNeighbours(const dtNavMesh& mesh, const dtMeshTile& tile, const dtTilePolygon& polygon, dtPolyRef base,
                      int j, const dtQueryFilter& filter, dtPolyRef* neighbours)
{
    int count = 0;
    // A code without kBorderEdge is 0 for no neighbour, or the index of a polygon in the same tile
    // plus one: code 5 names polygon 4.
    const uint16_t code = polygon.neighbours[j];
    if ((code & kBorderEdge) != 0)
    {
        // The links of all edges share one list, so those of other edges are skipped. The count
        // limit protects the caller's array of kMaxEdgeNeighbours.
        for (uint32_t k = polygon.firstLink; k != kNullLink && count < kMaxEdgeNeighbours; k = tile.links[k].next)
        {
            const dtPolygonLink& link = tile.links[k];
            if (link.edge == j && link.ref != 0 && polygonPasses(mesh, link.ref, filter, false))
                neighbours[count++] = link.ref;
        }
    }
    else if (code != 0)
    {
        const dtPolyRef ref = base | uint32_t(code - 1);
        if (polygonPasses(mesh, ref, filter, false))
            neighbours[count++] = ref;
    }
    return count;
}

// Turns the parent chain ending at last round, so that it runs from the start, and writes its
// references in that order.
dtQueryStatus writeChainFromStart(dtSearchNodePool& pool, dtSearchNode* last, dtPolyRef* visited, int* visitedCount,
                                  int capacity)
{
    // For a chain C to B to A, where A is the start, the loop leaves A pointing to B and B to C.
    // The turn is made in the pool's own nodes, so the search tree cannot be followed to the start
    // afterwards.
    dtSearchNode* previous = nullptr;
    for (dtSearchNode* node = last; node != nullptr;)
    {
        dtSearchNode* next = pool.nodeAtIndexPlusOne(node->parentIndex());
        node->setParentIndex(pool.indexPlusOneOf(previous));
        previous = node;
        node = next;
    }
    int written = 0;
    for (dtSearchNode* node = previous; node != nullptr; node = pool.nodeAtIndexPlusOne(node->parentIndex()))
    {
        // Only a capacity of 0 stops here, as the check after each write catches the others.
        if (written >= capacity)
        {
            *visitedCount = written;
            return kStatusSucceeded | kDetailOutputFull;
        }
        visited[written++] = node->ref;
        // Writing from the start means that a short array loses the far end of the chain. A chain
        // of three in an array of three also reports kDetailOutputFull.
        if (written >= capacity)
        {
            *visitedCount = written;
            return kStatusSucceeded | kDetailOutputFull;
        }
    }
    *visitedCount = written;
    return kStatusSucceeded;
}

// A segment is two points, six floats, cut from the edge a to b at the fractions t0 and t1.
void writeSegment(float* segments, int index, const float* a, const float* b, float t0, float t1)
{
    navVlerp(&segments[index * 6], a, b, t0);
    navVlerp(&segments[index * 6 + 3], a, b, t1);
}
}  // namespace dtnavmeshquerysurface_detail

using namespace dtnavmeshquerysurface_detail;

// Keeps the intervals in rising order of start. Into 0 to 100 and 200 to 255, the interval 100 to
// 200 goes at index 1, since 200 is not below its end. When the array is full the new interval is
// left out.
void insertEdgeInterval(dtEdgeInterval* intervals, int& count, int start, int end, dtPolyRef ref)
{
    if (count >= kMaxEdgeIntervals)
        return;
    int at = 0;
    while (at < count && intervals[at].start < end)
        at++;
    // Runs from the top down, so that no interval is overwritten before it has been moved.
    for (int i = count; i > at; --i)
        intervals[i] = intervals[i - 1];
    intervals[at].ref = ref;
    intervals[at].start = int16_t(start);
    intervals[at].end = int16_t(end);
    count++;
}

// Walks breadth first from the start polygon through edges near the move. It ends at the target if
// a walked polygon contains it in plan, else at the nearest edge point found. The method is const
// but clears and fills m_SmallPool, which gatherLocalPolygons uses too, so two such calls on one
// query object must not run at once.
dtQueryStatus dtNavMeshQuery::slideAlongSurface(dtPolyRef startRef, const float* startPos, const float* targetPos,
                                                const dtQueryFilter& filter, float* resultPos, dtPolyRef* visited,
                                                int* visitedCount, int capacity) const
{
    *visitedCount = 0;
    const dtMeshTile* startTile = nullptr;
    const dtTilePolygon* startPolygon = nullptr;
    if (m_Mesh->resolvePolyRef(startRef, &startTile, &startPolygon) != kStatusSucceeded)
        return kStatusFailed | kDetailBadArgument;
    if (!filter.passes(startPolygon->flags))
        return kStatusFailed;

    m_SmallPool->clear();
    dtSearchNode* start = m_SmallPool->acquire(startRef);
    start->cost = 0.0f;
    start->total = 0.0f;
    start->packed = kNodeClosed;

    float centre[3];
    navVlerp(centre, startPos, targetPos, 0.5f);
    // The walk stays in a circle around the middle of the move. A move from x = 0 to x = 4 has its
    // centre at 2 and a radius of 2.001, the small addition keeping edges at its very ends in
    // reach.
    const float radius = navVdist(startPos, targetPos) * 0.5f + 0.001f;
    const float radiusSq = radius * radius;

    NodeQueue queue;
    queue.push(start);
    float bestPoint[3];
    navVcopy(bestPoint, startPos);
    float bestDistanceSq = kNavFloatMax;
    dtSearchNode* bestNode = nullptr;
    while (!queue.empty())
    {
        dtSearchNode* node = queue.pop();
        const dtMeshTile* tile = nullptr;
        const dtTilePolygon* polygon = nullptr;
        m_Mesh->resolvePolyRefUnchecked(node->ref, &tile, &polygon);
        float vertices[kMaxPolygonVertices * 3];
        const int count = dtPolygonVertices(tile, polygon, vertices);
        if (isInsideConvexPolygon2D(targetPos, vertices, count))
        {
            bestNode = node;
            // The target's own height is kept; it is not brought down to the surface.
            navVcopy(bestPoint, targetPos);
            break;
        }
        const dtPolyRef base = m_Mesh->tileRefOf(tile);
        for (int j = 0; j < count; ++j)
        {
            const float* a = &vertices[j * 3];
            const float* b = &vertices[((j + 1) % count) * 3];
            dtPolyRef neighbours[kMaxEdgeNeighbours];
            const int neighbourCount = passingNeighbours(*m_Mesh, *tile, *polygon, base, j, filter, neighbours);

            float t = 0.0f;
            const float distanceSq = pointSegmentDistanceSq2D(targetPos, a, b, t);
            // Edges that lead on count as well as walls, so there is an answer even if the walk
            // goes no further. On a tie the strict comparison keeps the polygon reached first.
            if (distanceSq < bestDistanceSq)
            {
                navVlerp(bestPoint, a, b, t);
                bestDistanceSq = distanceSq;
                bestNode = node;
            }

            for (int k = 0; k < neighbourCount; ++k)
            {
                dtSearchNode* next = m_SmallPool->acquire(neighbours[k]);
                // Nodes are closed when they are queued, so no polygon is queued twice.
                if (next == nullptr || next->isClosed())
                    continue;
                float edgeT = 0.0f;
                // A polygon turned down here or for a full queue is not closed, so it can still be
                // entered through another edge.
                if (pointSegmentDistanceSq2D(centre, a, b, edgeT) > radiusSq)
                    continue;
                if (queue.size() >= kMaxBreadthFirstQueue)
                    continue;
                next->packed = kNodeClosed;
                next->setParentIndex(m_SmallPool->indexPlusOneOf(node));
                queue.push(next);
            }
        }
    }

    navVcopy(resultPos, bestPoint);
    // Without a best node the result is startPos, and visitedCount stays 0.
    if (bestNode == nullptr)
        return kStatusSucceeded;
    return writeChainFromStart(*m_SmallPool, bestNode, visited, visitedCount, capacity);
}

// Follows the segment in plan from polygon to polygon and adds up its length times the cost of
// each area crossed. A ray that arrives has fraction 1. One stopped by the filter reports the
// flags of the refused polygon, and one stopped by a wall reports flags 0. An invalid startRef
// returns before any output is written.
dtQueryStatus dtNavMeshQuery::traceCostRay(dtPolyRef startRef, const float* startPos, const float* endPos,
                                           const dtQueryFilter& filter, float* fraction, float* hitNormal,
                                           uint32_t* polygonFlags, float* cost, float* height) const
{
    if (!m_Mesh->isPolyRefValid(startRef))
        return kStatusFailed | kDetailBadArgument;
    const float d[3] = {endPos[0] - startPos[0], 0.0f, endPos[2] - startPos[2]};
    const float length = std::sqrt(d[0] * d[0] + d[2] * d[2]);
    // The fraction of the ray at which the current polygon was entered.
    float entry = 0.0f;
    float totalCost = 0.0f;
    dtPolyRef current = startRef;
    dtPolyRef lastPassing = startRef;
    float edgeNormal[3] = {0, 0, 0};
    float resultFraction = 0.0f;
    uint32_t resultFlags = 0;
    for (int step = 0;; ++step)
    {
        const dtMeshTile* tile = nullptr;
        const dtTilePolygon* polygon = nullptr;
        if (m_Mesh->resolvePolyRef(current, &tile, &polygon) != kStatusSucceeded || step >= kMaxRayPolygons)
        {
            resultFraction = entry;
            resultFlags = 0;
            break;
        }
        // The test comes on entering, so the start polygon is tested too. The sum so far is
        // replaced by kNavFloatMax, whereas a wall leaves the cost up to the wall.
        if (!filter.passes(polygon->flags))
        {
            resultFraction = entry;
            resultFlags = polygon->flags;
            totalCost = kNavFloatMax;
            break;
        }
        lastPassing = current;
        float vertices[kMaxPolygonVertices * 3];
        const int count = dtPolygonVertices(tile, polygon, vertices);
        float side[kMaxPolygonVertices];
        float along[kMaxPolygonVertices];
        for (int i = 0; i < count; ++i)
        {
            float* v = &vertices[i * 3];
            v[0] -= startPos[0];
            v[1] -= startPos[1];
            v[2] -= startPos[2];
            // side tells on which side of the ray a vertex lies, and along how far forward it is,
            // both scaled by the ray's length. Taking positions relative to startPos puts the ray
            // through the origin.
            side[i] = d[0] * v[2] - d[2] * v[0];
            along[i] = d[0] * v[0] + d[2] * v[2];
        }
        float best = 1.0f;
        dtPolyRef neighbour = 0;
        bool exitFound = false;
        for (int j = 0; j < count; ++j)
        {
            const int i = (j + 1) % count;
            // Only edges going from the positive to the negative side are exits; the others are
            // where the ray comes in. One end must be clearly off the ray, which drops edges lying
            // along it and keeps the division below from being by zero. If start and end coincide
            // in plan there is no exit, and the ray ends at fraction 1 with cost 0.
            const bool exits = (side[j] > 0.0001f && side[i] <= 0.0f) || (side[j] >= 0.0f && side[i] < -0.0001f);
            if (!exits)
                continue;
            exitFound = true;
            // Finds where side is zero along the edge, then turns that into a fraction of the ray.
            // For a ray of length 4 along x and an edge one unit ahead from z = 1 to z = -1, side
            // is 4 and -4 and along is 4 at both ends, so t = (32 / 8) / 16 = 0.25.
            const float t = ((side[j] * along[i] - side[i] * along[j]) / (side[j] - side[i])) / (length * length);
            // A ray through a vertex can leave by two edges at the same t. The tie goes to the
            // second edge if the first had no neighbour, so that the ray is not stopped at a mere
            // corner.
            if (t < best || (t == best && neighbour == 0))
            {
                best = t;
                neighbour = 0;
                for (uint32_t k = polygon->firstLink; k != kNullLink; k = tile->links[k].next)
                    if (tile->links[k].edge == j)
                    {
                        neighbour = tile->links[k].ref;
                        break;
                    }
                // Perpendicular to the edge and pointing back into the polygon being left. It is
                // kept into the next step, so a polygon refused by the filter reports the edge it
                // was met at.
                navVset(edgeNormal, vertices[i * 3 + 2] - vertices[j * 3 + 2], 0.0f,
                        vertices[j * 3] - vertices[i * 3]);
            }
        }
        const float areaCost = filter.areaCost[polygon->area()];
        // A stretch from 0.25 to 0.75 of a ray of length 4, in an area of cost 2, adds 4 * 0.5 * 2
        // = 4.
        totalCost += length * ((exitFound ? best : 1.0f) - entry) * areaCost;
        // best stays at 1 when no exit lies before the end. An exit within the last ten-thousandth
        // also counts as arriving.
        if (best > 0.9999f)
        {
            resultFraction = 1.0f;
            resultFlags = polygon->flags;
            break;
        }
        // Rounding can put the exit slightly behind a start that lies on an edge; the fraction
        // must not become negative.
        entry = navMaxf(best, 0.0f);
        if (neighbour == 0)
        {
            resultFraction = entry;
            resultFlags = 0;
            break;
        }
        current = neighbour;
    }
    *fraction = resultFraction;
    if (polygonFlags != nullptr)
        *polygonFlags = resultFlags;
    if (cost != nullptr)
        *cost = totalCost;
    if (hitNormal != nullptr)
    {
        navVset(hitNormal, 0.0f, 0.0f, 0.0f);
        const float lengthXZ = std::sqrt(edgeNormal[0] * edgeNormal[0] + edgeNormal[2] * edgeNormal[2]);
        // Only a ray that was stopped gets a normal; for one that arrived, the last edge crossed
        // means nothing.
        if (resultFraction != 1.0f && lengthXZ > 0.0f)
            navVset(hitNormal, edgeNormal[0] / lengthXZ, 0.0f, edgeNormal[2] / lengthXZ);
    }
    if (height != nullptr)
    {
        float point[3];
        navVlerp(point, startPos, endPos, resultFraction);
        float h = point[1];
        // The height is read on the last polygon the filter let through, since the one that
        // stopped the ray may be refused or unresolvable. If that fails, the height on the
        // straight line from start to end stands in.
        if (polygonHeight(lastPassing, point, &h) != kStatusSucceeded)
            h = point[1];
        *height = h;
    }
    return kStatusSucceeded;
}

// Like traceCostRay, but it clips the segment against each polygon, crosses only into ground
// polygons, respects partial portals and lists the polygons passed. The start polygon need only be
// valid; the filter is not asked about it. hitPos is written only when a wall stops the ray, so
// callers must look at fraction first.
dtQueryStatus dtNavMeshQuery::castRay(dtPolyRef startRef, const float* startPos, const float* endPos,
                                      const dtQueryFilter& filter, float* fraction, float* hitPos, float* hitNormal,
                                      dtPolyRef* visited, int* visitedCount, int capacity) const
{
    *fraction = 0.0f;
    if (visitedCount != nullptr)
        *visitedCount = 0;
    if (!m_Mesh->isPolyRefValid(startRef))
        return kStatusFailed | kDetailBadArgument;
    navVset(hitNormal, 0.0f, 0.0f, 0.0f);
    dtQueryStatus status = kStatusSucceeded;
    int count = 0;
    dtPolyRef current = startRef;
    for (int step = 0; current != 0 && step < kMaxRayPolygons; ++step)
    {
        const dtMeshTile* tile = nullptr;
        const dtTilePolygon* polygon = nullptr;
        if (m_Mesh->resolvePolyRef(current, &tile, &polygon) != kStatusSucceeded)
            break;
        float vertices[kMaxPolygonVertices * 3];
        const int vertexCount = dtPolygonVertices(tile, polygon, vertices);
        float entry = 0.0f, exit = 0.0f;
        int entryEdge = -1, exitEdge = -1;
        if (!clipSegmentByPolygon2D(startPos, endPos, vertices, vertexCount, entry, exit, entryEdge, exitEdge))
            break;
        *fraction = navMaxf(*fraction, exit);
        // A full list does not stop the ray; only the status notes it. visited must hold capacity
        // entries, and a null visited needs a capacity of 0.
        if (count < capacity)
            visited[count++] = current;
        else
            status |= kDetailOutputFull;
        // No exit edge means that the segment ends in this polygon. The fraction kNavFloatMax, not
        // 1, is the sign that nothing was hit.
        if (exitEdge == -1)
        {
            *fraction = kNavFloatMax;
            if (visitedCount != nullptr)
                *visitedCount = count;
            return status;
        }

        dtPolyRef next = 0;
        const float* a = &vertices[exitEdge * 3];
        const float* b = &vertices[((exitEdge + 1) % vertexCount) * 3];
        for (uint32_t k = polygon->firstLink; k != kNullLink && next == 0; k = tile->links[k].next)
        {
            const dtPolygonLink& link = tile->links[k];
            if (link.edge != exitEdge || link.ref == 0 || !polygonPasses(*m_Mesh, link.ref, filter, true))
                continue;
            // Such a link covers the whole edge, so there is no need to ask where the ray crosses
            // it. The loop then ends because next is set.
            if (link.side == kSameTile || (link.portalStart == 0 && link.portalEnd == 255))
            {
                next = link.ref;
                continue;
            }
            int axis;
            // Sides 0 and 4 have their portals running along z, sides 2 and 6 along x. Links of
            // other sides are passed over.
            if (link.side == 0 || link.side == 4)
                axis = 2;
            else if (link.side == 2 || link.side == 6)
                axis = 0;
            else
                continue;
            // Portal limits are stored in 255ths of the edge. On an edge from z = 0 to z = 10, the
            // limits 51 and 102 give 2 and 4, so a ray crossing at z = 3 goes through and one at z
            // = 5 does not.
            const float s = link.portalStart / 255.0f, e = link.portalEnd / 255.0f;
            float lo = a[axis] + (b[axis] - a[axis]) * s;
            float hi = a[axis] + (b[axis] - a[axis]) * e;
            // An edge that runs towards smaller coordinates gives the limits in reverse, and the
            // range test needs them in order.
            if (lo > hi)
            {
                const float swap = lo;
                lo = hi;
                hi = swap;
            }
            const float at = startPos[axis] + (endPos[axis] - startPos[axis]) * *fraction;
            if (at >= lo && at <= hi)
                next = link.ref;
        }
        if (next != 0)
        {
            current = next;
            continue;
        }

        // A wall on the exit edge.
        const float ex = b[0] - a[0], ez = b[2] - a[2];
        const float edgeLength = std::sqrt(ex * ex + ez * ez);
        // Points back into the polygon: for an edge from (2, 1) to (2, -1) in x and z the normal
        // is (-1, 0, 0). An edge of no length leaves it at zero.
        if (edgeLength > 0.0f)
            navVset(hitNormal, ez / edgeLength, 0.0f, -ex / edgeLength);
        navVlerp(hitPos, startPos, endPos, *fraction);
        const float along = edgeLength > 0.0f
                                ? ((hitPos[0] - a[0]) * ex + (hitPos[2] - a[2]) * ez) / (edgeLength * edgeLength)
                                : 0.0f;
        // The height comes from the wall edge, not from the line of the ray. A hit a quarter of
        // the way along an edge rising from 1 to 2 gets 1.25.
        hitPos[1] = a[1] + (b[1] - a[1]) * along;
        break;
    }
    if (visitedCount != nullptr)
        *visitedCount = count;
    return status;
}

// Walks breadth first over ground polygons whose portals come within radius of centre, and leaves
// out those that overlap a gathered one in plan, such as a floor above another. Every polygon but
// the start is queued only after it became a result, so parents come before their children in
// refs. It uses m_SmallPool, as slideAlongSurface does.
dtQueryStatus dtNavMeshQuery::gatherLocalPolygons(dtPolyRef startRef, const float* centre,
                                                  const dtQueryFilter& filter, dtPolyRef* refs, dtPolyRef* parentRefs,
                                                  int* count, int capacity, float radius) const
{
    *count = 0;
    if (!m_Mesh->isPolyRefValid(startRef))
        return kStatusFailed | kDetailBadArgument;
    m_SmallPool->clear();
    dtSearchNode* start = m_SmallPool->acquire(startRef);
    start->packed = kNodeClosed;
    dtQueryStatus status = kStatusSucceeded;
    int results = 0;
    if (capacity > 0)
    {
        refs[0] = startRef;
        if (parentRefs != nullptr)
            parentRefs[0] = 0;
        results = 1;
    }
    else
        status |= kDetailOutputFull;

    const float radiusSq = radius * radius;
    ResultOutlines outlines(*m_Mesh);
    NodeQueue queue;
    queue.push(start);
    while (!queue.empty())
    {
        dtSearchNode* node = queue.pop();
        const dtMeshTile* tile = nullptr;
        const dtTilePolygon* polygon = nullptr;
        m_Mesh->resolvePolyRefUnchecked(node->ref, &tile, &polygon);
        for (uint32_t k = polygon->firstLink; k != kNullLink; k = tile->links[k].next)
        {
            const dtPolygonLink& link = tile->links[k];
            if (link.ref == 0)
                continue;
            dtSearchNode* next = m_SmallPool->acquire(link.ref);
            if (next == nullptr || next->isClosed())
                continue;
            const dtMeshTile* neighbourTile = nullptr;
            const dtTilePolygon* neighbour = nullptr;
            if (m_Mesh->resolvePolyRef(link.ref, &neighbourTile, &neighbour) != kStatusSucceeded ||
                neighbour->type() != kPolygonGround || !filter.passes(neighbour->flags))
                continue;
            float left[3], right[3];
            if (dtStatusFailed(portalBetweenPolys(node->ref, polygon, tile, link.ref, neighbour, neighbourTile, left,
                                                  right)))
                continue;
            float t = 0.0f;
            // The distance is to the portal, not to the polygon, and it is measured before
            // closing, so a polygon too far through this link can still come in through another.
            if (pointSegmentDistanceSq2D(centre, left, right, t) > radiusSq)
                continue;
            // Closed before the overlap test: a polygon turned down for overlapping is not tried
            // again from another side.
            next->packed = kNodeClosed;
            next->setParentIndex(m_SmallPool->indexPlusOneOf(node));

            dtConvexOutline2D candidate;
            candidate.count = dtPolygonVertices(neighbourTile, neighbour, candidate.vertices);
            bool prepared = false;
            bool overlaps = false;
            for (int r = 0; r < results && !overlaps; ++r)
            {
                bool linked = false;
                // Results that the walked polygon links to are its direct neighbours, like the
                // candidate, and are not tested against it.
                for (uint32_t m = polygon->firstLink; m != kNullLink && !linked; m = tile->links[m].next)
                    linked = tile->links[m].ref == refs[r];
                if (linked)
                    continue;
                // The outline is prepared at most once, and not at all if every result is skipped
                // as linked.
                if (!prepared)
                {
                    prepareConvexOutline2D(candidate);
                    prepared = true;
                }
                dtConvexOutline2D scratch;
                overlaps = convexOutlinesOverlap2D(candidate, outlines.of(r, refs[r], scratch));
            }
            if (overlaps)
                continue;
            // kDetailOutputFull is set only when one more polygon would have been added, so a set
            // that just fits does not report it.
            if (results < capacity)
            {
                refs[results] = link.ref;
                if (parentRefs != nullptr)
                    parentRefs[results] = node->ref;
                results++;
            }
            else
            {
                // The results and the status can change no more: the rest of the walk would only
                // close polygons in the pool, which the next query clears.
                *count = results;
                return status | kDetailOutputFull;
            }
            // With the queue full the polygon remains a result, but the walk does not go on from
            // it.
            if (queue.size() < kMaxBreadthFirstQueue)
                queue.push(next);
        }
    }
    *count = results;
    return status;
}

// Writes the stretches of the polygon's edges that are walls. Given segmentRefs, it also writes
// the stretches that lead on, each with the neighbour's reference, while walls carry 0. The two
// arrays share one index.
dtQueryStatus dtNavMeshQuery::polygonWallSegments(dtPolyRef ref, const dtQueryFilter& filter, float* segments,
                                                  dtPolyRef* segmentRefs, int* count, int capacity) const
{
    *count = 0;
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    if (m_Mesh->resolvePolyRef(ref, &tile, &polygon) != kStatusSucceeded)
        return kStatusFailed | kDetailBadArgument;
    dtQueryStatus status = kStatusSucceeded;
    int written = 0;
    auto add = [&](const float* a, const float* b, float t0, float t1, dtPolyRef neighbour) {
        // The status changes only when a segment is really left out, so a list that just fits does
        // not report it.
        if (written >= capacity)
        {
            status |= kDetailOutputFull;
            return;
        }
        writeSegment(segments, written, a, b, t0, t1);
        if (segmentRefs != nullptr)
            segmentRefs[written] = neighbour;
        written++;
    };
    const bool wantRefs = segmentRefs != nullptr;
    const dtPolyRef base = m_Mesh->tileRefOf(tile);
    for (int j = 0; j < polygon->vertexCount; ++j)
    {
        const float* a = &tile->vertices[polygon->vertices[j] * 3];
        const float* b = &tile->vertices[polygon->vertices[(j + 1) % polygon->vertexCount] * 3];
        const uint16_t code = polygon->neighbours[j];
        if ((code & kBorderEdge) != 0)
        {
            dtEdgeInterval intervals[kMaxEdgeIntervals];
            int intervalCount = 0;
            for (uint32_t k = polygon->firstLink; k != kNullLink; k = tile->links[k].next)
            {
                const dtPolygonLink& link = tile->links[k];
                // A neighbour refused by the filter is not entered, so its part of the edge comes
                // out as wall.
                if (link.edge == j && link.ref != 0 && polygonPasses(*m_Mesh, link.ref, filter, false))
                    insertEdgeInterval(intervals, intervalCount, link.portalStart, link.portalEnd, link.ref);
            }
            // These two markers close the edge off at 0 and 255, so that the gaps at both ends are
            // found like those in the middle. Their reference of 0 keeps them from being written
            // as portals.
            insertEdgeInterval(intervals, intervalCount, -1, 0, 0);
            insertEdgeInterval(intervals, intervalCount, 255, 256, 0);
            for (int k = 1; k < intervalCount; ++k)
            {
                if (wantRefs && intervals[k].ref != 0)
                    add(a, b, intervals[k].start / 255.0f, intervals[k].end / 255.0f, intervals[k].ref);
                // A gap between two neighbouring intervals is wall. One link from 64 to 128 gives
                // walls from 0 to 64 and from 128 to 255; one from 0 to 255 gives none.
                if (intervals[k - 1].end != intervals[k].start)
                    add(a, b, intervals[k - 1].end / 255.0f, intervals[k].start / 255.0f, 0);
            }
            continue;
        }
        const dtPolyRef neighbour = code != 0 ? base | uint32_t(code - 1) : 0;
        if (wantRefs)
        {
            add(a, b, 0.0f, 1.0f, neighbour);
            continue;
        }
        // Without segmentRefs only walls are wanted, so an edge leading to a polygon that passes
        // is left out.
        if (neighbour != 0 && polygonPasses(*m_Mesh, neighbour, filter, false))
            continue;
        add(a, b, 0.0f, 1.0f, 0);
    }
    *count = written;
    return status;
}
