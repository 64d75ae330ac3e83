/*
 * Answers point queries on an attached mesh: the nearest polygon that passes a filter, the closest
 * point on a polygon or its boundary, and the height of the surface at a point. A query has to be
 * attached to a mesh first, which also sets up the node storage that release gives back. Queries
 * by reference resolve it to a tile and polygon and then share the same helpers. The nearest
 * search runs the other way: the mesh hands batches of candidates to a callback, which clamps the
 * centre to each of them through the query.
 */
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"

#include <new>

#include "Runtime/Navigation/TileLibrary/NavGeometry.h"
#include "Runtime/Navigation/TileLibrary/NavMemory.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtHeightQuery.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtQueryCallback.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "Runtime/Navigation/TileLibrary/dtSearchNodePool.h"

namespace dtnavmeshquery_detail
{
// Constructs a T in memory from navAllocate, or returns null when there is none. Arguments are
// passed by value. A constructor cannot return an error, so the pools and the open list are also
// asked failed() afterwards.
template <class T, class... Args>
T* newInNavigationMemory(Args... args)
{
    void* memory = navAllocate(sizeof(T));
    return memory != nullptr ? new (memory) T(args...) : nullptr;
}

// The counterpart of newInNavigationMemory: the destructor is run by hand because the memory goes
// back through navFree, not delete. Null is accepted.
template <class T>
void deleteInNavigationMemory(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    navFree(object);
}

// The nearest polygon passing a filter (the callback of findNearestPoly).
class NearestQuery : public dtQueryCallback
{
public:
    // Holds references to the query and filter and a pointer to the centre, so all three must
    // outlive it. findNearestPoly keeps it on the stack for a single search.
    NearestQuery(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* centre)
        : m_Query(query), m_Filter(filter), m_Centre(centre)
    {
    }

    void process(const dtMeshTile* tile, const dtTilePolygon* const* polygons, const dtPolyRef* refs,
                 int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            // The flags are tested before the clamp, which is the costly part.
            if (!m_Filter.passes(polygons[i]->flags))
                continue;
            float closest[3];
            m_Query.clampToGroundPolygon(tile, polygons[i], m_Centre, closest);
            const float distanceSq = navVdistSq(closest, m_Centre);
            if (distanceSq < m_NearestDistanceSq)
            {
                m_NearestDistanceSq = distanceSq;
                m_NearestRef = refs[i];
                navVcopy(m_NearestPoint, closest);
            }
        }
    }

    dtPolyRef nearestRef() const { return m_NearestRef; }
    const float* nearestPoint() const { return m_NearestPoint; }

private:
    const dtNavMeshQuery& m_Query;
    const dtQueryFilter& m_Filter;
    dtPolyRef m_NearestRef = 0;
    float m_NearestDistanceSq = kNavFloatMax;
    const float* m_Centre;
    float m_NearestPoint[3] = {0, 0, 0};
};
}  // namespace dtnavmeshquery_detail

using namespace dtnavmeshquery_detail;

// Returns null when either the allocation or attach fails. The caller owns the result and must
// hand it to dtDestroyNavMeshQuery, since it does not come from plain new.
dtNavMeshQuery* dtCreateNavMeshQuery(const dtNavMesh* mesh, int nodeCapacity)
{
    dtNavMeshQuery* query = newInNavigationMemory<dtNavMeshQuery>();
    if (query == nullptr)
        return nullptr;
    if (dtStatusFailed(query->attach(mesh, nodeCapacity)))
    {
        // A failed attach may leave some pools allocated; the destructor frees them through
        // release.
        dtDestroyNavMeshQuery(query);
        return nullptr;
    }
    return query;
}

void dtDestroyNavMeshQuery(dtNavMeshQuery* query)
{
    deleteInNavigationMemory(query);
}

dtNavMeshQuery::dtNavMeshQuery() = default;

dtNavMeshQuery::~dtNavMeshQuery()
{
    release();
}

// Clears each pointer after freeing it, so it can run again: attach calls it before every setup
// and the destructor calls it at the end.
void dtNavMeshQuery::release()
{
    deleteInNavigationMemory(m_SmallPool);
    deleteInNavigationMemory(m_MainPool);
    deleteInNavigationMemory(m_OpenList);
    navFree(m_NodeHeuristics);
    m_NodeHeuristics = nullptr;
    m_SmallPool = nullptr;
    m_MainPool = nullptr;
    m_OpenList = nullptr;
}

