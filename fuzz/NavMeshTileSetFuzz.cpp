// Loads arbitrary bytes as a navigation tile set (as a NavMesh's m_MeshData may arrive in a
// downloaded bundle) and, when they load, runs a nearest-polygon query, a path search with string
// pulling, a ray cast and the carve of one box on the mesh. The first byte chooses how the rest is
// used (fuzz/SampleOverlay.h): over one of two sample sets (a grid with a bounds tree and baked
// connections over two tiles, or a height-mesh strip), or as they are. Any crash, hang or
// sanitizer report is a finding.

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Navigation/Carving/CarveTile.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "TestSupport/NavMeshTiles/NavTileBuilder.h"
#include "fuzz/SampleOverlay.h"

namespace
{
std::vector<uint8_t> GridSample()
{
    navtiles::TileSet set;
    for (int cell = 0; cell < 2; ++cell)
    {
        navtiles::Tile tile;
        tile.cellX = cell;
        tile.boundsTree = cell == 0;
        navtiles::AddGrid(tile, float(cell) * 10.0f, 0.0f, 3, 3, 10.0f / 3.0f, 0.0f, {{1, 1}});
        tile.connections.push_back({{1, 0, 1}, {float(cell) * 10.0f + 12.0f, 0, 1}, 0.5f, true, 1, -1.0f, 0});
        set.tiles.push_back(tile);
    }
    return navtiles::BuildTileSet(set);
}

std::vector<uint8_t> HeightMeshSample()
{
    navtiles::TileSet set;
    navtiles::Tile tile;
    tile.heightMesh = true;
    tile.maxClimb = 1.0f;
    navtiles::AddStrip(tile, {0, 0, 0}, {2, 0.5f, 0}, {0, 0, 4}, 5);
    set.tiles.push_back(tile);
    return navtiles::BuildTileSet(set);
}

void Exercise(dtNavMesh& mesh)
{
    dtNavMeshQuery* query = dtCreateNavMeshQuery(&mesh, 256);
    if (query == nullptr)
        return;
    const dtQueryFilter filter;
    const float start[3] = {1, 0, 1}, end[3] = {18, 0, 8}, extents[3] = {4, 8, 4};
    dtPolyRef startRef = 0, endRef = 0;
    float from[3], to[3];
    query->findNearestPoly(start, extents, filter, &startRef, from);
    query->findNearestPoly(end, extents, filter, &endRef, to);
    if (startRef != 0 && endRef != 0)
    {
        dtQueryStatus status = query->beginPathSearch(startRef, endRef, from, to, &filter);
        for (int step = 0; step < 64 && dtStatusRunning(status); ++step)
            status = query->stepPathSearch(16, nullptr);
        dtPolyRef path[64];
        int count = 0;
        query->finishPathSearch(path, &count, 64);
        float corners[16 * 3];
        uint8_t flags[16];
        dtPolyRef refs[16];
        int cornerCount = 0;
        if (count > 0)
            query->pullStringPath(from, to, path, count, corners, flags, refs, &cornerCount, 16);
        float fraction = 0, hit[3], normal[3];
        dtPolyRef visited[32];
        int visitedCount = 0;
        query->castRay(startRef, from, to, filter, &fraction, hit, normal, visited, &visitedCount, 32);
    }
    dtDestroyNavMeshQuery(query);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Carving failures are expected here; the console stays quiet.
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    static const std::vector<uint8_t> samples[2] = {GridSample(), HeightMeshSample()};
    const std::vector<uint8_t> bytes = OverlayOnSample(data, size, samples);
    dtNavMesh* mesh = dtCreateNavMesh();
    if (mesh == nullptr)
        return 0;
    if (!dtStatusFailed(mesh->loadTileSet(bytes.data(), int(bytes.size()))) && mesh->tileCount() > 0)
    {
        Exercise(*mesh);
        Matrix4x4f shape;
        shape[12] = 5.0f;
        shape[14] = 5.0f;
        const Vector3f halfExtents(1, 1, 1);
        const MinMaxAABB bounds(Vector3f(4, -1, 4), Vector3f(6, 1, 6));
        CarveTile(0, *mesh, 1, &shape, &halfExtents, &bounds);
        Exercise(*mesh);
    }
    dtDestroyNavMesh(mesh);
    return 0;
}
