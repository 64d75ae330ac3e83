#pragma once
// TerrainManager: the terrain module's answer to ITerrainManager. It keeps the
// enabled terrain instances in the order they were enabled, culls and submits
// all of them for each camera in four passes (selection, neighbours, the
// one-level rule across borders, submission), and forwards the physics side's
// questions to heightmaps. Made by the terrain data's class initialisation.

#include "Runtime/Modules/ITerrainManager.h"

class TerrainManager final : public ITerrainManager
{
public:
    physics3d::HeightField* GetPhysicsHeightField(Heightmap& heightmap) override;
    uint32_t GetPhysicsMaterialIndex(Heightmap& heightmap) override;
    Vector3f GetTerrainSize(Heightmap& heightmap) override;
    bool SampleTerrainHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                             float& height) override;
    void CullTerrains(uint32_t layerMask) override;
    void SetLightmapIndexForAll(int lightmapIndex) override;
    void EnableTerrain(TerrainInstance& terrain) override;
    void DisableTerrain(TerrainInstance& terrain) override;
    TerrainInstance* GetActiveTerrain() override { return m_ActiveTerrain; }
    const TerrainList& GetActiveTerrainList() override { return m_ActiveTerrains; }
    void ReleaseVertexBuffers() override;
    void RestoreVertexBuffers() override;
    void CollectTreeCullingEntries(std::vector<SceneNode, LabelledStlAllocator<SceneNode, kMemDynamicArray>>& nodes,
                                   std::vector<AABB, LabelledStlAllocator<AABB, kMemDynamicArray>>& bounds) override;

    const TerrainList& GetCulledTerrains() const { return m_CulledTerrains; }

private:
    TerrainList m_CulledTerrains;
    TerrainList m_ActiveTerrains;
    TerrainInstance* m_ActiveTerrain = nullptr;
};

// The manager the terrain data's class callbacks made, or null.
TerrainManager* GetTerrainManager();
void CreateTerrainManager();
void DestroyTerrainManager();
