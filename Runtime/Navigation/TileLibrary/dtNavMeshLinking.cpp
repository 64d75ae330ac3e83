// The links of a tile: across its own edges, to the tiles around it, and through its off-mesh
// connections.
#include <cmath>

#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"

namespace dtnavmeshlinking_detail
{
// Sizes the buffers in linkNeighbourEdges, so one border edge gets at most four links into a given
// target tile. findEdgeOverlaps drops further matches.
constexpr int kMaxEdgeOverlaps = 4;
// Used twice, in world units: overlapSlabs trims both ends of each edge by it, so edges shorter
// than about 0.02 never link, and findEdgeOverlaps lets two border lines lie this far apart.
constexpr float kBorderTolerance = 0.01f;

// (border coordinate, height) of the lower and the upper end of an edge along the border of side.
void edgeSlabExtent(const float* start, const float* end, int side, float* lower, float* upper)
{
    // A side other than 0, 2, 4 or 6 leaves both ends at zero. overlapSlabs then gets lo = 0.01
    // and hi = -0.01 and rejects the pair, so diagonal sides produce no links.
    lower[0] = lower[1] = upper[0] = upper[1] = 0.0f;
    int axis;
    if (side == 2 || side == 6)
        axis = 0;
    else if (side == 0 || side == 4)
        axis = 2;
    else
        return;
    const float* first = start;
    const float* second = end;
    // overlapSlabs and heightAlong need the smaller coordinate first. An edge from x = 8 to x = 3
    // along side 2 gives lower = (3, height of end) and upper = (8, height of start).
    if (start[axis] >= end[axis])
    {
        first = end;
        second = start;
    }
    lower[0] = first[axis];
    lower[1] = first[1];
    upper[0] = second[axis];
    upper[1] = second[1];
}

float heightAlong(const float* lower, const float* upper, float coordinate)
{
    const float span = upper[0] - lower[0];
    // An edge with no extent along the border has no slope to interpolate, and the division below
    // would be by zero.
    if (span == 0.0f)
        return lower[1];
    return lower[1] + (coordinate - lower[0]) / span * (upper[1] - lower[1]);
}

bool overlapSlabs(const float* aLower, const float* aUpper, const float* bLower, const float* bUpper, float climb)
{
    // The trimming keeps edges that merely share a corner apart: 0..4 against 4..8 gives lo = 4.01
    // and hi = 3.99, no overlap, while 0..4 against 3..8 leaves 3.01..3.99.
    const float lo = navMaxf(aLower[0] + kBorderTolerance, bLower[0] + kBorderTolerance);
    const float hi = navMinf(aUpper[0] - kBorderTolerance, bUpper[0] - kBorderTolerance);
    // The negated test also rejects a NaN in lo or hi, which a plain lo > hi would let through.
    if (!(lo <= hi))
        return false;
    // Height gaps between the two edges at both ends of the shared stretch. Opposite signs mean
    // that the edges cross. Otherwise one end within twice the climb is enough: with climb 0.5,
    // gaps of 0.9 and 3 link, gaps of 1.2 and 3 do not.
    const float dLo = heightAlong(bLower, bUpper, lo) - heightAlong(aLower, aUpper, lo);
    const float dHi = heightAlong(bLower, bUpper, hi) - heightAlong(aLower, aUpper, hi);
    const float limitSq = (2.0f * climb) * (2.0f * climb);
    return (dLo * dHi < 0.0f) || dLo * dLo <= limitSq || dHi * dHi <= limitSq;
}

// Fraction of edge a->b at a coordinate of its border axis, clamped to 0..1.
float edgeFraction(float coordinate, float a, float b)
{
    // The span is negative when the edge runs towards smaller coordinates, and the signs cancel:
    // coordinate 6 on an edge from 8 to 4 gives -2 / -4 = 0.5.
    const float span = b - a;
    if (span == 0.0f)
        return 0.0f;
    return navClampf((coordinate - a) / span, 0.0f, 1.0f);
}
}  // namespace dtnavmeshlinking_detail

using namespace dtnavmeshlinking_detail;

