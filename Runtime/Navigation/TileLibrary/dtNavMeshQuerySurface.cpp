// The queries an agent asks while it follows its corridor: corners of a polygon path, moves that
// stay on the surface, rays across it, the polygons around a point and the walls of a polygon.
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

float triangleArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

// The corner list being built by pullStringPath, noting the prefix a smaller capacity would end at.
class CornerList
{
public:
    CornerList(float* corners, uint8_t* flags, dtPolyRef* refs, int capacity, dtPullPrefix* prefix)
        : m_Corners(corners), m_Flags(flags), m_Refs(refs), m_Capacity(capacity), m_Prefix(prefix)
    {
    }

    int count() const { return m_Count; }
    const float* last() const { return &m_Corners[(m_Count - 1) * 3]; }
    void dropLast() { m_Count--; }

    // partial: the store of the boundary point where the path breaks.
    void store(const float* point, uint8_t flags, dtPolyRef ref, bool partial = false)
    {
        navVcopy(&m_Corners[m_Count * 3], point);
        if (m_Flags != nullptr)
            m_Flags[m_Count] = flags;
        if (m_Refs != nullptr)
            m_Refs[m_Count] = ref;
        m_Count++;
        if (m_Prefix != nullptr && !m_PrefixReached && m_Count == m_Prefix->capacity)
        {
            // A list of that capacity ends here, whatever this one does next.
            m_PrefixReached = true;
            m_Prefix->count = m_Count;
            navVcopy(m_Prefix->last, point);
            m_Prefix->lastFlags = flags;
            m_Prefix->lastRef = ref;
            m_Prefix->status = kStatusSucceeded | kDetailOutputFull | (partial ? kDetailPartialPath : 0);
        }
    }

    // True when the operation ends here (the end corner, or no room left).
    bool append(const float* point, uint8_t flags, dtPolyRef ref)
    {
        if (m_Count >= m_Capacity)
            return true;
        if (m_Count > 0 && navVequal(last(), point))
        {
            if (m_Flags != nullptr)
                m_Flags[m_Count - 1] = flags;
            if (m_Refs != nullptr)
                m_Refs[m_Count - 1] = ref;
            return false;
        }
        store(point, flags, ref);
        return flags == kCornerEnd || m_Count >= m_Capacity;
    }

    dtQueryStatus result(int* cornerCount) const
    {
        *cornerCount = m_Count;
        return kStatusSucceeded | (m_Count >= m_Capacity ? kDetailOutputFull : 0);
    }

    // The pull ended with status before the prefix's capacity was reached: the prefix is the whole result.
    dtQueryStatus finish(dtQueryStatus status) const
    {
        if (m_Prefix == nullptr || m_PrefixReached)
            return status;
        m_Prefix->count = dtStatusFailed(status) ? 0 : m_Count;
        m_Prefix->status = status;
        if (m_Prefix->count > 0)
        {
            navVcopy(m_Prefix->last, last());
            m_Prefix->lastFlags = m_Flags != nullptr ? m_Flags[m_Count - 1] : 0;
            m_Prefix->lastRef = m_Refs != nullptr ? m_Refs[m_Count - 1] : 0;
        }
        return status;
    }

private:
    float* m_Corners;
    uint8_t* m_Flags;
    dtPolyRef* m_Refs;
    int m_Capacity;
    int m_Count = 0;
    dtPullPrefix* m_Prefix;
    bool m_PrefixReached = false;
};

