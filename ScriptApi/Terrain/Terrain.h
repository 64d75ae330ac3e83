#pragma once
// ZelvoEngine.Terrain: the script component of a heightmap terrain with trees and detail objects.
// Its settings live in its own serialized fields and stay authoritative: a native terrain
// instance, made on first use and handed every setting then, is brought back to the field by
// every getter that finds it differing. The engine's terrain manager keeps the active terrains.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/TerrainData.h"
#include "ScriptApi/Rendering/Material.h"

namespace ZelvoEngine
{
class GameObject;

// The engine's tree record, passed by reference unchanged.
struct TreeInstance
{
    MANAGED_VALUE_TYPE(TreeInstance)
    Vector3 position;
    float widthScale = 0;
    float heightScale = 0;
    Color32 color;
    Color32 lightmapColor;
    int32_t index = 0;
    float temporaryDistance = 0;
};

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

    // The native instance, made with every setting on first use. The setter stores any handle;
    // the engine refuses one it did not hand out.
    void* get_nativeInstance();
    void set_nativeInstance(void* value);

    managed::Ref<TerrainData> get_terrainData();
    void set_terrainData(managed::Ref<TerrainData> value);
    float get_treeDistance();
    void set_treeDistance(float value);
    float get_treeBillboardDistance();
    void set_treeBillboardDistance(float value);
    float get_treeCrossFadeLength();
    void set_treeCrossFadeLength(float value);
    int32_t get_treeMaximumFullLODCount();
    void set_treeMaximumFullLODCount(int32_t value);
    float get_detailObjectDistance();
    void set_detailObjectDistance(float value);
    float get_detailObjectDensity();
    void set_detailObjectDensity(float value);
    float get_heightmapPixelError();
    void set_heightmapPixelError(float value);
    int32_t get_heightmapMaximumLOD();
    void set_heightmapMaximumLOD(int32_t value);
    float get_basemapDistance();
    void set_basemapDistance(float value);
    float get_basemapDistanceAlias() { return get_basemapDistance(); }
    void set_basemapDistanceAlias(float value) { set_basemapDistance(value); }
    int32_t get_lightmapIndex();
    void set_lightmapIndex(int32_t value);
    int32_t get_lightmapSize();
    void set_lightmapSize(int32_t value);
    bool get_castShadows();
    void set_castShadows(bool value);
    bool get_drawTreesAndFoliage();
    void set_drawTreesAndFoliage(bool value);
    bool get_collectDetailPatches();
    void set_collectDetailPatches(bool value);
    managed::Ref<Material> get_materialTemplate();
    void set_materialTemplate(managed::Ref<Material> value);
    int32_t get_editorRenderFlags();
    void set_editorRenderFlags(int32_t value);

    // Sent by the engine as component messages.
    void SetLightmapIndex(int32_t value) { set_lightmapIndex(value); }
    void ShiftLightmapIndex(int32_t offset) { set_lightmapIndex(get_lightmapIndex() + offset); }
    // The engine's changed flags (bits of TerrainChangedFlags), passed back unchanged. An int, as
    // the message reaches script methods with an int parameter.
    void OnTerrainChanged(int32_t flags);
    void OnEnable();
    void OnDisable();
    void OnDestroy();

    // The ground's height below a world position, relative to the terrain's own position.
    float SampleHeight(Vector3 worldPosition);
    void ApplyDelayedHeightmapModification();
    void AddTreeInstance(TreeInstance instance);
    Vector3 GetPosition();
    void Flush();
    void RemoveTrees(Vector2 position, float radius, int32_t prototypeIndex);
    // Null neighbours pass zero handles.
    void SetNeighbors(managed::Ref<Terrain> left, managed::Ref<Terrain> top, managed::Ref<Terrain> right,
                      managed::Ref<Terrain> bottom);

    static managed::Ref<Terrain> get_activeTerrain();
    static managed::Ref<managed::Array<managed::Ref<Terrain>>> get_activeTerrains();
    // A static game object with a Terrain and a TerrainCollider showing the data, enabled.
    static managed::Ref<GameObject> CreateTerrainObject(managed::Ref<TerrainData> data);
    // Disables terrains whose data is gone; re-enables those the data no longer lists as users.
    static void RevalidateActiveTerrains();

private:
    void* instancePtr = nullptr;
};
}  // namespace ZelvoEngine
