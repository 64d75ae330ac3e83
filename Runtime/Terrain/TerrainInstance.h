#pragma once
// TerrainInstance: the native object behind a script-level Terrain component:
// the terrain's display settings, its neighbours, the terrain data it shows,
// and per camera the three renderers that draw it (patches, trees, details).
// The per-camera sets are made lazily while culling, kept across frames and
// dropped when unused for 100 frames, when the terrain moves, when its data
// goes or changes wholesale, and on flush or disable.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"

class Camera;
class DetailObjectRenderer;
class GameObject;
class Material;
class TerrainData;
class TerrainPatchRenderer;
class TreeRenderer;
struct TreeInstance;

// Editor render flags: what an instance draws.
enum TerrainRenderFlags
{
    kTerrainDrawHeightmap = 1,
    kTerrainDrawTrees = 2,
    kTerrainDrawDetails = 4,
    kTerrainDrawAll = 7,
};

enum TerrainInstanceSide
{
    kTerrainLeft = 0,  // -x
    kTerrainRight = 1,  // +x
    kTerrainBottom = 2,  // -z
    kTerrainTop = 3,  // +z
};

struct PerCameraTerrainRenderers
{
    Camera* camera = nullptr;
    TerrainPatchRenderer* patches = nullptr;
    TreeRenderer* trees = nullptr;
    DetailObjectRenderer* details = nullptr;
    int32_t lastUsedFrame = 0;
};

class TerrainInstance
{
public:
    explicit TerrainInstance(GameObject* gameObject) : m_GameObject(gameObject) {}
    ~TerrainInstance();
    TerrainInstance(const TerrainInstance&) = delete;
    TerrainInstance& operator=(const TerrainInstance&) = delete;

    GameObject* GetGameObject() const { return m_GameObject; }
    TerrainData* GetTerrainData() const { return m_TerrainData.Get(); }
    PPtr<TerrainData> GetTerrainDataPPtr() const { return m_TerrainData; }
    // Stored only: nothing is rebuilt by itself.
    void SetTerrainData(PPtr<TerrainData> terrainData) { m_TerrainData = terrainData; }
    Vector3f GetPosition() const;
    int GetLayer() const;

    // ---- settings ----
    float GetHeightmapPixelError() const { return m_HeightmapPixelError; }
    void SetHeightmapPixelError(float value) { m_HeightmapPixelError = value; }
    int GetHeightmapMaximumLOD() const { return m_HeightmapMaximumLOD; }
    void SetHeightmapMaximumLOD(int value) { m_HeightmapMaximumLOD = value; }
    float GetBasemapDistance() const { return m_BasemapDistance; }
    void SetBasemapDistance(float value) { m_BasemapDistance = value; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    // Also passed to every per-camera renderer.
    void SetLightmapIndex(int value);
    int GetLightmapSize() const { return m_LightmapSize; }
    float GetTreeDistance() const { return m_TreeDistance; }
    void SetTreeDistance(float value) { m_TreeDistance = value; }
    float GetTreeBillboardDistance() const { return m_TreeBillboardDistance; }
    void SetTreeBillboardDistance(float value) { m_TreeBillboardDistance = value; }
    float GetTreeCrossFadeLength() const { return m_TreeCrossFadeLength; }
    void SetTreeCrossFadeLength(float value) { m_TreeCrossFadeLength = value; }
    int GetTreeMaximumFullLODCount() const { return m_TreeMaximumFullLODCount; }
    void SetTreeMaximumFullLODCount(int value) { m_TreeMaximumFullLODCount = value; }
    float GetDetailObjectDistance() const { return m_DetailObjectDistance; }
    void SetDetailObjectDistance(float value) { m_DetailObjectDistance = value; }
    float GetDetailObjectDensity() const { return m_DetailObjectDensity; }
    // Clamped into [0, 1]; a changed value clears every detail renderer's patches.
    void SetDetailObjectDensity(float value);
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool value) { m_CastShadows = value; }
    bool GetDrawTreesAndFoliage() const { return m_DrawTreesAndFoliage; }
    void SetDrawTreesAndFoliage(bool value) { m_DrawTreesAndFoliage = value; }
    bool GetCollectDetailPatches() const { return m_CollectDetailPatches; }
    void SetCollectDetailPatches(bool value) { m_CollectDetailPatches = value; }
    int GetMaterialTemplateID() const { return m_MaterialTemplate; }
    void SetMaterialTemplateID(int instanceID) { m_MaterialTemplate = instanceID; }
    Material* GetMaterialTemplate() const;
    int GetEditorRenderFlags() const { return m_EditorRenderFlags; }
    void SetEditorRenderFlags(int flags) { m_EditorRenderFlags = flags; }
    int GetPendingChanges() const { return m_PendingChanges; }

    // ---- neighbours (not owned) ----
    void SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right, TerrainInstance* bottom);
    TerrainInstance* GetNeighbor(int side) const { return m_Neighbors[side]; }
    // Forgets every neighbour slot that names the instance.
    void ForgetNeighbor(const TerrainInstance* instance);

    // ---- the script calls ----
    float SampleHeight(const Vector3f& worldPosition) const;
    void ApplyDelayedHeightmapModification();
    void AddTreeInstance(const TreeInstance& tree);
    void RemoveTrees(const Vector2f& position, float radius, int prototypeIndex);
    // Destroys every per-camera set.
    void Flush();
    void OnTerrainChanged(int flags);
    void OnEnable();
    void OnDisable();

    // ---- culling, by the terrain manager ----
    // Drops the sets when the terrain moved, prunes stale ones, applies pending changes.
    void PrepareForCulling();
    // The current camera's set, made when missing; null when this terrain is not drawn for it.
    PerCameraTerrainRenderers* GetOrCreateRenderers(Camera& camera);
    PerCameraTerrainRenderers* FindRenderers(const Camera& camera);
    std::vector<PerCameraTerrainRenderers>& GetRendererSets() { return m_Renderers; }

private:
    void DestroySet(PerCameraTerrainRenderers& set);
    void PruneRendererSets();
    void ApplyPendingChanges();
    void ClearDetailPatches();

    PPtr<TerrainData> m_TerrainData;
    Vector3f m_CachedPosition;
    GameObject* m_GameObject;
    float m_HeightmapPixelError = 5.0f;
    int m_HeightmapMaximumLOD = 0;
    float m_BasemapDistance = 1000.0f;
    int m_LightmapIndex = -1;
    int m_LightmapSize = 1024;
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    int m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    float m_DetailObjectDensity = 1.0f;
    bool m_CastShadows = true;
    bool m_DrawTreesAndFoliage = true;
    bool m_CollectDetailPatches = true;
    int m_MaterialTemplate = 0;
    TerrainInstance* m_Neighbors[4] = {};
    int m_EditorRenderFlags = kTerrainDrawAll;
    int m_PendingChanges = 0;
    std::vector<PerCameraTerrainRenderers> m_Renderers;
};
