// Box queries over the polygons of the mesh, and the nearest point of a tile's polygon.
#include <algorithm>

#include "Runtime/Navigation/TileLibrary/NavMemory.h"
#include "Runtime/Navigation/TileLibrary/NavGeometry.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtQueryCallback.h"

namespace dtnavmeshpolygons_detail
{
// Capacity of the arrays in PolygonBatch, and so the largest count that a callback gets from one
// process call.
constexpr int kBatchSize = 32;
// Up to this many cells, collectPolygons walks the grid without comparing against the number of
// tiles.
constexpr int64_t kMostCellsWalked = 4096;

// Hands polygons to the callback 32 at a time.
class PolygonBatch
{
public:
    PolygonBatch(const dtMeshTile* tile, dtQueryCallback* callback) : m_Tile(tile), m_Callback(callback) {}

    // A full batch is sent only when another polygon arrives, so up to 32 stay pending until the
    // final flush. Seventy polygons reach the callback as 32, 32 and 6.
    void add(const dtTilePolygon* polygon, dtPolyRef ref)
    {
        if (m_Count == kBatchSize)
            flush();
        m_Polygons[m_Count] = polygon;
        m_Refs[m_Count] = ref;
        m_Count++;
    }

    // The callback is not called for an empty batch. The arrays are refilled afterwards, so a
    // callback must copy what it wants to keep.
    void flush()
    {
        if (m_Count > 0)
            m_Callback->process(m_Tile, m_Polygons, m_Refs, m_Count);
        m_Count = 0;
    }

private:
    const dtMeshTile* m_Tile;
    dtQueryCallback* m_Callback;
    const dtTilePolygon* m_Polygons[kBatchSize];
    dtPolyRef m_Refs[kBatchSize];
    int m_Count = 0;
};

// A tile-local quantised coordinate, kept inside the 16-bit range of the bounds nodes.
int quantise(float value)
{
    // Clamping comes before the conversion, because converting a float that does not fit an int is
    // undefined.
    return int(navClampf(value, 0.0f, 65535.0f));
}

// Keeps the closest polygon over all the batches of a search. A best ref of 0 means that none was
// found. The centre is held by pointer, so it must outlive the query.
class NearestInTile : public dtQueryCallback
{
public:
    NearestInTile(const dtNavMesh& mesh, const float* centre) : m_Mesh(mesh), m_Centre(centre) {}

    void process(const dtMeshTile* tile, const dtTilePolygon* const* polygons, const dtPolyRef* refs,
                 int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            float closest[3];
            m_Mesh.closestPointOnTilePoly(tile, polygons[i], m_Centre, closest);
            const float distanceSq = navVdistSq(closest, m_Centre);
            // The strict comparison keeps the first of several equally close polygons, so the
            // order in which polygons are visited decides ties.
            if (distanceSq < m_BestDistanceSq)
            {
                m_BestDistanceSq = distanceSq;
                m_Best = refs[i];
                navVcopy(m_BestPoint, closest);
            }
        }
    }

    dtPolyRef best() const { return m_Best; }
    const float* bestPoint() const { return m_BestPoint; }

private:
    const dtNavMesh& m_Mesh;
    const float* m_Centre;
    dtPolyRef m_Best = 0;
    float m_BestDistanceSq = kNavFloatMax;
    float m_BestPoint[3] = {0, 0, 0};
};
}  // namespace dtnavmeshpolygons_detail

using namespace dtnavmeshpolygons_detail;

