/*
 * Keeps the enabled terrains as raw pointers and turns them into draw submissions for the current
 * camera. CullTerrains rebuilds the culled list on each call and walks it several times, because
 * the patches of one terrain depend on the levels chosen in its neighbours. EnableTerrain and
 * DisableTerrain maintain the lists the other methods loop over, so a terrain must be disabled
 * before it is destroyed. One global manager is created, published through SetITerrainManager and
 * destroyed by the free functions.
 */
#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/RenderLoop/LightRegistry.h"
#include "Runtime/Terrain/DetailObjectRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace terrainmanager_detail
{
TerrainManager* g_Manager = nullptr;
// Detail and tree distances at or below this count as switched off.
constexpr float kLayerOffDistance = 0.001f;

Camera* CurrentCamera()
{
    CameraManager* cameras = GetCameraManager();
    return cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
}

// Null when that side has no neighbour, or when the neighbour has no renderers for this camera;
// the border then stays unlinked.
TerrainPatchRenderer* NeighborPatches(TerrainInstance& terrain, int side, Camera& camera)
{
    TerrainInstance* neighbor = terrain.GetNeighbor(side);
    PerCameraTerrainRenderers* set = neighbor != nullptr ? neighbor->FindRenderers(camera) : nullptr;
    return set != nullptr ? set->patches : nullptr;
}
}  // namespace terrainmanager_detail

using namespace terrainmanager_detail;

TerrainManager* GetTerrainManager()
{
    return g_Manager;
}

void CreateTerrainManager()
{
    if (g_Manager == nullptr)
        g_Manager = new TerrainManager();
    // A repeated call keeps the existing manager and publishes it again.
    SetITerrainManager(g_Manager);
}

void DestroyTerrainManager()
{
    // Unpublished before the delete, so the interface is not left pointing at a destroyed manager.
    SetITerrainManager(nullptr);
    delete g_Manager;
    g_Manager = nullptr;
}

physics3d::HeightField* TerrainManager::GetPhysicsHeightField(Heightmap& heightmap)
{
    return heightmap.GetHeightField();
}

uint32_t TerrainManager::GetPhysicsMaterialIndex(Heightmap& heightmap)
{
    return heightmap.GetMaterialIndex();
}

Vector3f TerrainManager::GetTerrainSize(Heightmap& heightmap)
{
    return heightmap.GetSize();
}

