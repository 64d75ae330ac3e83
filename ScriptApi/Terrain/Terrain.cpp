#include "ScriptApi/Terrain/Terrain.h"

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"

namespace terrain_calls
{
const InternalCall<void(managed::Object*)> s_MakeSureObjectIsAlive("ZelvoEngine.Terrain::MakeSureObjectIsAlive()");
const InternalCall<void*(managed::Object*)> s_Construct("ZelvoEngine.Terrain::Construct()");
const InternalCall<void(void*)> s_Cleanup("ZelvoEngine.Terrain::Cleanup(System.IntPtr)");
const InternalCall<void(void*, managed::Object*)> s_SetTerrainData(
    "ZelvoEngine.Terrain::Internal_SetTerrainData(System.IntPtr,ZelvoEngine.TerrainData)");
const InternalCall<void(void*, managed::Object*)> s_SetMaterialTemplate(
    "ZelvoEngine.Terrain::Internal_SetMaterialTemplate(System.IntPtr,ZelvoEngine.Material)");
const InternalCall<void(void*, float)> s_SetTreeDistance(
    "ZelvoEngine.Terrain::Internal_SetTreeDistance(System.IntPtr,System.Single)");
const InternalCall<void(void*, float)> s_SetTreeBillboardDistance(
    "ZelvoEngine.Terrain::Internal_SetTreeBillboardDistance(System.IntPtr,System.Single)");
const InternalCall<void(void*, float)> s_SetTreeCrossFadeLength(
    "ZelvoEngine.Terrain::Internal_SetTreeCrossFadeLength(System.IntPtr,System.Single)");
const InternalCall<void(void*, int)> s_SetTreeMaximumFullLODCount(
    "ZelvoEngine.Terrain::Internal_SetTreeMaximumFullLODCount(System.IntPtr,System.Int32)");
const InternalCall<void(void*, float)> s_SetDetailObjectDistance(
    "ZelvoEngine.Terrain::Internal_SetDetailObjectDistance(System.IntPtr,System.Single)");
const InternalCall<void(void*, float)> s_SetDetailObjectDensity(
    "ZelvoEngine.Terrain::Internal_SetDetailObjectDensity(System.IntPtr,System.Single)");
const InternalCall<void(void*, float)> s_SetHeightmapPixelError(
    "ZelvoEngine.Terrain::Internal_SetHeightmapPixelError(System.IntPtr,System.Single)");
const InternalCall<void(void*, float)> s_SetBasemapDistance(
    "ZelvoEngine.Terrain::Internal_SetBasemapDistance(System.IntPtr,System.Single)");
const InternalCall<void(void*, int)> s_SetHeightmapMaximumLOD(
    "ZelvoEngine.Terrain::Internal_SetHeightmapMaximumLOD(System.IntPtr,System.Int32)");
const InternalCall<void(void*, bool)> s_SetCastShadows(
    "ZelvoEngine.Terrain::Internal_SetCastShadows(System.IntPtr,System.Boolean)");
const InternalCall<void(void*, int)> s_SetLightmapIndex(
    "ZelvoEngine.Terrain::Internal_SetLightmapIndex(System.IntPtr,System.Int32)");
const InternalCall<void(void*, int)> s_SetLightmapSize(
    "ZelvoEngine.Terrain::Internal_SetLightmapSize(System.IntPtr,System.Int32)");
const InternalCall<void(void*, bool)> s_SetDrawTreesAndFoliage(
    "ZelvoEngine.Terrain::Internal_SetDrawTreesAndFoliage(System.IntPtr,System.Boolean)");
const InternalCall<void(void*, bool)> s_SetCollectDetailPatches(
    "ZelvoEngine.Terrain::Internal_SetCollectDetailPatches(System.IntPtr,System.Boolean)");
const InternalCall<void(void*)> s_OnEnable("ZelvoEngine.Terrain::Internal_OnEnable(System.IntPtr)");
const InternalCall<void(void*)> s_OnDisable("ZelvoEngine.Terrain::Internal_OnDisable(System.IntPtr)");
const InternalCall<void(void*)> s_Flush("ZelvoEngine.Terrain::Internal_Flush(System.IntPtr)");
const InternalCall<void(void*, int)> s_OnTerrainChanged(
    "ZelvoEngine.Terrain::Internal_OnTerrainChanged(System.IntPtr,ZelvoEngine.TerrainChangedFlags)");
const InternalCall<float(managed::Object*, void*, Vector3f*)> s_SampleHeight(
    "ZelvoEngine.Terrain::INTERNAL_CALL_Internal_SampleHeight(ZelvoEngine.Terrain,System.IntPtr,ZelvoEngine.Vector3&)");
}  // namespace terrain_calls

