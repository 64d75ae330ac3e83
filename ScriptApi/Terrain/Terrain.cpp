/*
 * Implements the script terrain as a managed object paired with a native instance, reached through
 * an opaque handle. The settings exist on both sides, and the managed field is the authority:
 * setters write the field and then the native value, getters push the field down again if the two
 * differ. get_nativeInstance is the gate for nearly all of this, creating the instance on first
 * use and loading it with the fields. OnDestroy releases the instance and clears the handle. The
 * static functions work on whole terrains: finding the active ones, building a terrain object and
 * refreshing registrations.
 */
#include "ScriptApi/Terrain/Terrain.h"

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/TerrainCollider.h"

// The engine's tree record: the script record is passed in its place.
struct TreeInstance;
// AddTreeInstance hands the script record to the engine by reinterpreting its address, so both
// must be 36 bytes. Only the size is checked here; the order of the fields has to be kept in step
// by hand.
static_assert(sizeof(ZelvoEngine::TreeInstance) == 36, "the engine's tree record");

namespace terrain_calls
{
using ObjectResult = managed::Object*;

// The liveness check and Construct take the managed object; the handle that Construct returns is
// what the calls below take as System.IntPtr.
const InternalCall<void(managed::Object*)> s_MakeSureObjectIsAlive("ZelvoEngine.Terrain::MakeSureObjectIsAlive()");
const InternalCall<void*(managed::Object*)> s_Construct("ZelvoEngine.Terrain::Construct()");
const InternalCall<void(void*)> s_Cleanup("ZelvoEngine.Terrain::Cleanup(System.IntPtr)");
const InternalCall<int(void*)> s_GetEditorRenderFlags("ZelvoEngine.Terrain::GetEditorRenderFlags(System.IntPtr)");
const InternalCall<void(void*, int)> s_SetEditorRenderFlags(
    "ZelvoEngine.Terrain::SetEditorRenderFlags(System.IntPtr,System.Int32)");
const InternalCall<ObjectResult(void*)> s_GetTerrainData("ZelvoEngine.Terrain::Internal_GetTerrainData(System.IntPtr)");
const InternalCall<void(void*, managed::Object*)> s_SetTerrainData(
    "ZelvoEngine.Terrain::Internal_SetTerrainData(System.IntPtr,ZelvoEngine.TerrainData)");
const InternalCall<ObjectResult(void*)> s_GetMaterialTemplate(
    "ZelvoEngine.Terrain::Internal_GetMaterialTemplate(System.IntPtr)");
const InternalCall<void(void*, managed::Object*)> s_SetMaterialTemplate(
    "ZelvoEngine.Terrain::Internal_SetMaterialTemplate(System.IntPtr,ZelvoEngine.Material)");

// Declares the getter and setter calls of one setting. TreeDistance with float and "System.Single"
// gives s_GetTreeDistance, named Internal_GetTreeDistance(System.IntPtr), and s_SetTreeDistance,
// named Internal_SetTreeDistance(System.IntPtr,System.Single). Type and ScriptType must describe
// the same type, since one shapes the C++ call and the other its name.
#define TERRAIN_SETTING_CALLS(Name, Type, ScriptType)                                                                \
    const InternalCall<Type(void*)> s_Get##Name("ZelvoEngine.Terrain::Internal_Get" #Name "(System.IntPtr)");        \
    const InternalCall<void(void*, Type)> s_Set##Name("ZelvoEngine.Terrain::Internal_Set" #Name                      \
                                                      "(System.IntPtr," ScriptType ")");

