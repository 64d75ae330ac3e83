#pragma once
// The terrain module's interface: what camera culling, the physics side (the
// terrain collider) and navigation ask of terrains, and the list of enabled
// terrain instances that the terrain's script calls read. With no terrain
// module installed (GetITerrainManager returns null) every caller skips it.
// Main thread, except SampleTerrainHeight (see there).

#include <cstdint>
#include <list>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Math/Vector3f.h"

namespace physics3d
{
class HeightField;
}
struct AABB;
struct SceneNode;
class Heightmap;
class Object;
class TerrainInstance;

class ITerrainManager
{
public:
    typedef std::list<TerrainInstance*> TerrainList;

    virtual ~ITerrainManager() = default;
    // The physics height field of a heightmap (created on first request); null without physics.
    virtual physics3d::HeightField* GetPhysicsHeightField(Heightmap& heightmap) = 0;
    virtual uint32_t GetPhysicsMaterialIndex(Heightmap& heightmap) = 0;
    virtual Vector3f GetTerrainSize(Heightmap& heightmap) = 0;
    // The world height of a terrain data placed at terrainPosition below worldPosition; false
    // when object is no terrain data or the position lies outside it. Takes no lock: heights
    // must not change while a query runs on another thread.
    virtual bool SampleTerrainHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                                     float& height) = 0;
    // Culls and submits the terrains of those layers for the camera being culled.
    virtual void CullTerrains(uint32_t layerMask) = 0;
    virtual void SetLightmapIndexForAll(int lightmapIndex) = 0;
    // Appends the terrain unless listed; it becomes the active terrain either way.
    virtual void EnableTerrain(TerrainInstance& terrain) = 0;
    virtual void DisableTerrain(TerrainInstance& terrain) = 0;
    virtual TerrainInstance* GetActiveTerrain() = 0;
    virtual const TerrainList& GetActiveTerrainList() = 0;
    virtual void ReleaseVertexBuffers() = 0;
    virtual void RestoreVertexBuffers() = 0;
    // Appends the full-detail tree renderers of the current camera and their world bounds.
    virtual void CollectTreeCullingEntries(std::vector<SceneNode, LabelledStlAllocator<SceneNode, kMemDynamicArray>>& nodes,
                                           std::vector<AABB, LabelledStlAllocator<AABB, kMemDynamicArray>>& bounds) = 0;
};
