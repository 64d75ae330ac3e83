// The terrain's internal calls: "ZelvoEngine.Terrain", "ZelvoEngine.TerrainData::HasUser" and
// "ZelvoEngine.TerrainCollider::set_terrainData". Calls taking a System.IntPtr receive the handle of
// a terrain instance; a handle that no longer names a live instance raises NullReferenceException.

#include <list>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Modules/ITerrainManager.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainInstanceHandles.h"
#include "Runtime/Terrain/TerrainModule.h"

namespace terraininternalcalls_detail
{
// The managed side's object. The native base class is written ::Object throughout, which keeps the
// two apart.
typedef managed::Object ScriptObject;

// Gate for the calls that take a handle. The reference is formed right after the null test, so the
// raise must not return to this function.
TerrainInstance& Instance(void* handle)
{
    TerrainInstance* instance = ResolveTerrainInstanceHandle(handle);
    if (instance == nullptr)
        RaiseNullReferenceException();
    return *instance;
}

// A neighbour handle: 0 for none.
TerrainInstance* NeighborInstance(void* handle)
{
    // A stale nonzero handle raises instead of counting as no neighbour.
    return handle == nullptr ? nullptr : &Instance(handle);
}

ScriptObject* Wrap(::Object* object)
{
    // The terrain data and material getters pass their result here without a null test of their
    // own.
    return ObjectToScriptingWrapper(object);
}

// The script-level Terrain component of the instance's game object, or null.
ScriptObject* TerrainComponentOf(const TerrainInstance* instance)
{
    // A null instance is accepted, so callers can pass on a missing active terrain unchecked.
    GameObject* gameObject = instance != nullptr ? instance->GetGameObject() : nullptr;
    managed::Class* terrainClass = GetMonoManager().GetEngineClassByName("Terrain", true);
    if (gameObject == nullptr || terrainClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        // The class ID test is what makes the cast below valid; other components are skipped.
        if (gameObject->GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject->GetComponentPtrAtIndex(i));
        managed::Class* scriptClass = behaviour != nullptr ? behaviour->GetScriptingClass() : nullptr;
        // Classes derived from Terrain match too, and the first match in component order wins.
        if (scriptClass != nullptr && ScriptingClassIsSubclassOf(scriptClass, terrainClass))
            return behaviour->GetInstance();
    }
    return nullptr;
}

// ---- TerrainData ----

bool TerrainData_HasUser(ScriptObject* self, ScriptObject* gameObject)
{
    ::Object* data = ScriptingWrapperToObject(self, kTerrainDataClassID);
    // The type is tested as well as null, since the static_cast at the end does no check itself.
    if (data == nullptr || !data->IsDerivedFrom(kTerrainDataClassID))
        RaiseNullReferenceException();
    ::Object* user = ScriptingWrapperToObject(gameObject, kGameObjectClassID);
    // Unlike the data, the game object is optional here: null or another type goes on to HasUser
    // as null instead of raising.
    const GameObject* resolved =
        user != nullptr && user->IsDerivedFrom(kGameObjectClassID) ? static_cast<GameObject*>(user) : nullptr;
    return static_cast<TerrainData*>(data)->HasUser(resolved);
}

// ---- TerrainCollider ----

void TerrainCollider_set_terrainData(ScriptObject* self, ScriptObject* terrainData)
{
    ::Object* collider = ScriptingWrapperToObject(self, kTerrainColliderClassID);
    // Only a bad collider raises; bad terrain data is turned into ID 0 below.
    if (collider == nullptr || !collider->IsDerivedFrom(kTerrainColliderClassID))
        RaiseNullReferenceException();
    ::Object* data = ScriptingWrapperToObject(terrainData, kTerrainDataClassID);
    // Null, or an object that is not terrain data, becomes ID 0, so the collider is still updated
    // instead of keeping its former data.
    const int id = data != nullptr && data->IsDerivedFrom(kTerrainDataClassID) ? data->GetInstanceID() : 0;
    static_cast<TerrainCollider*>(collider)->SetTerrainData(PPtr<TerrainData>(id));
}

// ---- Terrain: lifetime ----

MonoBehaviour* Behaviour(ScriptObject* self)
{
    ::Object* object = ScriptingWrapperToObject(self, kMonoBehaviourClassID);
    // Gives null for a missing or differently typed object and leaves the raising to the callers.
    return object != nullptr && object->IsDerivedFrom(kMonoBehaviourClassID) ? static_cast<MonoBehaviour*>(object)
                                                                             : nullptr;
}

// Used for its exception alone: the call passes silently while the wrapper still leads to a native
// MonoBehaviour.
void Terrain_MakeSureObjectIsAlive(ScriptObject* self)
{
    if (Behaviour(self) == nullptr)
        RaiseNullReferenceException();
}

// Ties the new instance to the game object the behaviour sits on. The returned handle is what the
// other Terrain calls expect, and it stays valid until Terrain_Cleanup.
void* Terrain_Construct(ScriptObject* self)
{
    MonoBehaviour* behaviour = Behaviour(self);
    if (behaviour == nullptr)
        RaiseNullReferenceException();
    return CreateTerrainInstanceHandle(behaviour->GetGameObjectPtr());
}

void Terrain_Cleanup(void* handle)
{
    // Handle 0 passes quietly. Cleaning up the same nonzero handle twice raises the second time,
    // because the first call has moved the slot's generation on.
    if (!DestroyTerrainInstanceHandle(handle))
        RaiseNullReferenceException();
}

int Terrain_GetEditorRenderFlags(void* handle) { return Instance(handle).GetEditorRenderFlags(); }
void Terrain_SetEditorRenderFlags(void* handle, int flags) { Instance(handle).SetEditorRenderFlags(flags); }

ScriptObject* Terrain_Internal_GetTerrainData(void* handle)
{
    return Wrap(Instance(handle).GetTerrainData());
}

void Terrain_Internal_SetTerrainData(void* handle, ScriptObject* terrainData)
{
    TerrainInstance& instance = Instance(handle);
    // Built from the wrapper's instance ID, without resolving the object here. Renderer sets that
    // already exist are not touched by this call.
    instance.SetTerrainData(PPtr<TerrainData>(ScriptingWrapperToInstanceID(terrainData)));
}

// ---- Terrain: settings ----

#define TERRAIN_SETTING(Name, Type)                                                                                   \
    Type Terrain_Internal_Get##Name(void* handle) { return Instance(handle).Get##Name(); }                           \
    void Terrain_Internal_Set##Name(void* handle, Type value) { Instance(handle).Set##Name(value); }

// Each line makes a getter and a setter, so TreeDistance yields Terrain_Internal_GetTreeDistance
// and Terrain_Internal_SetTreeDistance. The name must match an accessor pair of TerrainInstance,
// and the type becomes part of the signature script code calls. LightmapSize and MaterialTemplate
// are written by hand below: the first ignores the set value, the second converts between a script
// object and an instance ID.
TERRAIN_SETTING(TreeDistance, float)
TERRAIN_SETTING(TreeBillboardDistance, float)
TERRAIN_SETTING(TreeCrossFadeLength, float)
TERRAIN_SETTING(TreeMaximumFullLODCount, int)
TERRAIN_SETTING(DetailObjectDistance, float)
TERRAIN_SETTING(DetailObjectDensity, float)
TERRAIN_SETTING(HeightmapPixelError, float)
TERRAIN_SETTING(HeightmapMaximumLOD, int)
TERRAIN_SETTING(BasemapDistance, float)
TERRAIN_SETTING(LightmapIndex, int)
TERRAIN_SETTING(CastShadows, bool)
TERRAIN_SETTING(DrawTreesAndFoliage, bool)
TERRAIN_SETTING(CollectDetailPatches, bool)
#undef TERRAIN_SETTING

int Terrain_Internal_GetLightmapSize(void* handle) { return Instance(handle).GetLightmapSize(); }
// The lightmap size is reported, never changed.
void Terrain_Internal_SetLightmapSize(void* handle, int) { (void)Instance(handle); }

// The instance keeps only an ID, so the material is resolved and wrapped anew on each call.
ScriptObject* Terrain_Internal_GetMaterialTemplate(void* handle)
{
    return Wrap(Instance(handle).GetMaterialTemplate());
}

void Terrain_Internal_SetMaterialTemplate(void* handle, ScriptObject* material)
{
    TerrainInstance& instance = Instance(handle);
    ::Object* object = ScriptingWrapperToObject(material, kMaterialClassID);
    // Null or an object of another type stores 0, which clears the template.
    instance.SetMaterialTemplateID(object != nullptr && object->IsDerivedFrom(kMaterialClassID) ? object->GetInstanceID()
                                                                                                : 0);
}

// ---- Terrain: the rest ----

float Terrain_Internal_SampleHeight(ScriptObject*, void* handle, Vector3f* position)
{
    // The position arrives by pointer and is read without a null test, so the caller must supply
    // one. The unnamed first parameter is the script object, which is not needed because the
    // handle already names the instance.
    return Instance(handle).SampleHeight(*position);
}

void Terrain_Internal_ApplyDelayedHeightmapModification(void* handle)
{
    Instance(handle).ApplyDelayedHeightmapModification();
}

void Terrain_Internal_AddTreeInstance(ScriptObject*, void* handle, TreeInstance* tree)
{
    // The tree is passed on by reference, straight from the caller's memory, so the pointer has to
    // stay valid during the call.
    Instance(handle).AddTreeInstance(*tree);
}

void Terrain_Internal_RemoveTrees(ScriptObject*, void* handle, Vector2f* position, float radius, int prototypeIndex)
{
    Instance(handle).RemoveTrees(*position, radius, prototypeIndex);
}

void Terrain_Internal_SetNeighbors(void* handle, void* left, void* top, void* right, void* bottom)
{
    TerrainInstance& instance = Instance(handle);
    // All four handles are resolved before SetNeighbors runs, so one stale handle raises and
    // leaves the former neighbours in place. Links are not mirrored: if B becomes the right
    // neighbour of A, B needs its own call to get A on its left.
    instance.SetNeighbors(NeighborInstance(left), NeighborInstance(top), NeighborInstance(right),
                          NeighborInstance(bottom));
}

Vector3f Terrain_Internal_GetPosition(void* handle)
{
    // An instance without a game object or transform reports (0, 0, 0) here, while a stale handle
    // raises.
    return Instance(handle).GetPosition();
}

void Terrain_Internal_Flush(void* handle) { Instance(handle).Flush(); }
// The flags go through unchanged, so the script side's bits must equal the native kTerrain change
// flags that OnTerrainChanged tests.
void Terrain_Internal_OnTerrainChanged(void* handle, int flags) { Instance(handle).OnTerrainChanged(flags); }
void Terrain_Internal_OnEnable(void* handle) { Instance(handle).OnEnable(); }
void Terrain_Internal_OnDisable(void* handle) { Instance(handle).OnDisable(); }

ScriptObject* Terrain_get_activeTerrain()
{
    ITerrainManager* manager = GetITerrainManager();
    // Script code gets null when there is no manager, no active terrain, or no Terrain component
    // on its game object.
    return manager != nullptr ? TerrainComponentOf(manager->GetActiveTerrain()) : nullptr;
}

managed::Ref<managed::ArrayBase> Terrain_get_activeTerrains()
{
    ITerrainManager* manager = GetITerrainManager();
    // A copy of the list, so the array length taken below and the filling loop work on the same
    // set of terrains. Without a manager it is empty and the result is an array of length 0, not
    // null.
    const std::list<TerrainInstance*> terrains =
        manager != nullptr ? manager->GetActiveTerrainList() : std::list<TerrainInstance*>();
    managed::Class* terrainClass = GetMonoManager().GetEngineClassByName("Terrain", true);
    // The class gives the array its element type, so nothing can be returned without it;
    // get_activeTerrain returns null in the same case.
    if (terrainClass == nullptr)
        RaiseNullReferenceExceptionFormat("The script class Terrain is not loaded");
    // The elements are object references, hence the pointer size.
    managed::Ref<managed::ArrayBase> array = CreateScriptingArray(terrainClass, sizeof(void*), int(terrains.size()));
    int index = 0;
    // A terrain without a script component still takes its place: for three terrains of which the
    // second has none, the array has length 3 with null at index 1.
    for (TerrainInstance* terrain : terrains)
        ScriptingArraySetObject(array.Get(), index++, TerrainComponentOf(terrain));
    return array;
}
}  // namespace terraininternalcalls_detail