// Resets the chain of every polygon, off-mesh ones included, so it has to run before the other
// linking methods push onto those chains. Run later, it would drop their links without returning
// them to the free list.
void dtNavMesh::linkInternalEdges(dtMeshTile* tile)
{
    const dtPolyRef base = tileRefOf(tile);
    for (int i = 0; i < tile->header->polygonCount; ++i)
    {
        dtTilePolygon& polygon = tile->polygons[i];
        polygon.firstLink = kNullLink;
        if (polygon.type() != kPolygonGround)
            continue;
        // Links are pushed at the front of the chain, so walking the edges backwards leaves the
        // lowest edge first.
        for (int j = polygon.vertexCount - 1; j >= 0; --j)
        {
            const uint16_t code = polygon.neighbours[j];
            // Zero means no neighbour, and codes with the border bit are left to
            // linkNeighbourEdges. Other codes are the neighbour's polygon index plus one: code 5
            // links to polygon 4.
            if (code == 0 || (code & kBorderEdge) != 0)
                continue;
            const uint32_t index = takeLink(tile);
            if (index == kNullLink)
                continue;
            dtPolygonLink& link = tile->links[index];
            link.ref = base | uint32_t(code - 1);
            link.edge = uint8_t(j);
            link.side = kSameTile;
            link.portalStart = link.portalEnd = 0;
            link.next = polygon.firstLink;
            polygon.firstLink = index;
        }
    }
}

// Lands the start of each connection, and the end too when it lies in this tile. Ends in other
// tiles are left to linkNeighbourConnections. The polygon chains must already be initialised,
// since links are pushed onto them.
void dtNavMesh::anchorTileConnections(dtMeshTile* tile)
{
    const dtPolyRef base = tileRefOf(tile);
    for (int i = 0; i < tile->header->connectionCount; ++i)
    {
        const dtTileOffMeshConnection& connection = tile->connections[i];
        dtTilePolygon& polygon = tile->polygons[connection.polygon];
        const float extents[3] = {connection.radius, tile->header->maxClimb, connection.radius};
        for (int end = 0; end < 2; ++end)
        {
            if (end == 1 && connection.side != kSameTile)
                continue;
            const float* point = end == 0 ? connection.start : connection.end;
            float nearest[3];
            const dtPolyRef landing = findNearestPolyInTile(tile, point, extents, nearest);
            // The search box reaches further than the radius at its corners, so the horizontal
            // distance is checked again. With radius 1, a point 0.8 away on both axes is inside
            // the box, but 1.28 > 1 rejects it.
            if (landing == 0 || navVdistSq2D(nearest, point) > connection.radius * connection.radius)
                continue;
            // Moves the polygon's end vertex onto the mesh. The connection record keeps its own
            // position, so a later search starts from the same place.
            navVcopy(&tile->vertices[polygon.vertices[end] * 3], nearest);

            const uint32_t index = takeLink(tile);
            if (index == kNullLink)
                continue;
            dtPolygonLink& link = tile->links[index];
            link.ref = landing;
            // For a link leaving a connection polygon, edge holds which end it belongs to: 0 for
            // the start, 1 for the end.
            link.edge = uint8_t(end);
            link.side = kSameTile;
            link.portalStart = link.portalEnd = 0;
            link.next = polygon.firstLink;
            polygon.firstLink = index;

            // The ground at the start always gets a link into the connection, or it could not be
            // entered. The ground at the end gets one only if the connection also works backwards.
            if (end == 1 && (connection.flags & kConnectionBidirectional) == 0)
                continue;
            const uint32_t back = takeLink(tile);
            if (back == kNullLink)
                continue;
            dtTilePolygon& landed = tile->polygons[decodePolygon(landing)];
            dtPolygonLink& backLink = tile->links[back];
            backLink.ref = base | connection.polygon;
            backLink.edge = kNoEdge;
            backLink.side = kSameTile;
            backLink.portalStart = backLink.portalEnd = 0;
            backLink.next = landed.firstLink;
            landed.firstLink = back;
        }
    }
}

