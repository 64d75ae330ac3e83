// The crowd update of 500 agents walking across a 16 x 16-tile mesh (10 m tiles of 2 m polygons,
// a few cells blocked): searches, corridors, neighbours, avoidance and movement, with 0 and with
// 4 workers (1 and 10 jobs); against the same agents moved straight toward their targets with only findNearestPoly
// and slideAlongSurface per agent, in the same run. One iteration is one update of 50 ms, after
// 80 updates that start the walks; heap allocations per update are counted.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Navigation/Crowd/dtCrowdSimulation.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "tools/Writers/NavMeshTiles/NavTileBuilder.h"

namespace
{
// With 5 cells to a tile the mesh is 80 x 80 cells, 160 m on a side.
constexpr int kTiles = 16;
constexpr float kTileSize = 10.0f;
constexpr int kCells = 5;
constexpr float kCell = kTileSize / kCells;
constexpr int kAgents = 500;
// Enough for every agent's first search (the queue takes eight at a time).
constexpr int kWarmUpdates = 80;
// Fixed, because the state label depends on how many updates have run: 80 + 200 = 280 for each
// worker count.
constexpr int kMeasuredUpdates = 200;
constexpr float kDt = 0.05f;
constexpr float kSpeed = 3.5f;

// Takes cells counted across the whole mesh, not within a tile. The first term makes walls along
// z, five cells long with gaps of four; the second makes walls along x, six long with gaps of
// five. Cell (3, 0) is blocked, (3, 5) is free.
bool Blocked(int x, int z)
{
    return (x % 7 == 3 && z % 9 < 5) || (z % 8 == 4 && x % 11 < 6);
}

// Both points lie at cell centres in metres, at height 0.
struct Walk
{
    float start[3];
    float target[3];
};

class World
{
public:
    World()
    {
        navtiles::TileSet set;
        set.tileWidth = set.tileDepth = kTileSize;
        for (int ty = 0; ty < kTiles; ++ty)
            for (int tx = 0; tx < kTiles; ++tx)
            {
                navtiles::Tile tile;
                tile.cellX = tx;
                tile.cellY = ty;
                tile.boundsTree = true;
                tile.agentRadius = 0.5f;
                std::vector<std::pair<int, int>> skip;
                // Blocked wants mesh-wide cells, while skip holds column and row within the tile.
                // Column 0 of tile 2 is cell 10, and 10 % 7 == 3, so a wall runs through it.
                for (int r = 0; r < kCells; ++r)
                    for (int c = 0; c < kCells; ++c)
                        if (Blocked(tx * kCells + c, ty * kCells + r))
                            skip.emplace_back(c, r);
                navtiles::AddGrid(tile, float(tx) * kTileSize, float(ty) * kTileSize, kCells, kCells, kCell, 0.0f,
                                  skip);
                set.tiles.push_back(tile);
            }
        bytes = navtiles::BuildTileSet(set);
        mesh = dtCreateNavMesh();
        mesh->loadTileSet(bytes.data(), int(bytes.size()));
        // The fixed seed gives the same walks on every run with the same standard library. Another
        // seed, or another order of the draws below, changes the walks and with them the state
        // label.
        std::mt19937 random(99);
        const int cells = kTiles * kCells;
        std::uniform_int_distribution<int> cell(0, cells - 1);
        while (int(walks.size()) < kAgents)
        {
            const int x0 = cell(random), z0 = cell(random), x1 = cell(random), z1 = cell(random);
            // Rejects walks shorter than 40 cells (80 m) counted along x plus z, so agents don't
            // arrive early. The loop draws again until there are 500.
            if (Blocked(x0, z0) || Blocked(x1, z1) || std::abs(x1 - x0) + std::abs(z1 - z0) < cells / 2)
                continue;
            // From cell to metres at the cell's centre: cell 3 becomes (3 + 0.5) * 2 = 7 m.
            walks.push_back({{(x0 + 0.5f) * kCell, 0, (z0 + 0.5f) * kCell}, {(x1 + 0.5f) * kCell, 0, (z1 + 0.5f) * kCell}});
        }
    }
    // The destructor's body runs before the members are destroyed, so bytes still exists while the
    // mesh goes.
    ~World() { dtDestroyNavMesh(mesh); }

    std::vector<uint8_t> bytes;
    dtNavMesh* mesh = nullptr;
    std::vector<Walk> walks;
};

// Built on the first call, which both benchmarks make ahead of their timed loops, and shared from
// then on.
World& GetWorld()
{
    static World world;
    return world;
}

// Folds the bytes into the running hash in order. Callers pass the last result back in, so a
// change in any earlier agent carries through to the label.
uint32_t HashBytes(uint32_t hash, const void* data, size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i)
        hash = (hash ^ p[i]) * 16777619u;
    return hash;
}