using namespace terraininternalcalls_detail;

// Ties the script-side method names to the functions above. Names and signatures must agree with
// the managed declarations, so a change on one side has to be made on the other as well.
void RegisterTerrainInternalCalls()
{
    RegisterInternalCall("ZelvoEngine.TerrainData::HasUser", &TerrainData_HasUser);
    RegisterInternalCall("ZelvoEngine.TerrainCollider::set_terrainData", &TerrainCollider_set_terrainData);
    RegisterInternalCall("ZelvoEngine.Terrain::MakeSureObjectIsAlive", &Terrain_MakeSureObjectIsAlive);
    RegisterInternalCall("ZelvoEngine.Terrain::Construct", &Terrain_Construct);
    RegisterInternalCall("ZelvoEngine.Terrain::Cleanup", &Terrain_Cleanup);
    RegisterInternalCall("ZelvoEngine.Terrain::GetEditorRenderFlags", &Terrain_GetEditorRenderFlags);
    RegisterInternalCall("ZelvoEngine.Terrain::SetEditorRenderFlags", &Terrain_SetEditorRenderFlags);
    RegisterInternalCall("ZelvoEngine.Terrain::Internal_GetTerrainData", &Terrain_Internal_GetTerrainData);
    RegisterInternalCall("ZelvoEngine.Terrain::Internal_SetTerrainData", &Terrain_Internal_SetTerrainData);
// The name is used twice, as text in the script name and pasted into the function name:
// TreeDistance registers Internal_GetTreeDistance with Terrain_Internal_GetTreeDistance, and the
// setter likewise. A setting that lacks either function does not compile.
#define REGISTER_SETTING(Name)                                                                                        \
    RegisterInternalCall("ZelvoEngine.Terrain::Internal_Get" #Name, &Terrain_Internal_Get##Name);                     \
    RegisterInternalCall("ZelvoEngine.Terrain::Internal_Set" #Name, &Terrain_Internal_Set##Name);
    // This list is longer than the one that generates the accessors, as it also covers the
    // handwritten LightmapSize and MaterialTemplate. A new setting needs an entry in both places.
    REGISTER_SETTING(TreeDistance)
    REGISTER_SETTING(TreeBillboardDistance)
    REGISTER_SETTING(TreeCrossFadeLength)
    REGISTER_SETTING(TreeMaximumFullLODCount)
    REGISTER_SETTING(DetailObjectDistance)
    REGISTER_SETTING(DetailObjectDensity)
    REGISTER_SETTING(HeightmapPixelError)
    REGISTER_SETTING(HeightmapMaximumLOD)
    REGISTER_SETTING(BasemapDistance)
    REGISTER_SETTING(LightmapIndex)
    REGISTER_SETTING(LightmapSize)
    REGISTER_SETTING(CastShadows)
    REGISTER_SETTING(DrawTreesAndFoliage)
    REGISTER_SETTING(CollectDetailPatches)
    REGISTER_SETTING(MaterialTemplate)
#undef REGISTER_SETTING
    RegisterInternalCall("ZelvoEngine.Terrain::INTERNAL_CALL_Internal_SampleHeight", &Terrain_Internal_SampleHeight);
    RegisterInternalCall("ZelvoEngine.Terrain::Internal_ApplyDelayedHeightmapModification",
                         &Terrain_Internal_ApplyDelayedHeightmapModification);
    // The names with INTERNAL_CALL_ belong to the three functions that take the script object
    // first and receive their struct arguments by pointer.
    RegisterInternalCall("ZelvoEngine.Terrain::INTERNAL_CALL_Internal_AddTreeInstance",
                         &Terrain_Internal_AddTreeInstance);
    RegisterInternalCall("ZelvoEngine.Terrain::INTERNAL_CALL_Internal_RemoveTrees", &Terrain_Internal_RemoveTrees);
    RegisterInternalCall("ZelvoEngine.Terrain::Internal_SetNeighbors", &Terrain_Internal_SetNeighbors);
    // Registered without that prefix: it takes just the handle and returns its vector by value.
    RegisterInternalCall("ZelvoEngine.Terrain::Internal_GetPosition", &Terrain_Internal_GetPosition);
    RegisterInternalCall("ZelvoEngine.Terrain::Internal_Flush", &Terrain_Internal_Flush);
    RegisterInternalCall("ZelvoEngine.Terrain::Internal_OnTerrainChanged", &Terrain_Internal_OnTerrainChanged);
    RegisterInternalCall("ZelvoEngine.Terrain::Internal_OnEnable", &Terrain_Internal_OnEnable);
    RegisterInternalCall("ZelvoEngine.Terrain::Internal_OnDisable", &Terrain_Internal_OnDisable);
    RegisterInternalCall("ZelvoEngine.Terrain::get_activeTerrain", &Terrain_get_activeTerrain);
    RegisterInternalCall("ZelvoEngine.Terrain::get_activeTerrains", &Terrain_get_activeTerrains);
}
