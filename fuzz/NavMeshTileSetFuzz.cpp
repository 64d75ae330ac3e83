// Loads arbitrary bytes as a navigation tile set (as a NavMesh's m_MeshData may arrive in a
// downloaded bundle) and, when they load, runs a nearest-polygon query, a path search with string
// pulling, a ray cast, the carve of one box on the mesh, and 20 updates of a crowd of 10 agents
// whose parameters and destinations come from the input too. The first byte chooses how the rest is
// used (fuzz/SampleOverlay.h): over one of two sample sets (a grid with a bounds tree and baked
// connections over two tiles, or a height-mesh strip), or as they are. Any crash, hang or
// sanitizer report is a finding.

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Navigation/Crowd/dtCrowdSimulation.h"
#include "Runtime/Navigation/Carving/CarveTile.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "tools/Writers/NavMeshTiles/NavTileBuilder.h"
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

// Reads the input from the end backwards, wrapping around, so that the crowd's values differ
// from what the loaded bytes hold.
class ByteSource
{
public:
    ByteSource(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_Data[m_Size - 1 - (m_Next++ % m_Size)]; }
    // 0 .. scale, in 256 steps.
    float Unit(float scale) { return float(Byte()) / 255.0f * scale; }
    float Raw()
    {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | Byte();
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Next = 0;
};

// What an agent component would hand the crowd: its stored values through the component's clamps.
dtSimAgentParams AgentParams(ByteSource& source)
{
    auto atLeast = [](float value, float minimum) { return value > minimum ? value : minimum; };
    dtSimAgentParams params;
    params.radius = atLeast(source.Raw(), 1e-5f);
    params.height = atLeast(source.Raw(), 1e-5f);
    params.maxAcceleration = atLeast(source.Raw(), 0.0f);
    const float speed = source.Raw();
    params.maxSpeed = speed > 0.0f ? (speed < 1e15f ? speed : 1e15f) : 0.0f;
    params.priority = source.Byte() % 100;
    params.updateFlags = source.Byte();
    // Out of range on purpose: the crowd clamps it.
    params.avoidanceType = source.Byte();
    params.walkableMask = int32_t(source.Byte()) - 128;
    return params;
}

void RunCrowd(const dtNavMesh& mesh, ByteSource& source)
{
    dtCrowdSimulation crowd;
    if (!crowd.init(4, 64) || !crowd.attachNavMesh(&mesh, 2.0f + source.Unit(8.0f)))
        return;
    int agents[10];
    for (int& agent : agents)
    {
        const float position[3] = {source.Unit(24.0f) - 2.0f, source.Unit(4.0f) - 2.0f, source.Unit(14.0f) - 2.0f};
        agent = -1;
        crowd.addAgent(position, AgentParams(source), &agent);
    }
    int obstacle = -1;
    if (crowd.addObstacle(&obstacle))
    {
        const float position[3] = {source.Unit(20.0f), 0.0f, source.Unit(10.0f)};
        crowd.setObstaclePosition(obstacle, position);
        crowd.setObstacleShape(obstacle, source.Unit(3.0f), source.Unit(3.0f));
    }
    const dtQueryFilter filter;
    for (int agent : agents)
    {
        if (agent < 0)
            continue;
        const float target[3] = {source.Unit(24.0f) - 2.0f, 0.0f, source.Unit(14.0f) - 2.0f};
        dtPolyRef ref = 0;
        float nearest[3];
        crowd.mainQuery()->findNearestPoly(target, crowd.queryExtents(), filter, &ref, nearest);
        if (ref != 0)
            crowd.setAgentDestination(agent, ref, nearest);
    }
    for (int update = 0; update < 20; ++update)
    {
        // Now and then a destination moves or an agent is warped mid-walk.
        const int agent = agents[source.Byte() % 10];
        if (agent >= 0 && source.Byte() < 32)
        {
            const float point[3] = {source.Unit(20.0f), 0.0f, source.Unit(10.0f)};
            crowd.warpAgent(agent, point);
        }
        crowd.update(source.Unit(0.25f), nullptr);
    }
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
        ByteSource source(data, size);
        RunCrowd(*mesh, source);
    }
    dtDestroyNavMesh(mesh);
    return 0;
}