// Reports polygons whose bounds meet the box, which does not mean that their surface does.
// Callbacks have to measure the real distance themselves.
void dtNavMesh::collectTilePolygons(const dtMeshTile* tile, const float* centre, const float* halfExtents,
                                    dtQueryCallback* callback) const
{
    float qmin[3], qmax[3];
    navVsub(qmin, centre, halfExtents);
    navVadd(qmax, centre, halfExtents);
    const NavMeshTileHeader& header = *tile->header;
    const dtPolyRef base = tileRefOf(tile);
    PolygonBatch batch(tile, callback);
    if (tile->boundsTree != nullptr)
    {
        int bmin[3], bmax[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            // The box is cut to the tile's bounds and made relative to their minimum, which is the
            // space the bounds nodes are stored in.
            const float lo = navClampf(qmin[axis], header.boundsMin[axis], header.boundsMax[axis]) - header.boundsMin[axis];
            const float hi = navClampf(qmax[axis], header.boundsMin[axis], header.boundsMax[axis]) - header.boundsMin[axis];
            // Rounds outwards, minimum down to even and maximum up to odd, so that truncation
            // loses no overlap. With a factor of 10, 1.57 becomes 15 and then 14, while 2.13
            // becomes 22 and then 23.
            bmin[axis] = quantise(header.quantFactor * lo) & 0xFFFE;
            bmax[axis] = quantise(header.quantFactor * hi + 1.0f) | 1;
        }
        const dtBoundsNode* node = tile->boundsTree;
        const dtBoundsNode* end = tile->boundsTree + header.boundsNodeCount;
        // Walks the tree without a stack. A leaf or an overlapping node is followed by the next
        // node in the array; an inner node that misses the box holds a negative index, and -5
        // jumps five nodes on, past its subtree.
        while (node < end)
        {
            const bool overlap = bmin[0] <= node->bmax[0] && bmax[0] >= node->bmin[0] && bmin[1] <= node->bmax[1] &&
                                 bmax[1] >= node->bmin[1] && bmin[2] <= node->bmax[2] && bmax[2] >= node->bmin[2];
            const bool leaf = node->index >= 0;
            if (leaf && overlap)
                batch.add(&tile->polygons[node->index], base | uint32_t(node->index));
            if (overlap || leaf)
                node++;
            else
                node += -node->index;
        }
    }
    else
    {
        for (int i = 0; i < header.polygonCount; ++i)
        {
            const dtTilePolygon& polygon = tile->polygons[i];
            if (polygon.type() != kPolygonGround)
                continue;
            float pmin[3], pmax[3];
            // The bounds start from the first vertex, so the polygon needs at least one.
            navVcopy(pmin, &tile->vertices[polygon.vertices[0] * 3]);
            navVcopy(pmax, pmin);
            for (int j = 1; j < polygon.vertexCount; ++j)
            {
                const float* v = &tile->vertices[polygon.vertices[j] * 3];
                for (int axis = 0; axis < 3; ++axis)
                {
                    pmin[axis] = navMinf(pmin[axis], v[axis]);
                    pmax[axis] = navMaxf(pmax[axis], v[axis]);
                }
            }
            if (qmin[0] <= pmax[0] && qmax[0] >= pmin[0] && qmin[1] <= pmax[1] && qmax[1] >= pmin[1] &&
                qmin[2] <= pmax[2] && qmax[2] >= pmin[2])
                batch.add(&polygon, base | uint32_t(i));
        }
    }
    // Sends the last, partly filled batch, which would otherwise be lost.
    batch.flush();
}

dtQueryStatus dtNavMesh::collectPolygons(const float* centre, const float* halfExtents, dtQueryCallback* callback) const
{
    float qmin[3], qmax[3];
    navVsub(qmin, centre, halfExtents);
    navVadd(qmax, centre, halfExtents);
    int minX, minY, maxX, maxY;
    cellOf(qmin, minX, minY);
    cellOf(qmax, maxX, maxY);
    // Limits the range to the cells the mesh spans, so a huge box does not walk empty space. A box
    // beyond them gives an empty range, which counts as success with no callback call.
    minX = navMaxi(minX, m_MinCellX);
    minY = navMaxi(minY, m_MinCellY);
    maxX = navMini(maxX, m_MaxCellX);
    maxY = navMini(maxY, m_MaxCellY);
    if (minX > maxX || minY > maxY)
        return kStatusSucceeded;
    const dtMeshTile* tiles[kMaxTilesPerCell];
    // Tiles far apart (or tiny tiles) span millions of cells: past a few thousand cells, and more
    // cells than tiles, only the cells that hold a tile are visited, in the same order.
    const int64_t cells = (int64_t(maxX) - minX + 1) * (int64_t(maxY) - minY + 1);
    if (cells > kMostCellsWalked && cells > int64_t(m_TileCount))
        return collectPolygonsOfTileCells(minX, minY, maxX, maxY, centre, halfExtents, callback);
    // 64-bit counters let the loops end even when the last cell is the largest int.
    for (int64_t y = minY; y <= maxY; ++y)
        for (int64_t x = minX; x <= maxX; ++x)
        {
            const int count = tilesInCell(int(x), int(y), tiles, kMaxTilesPerCell);
            for (int i = 0; i < count; ++i)
                collectTilePolygons(tiles[i], centre, halfExtents, callback);
        }
    return kStatusSucceeded;
}