TERRAIN_SETTING_CALLS(TreeDistance, float, "System.Single")
TERRAIN_SETTING_CALLS(TreeBillboardDistance, float, "System.Single")
TERRAIN_SETTING_CALLS(TreeCrossFadeLength, float, "System.Single")
TERRAIN_SETTING_CALLS(TreeMaximumFullLODCount, int, "System.Int32")
TERRAIN_SETTING_CALLS(DetailObjectDistance, float, "System.Single")
TERRAIN_SETTING_CALLS(DetailObjectDensity, float, "System.Single")
TERRAIN_SETTING_CALLS(HeightmapPixelError, float, "System.Single")
TERRAIN_SETTING_CALLS(HeightmapMaximumLOD, int, "System.Int32")
TERRAIN_SETTING_CALLS(BasemapDistance, float, "System.Single")
TERRAIN_SETTING_CALLS(LightmapIndex, int, "System.Int32")
TERRAIN_SETTING_CALLS(LightmapSize, int, "System.Int32")
TERRAIN_SETTING_CALLS(CastShadows, bool, "System.Boolean")
TERRAIN_SETTING_CALLS(DrawTreesAndFoliage, bool, "System.Boolean")
TERRAIN_SETTING_CALLS(CollectDetailPatches, bool, "System.Boolean")
#undef TERRAIN_SETTING_CALLS

const InternalCall<float(managed::Object*, void*, Vector3f*)> s_SampleHeight(
    "ZelvoEngine.Terrain::INTERNAL_CALL_Internal_SampleHeight(ZelvoEngine.Terrain,System.IntPtr,ZelvoEngine.Vector3&)");
const InternalCall<void(void*)> s_ApplyDelayedHeightmapModification(
    "ZelvoEngine.Terrain::Internal_ApplyDelayedHeightmapModification(System.IntPtr)");
const InternalCall<void(managed::Object*, void*, ::TreeInstance*)> s_AddTreeInstance(
    "ZelvoEngine.Terrain::INTERNAL_CALL_Internal_AddTreeInstance(ZelvoEngine.Terrain,System.IntPtr,"
    "ZelvoEngine.TreeInstance&)");
// Five handles in a row: the terrain itself, then left, top, right and bottom. All are void*, so
// the compiler cannot catch a swap.
const InternalCall<void(void*, void*, void*, void*, void*)> s_SetNeighbors(
    "ZelvoEngine.Terrain::Internal_SetNeighbors(System.IntPtr,System.IntPtr,System.IntPtr,System.IntPtr,System.IntPtr)");
const InternalCall<Vector3f(void*)> s_GetPosition("ZelvoEngine.Terrain::Internal_GetPosition(System.IntPtr)");
const InternalCall<void(void*)> s_Flush("ZelvoEngine.Terrain::Internal_Flush(System.IntPtr)");
const InternalCall<void(managed::Object*, void*, Vector2f*, float, int)> s_RemoveTrees(
    "ZelvoEngine.Terrain::INTERNAL_CALL_Internal_RemoveTrees(ZelvoEngine.Terrain,System.IntPtr,ZelvoEngine.Vector2&,"
    "System.Single,System.Int32)");
const InternalCall<void(void*, int)> s_OnTerrainChanged(
    "ZelvoEngine.Terrain::Internal_OnTerrainChanged(System.IntPtr,ZelvoEngine.TerrainChangedFlags)");
const InternalCall<void(void*)> s_OnEnable("ZelvoEngine.Terrain::Internal_OnEnable(System.IntPtr)");
const InternalCall<void(void*)> s_OnDisable("ZelvoEngine.Terrain::Internal_OnDisable(System.IntPtr)");
// These two take no handle, because they ask about the active terrains rather than about one
// instance.
const InternalCall<ObjectResult()> s_GetActiveTerrain("ZelvoEngine.Terrain::get_activeTerrain()");
const InternalCall<managed::Ref<managed::ArrayBase>()> s_GetActiveTerrains("ZelvoEngine.Terrain::get_activeTerrains()");

// The field, after the native value was brought back to it when the two differ.
template <class T, class Getter, class Setter>
T Synced(void* instance, T field, const Getter& get, const Setter& set)
{
    // The field wins. With a field of 80 and a native value of 50, the setter is called with 80
    // and 80 is returned; with equal values only the native read happens. A NaN field never
    // compares equal, so it would be written again on each read.
    if (!(get(instance) == field))
        set(instance, field);
    return field;
}
}  // namespace terrain_calls

