#pragma once
// A tile set built from a description and loaded into a mesh with a query, for the tile
// library's tests.

#include <cstdint>
#include <vector>

#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "tools/Writers/NavMeshTiles/NavTileBuilder.h"

namespace tilelibrarytest
{
class TestMesh
{
public:
    explicit TestMesh(const navtiles::TileSet& set, int nodes = 2048) : m_Set(navtiles::BuildTileSet(set))
    {
        m_Mesh = dtCreateNavMesh();
        m_Status = m_Mesh->loadTileSet(m_Set.data(), int(m_Set.size()));
        m_Query = dtCreateNavMeshQuery(m_Mesh, nodes);
    }
    ~TestMesh()
    {
        dtDestroyNavMeshQuery(m_Query);
        dtDestroyNavMesh(m_Mesh);
    }
    TestMesh(const TestMesh&) = delete;
    TestMesh& operator=(const TestMesh&) = delete;

    dtQueryStatus status() const { return m_Status; }
    dtNavMesh& mesh() { return *m_Mesh; }
    dtNavMeshQuery& query() { return *m_Query; }
    const std::vector<uint8_t>& setBytes() const { return m_Set; }
    // Reference of polygon p of the tile in slot s.
    dtPolyRef ref(int slot, int polygon) const { return m_Mesh->tileRefOf(m_Mesh->tileAt(slot)) | uint32_t(polygon); }
    // The nearest polygon to a point (extents 1, 2, 1).
    dtPolyRef nearest(float x, float y, float z, float* point = nullptr) const
    {
        const float centre[3] = {x, y, z};
        const float extents[3] = {1.0f, 2.0f, 1.0f};
        dtPolyRef found = 0;
        float scratch[3];
        m_Query->findNearestPoly(centre, extents, m_Filter, &found, point != nullptr ? point : scratch);
        return found;
    }
    const dtQueryFilter& filter() const { return m_Filter; }

private:
    std::vector<uint8_t> m_Set;
    dtNavMesh* m_Mesh = nullptr;
    dtNavMeshQuery* m_Query = nullptr;
    dtQueryStatus m_Status = 0;
    dtQueryFilter m_Filter;
};

// A tile of one cell covered by a grid of square polygons.
inline navtiles::Tile GridTile(int cellX, int cellY, int columns, int rows, float cellSize, float tileSize = 10.0f)
{
    navtiles::Tile tile;
    tile.cellX = cellX;
    tile.cellY = cellY;
    navtiles::AddGrid(tile, float(cellX) * tileSize, float(cellY) * tileSize, columns, rows, cellSize, 0.0f);
    return tile;
}

inline navtiles::TileSet OneTileSet(const navtiles::Tile& tile)
{
    navtiles::TileSet set;
    set.tiles.push_back(tile);
    return set;
}

// Links of a polygon's baked list, in list order.
inline std::vector<dtPolygonLink> LinksOf(const dtMeshTile* tile, int polygon)
{
    std::vector<dtPolygonLink> links;
    for (uint32_t i = tile->polygons[polygon].firstLink; i != kNullLink; i = tile->links[i].next)
        links.push_back(tile->links[i]);
    return links;
}
}  // namespace tilelibrarytest
