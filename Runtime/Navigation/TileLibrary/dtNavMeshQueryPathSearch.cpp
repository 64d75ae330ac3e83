// The sliced A* search over polygons and run-time connections, and the portal and cost of a step
// between two references, which the corridor queries share.
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "Runtime/Navigation/TileLibrary/dtSearchNodePool.h"

namespace dtnavmeshquerypathsearch_detail
{
// A polygon 100 units from the end gets a heuristic of 99.9. Staying just under the straight
// distance keeps rounding from pushing the estimate above the true remaining cost where a unit of
// travel costs 1.
constexpr float kHeuristicScale = 0.999f;
// A fraction of the portal's length, not a distance: on a portal 4 units long, crossing points
// stay between 0.2 and 3.8 units from its left end.
constexpr float kPortalInset = 0.05f;

// Only the split's verdict is wanted, so the slot and index are discarded. It tells which kind of
// reference this is; callers check separately that the tile is loaded.
bool isDynamicRef(const dtNavMesh& mesh, dtPolyRef ref)
{
    int slot = 0, index = -1;
    return mesh.splitDynamicRef(ref, slot, index);
}
}  // namespace dtnavmeshquerypathsearch_detail

using namespace dtnavmeshquerypathsearch_detail;

// The two kinds of reference are filtered on different data: a polygon by its own flags, a
// run-time connection by a mask made from its area, so area 3 is tested as flag 8.
bool dtNavMeshQuery::passesFilter(dtPolyRef ref, const dtQueryFilter& filter) const
{
    int slot = 0, index = -1;
    if (m_Mesh->splitDynamicRef(ref, slot, index))
    {
        const dtDynamicOffMeshConnection* connection = m_Mesh->dynamicConnectionOf(ref);
        // A connection whose firstLink is -1 has no links to leave by, so it is refused even when
        // the filter accepts its area.
        return connection != nullptr && filter.passes(1u << connection->area) && connection->firstLink != -1;
    }
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    return m_Mesh->resolvePolyRef(ref, &tile, &polygon) == kStatusSucceeded && filter.passes(polygon->flags);
}

// The result is a multiplier per unit of distance, not a total: relaxNeighbour multiplies it by
// the length walked. A reference that names neither a polygon nor a connection costs kNavFloatMax,
// which makes any step through it lose to every real one.
float dtNavMeshQuery::traversalCostOf(dtPolyRef ref, const dtQueryFilter& filter) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    if (m_Mesh->resolvePolyRef(ref, &tile, &polygon) == kStatusSucceeded)
        return traversalCostOfPolygon(ref, *polygon, filter);
    // An override of -1 means none is set, and the filter's cost for the area applies. Any other
    // value replaces the area cost outright; the two are not multiplied.
    if (const dtDynamicOffMeshConnection* connection = m_Mesh->dynamicConnectionOf(ref))
        return connection->costOverride != -1.0f ? connection->costOverride : filter.areaCost[connection->area];
    return kNavFloatMax;
}

// Split from traversalCostOf so that a caller already holding the polygon, as stepPathSearch does,
// need not resolve it again. The connection is looked up only for off-mesh polygons, since
// ordinary ones have no override.
float dtNavMeshQuery::traversalCostOfPolygon(dtPolyRef ref, const dtTilePolygon& polygon,
                                             const dtQueryFilter& filter) const
{
    if (polygon.type() == kPolygonOffMeshConnection)
    {
        const dtTileOffMeshConnection* connection = nullptr;
        if (m_Mesh->tileConnectionOf(ref, &connection, nullptr) && connection->costOverride != -1.0f)
            return connection->costOverride;
    }
    return filter.areaCost[polygon.area()];
}

bool dtNavMeshQuery::resolvePortalEnd(dtPolyRef ref, dtPortalEnd& end) const
{
    if (m_Mesh->resolvePolyRef(ref, &end.tile, &end.polygon) == kStatusSucceeded)
    {
        end.type = end.polygon->type();
        return true;
    }
    // What does not resolve to a polygon is treated as a run-time connection and passes on its
    // loaded tile alone. The null polygon is the signal that sends portalBetweenPolys to the
    // dynamic links, where a connection that cannot be found makes it fail.
    end.polygon = nullptr;
    end.tile = m_Mesh->tileOfRef(ref);
    end.type = kPolygonOffMeshConnection;
    return end.tile != nullptr && end.tile->header != nullptr;
}

