// The navigation tile library's path searches with string pulling on a 16 x 16-tile mesh of square
// polygons (1 m cells, 12 x 13 to a tile, a few cells blocked), against a grid A* over the same
// walkable cells with the same start and end points, in the same run; findNearestPoly with and
// without bounds trees; carving one tile against restoring it from the tile set.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <queue>
#include <random>
#include <vector>

#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Navigation/Carving/CarveTile.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "tools/Writers/NavMeshTiles/NavTileBuilder.h"

namespace
{
constexpr int kTiles = 16;
constexpr int kTileColumns = 12;
constexpr int kTileRows = 13;
// 16 * 12 = 192 cells wide and 16 * 13 = 208 deep, 39,936 in all. At 1 m a cell, these are metres
// too.
constexpr int kWidth = kTiles * kTileColumns;
constexpr int kDepth = kTiles * kTileRows;
constexpr int kSearches = 10000;
constexpr int kMaxSpan = 40;

bool Blocked(int x, int z)
{
    // Short walls every few metres, leaving gaps.
    return (x % 9 == 4 && z % 11 < 7) || (z % 10 == 5 && x % 13 < 8);
}

// Points at cell centres in metres, height 0. Truncating x and z gives the cell back, which the
// grid search relies on.
struct Pair
{
    float start[3];
    float end[3];
};

// Holds two meshes of the same geometry: index 0 without bounds trees, index 1 with them. The path
// searches and the carving both use index 1, so whatever changes that mesh has to put it back.
class World
{
public:
    World()
    {
        for (int tree = 0; tree < 2; ++tree)
        {
            navtiles::TileSet set;
            set.tileWidth = float(kTileColumns);
            set.tileDepth = float(kTileRows);
            for (int ty = 0; ty < kTiles; ++ty)
                for (int tx = 0; tx < kTiles; ++tx)
                {
                    navtiles::Tile tile;
                    tile.cellX = tx;
                    tile.cellY = ty;
                    tile.boundsTree = tree == 1;
                    tile.agentRadius = 0.3f;
                    std::vector<std::pair<int, int>> skip;
                    // Tile-local column and row turn into mesh-wide cells for Blocked. Column 1 of
                    // tile 1 is cell 13, and 13 % 9 == 4, so a wall passes there.
                    for (int r = 0; r < kTileRows; ++r)
                        for (int c = 0; c < kTileColumns; ++c)
                            if (Blocked(tx * kTileColumns + c, ty * kTileRows + r))
                                skip.emplace_back(c, r);
                    navtiles::AddGrid(tile, float(tx * kTileColumns), float(ty * kTileRows), kTileColumns, kTileRows,
                                      1.0f, 0.0f, skip);
                    set.tiles.push_back(tile);
                }
            // Kept for the life of the world, since the carving and restoring benchmarks reload a
            // tile from these bytes.
            sets[tree] = navtiles::BuildTileSet(set);
            meshes[tree] = dtCreateNavMesh();
            meshes[tree]->loadTileSet(sets[tree].data(), int(sets[tree].size()));
            queries[tree] = dtCreateNavMeshQuery(meshes[tree], 65535);
        }
        // The fixed seed repeats the same pairs with the same standard library. Changing the order
        // of the draws changes the pairs and so the label of the path hash.
        std::mt19937 random(1234);
        std::uniform_int_distribution<int> xs(0, kWidth - 1), zs(0, kDepth - 1), span(-kMaxSpan, kMaxSpan);
        while (int(pairs.size()) < kSearches)
        {
            const int x0 = xs(random), z0 = zs(random);
            // The end lies at most 40 cells away on each axis, and may fall on the start itself.
            const int x1 = x0 + span(random), z1 = z0 + span(random);
            // The range checks come before Blocked, which is only meant for cells on the mesh.
            // Rejected draws are repeated until there are 10,000 pairs.
            if (x1 < 0 || z1 < 0 || x1 >= kWidth || z1 >= kDepth || Blocked(x0, z0) || Blocked(x1, z1))
                continue;
            pairs.push_back({{x0 + 0.5f, 0, z0 + 0.5f}, {x1 + 0.5f, 0, z1 + 0.5f}});
        }
    }
    ~World()
    {
        for (int i = 0; i < 2; ++i)
        {
            // Each query goes before the mesh it was created on.
            dtDestroyNavMeshQuery(queries[i]);
            dtDestroyNavMesh(meshes[i]);
        }
    }
    std::vector<uint8_t> sets[2];
    dtNavMesh* meshes[2] = {nullptr, nullptr};
    dtNavMeshQuery* queries[2] = {nullptr, nullptr};
    std::vector<Pair> pairs;
};

// Built on first use and shared by all benchmarks here, so a run filtered to one of them still
// builds both meshes.
World& GetWorld()
{
    static World world;
    return world;
}

// Chained by passing the last result back in; the order of the bytes matters.
uint32_t HashWords(uint32_t hash, const void* data, size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i)
        hash = (hash ^ p[i]) * 16777619u;
    return hash;
}

