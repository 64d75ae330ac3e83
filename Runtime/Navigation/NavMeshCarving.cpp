/*
 * Keeps the tiles of the navigation mesh cut to the shapes of the carving obstacles, one pass per
 * Update. A pass refreshes the obstacles that ask for it, noting their old and new boxes, then
 * tests each loaded tile against those boxes to leave it, restore it or cut it again. Classifying
 * a tile also fills the lists that its cut reads, so the two must stay paired. Obstacles hold
 * their own index into the entry list, which removal has to keep right.
 */
#include "Runtime/Navigation/NavMeshCarving.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Navigation/Carving/CarveTile.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"

namespace navmeshcarving_detail
{
// Along x, then z, then y of the position; then the larger box first. Cutting in this order makes
// the tile the same whatever order the obstacles were added in.
bool CarveObstacleOrder(const CarveObstacle& a, const CarveObstacle& b)
{
    // Elements 12, 13 and 14 of the column-major matrix are the x, y and z of the position.
    if (a.shape[12] != b.shape[12])
        return a.shape[12] < b.shape[12];
    if (a.shape[14] != b.shape[14])
        return a.shape[14] < b.shape[14];
    if (a.shape[13] != b.shape[13])
        return a.shape[13] < b.shape[13];
    return SqrMagnitude(a.halfExtents) > SqrMagnitude(b.halfExtents);
}

// The tile's bounds grown by the agent size it was baked for, on x-z and upwards.
MinMaxAABB TileBox(const NavMeshTileHeader& header)
{
    const float r = header.agentRadius;
    // With a radius of 0.5, a tile from 0 to 10 on x is tested as -0.5 to 10.5, so an obstacle
    // standing just outside it still counts.
    return MinMaxAABB(Vector3f(header.boundsMin[0] - r, header.boundsMin[1], header.boundsMin[2] - r),
                      Vector3f(header.boundsMax[0] + r, header.boundsMax[1] + r, header.boundsMax[2] + r));
}
}  // namespace navmeshcarving_detail

using namespace navmeshcarving_detail;

bool NavMeshCarving::Overlaps(const MinMaxAABB& a, const MinMaxAABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // Ranges overlap when their centres are closer than the sum of their half sizes: 0 to 2
        // and 1 to 5 give a distance of 2 against 1 + 2.
        const float centreA = (a.min[axis] + a.max[axis]) * 0.5f, halfA = (a.max[axis] - a.min[axis]) * 0.5f;
        const float centreB = (b.min[axis] + b.max[axis]) * 0.5f, halfB = (b.max[axis] - b.min[axis]) * 0.5f;
        // Written so that the empty box (infinite corners, a NaN centre) overlaps nothing.
        if (!(std::fabs(centreA - centreB) < halfA + halfB))
            return false;
    }
    return true;
}

void NavMeshCarving::AddObstacle(NavMeshObstacle& obstacle, int& index)
{
    CarveObstacle entry;
    entry.shape.SetZero();
    entry.halfExtents = Vector3f(0, 0, 0);
    entry.obstacle = &obstacle;
    m_Entries.push_back(entry);
    index = int(m_Entries.size()) - 1;
}

void NavMeshCarving::RemoveObstacle(int& index)
{
    if (index < 0 || index >= int(m_Entries.size()))
        return;
    // Saved before the last entry overwrites this one, as nothing else remembers which tiles the
    // obstacle had cut.
    m_DirtyBounds.push_back(m_Entries[size_t(index)].worldBounds);
    m_Entries[size_t(index)] = m_Entries.back();
    m_Entries.pop_back();
    // Removing entry 1 of 4 moves entry 3 into its place, and that obstacle must learn its new
    // index. When the last entry itself goes, nothing has moved.
    if (index < int(m_Entries.size()))
        m_Entries[size_t(index)].obstacle->CarvingIndex() = index;
    index = -1;
}