dtQueryStatus dtNavMeshQuery::portalBetween(dtPolyRef from, dtPolyRef to, float* left, float* right,
                                            uint8_t* fromType, uint8_t* toType) const
{
    dtPortalEnd ends[2];
    if (!resolvePortalEnd(from, ends[0]) || !resolvePortalEnd(to, ends[1]))
        return kStatusFailed | kDetailBadArgument;
    // The types are written before the portal is looked up, so they are set even when the two
    // references turn out not to be linked.
    if (fromType != nullptr)
        *fromType = ends[0].type;
    if (toType != nullptr)
        *toType = ends[1].type;
    return portalBetweenPolys(from, ends[0].polygon, ends[0].tile, to, ends[1].polygon, ends[1].tile, left, right);
}

// Finds the segment shared by two adjacent references by following the link that leads from one to
// the other. Between ordinary polygons it is an edge or part of one; at either kind of connection
// it shrinks to a point, with left equal to right. The two references must be directly linked, in
// the direction from to to, or the call fails. Left and right are meaningful only on success.
dtQueryStatus dtNavMeshQuery::portalBetweenPolys(dtPolyRef from, const dtTilePolygon* fromPolygon,
                                                 const dtMeshTile* fromTile, dtPolyRef to,
                                                 const dtTilePolygon* toPolygon, const dtMeshTile* toTile, float* left,
                                                 float* right) const
{
    if (fromPolygon != nullptr && toPolygon != nullptr)
    {
        const dtPolygonLink* link = nullptr;
        for (uint32_t i = fromPolygon->firstLink; i != kNullLink; i = fromTile->links[i].next)
            if (fromTile->links[i].ref == to)
            {
                link = &fromTile->links[i];
                break;
            }
        if (link == nullptr)
            return kStatusFailed | kDetailBadArgument;

        // For an off-mesh polygon the link's edge is the number of the vertex where the connection
        // touches the neighbour, hence the range check before it indexes the vertices.
        if (fromPolygon->type() == kPolygonOffMeshConnection)
        {
            if (link->edge >= fromPolygon->vertexCount)
                return kStatusFailed | kDetailBadArgument;
            const float* v = &fromTile->vertices[fromPolygon->vertices[link->edge] * 3];
            navVcopy(left, v);
            navVcopy(right, v);
            return kStatusSucceeded;
        }
        // Entering an off-mesh polygon, the forward link's edge belongs to the ground polygon and
        // does not say which end is entered. The link back from the connection does, so the
        // connection's own list is searched for it.
        if (toPolygon->type() == kPolygonOffMeshConnection)
        {
            for (uint32_t i = toPolygon->firstLink; i != kNullLink; i = toTile->links[i].next)
            {
                const dtPolygonLink& back = toTile->links[i];
                if (back.ref != from)
                    continue;
                if (back.edge >= toPolygon->vertexCount)
                    return kStatusFailed | kDetailBadArgument;
                const float* v = &toTile->vertices[toPolygon->vertices[back.edge] * 3];
                navVcopy(left, v);
                navVcopy(right, v);
                return kStatusSucceeded;
            }
            return kStatusFailed | kDetailBadArgument;
        }
        // An edge runs from its own vertex to the next, wrapping at the end: edge 4 of a
        // five-sided polygon joins vertices 4 and 0.
        const int edge = link->edge;
        const int count = fromPolygon->vertexCount;
        // The division only for a link whose edge is past the polygon's last.
        const int next = edge + 1 < count ? edge + 1 : (edge + 1) % count;
        const float* a = &fromTile->vertices[fromPolygon->vertices[edge] * 3];
        const float* b = &fromTile->vertices[fromPolygon->vertices[next] * 3];
        navVcopy(left, a);
        navVcopy(right, b);
        // Across a tile border the neighbour may touch only part of the edge, recorded in steps of
        // 1/255. A link from 51 to 204 narrows the portal to the stretch from 0.2 to 0.8 of the
        // edge. The full range 0 to 255 skips the interpolation and keeps the exact vertices.
        if (link->side != kSameTile && !(link->portalStart == 0 && link->portalEnd == 255))
        {
            navVlerp(left, a, b, navClampf(link->portalStart / 255.0f, 0.0f, 1.0f));
            navVlerp(right, a, b, navClampf(link->portalEnd / 255.0f, 0.0f, 1.0f));
        }
        return kStatusSucceeded;
    }

    // At least one side is a run-time connection here. Its links are kept apart from the polygons'
    // own lists, so they are walked through the mesh, starting from the tile of from.
    const dtPolygonLink* link = nullptr;
    for (const dtPolygonLink* l = m_Mesh->firstDynamicLink(fromTile, from); l != nullptr;
         l = m_Mesh->nextDynamicLink(fromTile, l))
        if (l->ref == to)
        {
            link = l;
            break;
        }
    if (link == nullptr)
        return kStatusFailed;
    // When from is a polygon, to must be the connection. The link's edge picks the end in both
    // directions: 0 is the start point, anything else the end point.
    const dtDynamicOffMeshConnection* connection =
        fromPolygon == nullptr ? m_Mesh->dynamicConnectionOf(from) : m_Mesh->dynamicConnectionOf(to);
    if (connection == nullptr)
        return kStatusFailed;
    const float* point = link->edge == 0 ? connection->start : connection->end;
    navVcopy(left, point);
    navVcopy(right, point);
    return kStatusSucceeded;
}