// The path's length, not its references: reloading a tile renames its polygons.
uint32_t HashPath(uint32_t hash, int count, const float* corners, int cornerCount)
{
    // The count goes in first, so two paths with the same corners but a different number of
    // polygons still hash differently.
    hash = HashWords(hash, &count, sizeof(count));
    return HashWords(hash, corners, sizeof(float) * 3 * size_t(cornerCount));
}

void BM_TileLibraryPathSearches(benchmark::State& state)
{
    World& world = GetWorld();
    dtNavMeshQuery& query = *world.queries[1];
    const dtQueryFilter filter;
    const float extents[3] = {0.5f, 1.0f, 0.5f};
    dtPolyRef path[1024];
    float corners[256 * 3];
    int totalCorners = 0;
    uint32_t pathHash = 0;
    int64_t expanded = 0;
    for (auto _ : state)
    {
        // Reset for each pass, so the counters and the label describe one pass over the pairs, not
        // the sum of three.
        totalCorners = 0;
        expanded = 0;
        pathHash = 2166136261u;
        for (const Pair& pair : world.pairs)
        {
            dtPolyRef startRef = 0, endRef = 0;
            float from[3], to[3];
            query.findNearestPoly(pair.start, extents, filter, &startRef, from);
            query.findNearestPoly(pair.end, extents, filter, &endRef, to);
            dtQueryStatus status = query.beginPathSearch(startRef, endRef, from, to, &filter);
            // One step may expand up to 1 << 20 (1,048,576) nodes, far more than the mesh has
            // cells, so a search is not cut into small slices. The loop still follows the status,
            // and does nothing if the search failed to start.
            while (dtStatusRunning(status))
            {
                int done = 0;
                status = query.stepPathSearch(1 << 20, &done);
                expanded += done;
            }
            int count = 0;
            query.finishPathSearch(path, &count, 1024);
            int cornerCount = 0;
            // The limit of 256 counts corners, while the array holds three floats for each. Both
            // have to change together.
            query.pullStringPath(from, to, path, count, corners, nullptr, nullptr, &cornerCount, 256);
            totalCorners += cornerCount;
            pathHash = HashPath(pathHash, count, corners, cornerCount);
        }
        benchmark::DoNotOptimize(totalCorners);
    }
    state.counters["searches"] = double(world.pairs.size());
    state.counters["corners"] = double(totalCorners);
    state.counters["expanded"] = double(expanded);
    // Shows a faster search that finds other paths or corners.
    char label[32];
    std::snprintf(label, sizeof(label), "paths %08x", pathHash);
    state.SetLabel(label);
}
BENCHMARK(BM_TileLibraryPathSearches)->Unit(benchmark::kMillisecond)->Iterations(3);

// A conventional grid A*: 8 neighbours (diagonals only past two open sides), octile distance,
// a binary heap, and per-cell records stamped by search so nothing is cleared between searches.
class GridAStar
{
public:
    // Stamps start at 0 and the first search is number 1, so no cell looks visited at the outset.
    GridAStar() : m_Cost(size_t(kWidth) * kDepth), m_Parent(size_t(kWidth) * kDepth), m_Stamp(size_t(kWidth) * kDepth, 0),
                  m_Closed(size_t(kWidth) * kDepth, 0)
    {
    }

    // A running total over all searches; the benchmark takes a difference to get one pass.
    int64_t expanded() const { return m_Expanded; }