// Collects the ground polygons of target whose border edge on side meets the given edge. Here side
// is as target sees it. Returns the number stored, with intervals holding a (from, to) pair of
// border coordinates for each ref.
int dtNavMesh::findEdgeOverlaps(const float* edgeStart, const float* edgeEnd, const dtMeshTile* target, int side,
                                dtPolyRef* refs, float* intervals, int capacity) const
{
    float aLower[2], aUpper[2];
    edgeSlabExtent(edgeStart, edgeEnd, side, aLower, aUpper);
    // The axis that crosses the border: z for sides 2 and 6, x for 0 and 4. Comparing the start
    // vertices alone takes border edges to run parallel to the border.
    const int across = (side == 2 || side == 6) ? 2 : 0;
    const uint16_t wanted = uint16_t(kBorderEdge | side);
    const dtPolyRef base = tileRefOf(target);
    int count = 0;
    for (int i = 0; i < target->header->polygonCount; ++i)
    {
        const dtTilePolygon& polygon = target->polygons[i];
        if (polygon.type() != kPolygonGround)
            continue;
        for (int j = 0; j < polygon.vertexCount; ++j)
        {
            if (polygon.neighbours[j] != wanted)
                continue;
            const float* start = &target->vertices[polygon.vertices[j] * 3];
            const float* end = &target->vertices[polygon.vertices[(j + 1) % polygon.vertexCount] * 3];
            if (std::fabs(start[across] - edgeStart[across]) > kBorderTolerance)
                continue;
            float bLower[2], bUpper[2];
            edgeSlabExtent(start, end, side, bLower, bUpper);
            if (!overlapSlabs(aLower, aUpper, bLower, bUpper, target->header->maxClimb))
                continue;
            if (count < capacity)
            {
                refs[count] = base | uint32_t(i);
                // The stored interval uses the untrimmed ends, so the portal covers the full
                // shared stretch: 0..4 against 3..8 stores 3..4.
                intervals[count * 2] = navMaxf(aLower[0], bLower[0]);
                intervals[count * 2 + 1] = navMinf(aUpper[0], bUpper[0]);
                count++;
            }
            // One matching edge is enough, so a target polygon appears at most once in the result
            // for an edge.
            break;
        }
    }
    return count;
}

// Writes links in one direction only, from tile into target, out of tile's own pool. The way back
// needs a second call with the roles swapped.
void dtNavMesh::linkNeighbourEdges(dtMeshTile* tile, const dtMeshTile* target, int direction)
{
    if (target == nullptr)
        return;
    for (int i = 0; i < tile->header->polygonCount; ++i)
    {
        dtTilePolygon& polygon = tile->polygons[i];
        if (polygon.type() != kPolygonGround)
            continue;
        for (int j = 0; j < polygon.vertexCount; ++j)
        {
            const uint16_t code = polygon.neighbours[j];
            if ((code & kBorderEdge) == 0)
                continue;
            // The low byte of a border code is its side. With kNoDirection, edges on every side
            // are tried against target.
            const int side = code & 0xFF;
            if (direction != kNoDirection && side != direction)
                continue;
            const float* a = &tile->vertices[polygon.vertices[j] * 3];
            const float* b = &tile->vertices[polygon.vertices[(j + 1) % polygon.vertexCount] * 3];
            dtPolyRef refs[kMaxEdgeOverlaps];
            float intervals[kMaxEdgeOverlaps * 2];
            const int found = findEdgeOverlaps(a, b, target, dtOppositeDirection(side), refs, intervals,
                                               kMaxEdgeOverlaps);
            for (int k = 0; k < found; ++k)
            {
                const uint32_t index = takeLink(tile);
                // The pool is empty, so the remaining overlaps of this edge could not be stored
                // either.
                if (index == kNullLink)
                    break;
                dtPolygonLink& link = tile->links[index];
                link.ref = refs[k];
                link.edge = uint8_t(j);
                link.side = uint8_t(side);
                const int axis = (side == 2 || side == 6) ? 0 : 2;
                // Intervals ascend along the border but the edge may run the other way, hence the
                // swap. For an edge from 8 to 0 and the interval 2..4 the fractions are 0.75 and
                // 0.5, stored in order as bytes 127 and 191.
                float tmin = edgeFraction(intervals[k * 2], a[axis], b[axis]);
                float tmax = edgeFraction(intervals[k * 2 + 1], a[axis], b[axis]);
                if (tmin > tmax)
                {
                    const float swap = tmin;
                    tmin = tmax;
                    tmax = swap;
                }
                link.portalStart = uint8_t(tmin * 255.0f);
                link.portalEnd = uint8_t(tmax * 255.0f);
                link.next = polygon.firstLink;
                polygon.firstLink = index;
            }
        }
    }
}