MANAGED_REGISTER(ZelvoEngine::TreeInstance, ZelvoEngine::kEngineImage, "ZelvoEngine", "TreeInstance")
{
    MANAGED_FIELD(position);
    MANAGED_FIELD(widthScale);
    MANAGED_FIELD(heightScale);
    MANAGED_FIELD(color);
    MANAGED_FIELD(lightmapColor);
    MANAGED_FIELD(index);
    MANAGED_FIELD(temporaryDistance);
}

MANAGED_REGISTER(ZelvoEngine::Terrain, ZelvoEngine::kEngineImage, "ZelvoEngine", "Terrain")
{
    // The settings are registered as fields as well as properties. A write to the field alone
    // reaches the native side at the next read through its getter, or when the instance is
    // created.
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
    // The handle is a registered field too, but marked private; other code gets it through
    // get_nativeInstance.
    MANAGED_FIELD(instancePtr).Private();
    MANAGED_METHOD(get_nativeInstance);
    MANAGED_METHOD(set_nativeInstance);
    MANAGED_METHOD(get_terrainData);
    MANAGED_METHOD(set_terrainData);
    MANAGED_METHOD(get_treeDistance);
    MANAGED_METHOD(set_treeDistance);
    MANAGED_METHOD(get_treeBillboardDistance);
    MANAGED_METHOD(set_treeBillboardDistance);
    MANAGED_METHOD(get_treeCrossFadeLength);
    MANAGED_METHOD(set_treeCrossFadeLength);
    MANAGED_METHOD(get_treeMaximumFullLODCount);
    MANAGED_METHOD(set_treeMaximumFullLODCount);
    MANAGED_METHOD(get_detailObjectDistance);
    MANAGED_METHOD(set_detailObjectDistance);
    MANAGED_METHOD(get_detailObjectDensity);
    MANAGED_METHOD(set_detailObjectDensity);
    MANAGED_METHOD(get_heightmapPixelError);
    MANAGED_METHOD(set_heightmapPixelError);
    MANAGED_METHOD(get_heightmapMaximumLOD);
    MANAGED_METHOD(set_heightmapMaximumLOD);
    MANAGED_METHOD(get_basemapDistance);
    MANAGED_METHOD(set_basemapDistance);
    MANAGED_METHOD(get_basemapDistanceAlias);
    MANAGED_METHOD(set_basemapDistanceAlias);
    MANAGED_METHOD(get_lightmapIndex);
    MANAGED_METHOD(set_lightmapIndex);
    MANAGED_METHOD(get_lightmapSize);
    MANAGED_METHOD(set_lightmapSize);
    MANAGED_METHOD(get_castShadows);
    MANAGED_METHOD(set_castShadows);
    MANAGED_METHOD(get_drawTreesAndFoliage);
    MANAGED_METHOD(set_drawTreesAndFoliage);
    MANAGED_METHOD(get_collectDetailPatches);
    MANAGED_METHOD(set_collectDetailPatches);
    MANAGED_METHOD(get_materialTemplate);
    MANAGED_METHOD(set_materialTemplate);
    MANAGED_METHOD(get_editorRenderFlags);
    MANAGED_METHOD(set_editorRenderFlags);
    MANAGED_METHOD(SetLightmapIndex);
    MANAGED_METHOD(ShiftLightmapIndex);
    MANAGED_METHOD(OnTerrainChanged);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(SampleHeight);
    MANAGED_METHOD(ApplyDelayedHeightmapModification);
    MANAGED_METHOD(AddTreeInstance);
    MANAGED_METHOD(GetPosition);
    MANAGED_METHOD(Flush);
    MANAGED_METHOD(RemoveTrees);
    MANAGED_METHOD(SetNeighbors);
    MANAGED_METHOD(get_activeTerrain);
    MANAGED_METHOD(get_activeTerrains);
    MANAGED_METHOD(CreateTerrainObject);
    MANAGED_METHOD(RevalidateActiveTerrains);
}