    // Answers the number of cells on the path, both ends included, or 0 if the goal can't be
    // reached. The path is filled from the goal back to the start. Both ends have to lie on the
    // grid, as they index the arrays unchecked.
    int search(int x0, int z0, int x1, int z1, std::vector<int>& path)
    {
        // A new number makes every stamp and closed mark of earlier searches stale at once, with
        // nothing cleared.
        m_Search++;
        // Row by row: cell (5, 2) is 2 * 192 + 5 = 389.
        const int start = z0 * kWidth + x0, goal = z1 * kWidth + x1;
        // std::greater puts the smallest estimate on top; equal estimates are ordered by cell
        // index, which keeps the result repeatable.
        std::priority_queue<std::pair<float, int>, std::vector<std::pair<float, int>>, std::greater<>> open;
        touch(start);
        m_Cost[size_t(start)] = 0.0f;
        m_Parent[size_t(start)] = -1;
        open.push({heuristic(x0, z0, x1, z1), start});
        while (!open.empty())
        {
            const int current = open.top().second;
            open.pop();
            // A cell is pushed again whenever a cheaper way to it turns up, and its older entries
            // stay in the heap. They are dropped here and not counted as expanded.
            if (m_Closed[size_t(current)] == m_Search)
                continue;
            m_Closed[size_t(current)] = m_Search;
            m_Expanded++;
            // Stops when the goal is taken out, not when it is first pushed, since a cheaper way
            // could still be found in between.
            if (current == goal)
                break;
            const int cx = current % kWidth, cz = current / kWidth;
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    if (dx == 0 && dz == 0)
                        continue;
                    const int nx = cx + dx, nz = cz + dz;
                    // A diagonal needs both cells beside it open, so a path can't cut the corner
                    // of a wall.
                    if (!walkable(nx, nz) || (dx != 0 && dz != 0 && (!walkable(cx + dx, cz) || !walkable(cx, cz + dz))))
                        continue;
                    const int next = nz * kWidth + nx;
                    const float cost = m_Cost[size_t(current)] + (dx != 0 && dz != 0 ? 1.41421356f : 1.0f);
                    // Has to come before the cost is read, or a cost left by an earlier search
                    // would be compared and could reject the cell.
                    touch(next);
                    if (m_Closed[size_t(next)] == m_Search || cost >= m_Cost[size_t(next)])
                        continue;
                    m_Cost[size_t(next)] = cost;
                    m_Parent[size_t(next)] = current;
                    open.push({cost + heuristic(nx, nz, x1, z1), next});
                }
        }
        path.clear();
        // The open list ran out before the goal was closed, so there is no path; path is already
        // empty.
        if (m_Closed[size_t(goal)] != m_Search)
            return 0;
        // Parents lead back to the start, whose parent is -1. If start and goal are one cell, the
        // path is that cell and the answer is 1.
        for (int cell = goal; cell != -1; cell = m_Parent[size_t(cell)])
            path.push_back(cell);
        return int(path.size());
    }

private:
    // The range checks come first, so neighbours off the edge of the grid are turned down without
    // reaching Blocked.
    static bool walkable(int x, int z) { return x >= 0 && z >= 0 && x < kWidth && z < kDepth && !Blocked(x, z); }
    // The cost with no walls in the way: diagonals for the shorter axis, straight steps for the
    // rest. For 3 by 1 cells it is 4 - 0.586 = 3.414, two straight steps and one diagonal. It
    // never exceeds the real cost, rounding aside.
    static float heuristic(int x0, int z0, int x1, int z1)
    {
        const float dx = float(std::abs(x1 - x0)), dz = float(std::abs(z1 - z0));
        return (dx + dz) + (1.41421356f - 2.0f) * std::fmin(dx, dz);
    }
    // Resets a cell's cost on its first use in a search. The parent needs no reset, as it is
    // written together with every new cost.
    void touch(int cell)
    {
        if (m_Stamp[size_t(cell)] != m_Search)
        {
            m_Stamp[size_t(cell)] = m_Search;
            m_Cost[size_t(cell)] = 3.4e38f;
        }
    }

    // A cell's cost and parent mean something only while its stamp equals m_Search.
    std::vector<float> m_Cost;
    std::vector<int> m_Parent;
    std::vector<uint32_t> m_Stamp;
    // The number of the search that last closed the cell; it is closed now only if this equals
    // m_Search.
    std::vector<uint32_t> m_Closed;
    uint32_t m_Search = 0;
    int64_t m_Expanded = 0;
};

