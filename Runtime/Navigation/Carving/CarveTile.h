#pragma once
// Cuts carving obstacles out of one tile of a navigation mesh. The scheduler restores the baked
// tile first and passes the obstacles over it, sorted; each obstacle is a box (local-to-world
// matrix and half extents) grown by the agent size the tile was baked for. The slot then holds
// the carved tile, or, when nothing was cut or the cut failed, the tile it held on entry.

#include <cstdint>
#include <vector>

class Matrix4x4f;
struct MinMaxAABB;
struct Vector3f;
struct CarveHull;
class dtNavMesh;
class CarvePolyMesh;
struct dtMeshTile;

void CarveTile(int tileIndex, dtNavMesh& mesh, int obstacleCount, const Matrix4x4f* shapes,
               const Vector3f* halfExtents, const MinMaxAABB* worldBounds);

// The hull of one obstacle relative to the tile centre; false for a box with a degenerate axis.
bool BuildCarveHull(const Matrix4x4f& shape, const Vector3f& halfExtents, const MinMaxAABB& worldBounds,
                    const Vector3f& tileCentre, float agentRadius, float agentHeight, CarveHull& hull);

// A tile block for the soup, keeping the source tile's header, detail and off-mesh connections;
// empty when no memory is left. The block comes from navAllocate.
uint8_t* BuildCarvedTileData(const CarvePolyMesh& soup, const dtMeshTile& source, const Vector3f& tileCentre,
                             int& size);
