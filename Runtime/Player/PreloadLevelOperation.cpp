/*
 * Loads a level in two halves that share m_AwakeQueue: the loading thread fills it with the
 * level's objects, and the main thread integrates and then empties it. Before the level's own
 * objects, the loading thread reads the preload list and the shared assets, and waits until these
 * are integrated. An operation without a level path has no second half and completes on the
 * loading thread. LoadLevelAsync creates the operation and puts it on the preload queue.
 */
#include "Runtime/Player/PreloadLevelOperation.h"

#include "Runtime/Assets/BackgroundLoadingServices.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/LoadProgress.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Persistent/SerializedFile.h"
#include "Runtime/Player/LevelIntegration.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/RenderingServices.h"

namespace preloadleveloperation_detail
{
constexpr float kReadProgressScale = 0.9f;
// A level's PreloadData is this object of its shared-assets file.
constexpr int32_t kPreloadDataLocalID = 1;

// Global managers never come from a level; additive loads take no level manager but the lightmaps.
bool ShouldLoadClass(int classID, int loadMode)
{
    // Order matters: global managers are refused in every mode, and classes that are no manager
    // pass in every mode. Level managers remain: an additive load takes LightmapSettings alone,
    // while single and first-level loads take them all.
    if (IsDerivedFromClassID(classID, kGlobalGameManagerClassID))
        return false;
    if (!IsDerivedFromClassID(classID, kLevelGameManagerClassID))
        return true;
    return loadMode != kLoadLevelAdditive || classID == kLightmapSettingsClassID;
}

void WaitForProceduralMaterials(LoadProgress& progress)
{
    if (RenderingServices* rendering = GetRenderingServices())
        rendering->WaitForProceduralMaterials(&progress);
}
}  // namespace preloadleveloperation_detail

using namespace preloadleveloperation_detail;

PreloadLevelOperation::PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                             int levelIndex, int loadMode, bool completeImmediately)
    : m_LevelIndex(levelIndex),
      m_LevelPath(levelPath),
      m_SharedAssetsPath(sharedAssetsPath),
      m_LoadMode(loadMode),
      m_CompleteImmediately(completeImmediately)
{
}

void PreloadLevelOperation::ReadPreloadData()
{
    PersistentManager& persistent = *GetPersistentManager();
    const int32_t instanceID = persistent.InstanceIDForPathAndLocalID(m_SharedAssetsPath, kPreloadDataLocalID);
    // An ID of 0 means the object was not found. In that case, or when local ID 1 is of another
    // class, the preload list stays empty and the load goes on without it.
    Object* object = instanceID != 0 ? InstanceIDToObjectThreadSafe(instanceID) : nullptr;
    if (object != nullptr && object->IsDerivedFrom(kPreloadDataClassID))
        m_PreloadInstanceIDs = static_cast<PreloadData*>(object)->m_Assets;
}

std::vector<int32_t> PreloadLevelOperation::ListLevelObjects()
{
    std::vector<int32_t> localIDs;
    PersistentManager& persistent = *GetPersistentManager();
    // Held while the file's object table is walked, so the table cannot change under the loop. A
    // level file that is not found gives an empty list.
    persistent.Lock();
    if (SerializedFile* file = persistent.FindSerializedFile(m_LevelPath))
    {
        for (const ObjectInfo& info : file->GetObjects())
            if (ShouldLoadClass(info.classID, m_LoadMode))
                localIDs.push_back(info.localID);
    }
    persistent.Unlock();
    return localIDs;
}

void PreloadLevelOperation::RunOnLoadingThread()
{
    if (RenderingServices* rendering = GetRenderingServices())
        rendering->BeginProceduralMaterialLoad();
    PersistentManager& persistent = *GetPersistentManager();

    if (!m_SharedAssetsPath.empty())
        ReadPreloadData();
    std::vector<int32_t> levelObjects;
    // Listed before anything is loaded, because the progress total needs the count.
    if (!m_LevelPath.empty())
        levelObjects = ListLevelObjects();

    LoadProgress progress;
    progress.target = &m_LoadedFraction;
    progress.scale = kReadProgressScale;
    // With 30 preload assets and 10 level objects the total is 40. The other shared assets are not
    // counted, as their number is not known here.
    progress.total = static_cast<float>(m_PreloadInstanceIDs.size() + levelObjects.size());
    persistent.LoadObjectsThreaded(m_PreloadInstanceIDs.data(), static_cast<int32_t>(m_PreloadInstanceIDs.size()),
                                   &progress);
    PublishProgress();

    // NeedsMainThreadFinish is false without a level path, so FinishOnMainThread cannot be relied
    // on to complete the operation; it is completed here, once the assets are integrated.
    if (m_LevelPath.empty())
    {
        persistent.WaitForIntegration();
        WaitForProceduralMaterials(progress);
        SetComplete(1.0f);
        return;
    }

    std::vector<int32_t> instanceIDs;
    // A null list with count -1 asks for every object in the file, where the level read below
    // passes an explicit list and its size.
    if (!m_SharedAssetsPath.empty())
        persistent.LoadFileThreaded(m_SharedAssetsPath, nullptr, instanceIDs, -1, false, &progress);
    PublishProgress();
    // The level's objects may refer to shared assets, so those are integrated before the level is
    // read.
    persistent.WaitForIntegration();

    // One lock spans the read and the extraction, so no other user of the lock gets between them
    // and the level's objects reach m_AwakeQueue together.
    persistent.Lock();
    persistent.LoadFileThreaded(m_LevelPath, levelObjects.data(), instanceIDs,
                                static_cast<int32_t>(levelObjects.size()), true, &progress);
    persistent.ExtractThreadLoadedObjects(m_AwakeQueue);
    persistent.Unlock();
    PublishProgress();

    WaitForProceduralMaterials(progress);
    // Sets exactly 0.9, whatever the batches added up to. The remaining tenth comes with
    // SetComplete on the main thread.
    SetProgress(kReadProgressScale);
}

void PreloadLevelOperation::FinishOnMainThread()
{
    // Done before integration, so that textures are uploaded by the time the level's objects
    // become active.
    if (BackgroundLoadingServices* services = GetBackgroundLoadingServices())
        services->UploadTexturesLoadedInBackground();
    switch (m_LoadMode)
    {
    case kLoadLevelSingle:
        IntegrateLoadedLevel(m_LevelIndex, m_LevelPath, m_AwakeQueue);
        break;
    case kLoadLevelAdditive:
        IntegrateAdditiveLevel(m_LevelPath, m_AwakeQueue);
        break;
    case kLoadFirstLevel:
        IntegrateFirstLevel(m_AwakeQueue);
        break;
    // An unknown mode integrates nothing, yet the operation still completes, so nobody waits for
    // it forever.
    default:
        break;
    }
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity for as
    // long as a caller holds the operation.
    std::vector<int32_t>().swap(m_PreloadInstanceIDs);
    m_AwakeQueue.Clear();
    // Last, because completion tells waiting code that the level is active.
    SetComplete(1.0f);
}

PreloadLevelOperation* LoadLevelAsync(const std::string& levelPath, const std::string& sharedAssetsPath,
                                      int levelIndex, int loadMode, bool completeImmediately)
{
    PreloadLevelOperation* operation =
        new PreloadLevelOperation(levelPath, sharedAssetsPath, levelIndex, loadMode, completeImmediately);
    // The pointer is returned after queueing, and the caller must call Release on it when done, as
    // PlayerStartFirstLevel does.
    GetPreloadManager().QueueOperation(operation);
    return operation;
}