// Measures from the search's end to the closest point of the reference, so m_Search.endPos must be
// set before the call. A run-time connection has no surface to clamp to and uses the nearer of its
// two ends. A reference that is neither yields 0, an estimate that never exceeds the remaining
// cost.
float dtNavMeshQuery::heuristicTo(dtPolyRef ref) const
{
    float closest[3];
    if (clampToPolygon(ref, m_Search.endPos, closest) == kStatusSucceeded)
        return navVdist(m_Search.endPos, closest) * kHeuristicScale;
    if (const dtDynamicOffMeshConnection* connection = m_Mesh->dynamicConnectionOf(ref))
        return navMinf(navVdist(m_Search.endPos, connection->start), navVdist(m_Search.endPos, connection->end));
    return 0.0f;
}

// Checks the request and seeds the open list with the start node; no expansion happens until
// stepPathSearch. The filter is kept by pointer, so it must outlive the stepping, while both
// positions are copied. The end is not tested against the filter here: relaxNeighbour refuses it
// later, and the search then ends with a partial path.
dtQueryStatus dtNavMeshQuery::beginPathSearch(dtPolyRef startRef, dtPolyRef endRef, const float* startPos,
                                              const float* endPos, const dtQueryFilter* filter)
{
    m_Search = SearchState();
    // Failed until proven otherwise: each early return below leaves a state that stepPathSearch
    // will not run and from which the finish calls return a failure.
    m_Search.status = kStatusFailed;
    m_Search.startRef = startRef;
    m_Search.endRef = endRef;
    navVcopy(m_Search.startPos, startPos);
    navVcopy(m_Search.endPos, endPos);
    m_Search.filter = filter;

    if (startRef == 0 || endRef == 0 || !m_Mesh->isPolyRefValid(startRef) || !m_Mesh->isPolyRefValid(endRef) ||
        filter == nullptr || m_MainPool == nullptr)
        return kStatusFailed | kDetailBadArgument;
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    m_Mesh->resolvePolyRefUnchecked(startRef, &tile, &polygon);
    if (!filter->passes(polygon->flags))
        return kStatusFailed;
    // Nothing to search. The pools are left untouched, and the finish calls recognise the equal
    // references and return the single polygon without looking at any node.
    if (startRef == endRef)
    {
        m_Search.status = kStatusSucceeded;
        return m_Search.status;
    }
    // Nodes of the previous search would otherwise count as already visited and carry its costs
    // and parents into this one. Both are cleared together because the open list holds pointers to
    // nodes of the pool.
    m_MainPool->clear();
    m_OpenList->clear();
    const float heuristic = heuristicTo(startRef);
    dtSearchNode* start = m_MainPool->acquire(startRef);
    navVcopy(start->position, startPos);
    start->cost = 0.0f;
    start->total = heuristic;
    // Assigned rather than combined, so that no flag or parent index from an earlier use of the
    // node survives. A start without a parent is what ends the walk in copyPathFrom.
    start->packed = kNodeOpen;
    m_OpenList->push(start);
    m_Search.status = kStatusRunning;
    // With the start as the first best node, a search that gets nowhere still yields a path of one
    // polygon.
    m_Search.bestNode = start;
    m_Search.bestHeuristic = heuristic;
    return m_Search.status;
}