// Maps the world position to 0..1 across the terrain, measured from its corner at terrainPosition,
// and returns a world height. With the terrain at x = 100 and 200 wide, x = 150 gives u = 0.25.
// When the result is false, height is left untouched.
bool TerrainManager::SampleTerrainHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                                         float& height)
{
    if (object == nullptr || !object->IsDerivedFrom(kTerrainDataClassID))
        return false;
    TerrainData& terrainData = *static_cast<TerrainData*>(object);
    if (!terrainData.IsUsable())
        return false;
    const Heightmap& heightmap = terrainData.GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float u = (worldPosition.x - terrainPosition.x) / size.x;
    const float v = (worldPosition.z - terrainPosition.z) / size.z;
    // Written as a negated test so that a NaN, such as 0 / 0 from a terrain of zero size, is
    // rejected too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

void TerrainManager::CullTerrains(uint32_t layerMask)
{
    // Emptied before the camera test, so a call without a camera does not keep the previous call's
    // terrains.
    m_CulledTerrains.clear();
    Camera* camera = CurrentCamera();
    if (camera == nullptr)
        return;
    for (TerrainInstance* terrain : m_ActiveTerrains)
    {
        // The layer is a bit index and must lie in 0 to 31: layer 8 passes when mask bit 0x100 is
        // set.
        if ((layerMask & (1u << terrain->GetLayer())) == 0)
            continue;
        m_CulledTerrains.push_back(terrain);
        terrain->PrepareForCulling();
        PerCameraTerrainRenderers* set = terrain->GetOrCreateRenderers(*camera);
        if (set == nullptr)
            continue;
        terrain->GetTerrainData()->GetSplatDatabase().RecalculateBasemapIfDirty();
        if ((terrain->GetEditorRenderFlags() & kTerrainDrawHeightmap) != 0)
        {
            // With the heightmap flag alone the distance is the largest float. SelectLOD squares
            // it to infinity, so patches at any finite distance count as near and use the splat
            // materials.
            const float basemapDistance = terrain->GetEditorRenderFlags() == kTerrainDrawHeightmap
                                              ? std::numeric_limits<float>::max()
                                              : terrain->GetBasemapDistance();
            set->patches->SelectLOD(*camera, terrain->GetHeightmapMaximumLOD(), terrain->GetHeightmapPixelError(),
                                    basemapDistance);
        }
    }
    // A separate pass, because the first loop must have created the renderers of all culled
    // terrains; linking there would miss a neighbour that comes later in the list.
    for (TerrainInstance* terrain : m_CulledTerrains)
    {
        PerCameraTerrainRenderers* set = terrain->FindRenderers(*camera);
        if (set == nullptr || (terrain->GetEditorRenderFlags() & kTerrainDrawHeightmap) == 0)
            continue;
        set->patches->SetNeighbor(kNeighborPlusZ, NeighborPatches(*terrain, kTerrainTop, *camera));
        set->patches->SetNeighbor(kNeighborPlusX, NeighborPatches(*terrain, kTerrainRight, *camera));
        set->patches->SetNeighbor(kNeighborMinusZ, NeighborPatches(*terrain, kTerrainBottom, *camera));
        set->patches->SetNeighbor(kNeighborMinusX, NeighborPatches(*terrain, kTerrainLeft, *camera));
    }
    // Needs the links and a finished selection on both sides of a border. It can split patches in
    // a neighbouring terrain, so submission waits until this loop has ended.
    for (TerrainInstance* terrain : m_CulledTerrains)
    {
        PerCameraTerrainRenderers* set = terrain->FindRenderers(*camera);
        if (set != nullptr && (terrain->GetEditorRenderFlags() & kTerrainDrawHeightmap) != 0)
            set->patches->EnforceLevelRule();
    }
    for (TerrainInstance* terrain : m_CulledTerrains)
    {
        PerCameraTerrainRenderers* set = terrain->GetOrCreateRenderers(*camera);
        if (set == nullptr)
            continue;
        const int flags = terrain->GetEditorRenderFlags();
        const int layer = terrain->GetLayer();
        // Only the tree renderer takes the lights; with no registry it gets an empty list.
        std::vector<Light*> lights;
        if (LightRegistry* registry = GetLightRegistry())
            lights = registry->FindLightsOfType(kLightDirectional, layer);
        if ((flags & kTerrainDrawHeightmap) != 0)
            set->patches->Submit(*camera, layer, terrain->GetCastShadows(), terrain->GetMaterialTemplate());
        if ((flags & kTerrainDrawDetails) != 0 && terrain->GetDrawTreesAndFoliage() &&
            terrain->GetDetailObjectDistance() > kLayerOffDistance)
            set->details->Render(*camera, layer, terrain->GetCollectDetailPatches(), terrain->GetDetailObjectDistance(),
                                 terrain->GetDetailObjectDensity());
        if ((flags & kTerrainDrawTrees) != 0 && terrain->GetDrawTreesAndFoliage() &&
            terrain->GetTreeDistance() > kLayerOffDistance)
            set->trees->Render(*camera, lights, terrain->GetTreeMaximumFullLODCount(), layer,
                               terrain->GetTreeBillboardDistance(), terrain->GetTreeDistance(),
                               terrain->GetTreeCrossFadeLength());
    }
}

void TerrainManager::SetLightmapIndexForAll(int lightmapIndex)
{
    for (TerrainInstance* terrain : m_ActiveTerrains)
        terrain->SetLightmapIndex(lightmapIndex);
}

void TerrainManager::EnableTerrain(TerrainInstance& terrain)
{
    // Enabling twice adds no duplicate and keeps the list position, but still makes this the
    // active terrain.
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), &terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(&terrain);
    m_ActiveTerrain = &terrain;
}

void TerrainManager::DisableTerrain(TerrainInstance& terrain)
{
    m_ActiveTerrains.remove(&terrain);
    // The culled list stays filled between calls to CullTerrains, so the pointer has to leave it
    // as well.
    m_CulledTerrains.remove(&terrain);
    // No other enabled terrain takes over; the active one is null until the next EnableTerrain.
    if (m_ActiveTerrain == &terrain)
        m_ActiveTerrain = nullptr;
}

void TerrainManager::ReleaseVertexBuffers()
{
    for (TerrainInstance* terrain : m_ActiveTerrains)
        for (PerCameraTerrainRenderers& set : terrain->GetRendererSets())
            set.patches->ReleaseAllBuffers();
}

void TerrainManager::RestoreVertexBuffers()
{
    // Buffers come back on demand, when patches draw.
}

void TerrainManager::CollectTreeCullingEntries(
    std::vector<SceneNode, LabelledStlAllocator<SceneNode, kMemDynamicArray>>& nodes,
    std::vector<AABB, LabelledStlAllocator<AABB, kMemDynamicArray>>& bounds)
{
    Camera* camera = CurrentCamera();
    if (camera == nullptr)
        return;
    for (TerrainInstance* terrain : m_ActiveTerrains)
    {
        // The same conditions as the tree submission in CullTerrains, but without a layer mask.
        if ((terrain->GetEditorRenderFlags() & kTerrainDrawTrees) == 0 || !terrain->GetDrawTreesAndFoliage() ||
            terrain->GetTreeDistance() <= kLayerOffDistance)
            continue;
        if (PerCameraTerrainRenderers* set = terrain->GetOrCreateRenderers(*camera))
            set->trees->CollectCullingEntries(nodes, bounds);
    }
}