void NavMeshCarving::CollectChangedObstacles()
{
    m_Changed.clear();
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        CarveObstacle& entry = m_Entries[i];
        if (!entry.obstacle->NeedsRecarve())
            continue;
        // The old box is saved before the new one replaces it, so the tiles the obstacle has left
        // are found too. For an obstacle not cut before, it is empty and matches no tile.
        m_DirtyBounds.push_back(entry.worldBounds);
        entry.obstacle->TakeCarveSnapshot(entry);
        AABB world;
        TransformAABBSlow(AABB(Vector3f(0, 0, 0), entry.halfExtents), entry.shape, world);
        entry.worldBounds = MinMaxAABB(world);
        m_Changed.push_back(int(i));
    }
}

void NavMeshCarving::GatherTileObstacles(const MinMaxAABB& tileBox)
{
    // Takes every obstacle over the tile, not just the changed ones, because the restored tile has
    // lost all its cuts. The three lists filled below run in parallel: one position means one
    // obstacle.
    m_Gathered.clear();
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (Overlaps(m_Entries[i].worldBounds, tileBox))
            m_Gathered.push_back(int(i));
    std::stable_sort(m_Gathered.begin(), m_Gathered.end(),
                     [this](int a, int b) { return CarveObstacleOrder(m_Entries[size_t(a)], m_Entries[size_t(b)]); });
    m_Shapes.clear();
    m_HalfExtents.clear();
    m_Bounds.clear();
    for (int index : m_Gathered)
    {
        const CarveObstacle& entry = m_Entries[size_t(index)];
        m_Shapes.push_back(entry.shape);
        m_HalfExtents.push_back(entry.halfExtents);
        m_Bounds.push_back(entry.worldBounds);
    }
}

TileCarveClass NavMeshCarving::ClassifyTile(const MinMaxAABB& tileBox)
{
    // A changed obstacle over the tile is itself gathered, so there is something to cut. A tile
    // touched only by an old box is cut again if other obstacles still stand on it, and otherwise
    // just restored.
    for (int index : m_Changed)
        if (Overlaps(m_Entries[size_t(index)].worldBounds, tileBox))
        {
            GatherTileObstacles(tileBox);
            return kTileRecarve;
        }
    for (const MinMaxAABB& dirty : m_DirtyBounds)
        if (Overlaps(dirty, tileBox))
        {
            GatherTileObstacles(tileBox);
            return m_Gathered.empty() ? kTileRestore : kTileRecarve;
        }
    return kTileUntouched;
}

int NavMeshCarving::CarveTiles(dtNavMesh& mesh, const std::vector<uint8_t>& meshData)
{
    int replaced = 0;
    for (int slot = 0; slot < mesh.slotCount(); ++slot)
    {
        const NavMeshTileHeader* header = mesh.tileAt(slot)->header;
        if (header == nullptr)
            continue;
        const TileCarveClass carve = ClassifyTile(TileBox(*header));
        if (carve == kTileUntouched)
            continue;
        // Each cut starts from the baked tile; otherwise the earlier cuts would remain after their
        // obstacle had moved away.
        mesh.reloadTileFromSet(meshData.data(), int(meshData.size()), slot);
        replaced++;
        if (carve == kTileRecarve)
            CarveTile(slot, mesh, int(m_Gathered.size()), m_Shapes.data(), m_HalfExtents.data(), m_Bounds.data());
    }
    return replaced;
}

bool NavMeshCarving::Update()
{
    const NavMeshSettings* settings = GetNavMeshSettings();
    NavMesh* navMesh = settings != nullptr ? settings->GetNavMesh() : nullptr;
    dtNavMesh* mesh = navMesh != nullptr ? navMesh->GetTileMesh() : nullptr;
    // Leaves before anything is collected, so boxes already dirty stay queued until there is a
    // mesh.
    if (mesh == nullptr)
        return false;
    CollectChangedObstacles();
    if (m_Changed.empty() && m_DirtyBounds.empty())
        return false;
    const int replaced = CarveTiles(*mesh, navMesh->GetMeshData());
    m_DirtyBounds.clear();
    return replaced > 0;
}