// The neighbours' polygons and detail are read first by the relaxation, their links when
// the next node is expanded: fetching them early overlaps the waits.
void dtNavMeshQuery::prefetchNeighbours(const dtMeshTile& tile, const dtTilePolygon& polygon) const
{
    for (uint32_t i = polygon.firstLink; i != kNullLink; i = tile.links[i].next)
    {
        const dtMeshTile* neighbourTile = nullptr;
        const dtTilePolygon* neighbour = nullptr;
        if (m_Mesh->resolvePolyRef(tile.links[i].ref, &neighbourTile, &neighbour) != kStatusSucceeded)
            continue;
        __builtin_prefetch(neighbour);
        // A polygon's position in its tile's array is also the index of its detail submesh. The
        // array of submeshes may be shorter than that of polygons, hence the bound.
        const int index = int(neighbour - neighbourTile->polygons);
        if (index < neighbourTile->header->detailSubMeshCount)
            __builtin_prefetch(&neighbourTile->detailSubMeshes[index]);
    }
}

// The heuristic of a new node reads its detail triangles after the portal and the outline.
void dtNavMeshQuery::prefetchDetailOf(const dtMeshTile& tile, const dtTilePolygon& polygon) const
{
    const int index = int(&polygon - tile.polygons);
    if (index >= tile.header->detailSubMeshCount)
        return;
    const dtDetailSubMesh& subMesh = tile.detailSubMeshes[index];
    __builtin_prefetch(&tile.detailTriangles[size_t(subMesh.triangleBase) * kDetailTriangleStride]);
    __builtin_prefetch(&tile.detailVertices[size_t(subMesh.vertexBase) * 3]);
}

// Called with the top of the open list, the likeliest node to be expanded next. It is only a hint:
// a wrong guess wastes a fetch and changes no result.
void dtNavMeshQuery::prefetchLinksOf(dtPolyRef ref) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    if (m_Mesh->resolvePolyRef(ref, &tile, &polygon) == kStatusSucceeded && polygon->firstLink != kNullLink)
        __builtin_prefetch(&tile->links[polygon->firstLink]);
}

// A resolvable polygon, or a run-time connection of a live tile.
bool dtNavMeshQuery::isLiveParent(dtPolyRef ref) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    if (m_Mesh->resolvePolyRef(ref, &tile, &polygon) == kStatusSucceeded)
        return true;
    const dtMeshTile* parentTile = m_Mesh->tileOfRef(ref);
    return parentTile != nullptr && parentTile->header != nullptr && isDynamicRef(*m_Mesh, ref);
}