// A first-in first-out queue of at most 48 nodes.
class NodeQueue
{
public:
    bool empty() const { return m_Size == 0; }
    int size() const { return m_Size; }
    void push(dtSearchNode* node)
    {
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

// The portals along a path, each found once: after every corner the funnel walks back to its apex
// and reads the same portals again, and each polygon is both the far end of one portal and the
// near end of the next.
class PathPortals
{
public:
    PathPortals(const dtNavMeshQuery& query, const dtPolyRef* path, dtPortalMemo* memo)
        : m_Query(query), m_Path(path), m_Memo(memo)
    {
        for (int& index : m_Index)
            index = -1;
        if (m_Memo != nullptr)
            AlignMemo();
    }

    // The portal from path[i] to path[i + 1], as portalBetween finds it.
    dtQueryStatus portal(int i, float* left, float* right, uint8_t* toType)
    {
        Portal& held = m_Portals[i % kHeld];
        if (m_Index[i % kHeld] != i && RecallFromMemo(i, held))
            m_Index[i % kHeld] = i;
        if (m_Index[i % kHeld] != i)
        {
            dtPortalEnd from;
            if (m_NextIndex == i)
                from = m_Next;
            else if (!m_Query.resolvePortalEnd(m_Path[i], from))
                return kStatusFailed | kDetailBadArgument;
            if (!m_Query.resolvePortalEnd(m_Path[i + 1], m_Next))
            {
                m_NextIndex = -1;
                return kStatusFailed | kDetailBadArgument;
            }
            m_NextIndex = i + 1;
            const dtQueryStatus status = m_Query.portalBetweenPolys(m_Path[i], from.polygon, from.tile, m_Path[i + 1],
                                                                    m_Next.polygon, m_Next.tile, held.left, held.right);
            if (dtStatusFailed(status))
            {
                m_Index[i % kHeld] = -1;
                return status;
            }
            held.toType = m_Next.type;
            m_Index[i % kHeld] = i;
            Remember(i, held);
        }
        navVcopy(left, held.left);
        navVcopy(right, held.right);
        *toType = held.toType;
        return kStatusSucceeded;
    }

private:
    struct Portal
    {
        float left[3];
        float right[3];
        uint8_t toType;
    };
    static constexpr int kHeld = 64;
    // How far the start of the path may have moved on since the memo's pull.
    static constexpr int kMemoShiftReach = 8;

    // Forgets a memo of another mesh or state; else drops the portals of the polygons the path
    // has left behind, so that memo entry i is again the portal from path[i] when it still is.
    void AlignMemo()
    {
        const dtNavMesh* mesh = m_Query.mesh();
        if (m_Memo->mesh != mesh || mesh == nullptr || m_Memo->meshChanges != mesh->changeCounter() ||
            m_Memo->tileChanges != mesh->tileChangeCounter())
        {
            m_Memo->mesh = mesh;
            m_Memo->meshChanges = mesh != nullptr ? mesh->changeCounter() : 0;
            m_Memo->tileChanges = mesh != nullptr ? mesh->tileChangeCounter() : 0;
            m_Memo->count = 0;
            return;
        }
        int shift = 0;
        const int reach = navMini(m_Memo->count, kMemoShiftReach);
        while (shift < reach && m_Memo->from[shift] != m_Path[0])
            shift++;
        if (shift == reach)
        {
            m_Memo->count = 0;
            return;
        }
        if (shift == 0)
            return;
        const int kept = m_Memo->count - shift;
        std::memmove(m_Memo->from, m_Memo->from + shift, sizeof(dtPolyRef) * size_t(kept));
        std::memmove(m_Memo->to, m_Memo->to + shift, sizeof(dtPolyRef) * size_t(kept));
        std::memmove(m_Memo->left, m_Memo->left + shift * 3, sizeof(float) * 3 * size_t(kept));
        std::memmove(m_Memo->right, m_Memo->right + shift * 3, sizeof(float) * 3 * size_t(kept));
        std::memmove(m_Memo->toType, m_Memo->toType + shift, size_t(kept));
        m_Memo->count = kept;
    }

    bool RecallFromMemo(int i, Portal& held) const
    {
        if (m_Memo == nullptr || i >= m_Memo->count || m_Memo->from[i] != m_Path[i] || m_Memo->to[i] != m_Path[i + 1])
            return false;
        navVcopy(held.left, &m_Memo->left[i * 3]);
        navVcopy(held.right, &m_Memo->right[i * 3]);
        held.toType = m_Memo->toType[i];
        return true;
    }

    // Entry i takes the portal; the memo grows only at its end, so that it stays in path order.
    void Remember(int i, const Portal& held)
    {
        if (m_Memo == nullptr || i > m_Memo->count || i >= dtPortalMemo::kCapacity)
            return;
        m_Memo->from[i] = m_Path[i];
        m_Memo->to[i] = m_Path[i + 1];
        navVcopy(&m_Memo->left[i * 3], held.left);
        navVcopy(&m_Memo->right[i * 3], held.right);
        m_Memo->toType[i] = held.toType;
        if (i == m_Memo->count)
            m_Memo->count++;
    }

    const dtNavMeshQuery& m_Query;
    const dtPolyRef* m_Path;
    dtPortalMemo* m_Memo;
    Portal m_Portals[kHeld];
    int m_Index[kHeld];
    dtPortalEnd m_Next = {nullptr, nullptr, 0};
    int m_NextIndex = -1;
};

// The outlines of the polygons gathered so far, each copied out of its tile once: every new
// neighbour is tested against all of them.
static_assert(kMaxPolygonVertices <= 6, "an outline holds a polygon's vertices");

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
        if (r < kHeld && m_Counts[r] > 0)
            return m_Outlines[r];
        dtConvexOutline2D& outline = r < kHeld ? m_Outlines[r] : scratch;
        const dtMeshTile* tile = nullptr;
        const dtTilePolygon* polygon = nullptr;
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

void writeSegment(float* segments, int index, const float* a, const float* b, float t0, float t1)
{
    navVlerp(&segments[index * 6], a, b, t0);
    navVlerp(&segments[index * 6 + 3], a, b, t1);
}
}  // namespace dtnavmeshquerysurface_detail

using namespace dtnavmeshquerysurface_detail;

void insertEdgeInterval(dtEdgeInterval* intervals, int& count, int start, int end, dtPolyRef ref)
{
    if (count >= kMaxEdgeIntervals)
        return;
    int at = 0;
    while (at < count && intervals[at].start < end)
        at++;
    for (int i = count; i > at; --i)
        intervals[i] = intervals[i - 1];
    intervals[at].ref = ref;
    intervals[at].start = int16_t(start);
    intervals[at].end = int16_t(end);
    count++;
}

dtQueryStatus dtNavMeshQuery::pullStringPath(const float* startPos, const float* endPos, const dtPolyRef* path,
                                             int pathCount, float* corners, uint8_t* cornerFlags,
                                             dtPolyRef* cornerRefs, int* cornerCount, int capacity,
                                             dtPullPrefix* prefix, dtPortalMemo* memo) const
{
    *cornerCount = 0;
    if (prefix != nullptr)
    {
        prefix->count = 0;
        prefix->status = kStatusFailed | kDetailBadArgument;
        if (prefix->capacity < 2 || prefix->capacity >= capacity)
            return prefix->status;
    }
    if (pathCount <= 0 || path[0] == 0 || capacity < 1)
        return kStatusFailed | kDetailBadArgument;
    CornerList list(corners, cornerFlags, cornerRefs, capacity, prefix);
    list.store(startPos, kCornerStart, path[0]);
    float goal[3];
    navVcopy(goal, endPos);
    if (pathCount >= 2)
    {
        float apex[3], left[3], right[3];
        navVcopy(apex, startPos);
        navVcopy(left, startPos);
        navVcopy(right, startPos);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        dtPolyRef leftRef = path[0], rightRef = path[0];
        uint8_t leftType = 0, rightType = 0;
        PathPortals portals(*this, path, memo);
        for (int i = 0; i < pathCount; ++i)
        {
            float newLeft[3], newRight[3];
            uint8_t toType = 0;
            if (i + 1 < pathCount)
            {
                if (dtStatusFailed(portals.portal(i, newLeft, newRight, &toType)))
                {
                    float boundary[3];
                    if (dtStatusFailed(nearestBoundaryPoint(path[i], endPos, boundary)))
                        return list.finish(kStatusFailed | kDetailBadArgument);
                    if (list.count() < capacity)
                        list.store(boundary, 0, path[i], true);
                    *cornerCount = list.count();
                    return list.finish(kStatusSucceeded | kDetailPartialPath |
                                       (list.count() >= capacity ? kDetailOutputFull : 0));
                }
                if (i == 0)
                {
                    float t = 0.0f;
                    if (pointSegmentDistanceSq2D(apex, newLeft, newRight, t) < 1.0000001e-6f)
                        continue;
                }
            }
            else
            {
                navVcopy(newLeft, goal);
                navVcopy(newRight, goal);
            }

            if (triangleArea2D(apex, right, newRight) <= 0.0f)
            {
                if (navVequal(apex, right) || triangleArea2D(apex, left, newRight) > 0.0f)
                {
                    navVcopy(right, newRight);
                    rightRef = i + 1 < pathCount ? path[i + 1] : 0;
                    rightType = toType;
                    rightIndex = i;
                }
                else
                {
                    navVcopy(apex, left);
                    const uint8_t flags = leftRef == 0 ? kCornerEnd : (leftType == kPolygonOffMeshConnection ? kCornerOffMeshConnection : 0);
                    if (list.append(apex, flags, leftRef))
                        return list.finish(list.result(cornerCount));
                    navVcopy(left, apex);
                    navVcopy(right, apex);
                    apexIndex = leftIndex;
                    rightIndex = leftIndex;
                    i = apexIndex;
                    continue;
                }
            }
            if (triangleArea2D(apex, left, newLeft) >= 0.0f)
            {
                if (navVequal(apex, left) || triangleArea2D(apex, right, newLeft) < 0.0f)
                {
                    navVcopy(left, newLeft);
                    leftRef = i + 1 < pathCount ? path[i + 1] : 0;
                    leftType = toType;
                    leftIndex = i;
                }
                else
                {
                    navVcopy(apex, right);
                    const uint8_t flags = rightRef == 0 ? kCornerEnd : (rightType == kPolygonOffMeshConnection ? kCornerOffMeshConnection : 0);
                    if (list.append(apex, flags, rightRef))
                        return list.finish(list.result(cornerCount));
                    navVcopy(left, apex);
                    navVcopy(right, apex);
                    apexIndex = rightIndex;
                    leftIndex = rightIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }

    if (list.count() > 0 && navVequal(list.last(), goal))
        list.dropLast();
    if (list.count() < capacity)
        list.store(goal, kCornerEnd, 0);
    return list.finish(list.result(cornerCount));
}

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
            navVcopy(bestPoint, targetPos);
            break;
        }
        const dtPolyRef base = m_Mesh->tileRefOf(tile);
        for (int j = 0; j < count; ++j)
        {
            const float* a = &vertices[j * 3];
            const float* b = &vertices[((j + 1) % count) * 3];
            dtPolyRef neighbours[8];
            int neighbourCount = 0;
            const uint16_t code = polygon->neighbours[j];
            if ((code & kBorderEdge) != 0)
            {
                for (uint32_t k = polygon->firstLink; k != kNullLink && neighbourCount < 8; k = tile->links[k].next)
                {
                    const dtPolygonLink& link = tile->links[k];
                    if (link.edge == j && link.ref != 0 && polygonPasses(*m_Mesh, link.ref, filter, false))
                        neighbours[neighbourCount++] = link.ref;
                }
            }
            else if (code != 0)
            {
                const dtPolyRef ref = base | uint32_t(code - 1);
                if (polygonPasses(*m_Mesh, ref, filter, false))
                    neighbours[neighbourCount++] = ref;
            }

            float t = 0.0f;
            const float distanceSq = pointSegmentDistanceSq2D(targetPos, a, b, t);
            if (distanceSq < bestDistanceSq)
            {
                navVlerp(bestPoint, a, b, t);
                bestDistanceSq = distanceSq;
                bestNode = node;
            }

            for (int k = 0; k < neighbourCount; ++k)
            {
                dtSearchNode* next = m_SmallPool->acquire(neighbours[k]);
                if (next == nullptr || next->isClosed())
                    continue;
                float edgeT = 0.0f;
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
    if (bestNode == nullptr)
        return kStatusSucceeded;
    // Reverse the chain so that it runs from the start.
    dtSearchNode* previous = nullptr;
    for (dtSearchNode* node = bestNode; node != nullptr;)
    {
        dtSearchNode* next = m_SmallPool->nodeAtIndexPlusOne(node->parentIndex());
        node->setParentIndex(m_SmallPool->indexPlusOneOf(previous));
        previous = node;
        node = next;
    }
    int written = 0;
    for (dtSearchNode* node = previous; node != nullptr; node = m_SmallPool->nodeAtIndexPlusOne(node->parentIndex()))
    {
        if (written >= capacity)
        {
            *visitedCount = written;
            return kStatusSucceeded | kDetailOutputFull;
        }
        visited[written++] = node->ref;
        if (written >= capacity)
        {
            *visitedCount = written;
            return kStatusSucceeded | kDetailOutputFull;
        }
    }
    *visitedCount = written;
    return kStatusSucceeded;
}

dtQueryStatus dtNavMeshQuery::traceCostRay(dtPolyRef startRef, const float* startPos, const float* endPos,
                                           const dtQueryFilter& filter, float* fraction, float* hitNormal,
                                           uint32_t* polygonFlags, float* cost, float* height) const
{
    if (!m_Mesh->isPolyRefValid(startRef))
        return kStatusFailed | kDetailBadArgument;
    const float d[3] = {endPos[0] - startPos[0], 0.0f, endPos[2] - startPos[2]};
    const float length = std::sqrt(d[0] * d[0] + d[2] * d[2]);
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
            side[i] = d[0] * v[2] - d[2] * v[0];
            along[i] = d[0] * v[0] + d[2] * v[2];
        }
        float best = 1.0f;
        dtPolyRef neighbour = 0;
        bool exitFound = false;
        for (int j = 0; j < count; ++j)
        {
            const int i = (j + 1) % count;
            const bool exits = (side[j] > 0.0001f && side[i] <= 0.0f) || (side[j] >= 0.0f && side[i] < -0.0001f);
            if (!exits)
                continue;
            exitFound = true;
            const float t = ((side[j] * along[i] - side[i] * along[j]) / (side[j] - side[i])) / (length * length);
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
                navVset(edgeNormal, vertices[i * 3 + 2] - vertices[j * 3 + 2], 0.0f,
                        vertices[j * 3] - vertices[i * 3]);
            }
        }
        const float areaCost = filter.areaCost[polygon->area()];
        totalCost += length * ((exitFound ? best : 1.0f) - entry) * areaCost;
        if (best > 0.9999f)
        {
            resultFraction = 1.0f;
            resultFlags = polygon->flags;
            break;
        }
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
        if (resultFraction != 1.0f && lengthXZ > 0.0f)
            navVset(hitNormal, edgeNormal[0] / lengthXZ, 0.0f, edgeNormal[2] / lengthXZ);
    }
    if (height != nullptr)
    {
        float point[3];
        navVlerp(point, startPos, endPos, resultFraction);
        float h = point[1];
        if (polygonHeight(lastPassing, point, &h) != kStatusSucceeded)
            h = point[1];
        *height = h;
    }
    return kStatusSucceeded;
}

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
        if (count < capacity)
            visited[count++] = current;
        else
            status |= kDetailOutputFull;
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
            if (link.side == kSameTile || (link.portalStart == 0 && link.portalEnd == 255))
            {
                next = link.ref;
                continue;
            }
            int axis;
            if (link.side == 0 || link.side == 4)
                axis = 2;
            else if (link.side == 2 || link.side == 6)
                axis = 0;
            else
                continue;
            const float s = link.portalStart / 255.0f, e = link.portalEnd / 255.0f;
            float lo = a[axis] + (b[axis] - a[axis]) * s;
            float hi = a[axis] + (b[axis] - a[axis]) * e;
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
        if (edgeLength > 0.0f)
            navVset(hitNormal, ez / edgeLength, 0.0f, -ex / edgeLength);
        navVlerp(hitPos, startPos, endPos, *fraction);
        const float along = edgeLength > 0.0f
                                ? ((hitPos[0] - a[0]) * ex + (hitPos[2] - a[2]) * ez) / (edgeLength * edgeLength)
                                : 0.0f;
        hitPos[1] = a[1] + (b[1] - a[1]) * along;
        break;
    }
    if (visitedCount != nullptr)
        *visitedCount = count;
    return status;
}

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
            if (pointSegmentDistanceSq2D(centre, left, right, t) > radiusSq)
                continue;
            next->packed = kNodeClosed;
            next->setParentIndex(m_SmallPool->indexPlusOneOf(node));

            dtConvexOutline2D candidate;
            candidate.count = dtPolygonVertices(neighbourTile, neighbour, candidate.vertices);
            bool prepared = false;
            bool overlaps = false;
            for (int r = 0; r < results && !overlaps; ++r)
            {
                bool linked = false;
                for (uint32_t m = polygon->firstLink; m != kNullLink && !linked; m = tile->links[m].next)
                    linked = tile->links[m].ref == refs[r];
                if (linked)
                    continue;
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
            if (queue.size() < kMaxBreadthFirstQueue)
                queue.push(next);
        }
    }
    *count = results;
    return status;
}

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
                if (link.edge == j && link.ref != 0 && polygonPasses(*m_Mesh, link.ref, filter, false))
                    insertEdgeInterval(intervals, intervalCount, link.portalStart, link.portalEnd, link.ref);
            }
            insertEdgeInterval(intervals, intervalCount, -1, 0, 0);
            insertEdgeInterval(intervals, intervalCount, 255, 256, 0);
            for (int k = 1; k < intervalCount; ++k)
            {
                if (wantRefs && intervals[k].ref != 0)
                    add(a, b, intervals[k].start / 255.0f, intervals[k].end / 255.0f, intervals[k].ref);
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
        if (neighbour != 0 && polygonPasses(*m_Mesh, neighbour, filter, false))
            continue;
        add(a, b, 0.0f, 1.0f, 0);
    }
    *count = written;
    return status;
}
