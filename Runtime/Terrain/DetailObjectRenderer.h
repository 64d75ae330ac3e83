#pragma once
// DetailObjectRenderer: draws a terrain's grass and detail meshes for one
// camera. For each of the three render modes it caches the patch meshes it
// built, finds each frame the patches within the detail distance and inside
// the view, builds missing ones, advances the grass wind and queues one mesh
// renderer per visible patch and mode with the wind and camera values.

#include <cstdint>
#include <map>

#include "Runtime/Terrain/TerrainPoolAllocator.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Terrain/TerrainRecords.h"

class Camera;
class Material;
class Mesh;
class TerrainData;

struct DetailPatchRecord
{
    Mesh* mesh = nullptr;  // owned; null when the patch has nothing of the mode
    bool visible = false;
    bool empty = false;
    bool initialized = false;
    int32_t lastUsedFrame = 0;
    int32_t x = 0;
    int32_t z = 0;
};

class DetailObjectRenderer
{
public:
    typedef std::map<int, DetailPatchRecord, std::less<int>, TerrainPoolAllocator<std::pair<const int, DetailPatchRecord>>>
        PatchMap;

    DetailObjectRenderer(int terrainDataInstanceID, const Vector3f& position, int lightmapIndex);
    ~DetailObjectRenderer();
    DetailObjectRenderer(const DetailObjectRenderer&) = delete;
    DetailObjectRenderer& operator=(const DetailObjectRenderer&) = delete;

    void Render(Camera& camera, int layer, bool collectDetailPatches, float detailDistance, float density);
    DetailPatchRecord& GetOrCreatePatch(int x, int z, int mode, float density);
    // Every cached patch mesh is destroyed and every record removed.
    void ClearPatches();
    void DropDirtyPatches();
    void ReleaseMaterialsAndMeshes();
    void SetLightmapIndex(int lightmapIndex);

    const PatchMap& GetPatches(int mode) const { return m_Patches[mode]; }
    Material* GetMaterial(int mode) const { return m_Materials[mode]; }
    float GetWindTime() const { return m_WindTime; }
    int GetFrameCount() const { return m_FrameCount; }

private:
    static void Remove(PatchMap& map, PatchMap::iterator it, PatchMap::iterator& next);
    void MarkVisibility(Camera& camera, const struct Plane* planes, int x, int z, int mode, float density,
                        float detailDistance, const Vector3f& cameraPosition, bool inRange, bool test);

    Material* m_Materials[kDetailRenderModeCount] = {};
    CustomPropertyBlock m_ModeProperties[kDetailRenderModeCount];
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize;
    uint8_t m_LightmapIndex = 255;
    PatchMap m_Patches[kDetailRenderModeCount];
    Vector3f m_Position;
    int m_FrameCount = 0;
    float m_WindTime = 0.0f;
};