dtQueryStatus dtNavMesh::collectPolygonsOfTileCells(int minX, int minY, int maxX, int maxY, const float* centre,
                                                    const float* halfExtents, dtQueryCallback* callback) const
{
    // One entry per tile is the most that can be needed. Asking for at least one avoids a request
    // for zero bytes.
    auto* cells = static_cast<TileCell*>(navAllocate(sizeof(TileCell) * size_t(navMaxi(m_TileCount, 1))));
    if (cells == nullptr)
        return kStatusFailed | kDetailNoMemory;
    int cellCount = 0;
    for (int i = 0; i < m_SlotCount && cellCount < m_TileCount; ++i)
    {
        const NavMeshTileHeader* header = m_Slots[i].header;
        if (header != nullptr && header->x >= minX && header->x <= maxX && header->y >= minY && header->y <= maxY)
            cells[cellCount++] = TileCell{header->y, header->x};
    }
    // Tiles that share a cell add it more than once, and tilesInCell returns all of them each
    // time, so duplicates would report polygons repeatedly. std::unique drops only adjacent
    // duplicates, hence the sort first.
    std::sort(cells, cells + cellCount);
    const int distinct = int(std::unique(cells, cells + cellCount) - cells);
    const dtMeshTile* tiles[kMaxTilesPerCell];
    for (int c = 0; c < distinct; ++c)
    {
        const int count = tilesInCell(cells[c].x, cells[c].y, tiles, kMaxTilesPerCell);
        for (int i = 0; i < count; ++i)
            collectTilePolygons(tiles[i], centre, halfExtents, callback);
    }
    navFree(cells);
    return kStatusSucceeded;
}

void dtNavMesh::closestPointOnTilePoly(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                                       float* closest) const
{
    // This value stays in place when the polygon has no triangle to measure.
    navVset(closest, kNavFloatMax, kNavFloatMax, kNavFloatMax);
    float bestDistanceSq = kNavFloatMax;
    auto consider = [&](const float* a, const float* b, const float* c) {
        float candidate[3];
        closestPointOnTriangle(candidate, point, a, b, c);
        const float distanceSq = navVdistSq(candidate, point);
        if (distanceSq < bestDistanceSq)
        {
            bestDistanceSq = distanceSq;
            navVcopy(closest, candidate);
        }
    };
    // Such tiles are measured on the polygon itself, as a fan around vertex 0: five vertices give
    // the triangles 0-1-2, 0-2-3 and 0-3-4.
    if ((tile->header->flags & kTileUsesHeightMesh) != 0)
    {
        const float* v0 = &tile->vertices[polygon->vertices[0] * 3];
        for (int i = 1; i + 1 < polygon->vertexCount; ++i)
            consider(v0, &tile->vertices[polygon->vertices[i] * 3], &tile->vertices[polygon->vertices[i + 1] * 3]);
        return;
    }
    // The polygon must point into this tile's array, because its index also selects the detail
    // mesh. Polygons past the last detail mesh have none.
    const int polygonIndex = int(polygon - tile->polygons);
    if (polygonIndex >= tile->header->detailSubMeshCount)
        return;
    const dtDetailSubMesh& subMesh = tile->detailSubMeshes[polygonIndex];
    for (int t = 0; t < subMesh.triangleCount; ++t)
    {
        const uint16_t* triangle = &tile->detailTriangles[(size_t(subMesh.triangleBase) + t) * kDetailTriangleStride];
        const float* corners[3];
        for (int k = 0; k < 3; ++k)
        {
            // Indices below the vertex count name the polygon's own corners, the rest its detail
            // vertices. With 4 vertices and vertexBase 100, index 6 is detail vertex 102.
            if (triangle[k] < polygon->vertexCount)
                corners[k] = &tile->vertices[polygon->vertices[triangle[k]] * 3];
            else
                corners[k] = &tile->detailVertices[(subMesh.vertexBase + triangle[k] - polygon->vertexCount) * 3];
        }
        consider(corners[0], corners[1], corners[2]);
    }
}

// Returns 0 and leaves nearest unwritten when no polygon is found. Distance is measured in three
// dimensions, so the linking code checks the horizontal radius on its own.
dtPolyRef dtNavMesh::findNearestPolyInTile(const dtMeshTile* tile, const float* centre, const float* halfExtents,
                                           float* nearest) const
{
    NearestInTile query(*this, centre);
    collectTilePolygons(tile, centre, halfExtents, &query);
    if (nearest != nullptr && query.best() != 0)
        navVcopy(nearest, query.bestPoint());
    return query.best();
}

// The caller's buffer must hold three floats for each vertex of the polygon.
int dtPolygonVertices(const dtMeshTile* tile, const dtTilePolygon* polygon, float* vertices)
{
    for (int i = 0; i < polygon->vertexCount; ++i)
        navVcopy(&vertices[i * 3], &tile->vertices[polygon->vertices[i] * 3]);
    return polygon->vertexCount;
}