// Lands in target the connections of source that end there. direction is the side of target that
// faces source, so the connections wanted are those leaving source by the opposite side.
void dtNavMesh::linkNeighbourConnections(dtMeshTile* target, dtMeshTile* source, int direction)
{
    // Tiles of one cell pass no direction: the connections that end in their own cell were
    // landed when their tile was inserted, so there is nothing to land across layers.
    if (target == nullptr || source == nullptr || source->header->connectionCount == 0 || direction == kNoDirection)
        return;
    const int opposite = dtOppositeDirection(direction);
    const dtPolyRef sourceBase = tileRefOf(source);
    for (int i = 0; i < source->header->connectionCount; ++i)
    {
        const dtTileOffMeshConnection& connection = source->connections[i];
        if (connection.side != opposite)
            continue;
        dtTilePolygon& polygon = source->polygons[connection.polygon];
        const float extents[3] = {connection.radius, source->header->maxClimb, connection.radius};
        float nearest[3];
        const dtPolyRef landing = findNearestPolyInTile(target, connection.end, extents, nearest);
        if (landing == 0 || navVdistSq2D(nearest, connection.end) > connection.radius * connection.radius)
            continue;
        // Vertex 1 is the end of the connection. This changes source's vertices, although the
        // surface was found in target.
        navVcopy(&source->vertices[polygon.vertices[1] * 3], nearest);
        const uint32_t index = takeLink(source);
        if (index != kNullLink)
        {
            dtPolygonLink& link = source->links[index];
            link.ref = landing;
            link.edge = 1;
            link.side = uint8_t(opposite);
            link.portalStart = link.portalEnd = 0;
            link.next = polygon.firstLink;
            polygon.firstLink = index;
        }
        if ((connection.flags & kConnectionBidirectional) == 0)
            continue;
        // Each link lives in the pool of the tile that owns its polygon: the forward link comes
        // from source, this one from target.
        const uint32_t back = takeLink(target);
        if (back == kNullLink)
            continue;
        dtTilePolygon& landed = target->polygons[decodePolygon(landing)];
        dtPolygonLink& backLink = target->links[back];
        backLink.ref = sourceBase | connection.polygon;
        backLink.edge = kNoEdge;
        backLink.side = uint8_t(direction);
        backLink.portalStart = backLink.portalEnd = 0;
        backLink.next = landed.firstLink;
        landed.firstLink = back;
    }
}

// Returns to tile's free list each link that leads to target's slot. Links within the tile are
// skipped by their side, and target's own links are not touched.
void dtNavMesh::detachLinksTo(dtMeshTile* tile, const dtMeshTile* target)
{
    const uint32_t targetIndex = uint32_t(slotIndexOf(target));
    for (int i = 0; i < tile->header->polygonCount; ++i)
    {
        dtTilePolygon& polygon = tile->polygons[i];
        // Points at the field that holds the current index, so the head of a chain is removed like
        // any other link. Taking 3 out of 7, 3, 9 writes 9 into the next of link 7.
        uint32_t* previousNext = &polygon.firstLink;
        uint32_t index = polygon.firstLink;
        while (index != kNullLink)
        {
            dtPolygonLink& link = tile->links[index];
            // Read before link.next is reused to thread the link onto the free list, otherwise the
            // walk would carry on into free links.
            const uint32_t next = link.next;
            if (link.side != kSameTile && decodeTile(link.ref) == targetIndex)
            {
                *previousNext = next;
                link.next = tile->linkFreeList;
                tile->linkFreeList = index;
            }
            else
                previousNext = &link.next;
            index = next;
        }
    }
}