void BM_GridAStarSearches(benchmark::State& state)
{
    World& world = GetWorld();
    // Made outside the timed loop, so the four arrays are allocated once and reused by every
    // search, as is the path's storage.
    GridAStar grid;
    std::vector<int> path;
    int total = 0;
    int64_t expandedBefore = 0;
    for (auto _ : state)
    {
        total = 0;
        // Taken anew for each pass, so the difference after the loop covers the last pass alone.
        expandedBefore = grid.expanded();
        for (const Pair& pair : world.pairs)
            total += grid.search(int(pair.start[0]), int(pair.start[2]), int(pair.end[0]), int(pair.end[2]), path);
        benchmark::DoNotOptimize(total);
    }
    state.counters["searches"] = double(world.pairs.size());
    state.counters["cells"] = double(total);
    // Cells taken from the open list in one pass, beside the polygons the mesh search expands.
    state.counters["expanded"] = double(grid.expanded() - expandedBefore);
}
BENCHMARK(BM_GridAStarSearches)->Unit(benchmark::kMillisecond)->Iterations(3);

// The shared body of the two benchmarks below: same points, same extents, and only the bounds
// trees differ.
void FindNearest(benchmark::State& state, int tree)
{
    World& world = GetWorld();
    dtNavMeshQuery& query = *world.queries[tree];
    const dtQueryFilter filter;
    const float extents[3] = {2.0f, 2.0f, 2.0f};
    dtPolyRef found = 0;
    for (auto _ : state)
    {
        for (const Pair& pair : world.pairs)
        {
            float nearest[3];
            query.findNearestPoly(pair.start, extents, filter, &found, nearest);
            benchmark::DoNotOptimize(found);
        }
    }
    state.counters["queries"] = double(world.pairs.size());
}
void BM_FindNearestPolyWithBoundsTrees(benchmark::State& state) { FindNearest(state, 1); }
void BM_FindNearestPolyWithoutBoundsTrees(benchmark::State& state) { FindNearest(state, 0); }
BENCHMARK(BM_FindNearestPolyWithBoundsTrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNearestPolyWithoutBoundsTrees)->Unit(benchmark::kMillisecond);

// One tile in the middle of the mesh, carved around one box and restored from the set.
constexpr int kCarvedSlot = 8 * kTiles + 8;

// Times only the carving. Slot 136 is tile (8, 8), as the set lists its tiles row by row.
void BM_CarveOneTile(benchmark::State& state)
{
    World& world = GetWorld();
    dtNavMesh& mesh = *world.meshes[1];
    // The tile's centre: it spans 96 to 108 in x and 104 to 117 in z, so this is (102, 110.5).
    const float cx = 8 * kTileColumns + 6.0f, cz = 8 * kTileRows + 6.5f;
    Matrix4x4f shape;
    shape[12] = cx;
    shape[14] = cz;
    const Vector3f halfExtents(1.5f, 1.0f, 1.0f);
    // The same box as shape and halfExtents describe, in world space: 100.5 to 103.5 in x, 109.5
    // to 111.5 in z. Change them together.
    const MinMaxAABB bounds(Vector3f(cx - 1.5f, -1, cz - 1), Vector3f(cx + 1.5f, 1, cz + 1));
    for (auto _ : state)
    {
        state.PauseTiming();
        // Restored before every carve, with the clock stopped, so each one cuts the tile as built
        // and not the remains of the last carve.
        mesh.reloadTileFromSet(world.sets[1].data(), int(world.sets[1].size()), kCarvedSlot);
        state.ResumeTiming();
        CarveTile(kCarvedSlot, mesh, 1, &shape, &halfExtents, &bounds);
    }
    // Read before the reload below, which would bring back the count of the uncarved tile.
    state.counters["polygons"] = double(mesh.tileAt(kCarvedSlot)->header->polygonCount);
    // The path searches share this mesh: interleaved runs after this one search the tile as built.
    mesh.reloadTileFromSet(world.sets[1].data(), int(world.sets[1].size()), kCarvedSlot);
}
BENCHMARK(BM_CarveOneTile)->Unit(benchmark::kMicrosecond);

// Reloads the tile on every iteration, whether or not it was carved, and so leaves the mesh as
// built.
void BM_RestoreOneTile(benchmark::State& state)
{
    World& world = GetWorld();
    dtNavMesh& mesh = *world.meshes[1];
    for (auto _ : state)
        mesh.reloadTileFromSet(world.sets[1].data(), int(world.sets[1].size()), kCarvedSlot);
}
BENCHMARK(BM_RestoreOneTile)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