// Expands up to maxIterations nodes, cheapest total first, and leaves the search running if nodes
// remain, so that the work can be spread over several calls. The mesh may change between calls,
// which is why references stored earlier are checked again here before use.
dtQueryStatus dtNavMeshQuery::stepPathSearch(int maxIterations, int* doneIterations)
{
    if (!dtStatusRunning(m_Search.status))
        return m_Search.status;
    if (!m_Mesh->isPolyRefValid(m_Search.startRef) || !m_Mesh->isPolyRefValid(m_Search.endRef))
    {
        m_Search.status = kStatusFailed;
        return m_Search.status;
    }
    int done = 0;
    while (done < maxIterations && !m_OpenList->empty())
    {
        // A node counts as closed from the moment it is taken off the list, but not for good:
        // relaxNeighbour reopens it when a cheaper way to it appears.
        dtSearchNode* node = m_OpenList->pop();
        node->packed = (node->packed & ~kNodeOpen) | kNodeClosed;
        done++;
        const dtPolyRef currentRef = node->ref;
        // The end is accepted when it is popped, not when it is first reached, so a cheaper way
        // into it found in the meantime can still replace its parent. The detail bits gathered so
        // far, such as exhausted nodes, are carried into the success.
        if (currentRef == m_Search.endRef)
        {
            // Needed even though relaxNeighbour tracks the best node: if an earlier polygon
            // already had a heuristic of 0, the end's own 0 was not lower and did not take its
            // place.
            m_Search.bestNode = node;
            m_Search.status = kStatusSucceeded | dtStatusDetail(m_Search.status);
            if (doneIterations != nullptr)
                *doneIterations = done;
            return m_Search.status;
        }
        const dtMeshTile* tile = nullptr;
        const dtTilePolygon* polygon = nullptr;
        if (m_Mesh->resolvePolyRef(currentRef, &tile, &polygon) != kStatusSucceeded)
        {
            // Not a polygon, so it has to be a run-time connection; anything else has left the
            // mesh since it was queued, and the null tile fails the search.
            polygon = nullptr;
            tile = isDynamicRef(*m_Mesh, currentRef) ? m_Mesh->tileOfRef(currentRef) : nullptr;
        }
        if (tile == nullptr)
        {
            m_Search.status = kStatusFailed;
            if (doneIterations != nullptr)
                *doneIterations = done;
            return m_Search.status;
        }
        // The parent's reference lets relaxNeighbour skip the step straight back. Parent indices
        // are stored plus one, so the start's 0 gives no parent and parentRef stays 0, which
        // matches no neighbour.
        dtPolyRef parentRef = 0;
        if (const dtSearchNode* parent = m_MainPool->nodeAtIndexPlusOne(node->parentIndex()))
        {
            parentRef = parent->ref;
            if (!isLiveParent(parentRef))
            {
                m_Search.status = kStatusFailed;
                if (doneIterations != nullptr)
                    *doneIterations = done;
                return m_Search.status;
            }
        }
        const float traversalCost = polygon != nullptr ? traversalCostOfPolygon(currentRef, *polygon, *m_Search.filter)
                                                       : traversalCostOf(currentRef, *m_Search.filter);
        const ExpandedNode current = {node, currentRef, tile, polygon, traversalCost};
        // Run-time links are walked for polygons and connections alike; the tile's own link list
        // exists only for a polygon, so a connection is left through this loop alone.
        for (const dtPolygonLink* link = m_Mesh->firstDynamicLink(tile, currentRef); link != nullptr;
             link = m_Mesh->nextDynamicLink(tile, link))
            relaxNeighbour(*link, parentRef, current);
        if (polygon != nullptr)
        {
            prefetchNeighbours(*tile, *polygon);
            for (uint32_t i = polygon->firstLink; i != kNullLink; i = tile->links[i].next)
                relaxNeighbour(tile->links[i], parentRef, current);
        }
        if (!m_OpenList->empty())
            prefetchLinksOf(m_OpenList->top()->ref);
    }
    // An exhausted list is a success too, even if the end was never reached. finishPathSearch
    // tells the cases apart by comparing the best node with the end.
    if (m_OpenList->empty())
        m_Search.status = kStatusSucceeded | dtStatusDetail(m_Search.status);
    if (doneIterations != nullptr)
        *doneIterations = done;
    return m_Search.status;
}

