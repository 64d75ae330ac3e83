/*
 * Works out where each section of a tile block begins and decides whether a block can be used in
 * place. dtCheckTileBlock leads: it reads the magic and version, then has dtComputeTileSections
 * turn the header's counts into offsets, and only when the last offset fits the given size does it
 * form pointers into the block. Those pointers go to the Check helpers, which test the stored
 * indices against the header's counts. The helpers make no size test of their own, so they depend
 * on that order. Nothing is copied or changed.
 */
#include "Runtime/Navigation/TileLibrary/NavMeshTileBlock.h"

#include <cmath>
#include <cstring>

#include "Runtime/Navigation/TileLibrary/NavMeshTileFormat.h"

// Adds up section sizes in stored order, so the sequence of additions is the file layout and must
// match the format header. With 4 vertices and 1 polygon, vertices start at 104, polygons at 104 +
// 48 = 152 and links at 152 + 36 = 188. Section sizes are multiples of 4 bytes, so a block that
// starts on a 4-byte boundary keeps its records aligned. On a negative count the sections are left
// as they were.
bool dtComputeTileSections(const NavMeshTileHeader& h, dtTileSections& s)
{
    const int32_t counts[] = {h.vertexCount, h.polygonCount, h.linkCapacity, h.detailSubMeshCount,
                              h.detailVertexCount, h.detailTriangleCount, h.boundsNodeCount, h.connectionCount};
    for (int32_t count : counts)
        if (count < 0)
            return false;
    // Counts are below 2^31, so these sums of products fit in 64 bits.
    size_t offset = sizeof(NavMeshTileHeader);
    s.vertices = offset;
    offset += size_t(h.vertexCount) * 12;
    s.polygons = offset;
    offset += size_t(h.polygonCount) * sizeof(dtTilePolygon);
    s.links = offset;
    offset += size_t(h.linkCapacity) * sizeof(dtPolygonLink);
    s.detailSubMeshes = offset;
    offset += size_t(h.detailSubMeshCount) * sizeof(dtDetailSubMesh);
    s.detailVertices = offset;
    offset += size_t(h.detailVertexCount) * 12;
    s.detailTriangles = offset;
    offset += size_t(h.detailTriangleCount) * kDetailTriangleStride * sizeof(uint16_t);
    s.boundsTree = offset;
    offset += size_t(h.boundsNodeCount) * sizeof(dtBoundsNode);
    s.connections = offset;
    offset += size_t(h.connectionCount) * sizeof(dtTileOffMeshConnection);
    s.end = offset;
    return true;
}