MANAGED_REGISTER(ZelvoEngine::Terrain, ZelvoEngine::kEngineImage, "ZelvoEngine", "Terrain")
{
    MANAGED_FIELD(terrainData);
    MANAGED_FIELD(treeDistance);
    MANAGED_FIELD(treeBillboardDistance);
    MANAGED_FIELD(treeCrossFadeLength);
    MANAGED_FIELD(treeMaximumFullLODCount);
    MANAGED_FIELD(detailObjectDistance);
    MANAGED_FIELD(detailObjectDensity);
    MANAGED_FIELD(heightmapPixelError);
    MANAGED_FIELD(basemapDistance);
    MANAGED_FIELD(heightmapMaximumLOD);
    MANAGED_FIELD(castShadows);
    MANAGED_FIELD(lightmapIndex);
    MANAGED_FIELD(lightmapSize);
    MANAGED_FIELD(drawTreesAndFoliage);
    MANAGED_FIELD(collectDetailPatches);
    MANAGED_FIELD(materialTemplate);
    MANAGED_FIELD(instancePtr).Private();
    MANAGED_METHOD(get_nativeInstance);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnTerrainChanged);
    MANAGED_METHOD(Flush);
    MANAGED_METHOD(SampleHeight);
}

namespace ZelvoEngine
{
void* Terrain::get_nativeInstance()
{
    using namespace terrain_calls;
    s_MakeSureObjectIsAlive(this);
    if (instancePtr != nullptr)
        return instancePtr;
    instancePtr = s_Construct(this);
    s_SetTerrainData(instancePtr, terrainData.Get());
    s_SetTreeDistance(instancePtr, treeDistance);
    s_SetTreeBillboardDistance(instancePtr, treeBillboardDistance);
    s_SetTreeCrossFadeLength(instancePtr, treeCrossFadeLength);
    s_SetTreeMaximumFullLODCount(instancePtr, treeMaximumFullLODCount);
    s_SetDetailObjectDistance(instancePtr, detailObjectDistance);
    s_SetDetailObjectDensity(instancePtr, detailObjectDensity);
    s_SetHeightmapPixelError(instancePtr, heightmapPixelError);
    s_SetBasemapDistance(instancePtr, basemapDistance);
    s_SetHeightmapMaximumLOD(instancePtr, heightmapMaximumLOD);
    s_SetCastShadows(instancePtr, castShadows);
    s_SetLightmapIndex(instancePtr, lightmapIndex);
    s_SetLightmapSize(instancePtr, lightmapSize);
    s_SetDrawTreesAndFoliage(instancePtr, drawTreesAndFoliage);
    s_SetCollectDetailPatches(instancePtr, collectDetailPatches);
    s_SetMaterialTemplate(instancePtr, materialTemplate.Get());
    return instancePtr;
}

void Terrain::Awake()
{
    get_nativeInstance();
}

void Terrain::OnEnable()
{
    terrain_calls::s_OnEnable(get_nativeInstance());
}

void Terrain::OnDisable()
{
    terrain_calls::s_OnDisable(get_nativeInstance());
}

void Terrain::OnDestroy()
{
    OnDisable();
    terrain_calls::s_Cleanup(instancePtr);
    instancePtr = nullptr;
}

void Terrain::OnTerrainChanged(int32_t flags)
{
    terrain_calls::s_OnTerrainChanged(get_nativeInstance(), flags);
}

void Terrain::Flush()
{
    terrain_calls::s_Flush(get_nativeInstance());
}

float Terrain::SampleHeight(Vector3 worldPosition)
{
    void* instance = get_nativeInstance();
    return terrain_calls::s_SampleHeight(this, instance, reinterpret_cast<Vector3f*>(&worldPosition));
}
}  // namespace ZelvoEngine