// The neighbour is resolved once here; a run-time connection (which does not resolve to a polygon)
// takes the general calls on either side of the step.
void dtNavMeshQuery::relaxNeighbour(const dtPolygonLink& link, dtPolyRef parentRef, const ExpandedNode& expanded)
{
    const dtPolyRef neighbourRef = link.ref;
    const dtQueryFilter& filter = *m_Search.filter;
    if (neighbourRef == 0 || neighbourRef == parentRef)
        return;
    const dtMeshTile* neighbourTile = nullptr;
    const dtTilePolygon* neighbourPolygon = nullptr;
    const bool isPolygon = m_Mesh->resolvePolyRef(neighbourRef, &neighbourTile, &neighbourPolygon) == kStatusSucceeded;
    if (isPolygon ? !filter.passes(neighbourPolygon->flags) : !passesFilter(neighbourRef, filter))
        return;
    const dtPolyRef currentRef = expanded.ref;
    dtSearchNode* current = expanded.node;
    dtSearchNode* node = m_MainPool->acquire(neighbourRef);
    // A full pool does not stop the search: this neighbour is dropped, the flag is noted, and
    // expansion goes on with the nodes already held. The result may then miss a better path.
    if (node == nullptr)
    {
        m_Search.status |= kDetailNodesExhausted;
        return;
    }
    const bool visited = node->isOpen() || node->isClosed();
    // The crossing point is fixed when a node is first reached and kept if a cheaper parent
    // appears later. A failed portal returns before the node is opened, so another neighbour may
    // still reach it as new.
    if (!visited)
    {
        if (isPolygon)
            prefetchDetailOf(*neighbourTile, *neighbourPolygon);
        float left[3], right[3];
        const dtQueryStatus portal =
            isPolygon && expanded.polygon != nullptr
                ? portalBetweenPolys(currentRef, expanded.polygon, expanded.tile, neighbourRef, neighbourPolygon,
                                     neighbourTile, left, right)
                : portalBetween(currentRef, neighbourRef, left, right, nullptr, nullptr);
        if (dtStatusFailed(portal))
            return;
        float d[3];
        navVsub(d, right, left);
        const float lengthSq = navVdot(d, d);
        // Below a length of 0.01 the portal is treated as a point, which also avoids dividing by
        // almost nothing; connections take this path.
        if (lengthSq > 0.0001f)
        {
            float toCurrent[3];
            navVsub(toCurrent, current->position, left);
            // Projects the current position onto the portal and keeps it off the corners. With
            // left at x 0, right at x 4 and the current position at x 5, t is 20 / 16 = 1.25,
            // clamped to 0.95, and the crossing is at x 3.8.
            const float t = navVdot(toCurrent, d) / lengthSq;
            navVmad(node->position, left, d, navClampf(t, kPortalInset, 1.0f - kPortalInset));
        }
        else
            navVcopy(node->position, left);
    }
    // The stretch up to the portal lies in the polygon being left, so it is charged at that
    // polygon's rate, not the neighbour's.
    float cost = current->cost + navVdist(node->position, current->position) * expanded.traversalCost;
    float heuristic = 0.0f;
    float& knownHeuristic = m_NodeHeuristics[m_MainPool->indexPlusOneOf(node) - 1];
    // The end also pays for its last stretch, from the portal to the end position, and has no
    // heuristic. From a cost of 10, a walk of 4 at rate 2 and then 3 inside the end at rate 1
    // gives 21.
    if (neighbourRef == m_Search.endRef)
        cost += navVdist(m_Search.endPos, node->position) * traversalCostOf(m_Search.endRef, filter);
    else if (visited)
        heuristic = knownHeuristic;
    else if (isPolygon)
    {
        float closest[3];
        clampToResolvedPolygon(neighbourTile, neighbourPolygon, m_Search.endPos, closest);
        heuristic = knownHeuristic = navVdist(m_Search.endPos, closest) * kHeuristicScale;
    }
    else
        heuristic = knownHeuristic = heuristicTo(neighbourRef);
    // The best node is the one nearest the end by heuristic, whatever it cost to reach. It is
    // where a partial path stops if the end is never reached.
    if (heuristic < m_Search.bestHeuristic)
    {
        m_Search.bestHeuristic = heuristic;
        m_Search.bestNode = node;
    }
    const float total = cost + heuristic;
    // A tie keeps the existing parent, so equal routes do not requeue a node over and over.
    if (visited && node->total <= total)
        return;
    // Read before the flags change: a node still in the open list must be moved within it by
    // modify, while a new or closed one is pushed. Pushing a listed node would enter it twice.
    const bool wasOpen = node->isOpen();
    node->setParentIndex(m_MainPool->indexPlusOneOf(current));
    node->ref = neighbourRef;
    node->cost = cost;
    node->total = total;
    node->packed &= ~kNodeClosed;
    if (wasOpen)
        m_OpenList->modify(node);
    else
    {
        node->packed |= kNodeOpen;
        m_OpenList->push(node);
    }
}

