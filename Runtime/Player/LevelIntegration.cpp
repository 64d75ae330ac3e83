/*
 * Brings the objects of a loaded level into the running game on the main thread. The queue's
 * objects are first entered in the object table, then the level file is closed and the objects are
 * awoken. A single load tears down the old level beforehand and cleans up afterwards, while an
 * additive load skips both and merges lightmaps instead. Objects to keep are marked with a hide
 * flag for the length of the teardown, so the marking, the teardown and the unmarking must stay in
 * that order.
 */
#include "Runtime/Player/LevelIntegration.h"

#include <set>
#include <vector>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Assets/UnloadUnusedAssets.h"
#include "Runtime/Core/Clock.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingCollection.h"
#include "Runtime/Modules/IAudio.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/GUIServices.h"
#include "Runtime/Modules/ParticleServices.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Player/RenderingServices.h"
#include "Runtime/Player/ShellServices.h"
#include "Runtime/Serialize/CollectPPtrs.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"

namespace levelintegration_detail
{
// Hide flag 4 doubles as the mark of objects that survive the level teardown.
constexpr int kDoNotUnloadMark = 4;
// Renderer lightmap indices from here up name no lightmap.
constexpr int kFirstUnusedLightmapIndex = 254;
// Indexed by lightmaps mode; the bound of 4 in LightmapsModeName has to match the number of names.
const char* const kLightmapsModeNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"};

bool IsMarked(const Object& object) { return (object.GetHideFlags() & kDoNotUnloadMark) != 0; }

// The object's own flags word only: a game object would pass its flags on to its components.
void SetMark(Object& object, bool marked)
{
    const int flags = object.GetHideFlags();
    // Only the mark bit changes: flags of 3 become 7 when marked and 3 again when unmarked.
    object.Object::SetHideFlags(marked ? (flags | kDoNotUnloadMark) : (flags & ~kDoNotUnloadMark));
}

const char* LightmapsModeName(int mode)
{
    // An unknown mode gives an empty string, not null, because the result is passed to a %s
    // format.
    return mode >= 0 && mode < 4 ? kLightmapsModeNames[mode] : "";
}

// The live objects that DontDestroyOnLoad keeps, with everything they reference.
// Entries of dead objects are dropped (the last entry moves into their place).
std::set<int32_t> CollectKeptObjects()
{
    std::vector<int32_t>& keep = GetPlayerState().loadedLevel.keepObjects;
    std::set<int32_t> collected;
    size_t i = 0;
    while (i < keep.size())
    {
        if (Object::IDToPointer(keep[i]) == nullptr)
        {
            // The index stays put, as the entry moved here has not been checked yet. With 7 dead,
            // the list 7, 9, 12 becomes 12, 9 and 12 is looked at next.
            keep[i] = keep.back();
            keep.pop_back();
            continue;
        }
        // All entries share one set, so an object reached from several kept objects appears once.
        CollectPPtrs(keep[i], collected);
        ++i;
    }
    return collected;
}

void RunDelayedCalls(int mask)
{
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->Update(mask);
}

void AwakePhysicsManager()
{
    if (Object* physics = GetManagerPtrFromContext(ManagerContext::kPhysicsManager))
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void ApplyQualitySettings()
{
    if (QualitySettings* quality = GetQualitySettings())
        quality->ApplySettings(-1, false);
}

// The queue's game managers are awoken here, before the rest of the queue.
void CollectQueuedLevelManagers(AwakeFromLoadQueue& queue)
{
    // The managers are copied out before the bucket is cleared, and the clearing keeps
    // AwakeQueuedObjects from handling them a second time.
    std::vector<Object*> managers;
    for (const AwakeFromLoadRecord& record : queue.GetBucket(0))
        if (record.object != nullptr)
            managers.push_back(record.object);
    queue.ClearBucket(0);
    CollectLevelManagers(managers);
}

void CloseLevelFileAndAwake(const std::string& levelPath, AwakeFromLoadQueue& queue)
{
    PersistentManager& persistent = *GetPersistentManager();
    // A level that lives in a memory file is left loaded here; any other file is closed before its
    // objects awake.
    if (!persistent.IsMemoryFile(levelPath))
        persistent.UnloadSerializedFile(levelPath);
    persistent.AwakeQueuedObjects(queue);
}

// The particle work the frame runs around LateUpdate, once.
void RunParticleWorkOnce()
{
    ParticleServices* particles = GetParticleServices();
    if (particles != nullptr)
    {
        particles->BeginUpdateAll();
        particles->UpdateAllEmitters();
        particles->EndUpdateAll();
    }
    if (RenderingServices* rendering = GetRenderingServices())
        rendering->UpdateRendererRegistrations();
}

void PostLevelLoadCleanup()
{
    // The old level's leftovers go first: unused assets, GUI states, text meshes, temporary render
    // textures and script garbage. The particle, physics and delayed-call work after that runs on
    // the new level alone.
    UnloadUnusedAssets(true);
    if (GUIServices* gui = GetGUIServices())
    {
        gui->FreeGUIStates();
        // The text-mesh cache holds meshes of the level just destroyed.
        gui->ClearTextMeshCache();
    }
    if (RenderingServices* rendering = GetRenderingServices())
        rendering->ReleaseStaleTemporaryRenderTextures(0);
    if (IsGfxDeviceCreated())
        GetGfxDevice()->InvalidateState();
    ScriptingCollectGarbage();
    RunParticleWorkOnce();
    AwakePhysicsManager();
    RunDelayedCalls(kRunAfterLevelLoad);
    ApplyQualitySettings();
}

void IntegrateSingleLevel(const std::string& levelPath, AwakeFromLoadQueue& queue)
{
    // Registration comes first so that objects of the level can find each other by instance ID
    // while they awake.
    queue.RegisterInObjectTable();
    CollectQueuedLevelManagers(queue);
    CloseLevelFileAndAwake(levelPath, queue);
    PostLevelLoadCleanup();
}

// Every queued object of the class, or derived from it, in queue order.
std::vector<Object*> QueuedObjectsOfClass(const AwakeFromLoadQueue& queue, int classID)
{
    std::vector<Object*> objects;
    for (int bucket = 0; bucket < AwakeFromLoadQueue::kBucketCount; ++bucket)
        for (const AwakeFromLoadRecord& record : queue.GetBucket(bucket))
            if (record.object != nullptr && record.object->IsDerivedFrom(classID))
                objects.push_back(record.object);
    return objects;
}

void OffsetLightmapIndicesOfLoadedLevel(const AwakeFromLoadQueue& queue, int offset)
{
    // An offset of zero means that the current level has no lightmaps, so the loaded indices are
    // already right.
    if (offset == 0)
        return;
    if (RenderingServices* rendering = GetRenderingServices())
    {
        for (Object* renderer : QueuedObjectsOfClass(queue, kRendererClassID))
        {
            const int index = rendering->GetLightmapIndex(*renderer);
            // With an offset of 3, index 0 becomes 3, while 254 and above stay as they are because
            // they name no lightmap.
            if (index < kFirstUnusedLightmapIndex)
                rendering->SetLightmapIndex(*renderer, index + offset);
        }
    }
    // Terrains keep their lightmap index in their script.
    Object* terrainScript = GetBuiltinResourceManager().GetResource(kMonoScriptClassID, "Terrain");
    // Without the Terrain script there is nothing to compare with, and without the handler table
    // no message can be sent.
    if (terrainScript == nullptr || !HasMessageHandlerTable())
        return;
    for (Object* object : QueuedObjectsOfClass(queue, kMonoBehaviourClassID))
    {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
        if (behaviour.GetScript().GetInstanceID() != terrainScript->GetInstanceID())
            continue;
        // The message carries the offset, not a finished index, because the current index is known
        // only to the script.
        MessageData data = MessageData::FromInt(offset);
        SendMessageToComponent(behaviour, kSetLightmapIndex, data);
    }
}

void MergeLoadedLightmapSettings(AwakeFromLoadQueue& queue)
{
    std::vector<Object*> loadedSettings = QueuedObjectsOfClass(queue, kLightmapSettingsClassID);
    if (loadedSettings.empty())
        return;
    // Only the first settings object in the queue is merged.
    LightmapSettings& loaded = static_cast<LightmapSettings&>(*loadedSettings.front());
    LightmapSettings* current = GetLightmapSettings();
    // Nothing is merged when there are no current settings, when the loaded object is itself the
    // current one, or when it brings no lightmaps.
    if (current != nullptr && current != &loaded && !loaded.GetLightmaps().empty())
    {
        if (loaded.GetLightmapsMode() != current->GetLightmapsMode())
        {
            const char* currentName = LightmapsModeName(current->GetLightmapsMode());
            WarningString(FormatString("The loaded level has a different lightmaps mode than the current one. "
                                       "Current: %s. Loaded: %s. Will use: %s.",
                                       currentName, LightmapsModeName(loaded.GetLightmapsMode()), currentName));
        }
        // The offset is the lightmap count before appending, so this must precede AppendLightmaps.
        // With 3 current and 2 loaded lightmaps, the loaded indices 0 and 1 become 3 and 4.
        OffsetLightmapIndicesOfLoadedLevel(queue, static_cast<int>(current->GetLightmaps().size()));
        current->AppendLightmaps(loaded.GetLightmaps());
    }
    // If the loaded object is the current one, it has to survive.
    if (current != &loaded)
        DestroyObjectHighLevel(&loaded, false);
}
}  // namespace levelintegration_detail

using namespace levelintegration_detail;

void DestroyPreviousLevelObjects()
{
    const uint64_t start = GetClockTicks();

    std::vector<int> candidates;
    Object::FindInstanceIDsOfType(kGameObjectClassID, &candidates, true);
    // IDs are kept instead of pointers because destroying one object can take others with it; a
    // stale ID then resolves to null, where a pointer would dangle.
    std::vector<int> doomed;
    for (int id : candidates)
    {
        Object* object = Object::IDToPointer(id);
        if (object != nullptr && !IsMarked(*object) && !object->IsPersistent())
            doomed.push_back(id);
    }
    // Roots first: their children go with them.
    for (int id : doomed)
    {
        Object* object = Object::IDToPointer(id);
        if (object == nullptr || !object->IsDerivedFrom(kGameObjectClassID))
            continue;
        Component* transform = static_cast<GameObject*>(object)->QueryTransform();
        if (transform == nullptr || static_cast<Transform*>(transform)->GetParent() == nullptr)
            DestroyObjectHighLevel(object, false);
    }
    // The second pass takes what the roots did not, such as a doomed child whose parent is kept.
    for (int id : doomed)
        if (Object* object = Object::IDToPointer(id))
            DestroyObjectHighLevel(object, false);

    // The managers go after the game objects, so they still exist while those are being destroyed.
    DestroyLevelManagers();
    GetGlobalCallbacks().sceneUnloaded.Invoke();

    // Nanoseconds become seconds here and milliseconds in the print: 2,500,000 ns is 0.0025 s,
    // printed as 2.5 ms.
    const double seconds = static_cast<double>(MachTicksToNanoseconds(GetClockTicks() - start)) * 1e-9;
    ConsolePrintf("UnloadTime: %f ms\n", static_cast<float>(seconds * 1000.0));
}

void IntegrateLoadedLevel(int levelIndex, const std::string& levelPath, AwakeFromLoadQueue& queue)
{
    if (ShellServices* shell = GetShellServices())
        shell->KeyboardHide();

    // Remembers only the objects marked here. One that already carried the flag is left out, so
    // the unmarking below does not strip a flag it had before the load.
    std::vector<int32_t> marked;
    for (int32_t id : CollectKeptObjects())
    {
        Object* object = Object::IDToPointer(id);
        if (object == nullptr || IsMarked(*object))
            continue;
        marked.push_back(id);
        SetMark(*object, true);
    }
    if (IAudio* audio = GetIAudio())
        audio->OnLevelLoad();
    // Runs before the queue is entered in the object table, so the search for game objects to
    // destroy does not meet those of the new level.
    DestroyPreviousLevelObjects();
    for (int32_t id : marked)
        if (Object* object = Object::IDToPointer(id))
            SetMark(*object, false);

    LoadedLevelInfo& info = GetPlayerState().loadedLevel;
    info.levelIndex = levelIndex;
    info.loadedFromBundle = false;
    // A negative index stands for a level from a bundle, which is known by name only. The pending
    // name is moved over and cleared, so it cannot be taken for a later load.
    if (levelIndex < 0)
    {
        info.loadedFromBundle = true;
        info.loadedLevelName = info.pendingLevelName;
        info.pendingLevelName.clear();
    }

    IntegrateSingleLevel(levelPath, queue);
    MessageData data = MessageData::FromInt(info.levelIndex);
    // Scripts hear of the level only after it is awake and the cleanup is done. For a bundle level
    // the message carries the negative index.
    if (HasMessageHandlerTable())
        SendMessageToEveryone(kOnLevelWasLoaded, data);
    GetGlobalCallbacks().levelLoaded.Invoke();
    if (TimeManager* time = GetTimeManager())
        time->DidLoadLevel();
}

void IntegrateAdditiveLevel(const std::string& levelPath, AwakeFromLoadQueue& queue)
{
    queue.RegisterInObjectTable();
    // The queue's managers are not collected separately here, so they stay in the queue and go
    // through the awake with the rest.
    CloseLevelFileAndAwake(levelPath, queue);
    // Searches the queue after the awake, so it relies on the queue still holding its records at
    // that point.
    MergeLoadedLightmapSettings(queue);
}

void IntegrateFirstLevel(AwakeFromLoadQueue& queue)
{
    // Existing level managers go before those of the first level are collected, or the new ones
    // would be destroyed with them.
    DestroyLevelManagers();
    queue.RegisterInObjectTable();
    CollectQueuedLevelManagers(queue);
    CloseLevelFileAndAwake("mainData", queue);
    // Only the last part of the single-load cleanup is needed, as no earlier level has left
    // anything to free.
    AwakePhysicsManager();
    RunDelayedCalls(kRunAfterLevelLoad);
    ApplyQualitySettings();
}
