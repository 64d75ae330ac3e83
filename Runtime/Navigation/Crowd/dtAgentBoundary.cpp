/*
 * Collects the walls around an agent, nearest first, into a list of fixed size. An update gathers
 * the polygons near the agent, asks each for its wall segments, drops those that lead to a polygon
 * the filter lets through, and inserts the rest by distance. Distances are squared and measured in
 * the ground plane throughout.
 */
#include "Runtime/Navigation/Crowd/dtAgentBoundary.h"

#include "Runtime/Navigation/TileLibrary/NavGeometry.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"

namespace agentboundary_detail
{
void storeSegment(dtBoundarySegment& segment, const float* start, const float* end, float distance)
{
    navVcopy(segment.start, start);
    navVcopy(segment.end, end);
    segment.distance = distance;
}

// A segment whose far side is a polygon the agent may enter is no wall.
bool isPassable(const dtNavMesh& mesh, dtPolyRef neighbour, const dtQueryFilter& filter)
{
    if (neighbour == 0)
        return false;
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    mesh.resolvePolyRefUnchecked(neighbour, &tile, &polygon);
    return filter.passes(polygon->flags);
}
}  // namespace agentboundary_detail

using namespace agentboundary_detail;

void dtAgentBoundary::reset()
{
    // A centre at the largest float lies far from every real position, so it cannot pass for one
    // already gathered.
    navVset(centre, kNavFloatMax, kNavFloatMax, kNavFloatMax);
    count = 0;
}

void dtAgentBoundary::insertSegment(const float* start, const float* end, float distance)
{
    if (count == 0)
    {
        storeSegment(segments[0], start, end, distance);
    }
    else if (distance >= segments[count - 1].distance)
    {
        // The list is full of walls at least as near, so this one is dropped.
        if (count >= kBoundaryMaxSegments)
            return;
        storeSegment(segments[count], start, end, distance);
    }
    else
    {
        // Needs no bound: the last stored distance is greater than the new one and stops the
        // search. With 1, 4, 9 stored, a 3 goes in at index 1.
        int at = 0;
        while (segments[at].distance < distance)
            at++;
        // In a full list the shift starts at the last slot and overwrites the farthest wall. Going
        // from the back, each entry is copied before it is replaced.
        const int last = navMini(count, kBoundaryMaxSegments - 1);
        for (int i = last; i > at; --i)
            segments[i] = segments[i - 1];
        storeSegment(segments[at], start, end, distance);
    }
    count = navMini(count + 1, kBoundaryMaxSegments);
}

void dtAgentBoundary::update(dtPolyRef ref, const float* position, float range, const dtNavMeshQuery& query,
                             const dtQueryFilter& filter)
{
    if (ref == 0)
    {
        reset();
        return;
    }
    navVcopy(centre, position);
    count = 0;
    dtPolyRef polygons[kBoundaryMaxPolygons];
    int polygonCount = 0;
    query.gatherLocalPolygons(ref, position, filter, polygons, nullptr, &polygonCount, kBoundaryMaxPolygons, range);
    const float rangeSq = range * range;
    for (int p = 0; p < polygonCount; ++p)
    {
        // Six floats per wall: the start point, then the end point.
        float walls[kBoundaryMaxPolygonSegments * 6];
        dtPolyRef neighbours[kBoundaryMaxPolygonSegments];
        int wallCount = 0;
        query.polygonWallSegments(polygons[p], filter, walls, neighbours, &wallCount, kBoundaryMaxPolygonSegments);
        for (int k = 0; k < wallCount; ++k)
        {
            if (isPassable(*query.mesh(), neighbours[k], filter))
                continue;
            const float* start = &walls[k * 6];
            const float* end = &walls[k * 6 + 3];
            float t = 0.0f;
            const float distance = pointSegmentDistanceSq2D(position, start, end, t);
            // Both sides are squared: with a range of 3, a wall exactly 3 m away gives 9 and is
            // kept.
            if (distance <= rangeSq)
                insertSegment(start, end, distance);
        }
    }
}