// Writes the references from the start to last. The parent links are reversed in place, so the
// search cannot be continued and the chain cannot be read again from last; callers reset the
// search state afterwards.
int dtNavMeshQuery::copyPathFrom(dtSearchNode* last, dtPolyRef* path, int capacity, bool& full) const
{
    // Reverse the parent chain so that it runs from the start node.
    dtSearchNode* previous = nullptr;
    dtSearchNode* node = last;
    while (node != nullptr)
    {
        dtSearchNode* next = m_MainPool->nodeAtIndexPlusOne(node->parentIndex());
        node->setParentIndex(m_MainPool->indexPlusOneOf(previous));
        previous = node;
        node = next;
    }
    int count = 0;
    full = false;
    for (node = previous; node != nullptr; node = m_MainPool->nodeAtIndexPlusOne(node->parentIndex()))
    {
        // Catches a capacity of 0 before anything is written. The check after the write reports a
        // path that exactly fills the array as full too: five references into a capacity of 5 set
        // the flag. A path cut short keeps its beginning.
        if (count >= capacity)
        {
            full = true;
            break;
        }
        path[count++] = node->ref;
        if (count >= capacity)
        {
            full = true;
            break;
        }
    }
    return count;
}

// Hands over the result and resets the search, so it can be called once per search. A search still
// running is accepted as well and gives the path to the best node so far.
dtQueryStatus dtNavMeshQuery::finishPathSearch(dtPolyRef* path, int* pathCount, int capacity)
{
    *pathCount = 0;
    if (dtStatusFailed(m_Search.status))
    {
        m_Search = SearchState();
        return kStatusFailed;
    }
    dtQueryStatus details = dtStatusDetail(m_Search.status);
    int count = 0;
    if (m_Search.startRef == m_Search.endRef)
    {
        if (capacity > 0)
            path[count++] = m_Search.startRef;
    }
    else if (m_Search.bestNode != nullptr)
    {
        // Compares references rather than the status, because a search that ran out of nodes to
        // expand also ends as succeeded.
        if (m_Search.bestNode->ref != m_Search.endRef)
            details |= kDetailPartialPath;
        bool full = false;
        count = copyPathFrom(m_Search.bestNode, path, capacity, full);
        if (full)
            details |= kDetailOutputFull;
    }
    *pathCount = count;
    m_Search = SearchState();
    return kStatusSucceeded | details;
}

// Like finishPathSearch, but aims for the polygon furthest along an existing path that this search
// has a node for, instead of the one nearest the end.
dtQueryStatus dtNavMeshQuery::finishPartialPathSearch(const dtPolyRef* existing, int existingCount, dtPolyRef* path,
                                                      int* pathCount, int capacity)
{
    *pathCount = 0;
    if (existingCount <= 0 || m_MainPool == nullptr)
        return kStatusFailed;
    if (dtStatusFailed(m_Search.status))
    {
        m_Search = SearchState();
        return kStatusFailed;
    }
    dtQueryStatus details = dtStatusDetail(m_Search.status);
    int count = 0;
    if (m_Search.startRef == m_Search.endRef)
    {
        if (capacity > 0)
            path[count++] = m_Search.startRef;
    }
    else
    {
        dtSearchNode* goal = nullptr;
        // Walks the existing path backwards and stops at the first hit: if A, B, C and D are given
        // and the search holds only A, B and C, the path leads to C. The nodes are only looked up,
        // never added.
        for (int i = existingCount - 1; i >= 0 && goal == nullptr; --i)
            goal = m_MainPool->lookup(existing[i]);
        if (goal == nullptr)
            return kStatusFailed;
        bool full = false;
        count = copyPathFrom(goal, path, capacity, full);
        if (full)
            details |= kDetailOutputFull;
    }
    *pathCount = count;
    m_Search = SearchState();
    return kStatusSucceeded | details;
}
