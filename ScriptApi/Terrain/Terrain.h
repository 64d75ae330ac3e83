#pragma once
// ZelvoEngine.Terrain: the script component of a heightmap terrain with trees
// and detail objects. Its settings live in its own serialized fields; it makes
// its native terrain instance when it wakes up, hands it every setting, and
// enables, disables, flushes and frees it with its own lifecycle. The rest of
// its script interface is added with the engine's scripting API.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/TerrainData.h"
#include "ScriptApi/Rendering/Material.h"

namespace ZelvoEngine
{
class Terrain : public MonoBehaviour
{
    MANAGED_CLASS(Terrain, MonoBehaviour)
public:
    managed::Ref<TerrainData> terrainData;
    float treeDistance = 5000.0f;
    float treeBillboardDistance = 50.0f;
    float treeCrossFadeLength = 5.0f;
    int32_t treeMaximumFullLODCount = 50;
    float detailObjectDistance = 80.0f;
    float detailObjectDensity = 1.0f;
    float heightmapPixelError = 5.0f;
    float basemapDistance = 1000.0f;
    int32_t heightmapMaximumLOD = 0;
    bool castShadows = true;
    int32_t lightmapIndex = -1;
    int32_t lightmapSize = 1024;
    bool drawTreesAndFoliage = true;
    bool collectDetailPatches = true;
    managed::Ref<Material> materialTemplate;

    // The native instance, made with every setting on first use.
    void* get_nativeInstance();
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void OnTerrainChanged(int32_t flags);
    void Flush();
    // The ground's height below a world position, relative to the terrain's own position.
    float SampleHeight(Vector3 worldPosition);

private:
    void* instancePtr = nullptr;
};
}  // namespace ZelvoEngine