dtQueryStatus dtNavMeshQuery::attach(const dtNavMesh* mesh, int nodeCapacity)
{
    // Attaching again is allowed. The old pools go first, and the search state is reset with them
    // so that it does not carry over to the new ones.
    release();
    m_Search = SearchState();
    m_Mesh = mesh;
    // Zero asks for the small pool alone. Values from 1 to 3 are refused, as nodeCapacity / 4
    // would leave no buckets to round up.
    if (nodeCapacity != 0 && (nodeCapacity < 4 || nodeCapacity > 65535))
        return kStatusFailed | kDetailBadArgument;
    m_SmallPool = newInNavigationMemory<dtSearchNodePool>(kSmallNodePoolCapacity, kSmallNodePoolBuckets);
    if (m_SmallPool == nullptr || m_SmallPool->failed())
        return kStatusFailed | kDetailNoMemory;
    if (nodeCapacity == 0)
        return kStatusSucceeded;
    // Aims at about four nodes per bucket, rounded up to a power of two: a capacity of 1000 gives
    // 250 and then 256 buckets.
    const int buckets = int(navNextPow2(uint32_t(nodeCapacity / 4)));
    m_MainPool = newInNavigationMemory<dtSearchNodePool>(nodeCapacity, buckets);
    m_OpenList = newInNavigationMemory<dtSearchOpenList>(nodeCapacity);
    // One float per node of the main pool, allocated uninitialised here, so values must be written
    // before they are read.
    m_NodeHeuristics = static_cast<float*>(navAllocate(sizeof(float) * size_t(nodeCapacity)));
    if (m_MainPool == nullptr || m_MainPool->failed() || m_OpenList == nullptr || m_OpenList->failed() ||
        m_NodeHeuristics == nullptr)
        return kStatusFailed | kDetailNoMemory;
    return kStatusSucceeded;
}

// Success does not mean that a polygon was found: with no match the status is still success, the
// ref is 0 and the point is the origin. Both outputs are optional and are written even if the
// collection fails.
dtQueryStatus dtNavMeshQuery::findNearestPoly(const float* centre, const float* halfExtents,
                                              const dtQueryFilter& filter, dtPolyRef* nearestRef,
                                              float* nearestPoint) const
{
    NearestQuery query(*this, filter, centre);
    const dtQueryStatus status = m_Mesh->collectPolygons(centre, halfExtents, &query);
    if (nearestRef != nullptr)
        *nearestRef = query.nearestRef();
    if (nearestPoint != nullptr)
        navVcopy(nearestPoint, query.nearestPoint());
    return status;
}

dtQueryStatus dtNavMeshQuery::clampToPolygon(dtPolyRef ref, const float* point, float* closest) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    if (dtStatusFailed(m_Mesh->resolvePolyRef(ref, &tile, &polygon)))
        return kStatusFailed | kDetailBadArgument;
    clampToResolvedPolygon(tile, polygon, point, closest);
    return kStatusSucceeded;
}

// An off-mesh connection has no area, so the result is the nearer of its two end vertices, not a
// point between them. On a tie the second end is taken.
void dtNavMeshQuery::clampToResolvedPolygon(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                                            float* closest) const
{
    if (polygon->type() == kPolygonGround)
    {
        clampToGroundPolygon(tile, polygon, point, closest);
        return;
    }
    const float* a = &tile->vertices[polygon->vertices[0] * 3];
    const float* b = &tile->vertices[polygon->vertices[1] * 3];
    navVcopy(closest, navVdistSq(point, a) < navVdistSq(point, b) ? a : b);
}

// Works in two steps: first the horizontal position is brought into the polygon, then the height
// is looked up at that position.
void dtNavMeshQuery::clampToGroundPolygon(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                                          float* closest) const
{
    float vertices[kMaxPolygonVertices * 3] = {};
    float distancesSq[kMaxPolygonVertices], fractions[kMaxPolygonVertices];
    const int count = dtPolygonVertices(tile, polygon, vertices);
    // A point inside the outline keeps its position. Otherwise the edge with the smallest distance
    // gives the result, placed along it by that edge's fraction.
    if (polygonEdgeDistances2D(point, vertices, count, distancesSq, fractions))
        navVcopy(closest, point);
    else
    {
        int nearest = 0;
        for (int i = 1; i < count; ++i)
            if (distancesSq[i] < distancesSq[nearest])
                nearest = i;
        // The modulo closes the outline: edge 3 of a quad runs from vertex 3 back to vertex 0.
        navVlerp(closest, &vertices[nearest * 3], &vertices[((nearest + 1) % count) * 3], fractions[nearest]);
    }
    float height = 0.0f;
    // If no height is found, closest keeps the height it already has: that of the point when
    // inside, or the one interpolated along the edge. The fan is tried only for tiles that use a
    // height mesh.
    if (surfaceHeight(tile, polygon, closest, &height) == kStatusSucceeded)
        closest[1] = height;
    else if ((tile->header->flags & kTileUsesHeightMesh) != 0 &&
             fanHeight(tile, polygon, closest, &height) == kStatusSucceeded)
        closest[1] = height;
}

