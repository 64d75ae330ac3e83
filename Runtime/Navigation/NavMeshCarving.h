#pragma once
// The carving scheduler: the carving obstacles and the boxes they left. Each pass it finds the
// obstacles that moved past their threshold, puts back the baked form of every tile their new or
// old boxes touch, and cuts those tiles again with all carving obstacles over them, in position
// order. Main thread only, inside the navigation step before the crowd.

#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

class NavMeshObstacle;
class dtNavMesh;

struct CarveObstacle
{
    // Column-major local-to-world matrix of the obstacle's transform.
    Matrix4x4f shape;
    // In the obstacle's local space.
    Vector3f halfExtents;
    // Empty until the obstacle's first cut.
    MinMaxAABB worldBounds;
    NavMeshObstacle* obstacle = nullptr;
};

// How a tile takes part in a pass.
enum TileCarveClass
{
    kTileUntouched = 0,
    kTileRestore = 1,
    kTileRecarve = 2,
};

class NavMeshCarving
{
public:
    void AddObstacle(NavMeshObstacle& obstacle, int& index);
    // Leaves the entry's box dirty, so that the next pass restores what it covered.
    void RemoveObstacle(int& index);
    // The carving pass over the scene's NavMesh: true when at least one tile was put back.
    bool Update();

    int GetEntryCount() const { return int(m_Entries.size()); }
    const CarveObstacle& GetEntry(int index) const { return m_Entries[size_t(index)]; }
    int GetDirtyCount() const { return int(m_DirtyBounds.size()); }

    // Strictly overlapping on all three axes (boxes that only touch do not).
    static bool Overlaps(const MinMaxAABB& a, const MinMaxAABB& b);

private:
    void CollectChangedObstacles();
    int CarveTiles(dtNavMesh& mesh, const std::vector<uint8_t>& meshData);
    TileCarveClass ClassifyTile(const MinMaxAABB& tileBox);
    void GatherTileObstacles(const MinMaxAABB& tileBox);

    template <class T>
    using Array = std::vector<T, LabelledStlAllocator<T, kMemNavigation>>;

    Array<CarveObstacle> m_Entries;
    Array<MinMaxAABB> m_DirtyBounds;
    Array<int> m_Changed;
    // The obstacles over the tile being cut, sorted, as the three lists the cut takes.
    Array<int> m_Gathered;
    Array<Matrix4x4f> m_Shapes;
    Array<Vector3f> m_HalfExtents;
    Array<MinMaxAABB> m_Bounds;
};