// Takes the count read before the timed loop. The counter is divided by the iterations: 400
// allocations over 200 updates show as 2.
void CountAllocations(benchmark::State& state, int64_t before)
{
    const int64_t allocations = GetMemoryManager().GetHeapAllocationCount() - before;
    state.counters["allocationsPerUpdate"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

void BM_CrowdUpdate(benchmark::State& state)
{
    World& world = GetWorld();
    const int workers = int(state.range(0));
    // Declared before the crowd, so it is destroyed after the crowd that holds a pointer to it.
    JobScheduler scheduler(workers, 4, -1);
    dtCrowdSimulation crowd;
    // A budget that lets the queue finish its eight searches in each update.
    crowd.init(kAgents, 20000);
    crowd.attachNavMesh(world.mesh, 1.0f);
    crowd.setJobScheduler(&scheduler);
    dtSimAgentParams params;
    params.radius = 0.4f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = kSpeed;
    params.priority = 49;
    params.updateFlags = kAgentAvoid | kAgentAutoBraking | kAgentAutoTraverseLinks;
    params.avoidanceType = 4;
    params.walkableMask = -1;
    const dtQueryFilter filter;
    for (const Walk& walk : world.walks)
    {
        int index = -1;
        // A refused agent is left out; the "agents" counter shows how many are really there.
        if (!crowd.addAgent(walk.start, params, &index))
            continue;
        dtPolyRef ref = 0;
        float nearest[3];
        // The target is put onto the mesh first, since the destination is given as a polygon and a
        // point.
        crowd.mainQuery()->findNearestPoly(walk.target, crowd.queryExtents(), filter, &ref, nearest);
        crowd.setAgentDestination(index, ref, nearest);
    }
    // At eight searches an update, 500 agents need 63 updates, so 80 leave some to spare.
    for (int i = 0; i < kWarmUpdates; ++i)
        crowd.update(kDt, nullptr);
    // Read after the warm-up, so allocations made while the walks start are not counted.
    const int64_t before = GetMemoryManager().GetHeapAllocationCount();
    for (auto _ : state)
        crowd.update(kDt, nullptr);
    CountAllocations(state, before);
    int walking = 0;
    uint32_t stateHash = 2166136261u;
    // Goes over every slot, not the active count; a slot without an agent answers null and is
    // passed over.
    for (int i = 0; i < crowd.agentCapacity(); ++i)
        if (const dtSimAgent* agent = crowd.getAgent(i))
        {
            walking += agent->desiredSpeed > 0.0f ? 1 : 0;
            stateHash = HashBytes(stateHash, agent->position, sizeof(agent->position));
            stateHash = HashBytes(stateHash, agent->velocity, sizeof(agent->velocity));
            // Only the corners and polygons in use are hashed. Entries past the counts are not
            // part of the agent's state and could make equal crowds look different.
            stateHash = HashBytes(stateHash, agent->cornerPoints, sizeof(float) * 3 * size_t(agent->cornerCount));
            stateHash = HashBytes(stateHash, agent->corridor.path, sizeof(dtPolyRef) * size_t(agent->corridor.count));
        }
    // Shows a faster update that moves the agents elsewhere (equal for any number of workers).
    char label[32];
    std::snprintf(label, sizeof(label), "state %08x", stateHash);
    state.SetLabel(label);
    state.counters["agents"] = double(crowd.activeAgentCount());
    state.counters["walking"] = double(walking);
    state.counters["jobs"] = double(crowd.jobCount());
}
BENCHMARK(BM_CrowdUpdate)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredUpdates);

// The peer: each agent looks up its polygon and slides a straight step toward its target.
void BM_StraightMove(benchmark::State& state)
{
    World& world = GetWorld();
    dtNavMeshQuery* query = dtCreateNavMeshQuery(world.mesh, 512);
    const dtQueryFilter filter;
    const float extents[3] = {1.0f, 1.5f, 1.0f};
    // A copy, because each step overwrites start with the agent's new position and the world's
    // walks are shared.
    std::vector<Walk> agents = world.walks;
    auto step = [&] {
        dtPolyRef visited[16];
        for (Walk& agent : agents)
        {
            dtPolyRef ref = 0;
            float nearest[3];
            query->findNearestPoly(agent.start, extents, filter, &ref, nearest);
            // With no polygon nearby the agent keeps its position for this step.
            if (ref == 0)
                continue;
            const float dx = agent.target[0] - nearest[0], dz = agent.target[2] - nearest[2];
            const float length = std::sqrt(dx * dx + dz * dz);
            // The share of the remaining way covered in one step of 3.5 * 0.05 = 0.175 m. At 7 m
            // from the target it is 0.025; within 0.175 m it is 1, which ends on the target and
            // also avoids dividing by a zero length.
            const float move = length > kSpeed * kDt ? kSpeed * kDt / length : 1.0f;
            const float goal[3] = {nearest[0] + dx * move, nearest[1], nearest[2] + dz * move};
            int visitedCount = 0;
            // The result goes into agent.start, which the next step reads as the current position.
            query->slideAlongSurface(ref, nearest, goal, filter, agent.start, visited, &visitedCount, 16);
        }
    };
    // As many steps as the crowd's warm-up, so both are measured over updates 81 to 280.
    for (int i = 0; i < kWarmUpdates; ++i)
        step();
    const int64_t before = GetMemoryManager().GetHeapAllocationCount();
    for (auto _ : state)
        step();
    CountAllocations(state, before);
    dtDestroyNavMeshQuery(query);
}
BENCHMARK(BM_StraightMove)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredUpdates);
}  // namespace

BENCHMARK_MAIN();