namespace ZelvoEngine
{
using namespace terrain_calls;

// Returns the handle, creating the native instance on first use. A fresh instance receives all the
// managed settings before the caller sees it, so the two sides start out equal.
void* Terrain::get_nativeInstance()
{
    // Runs on every call, even when the handle is already cached, so the check comes before any
    // use of the instance.
    s_MakeSureObjectIsAlive(this);
    if (instancePtr != nullptr)
        return instancePtr;
    // Stored in the field at once, so a later call takes the early return above and does not
    // construct a second instance.
    instancePtr = s_Construct(this);
    // The native setters are called directly, as the property setters would come back through
    // get_nativeInstance each time. A setting added to the class needs a line in this list;
    // otherwise a new instance keeps the engine's own value until the property is read or set.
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

// Replaces the handle only: the previous instance is not cleaned up, and no settings are pushed to
// the new one.
void Terrain::set_nativeInstance(void* value)
{
    instancePtr = value;
}

managed::Ref<TerrainData> Terrain::get_terrainData()
{
    void* instance = get_nativeInstance();
    // The engine returns a plain object, which is cast to Object so that it can be compared with
    // the field through Object's own operator instead of by address.
    managed::Ref<Object> native = managed::Cast<Object>(managed::Ref<managed::Object>(s_GetTerrainData(instance)));
    // Reference version of the rule in Synced: on a difference the field's data is pushed down,
    // and the field is returned either way.
    if (Object::op_Inequality(terrainData.Get(), native.Get()))
        s_SetTerrainData(instance, terrainData.Get());
    return terrainData;
}

void Terrain::set_terrainData(managed::Ref<TerrainData> value)
{
    // The field is written before the handle is requested. If that request creates the instance,
    // it is loaded with the new data straight away and the call below merely repeats it; in the
    // reverse order it would first be given the old data.
    terrainData = value;
    s_SetTerrainData(get_nativeInstance(), value.Get());
}

managed::Ref<Material> Terrain::get_materialTemplate()
{
    void* instance = get_nativeInstance();
    managed::Ref<Object> native = managed::Cast<Object>(managed::Ref<managed::Object>(s_GetMaterialTemplate(instance)));
    // Follows get_terrainData: the managed template overrides whatever the native side holds,
    // including when the field is null and the native one is not.
    if (Object::op_Inequality(materialTemplate.Get(), native.Get()))
        s_SetMaterialTemplate(instance, materialTemplate.Get());
    return materialTemplate;
}

void Terrain::set_materialTemplate(managed::Ref<Material> value)
{
    // Stored first for the same reason as in set_terrainData.
    materialTemplate = value;
    s_SetMaterialTemplate(get_nativeInstance(), value.Get());
}

// Writes the property pair of one plain setting. Name selects the engine calls declared above and
// field is both the member and the property name, so TreeDistance and treeDistance give
// get_treeDistance and set_treeDistance. The setter stores the field before asking for the handle,
// which lets a newly created instance start with the new value.
#define TERRAIN_SETTING(Name, field, Type)                                                                           \
    Type Terrain::get_##field() { return Synced(get_nativeInstance(), field, s_Get##Name, s_Set##Name); }          \
    void Terrain::set_##field(Type value)                                                                            \
    {                                                                                                                \
        field = value;                                                                                               \
        s_Set##Name(get_nativeInstance(), value);                                                                    \
    }

TERRAIN_SETTING(TreeDistance, treeDistance, float)
TERRAIN_SETTING(TreeBillboardDistance, treeBillboardDistance, float)
TERRAIN_SETTING(TreeCrossFadeLength, treeCrossFadeLength, float)
TERRAIN_SETTING(TreeMaximumFullLODCount, treeMaximumFullLODCount, int32_t)
TERRAIN_SETTING(DetailObjectDistance, detailObjectDistance, float)
TERRAIN_SETTING(DetailObjectDensity, detailObjectDensity, float)
TERRAIN_SETTING(HeightmapPixelError, heightmapPixelError, float)
TERRAIN_SETTING(HeightmapMaximumLOD, heightmapMaximumLOD, int32_t)
TERRAIN_SETTING(BasemapDistance, basemapDistance, float)
TERRAIN_SETTING(LightmapIndex, lightmapIndex, int32_t)
TERRAIN_SETTING(LightmapSize, lightmapSize, int32_t)
TERRAIN_SETTING(CastShadows, castShadows, bool)
TERRAIN_SETTING(DrawTreesAndFoliage, drawTreesAndFoliage, bool)
TERRAIN_SETTING(CollectDetailPatches, collectDetailPatches, bool)
#undef TERRAIN_SETTING

int32_t Terrain::get_editorRenderFlags()
{
    // No managed field stands behind these flags, so they are read from the instance directly and
    // are not among the values pushed when an instance is created.
    return s_GetEditorRenderFlags(get_nativeInstance());
}

void Terrain::set_editorRenderFlags(int32_t value)
{
    s_SetEditorRenderFlags(get_nativeInstance(), value);
}

void Terrain::OnTerrainChanged(int32_t flags)
{
    s_OnTerrainChanged(get_nativeInstance(), flags);
}

void Terrain::OnEnable()
{
    // Fetching the handle creates the native instance if there is none yet, so enabling works as
    // the first call on a terrain.
    s_OnEnable(get_nativeInstance());
}

void Terrain::OnDisable()
{
    // Uses the same gate, so disabling a terrain that has no instance creates one first.
    s_OnDisable(get_nativeInstance());
}

void Terrain::OnDestroy()
{
    // Disabling comes before the cleanup because it needs a live instance. It also goes through
    // get_nativeInstance, which fills instancePtr if it was null, and so the direct read in the
    // next step has a handle to release.
    OnDisable();
    s_Cleanup(instancePtr);
    // Cleared so that the released handle is not returned again; a later get_nativeInstance would
    // construct a new instance instead.
    instancePtr = nullptr;
}

float Terrain::SampleHeight(Vector3 worldPosition)
{
    void* instance = get_nativeInstance();
    // The cast relies on Vector3 and Vector3f sharing one layout. The parameter is a copy, so the
    // engine gets an address that lives for the length of the call and the caller's vector is out
    // of its reach.
    return s_SampleHeight(this, instance, reinterpret_cast<Vector3f*>(&worldPosition));
}

void Terrain::ApplyDelayedHeightmapModification()
{
    s_ApplyDelayedHeightmapModification(get_nativeInstance());
}

void Terrain::AddTreeInstance(TreeInstance instance)
{
    void* native = get_nativeInstance();
    // Passes the address of the by-value parameter as the engine's record, which is why the size
    // is asserted at the top.
    s_AddTreeInstance(this, native, reinterpret_cast<::TreeInstance*>(&instance));
}

Vector3 Terrain::GetPosition()
{
    // Returned by value in the engine's vector type and copied over component by component, with
    // no reliance on a shared layout.
    const Vector3f position = s_GetPosition(get_nativeInstance());
    return Vector3(position.x, position.y, position.z);
}

void Terrain::Flush()
{
    s_Flush(get_nativeInstance());
}

void Terrain::RemoveTrees(Vector2 position, float radius, int32_t prototypeIndex)
{
    void* native = get_nativeInstance();
    // A local engine vector is built because the call takes the position by reference.
    Vector2f at(position.x, position.y);
    s_RemoveTrees(this, native, &at, radius, prototypeIndex);
}

namespace
{
// Turns an optional neighbour into a handle: null for a missing terrain, otherwise its native
// instance, which is created here if the neighbour has none. The test comes first because a null
// reference cannot be asked for its handle.
void* HandleOrZero(const managed::Ref<Terrain>& terrain)
{
    return Object::op_Inequality(terrain.Get(), nullptr) ? terrain->get_nativeInstance() : nullptr;
}
}  // namespace

void Terrain::SetNeighbors(managed::Ref<Terrain> left, managed::Ref<Terrain> top, managed::Ref<Terrain> right,
                           managed::Ref<Terrain> bottom)
{
    // The handles are fetched one statement at a time because C++ leaves the evaluation order of
    // call arguments open, and fetching one may construct an instance. This way the order is
    // always self, left, top, right, bottom.
    void* self = get_nativeInstance();
    void* first = HandleOrZero(left);
    void* second = HandleOrZero(top);
    void* third = HandleOrZero(right);
    void* fourth = HandleOrZero(bottom);
    s_SetNeighbors(self, first, second, third, fourth);
}

managed::Ref<Terrain> Terrain::get_activeTerrain()
{
    // The call yields a raw object pointer, so it is wrapped in a reference before the cast to
    // Terrain.
    return managed::Cast<Terrain>(managed::Ref<managed::Object>(s_GetActiveTerrain()));
}

managed::Ref<managed::Array<managed::Ref<Terrain>>> Terrain::get_activeTerrains()
{
    return CastArray<Terrain>(s_GetActiveTerrains());
}

managed::Ref<GameObject> Terrain::CreateTerrainObject(managed::Ref<TerrainData> data)
{
    // The list of component types the game object is created with; its length must match the
    // number of entries filled in below.
    auto components = managed::Array<managed::Ref<managed::Object>>::New(2);
    components->Data()[0] = managed::Ref<managed::Object>(managed::TypeObjectOf<Terrain>());
    components->Data()[1] = managed::Ref<managed::Object>(managed::TypeObjectOf<TerrainCollider>());
    managed::Ref<GameObject> gameObject = GameObject::Create(managed::String::FromUtf8("Terrain"), components);
    gameObject->set_isStatic(true);
    managed::Ref<Terrain> terrain = gameObject->GetComponent<Terrain>();
    managed::Ref<TerrainCollider> collider = gameObject->GetComponent<TerrainCollider>();
    // Collider and terrain share the same data object, so the surface that is drawn and the one
    // that is collided with come from one source.
    collider->set_terrainData(data);
    terrain->set_terrainData(data);
    // Called last so that the native instance already has its data when it is enabled;
    // set_terrainData above has created it by then.
    terrain->OnEnable();
    return gameObject;
}

// Brings the active terrains back in line with their data. A terrain without data is disabled, one
// whose data does not list its game object as a user is disabled and enabled again, and one that
// is listed is left alone.
void Terrain::RevalidateActiveTerrains()
{
    managed::Ref<managed::Array<managed::Ref<Terrain>>> active = get_activeTerrains();
    // The loop walks its own copy of the references, so enabling and disabling terrains on the way
    // cannot disturb the sequence being iterated.
    std::vector<managed::Ref<Terrain>> terrains(active->Data(), active->Data() + active->GetLength());
    for (const managed::Ref<Terrain>& terrain : terrains)
    {
        // The getter also pushes the field to the native side if they differ, so the steps below
        // act on an instance that has the current data.
        managed::Ref<TerrainData> data = terrain->get_terrainData();
        if (Object::op_Equality(data.Get(), nullptr))
        {
            // Stays disabled, as there is no data to enable it with.
            terrain->OnDisable();
        }
        else if (!data->HasUser(terrain->get_gameObject()))
        {
            // Disabled first so that OnEnable starts from the off state rather than running twice
            // in a row.
            terrain->OnDisable();
            terrain->OnEnable();
        }
    }
}
}  // namespace ZelvoEngine