namespace navmeshtileblock_detail
{
constexpr dtQueryStatus kRefused = kStatusFailed | kDetailBadArgument;

// A NaN passes no ordered comparison, so range tests further on could not be relied on to catch
// one; it is refused here, as is an infinity.
bool Finite(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// Codes are one-based because 0 is the wall: with 5 polygons, code 5 names polygon 4 and passes,
// and code 6 is refused.
bool CheckNeighbourCode(uint16_t code, int polygonCount)
{
    if (code == 0)
        return true;
    // The mask covers bits 3 to 14, which leaves the border bit and three direction bits: 0x8004
    // passes as direction 4, while 0x8008 is refused.
    if ((code & kBorderEdge) != 0)
        return (code & 0x7FF8) == 0;  // a direction 0..7
    return int(code) - 1 < polygonCount;
}

bool CheckPolygons(const NavMeshTileHeader& h, const dtTilePolygon* polygons)
{
    for (int i = 0; i < h.polygonCount; ++i)
    {
        const dtTilePolygon& p = polygons[i];
        // The area indexes the filters' 32 costs.
        if (p.area() >= 32)
            return false;
        // Two bits hold the type, so 2 and 3 can be stored as well; they fall through to the
        // second branch and are refused there. A connection has exactly two vertices, its ends.
        if (p.type() == kPolygonGround)
        {
            if (p.vertexCount < 3 || p.vertexCount > kMaxPolygonVertices)
                return false;
        }
        else if (p.type() != kPolygonOffMeshConnection || p.vertexCount != 2)
            return false;
        // The wall queries read a connection's two codes as they read a ground polygon's.
        for (int j = 0; j < p.vertexCount; ++j)
            if (p.vertices[j] >= h.vertexCount || !CheckNeighbourCode(p.neighbours[j], h.polygonCount))
                return false;
    }
    return true;
}

// Relies on CheckPolygons having passed, since the polygon's vertex count is part of the limit for
// triangle corners.
bool CheckDetail(const NavMeshTileHeader& h, const dtTilePolygon* polygons, const dtDetailSubMesh* subMeshes,
                 const uint16_t* triangles)
{
    // One sub-mesh per polygon in polygon order; trailing connection polygons may have none.
    if (h.detailSubMeshCount > h.polygonCount)
        return false;
    for (int i = 0; i < h.detailSubMeshCount; ++i)
    {
        const dtDetailSubMesh& m = subMeshes[i];
        // The sums are taken in 64 bits because a 32-bit base near the top would wrap: 0xFFFFFFFF
        // + 1 would come out as 0 and pass.
        if (uint64_t(m.vertexBase) + m.vertexCount > uint64_t(h.detailVertexCount) ||
            uint64_t(m.triangleBase) + m.triangleCount > uint64_t(h.detailTriangleCount))
            return false;
        // Corners count the polygon's own vertices first and the sub-mesh's after them. A polygon
        // of 4 vertices with 2 detail vertices takes corners 0 to 5, and 6 is refused.
        const int cornerLimit = polygons[i].vertexCount + m.vertexCount;
        for (int t = 0; t < m.triangleCount; ++t)
        {
            const uint16_t* triangle = &triangles[(size_t(m.triangleBase) + t) * kDetailTriangleStride];
            for (int k = 0; k < 3; ++k)
                if (triangle[k] >= cornerLimit)
                    return false;
        }
    }
    return true;
}

// An inner node at i spans -index nodes, which must end inside the array: among 5 nodes, index -3
// at node 2 reaches 5 and passes, -4 reaches 6 and is refused. A negative index spans at least one
// node, so a walk that skips by it moves forward. INT32_MIN is refused because its negation does
// not fit in an int32_t.
bool CheckBoundsTree(const NavMeshTileHeader& h, const dtTilePolygon* polygons, const dtBoundsNode* nodes)
{
    for (int i = 0; i < h.boundsNodeCount; ++i)
    {
        const int32_t index = nodes[i].index;
        if (index >= 0)
        {
            // Leaves hold ground polygons only.
            if (index >= h.polygonCount || polygons[index].type() != kPolygonGround)
                return false;
        }
        else if (index == INT32_MIN || int64_t(i) - index > h.boundsNodeCount)
            return false;
    }
    return true;
}

bool CheckConnections(const NavMeshTileHeader& h, const dtTilePolygon* polygons,
                      const dtTileOffMeshConnection* connections)
{
    // Without connections, firstConnectionPolygon is not looked at and may hold any value.
    if (h.connectionCount == 0)
        return true;
    // The 64-bit sum keeps a large first index from wrapping below the polygon count.
    if (h.firstConnectionPolygon < 0 || int64_t(h.firstConnectionPolygon) + h.connectionCount > h.polygonCount)
        return false;
    for (int i = 0; i < h.connectionCount; ++i)
    {
        const dtTileOffMeshConnection& c = connections[i];
        if (c.polygon >= h.polygonCount || polygons[c.polygon].type() != kPolygonOffMeshConnection)
            return false;
        if (c.side > 7 && c.side != kSameTile)
            return false;
    }
    return true;
}
}  // namespace navmeshtileblock_detail

dtQueryStatus dtCheckTileBlock(const uint8_t* data, int size)
{
    using namespace navmeshtileblock_detail;
    // Eight bytes cover the magic and version. A negative size ends here too, so the later cast to
    // size_t is of a positive number.
    if (data == nullptr || size < 8)
        return kRefused;
    // Copied out with memcpy because the alignment of data is not tested until after both words
    // are known.
    uint32_t magic = 0, version = 0;
    std::memcpy(&magic, data, 4);
    std::memcpy(&version, data + 4, 4);
    if (magic != kTileMagic)
        return kStatusFailed | kDetailBadMagic;
    if (version != kTileVersion)
        return kStatusFailed | kDetailBadVersion;
    // The mesh reads the block in place, as records of 4-byte words.
    if (size < int(sizeof(NavMeshTileHeader)) || (reinterpret_cast<uintptr_t>(data) & 3) != 0)
        return kRefused;
    const NavMeshTileHeader& h = *reinterpret_cast<const NavMeshTileHeader*>(data);
    dtTileSections s;
    // This is the test that lets the sections be read at all. Bytes after the last section are
    // allowed; one byte too few is not.
    if (!dtComputeTileSections(h, s) || s.end > size_t(size))
        return kRefused;
    if (!Finite(h.boundsMin, 3) || !Finite(h.boundsMax, 3) || !std::isfinite(h.quantFactor))
        return kRefused;
    // Carving snaps vertices to integer steps, which a value that is no number cannot take.
    if (!Finite(reinterpret_cast<const float*>(data + s.vertices), h.vertexCount * 3))
        return kRefused;
    const auto* polygons = reinterpret_cast<const dtTilePolygon*>(data + s.polygons);
    const auto* subMeshes = reinterpret_cast<const dtDetailSubMesh*>(data + s.detailSubMeshes);
    const auto* triangles = reinterpret_cast<const uint16_t*>(data + s.detailTriangles);
    const auto* nodes = reinterpret_cast<const dtBoundsNode*>(data + s.boundsTree);
    const auto* connections = reinterpret_cast<const dtTileOffMeshConnection*>(data + s.connections);
    // The order matters: CheckPolygons comes first, and the other three then read vertex counts
    // and types that have passed it.
    if (!CheckPolygons(h, polygons) || !CheckDetail(h, polygons, subMeshes, triangles) ||
        !CheckBoundsTree(h, polygons, nodes) || !CheckConnections(h, polygons, connections))
        return kRefused;
    return kStatusSucceeded;
}