dtQueryStatus dtNavMeshQuery::nearestBoundaryPoint(dtPolyRef ref, const float* point, float* closest) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    if (dtStatusFailed(m_Mesh->resolvePolyRef(ref, &tile, &polygon)))
        return kStatusFailed | kDetailBadArgument;
    float vertices[kMaxPolygonVertices * 3] = {};
    float distancesSq[kMaxPolygonVertices], fractions[kMaxPolygonVertices];
    const int count = dtPolygonVertices(tile, polygon, vertices);
    // A point inside is returned unchanged, not moved to the nearest edge. Unlike in
    // clampToGroundPolygon, the height is not corrected to the surface.
    if (polygonEdgeDistances2D(point, vertices, count, distancesSq, fractions))
    {
        navVcopy(closest, point);
        return kStatusSucceeded;
    }
    int nearest = 0;
    for (int i = 1; i < count; ++i)
        if (distancesSq[i] < distancesSq[nearest])
            nearest = i;
    navVlerp(closest, &vertices[nearest * 3], &vertices[((nearest + 1) % count) * 3], fractions[nearest]);
    return kStatusSucceeded;
}

dtQueryStatus dtNavMeshQuery::polygonHeight(dtPolyRef ref, const float* point, float* height) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    if (dtStatusFailed(m_Mesh->resolvePolyRef(ref, &tile, &polygon)))
        return kStatusFailed | kDetailBadArgument;
    return surfaceHeight(tile, polygon, point, height);
}

// Ground polygons take their height from the height source if one is set, otherwise from the
// detail triangles. Connections interpolate between their two ends.
dtQueryStatus dtNavMeshQuery::surfaceHeight(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                                            float* height) const
{
    if (polygon->type() == kPolygonGround)
    {
        if (m_HeightSource == nullptr)
            return detailHeight(tile, polygon, point, height);
        // A local receives the answer because height may be null. It starts at the point's own
        // height, which is what the caller gets, along with the status, if the source writes
        // nothing.
        float answer = point[1];
        const dtQueryStatus status = m_HeightSource->getHeight(tile, polygon, point, &answer);
        if (height != nullptr)
            *height = answer;
        return status;
    }
    const float* a = &tile->vertices[polygon->vertices[0] * 3];
    const float* b = &tile->vertices[polygon->vertices[1] * 3];
    // Weights the ends by distance: 1 from an end at height 2 and 3 from an end at height 6 gives
    // 2 + 1/4 * 4 = 3. When both distances are zero, the first end's height avoids a division by
    // zero.
    const float da = navVdist(point, a), db = navVdist(point, b);
    if (height != nullptr)
        *height = da + db > 0.0f ? a[1] + da / (da + db) * (b[1] - a[1]) : a[1];
    return kStatusSucceeded;
}

dtQueryStatus dtNavMeshQuery::detailHeight(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                                           float* height) const
{
    // These tiles are not answered from detail triangles. clampToGroundPolygon falls back to
    // fanHeight for them.
    if ((tile->header->flags & kTileUsesHeightMesh) != 0)
        return kStatusFailed;
    const int polygonIndex = int(polygon - tile->polygons);
    if (polygonIndex >= tile->header->detailSubMeshCount)
        return kStatusFailed | kDetailBadArgument;
    const dtDetailSubMesh& subMesh = tile->detailSubMeshes[polygonIndex];
    // The first triangle that covers the point decides the height, and later ones are not looked
    // at. A null height turns the call into a plain test for coverage.
    for (int t = 0; t < subMesh.triangleCount; ++t)
    {
        const uint16_t* triangle = &tile->detailTriangles[(size_t(subMesh.triangleBase) + t) * kDetailTriangleStride];
        const float* corners[3];
        for (int k = 0; k < 3; ++k)
        {
            // Same numbering as in closestPointOnTilePoly: the polygon's corners come first, then
            // its detail vertices.
            if (triangle[k] < polygon->vertexCount)
                corners[k] = &tile->vertices[polygon->vertices[triangle[k]] * 3];
            else
                corners[k] = &tile->detailVertices[(subMesh.vertexBase + triangle[k] - polygon->vertexCount) * 3];
        }
        float h = 0.0f;
        if (heightOverTriangle(point, corners[0], corners[1], corners[2], h))
        {
            if (height != nullptr)
                *height = h;
            return kStatusSucceeded;
        }
    }
    // Reached when no detail triangle covers the point, so a point outside the polygon is reported
    // as a bad argument.
    return kStatusFailed | kDetailBadArgument;
}

// Takes the height from the polygon's own corners, split into triangles around vertex 0. This
// ignores any finer relief and needs a convex outline for the fan to cover it exactly.
dtQueryStatus dtNavMeshQuery::fanHeight(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                                        float* height) const
{
    // Unlike in detailHeight, the output is required here.
    if (height == nullptr)
        return kStatusFailed | kDetailBadArgument;
    const float* v0 = &tile->vertices[polygon->vertices[0] * 3];
    for (int i = 0; i + 2 < polygon->vertexCount; ++i)
    {
        float h = 0.0f;
        if (heightOverTriangle(point, v0, &tile->vertices[polygon->vertices[i + 1] * 3],
                               &tile->vertices[polygon->vertices[i + 2] * 3], h))
        {
            *height = h;
            return kStatusSucceeded;
        }
    }
    return kStatusFailed;
}
