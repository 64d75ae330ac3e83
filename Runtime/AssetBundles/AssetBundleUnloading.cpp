/*
 * Takes a bundle apart in a fixed order: background loading stops, the file names are read from
 * the bundle's stream, the bundle object is unbound, the files' objects are deleted or merely
 * forgotten, the files close, and the bundle goes last. The names come from the bundle's own
 * download, so they have to be collected while the bundle still exists.
 */
#include "Runtime/AssetBundles/AssetBundleUnloading.h"

#include <set>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "Runtime/WebStream/StreamDownloadList.h"

const char kBundleAlreadyUnloadedError[] = "Resource file has already been unloaded.";

namespace
{
// The paths of a bundle whose files are memory files over its stream's blocks.
bool GetMemoryBundlePaths(AssetBundle& bundle, std::vector<std::string>& paths)
{
    StreamDownload* download = bundle.GetStreamDownload();
    if (download == nullptr)
        return false;
    // Held only while the stream is looked at. The names are copied out, so the caller deletes
    // objects and closes files without this lock.
    Mutex::AutoLock lock(GetDownloadListMutex());
    FileStream* stream = download->GetFileStream();
    if (stream == nullptr)
        return false;
    // Streams of another kind give false, which the caller reports just like a missing download.
    FileStreamKind kind = stream->GetKind();
    if (kind != kFileStreamCompressedMemory && kind != kFileStreamUncompressedMemory)
        return false;
    for (const FileStreamEntry& entry : stream->CopyDirectory())
        paths.push_back(entry.name);
    return true;
}
}

void DestroyObjectsOfFile(const std::string& path)
{
    PersistentManager& persistent = *GetPersistentManager();
    std::set<int32_t> loaded;
    // The IDs are looked up through the file, so this has to come before ForgetFileInstanceIDs.
    persistent.GetLoadedInstanceIDsOfFile(path, loaded);
    std::vector<int> instanceIDs(loaded.begin(), loaded.end());
    DeleteObjectsByInstanceIDs(instanceIDs.data(), static_cast<int>(instanceIDs.size()));
    persistent.ForgetFileInstanceIDs(path);
}

void UnloadAssetBundleFiles(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    PreloadManager& preload = GetPreloadManager();
    preload.SuspendLoading();
    std::vector<std::string> paths;
    if (!GetMemoryBundlePaths(bundle, paths))
    {
        ErrorString(kBundleAlreadyUnloadedError);
        // Loading was suspended by a plain call, not by a scope object, so an early return has to
        // resume it itself.
        preload.ResumeLoading();
        return;
    }

    PersistentManager& persistent = *GetPersistentManager();
    // Unbound first, so the bundle is not among the objects of its own file.
    persistent.MakeObjectUnpersistent(bundle.GetInstanceID(), 0);
    for (const std::string& path : paths)
    {
        if (unloadAllLoadedObjects)
            DestroyObjectsOfFile(path);
        else
            persistent.ForgetFileInstanceIDs(path);
    }
    // A second pass, so no file closes before the objects of all the bundle's files have been
    // dealt with.
    for (const std::string& path : paths)
        persistent.UnloadSerializedFile(path);
    // Last: it releases the download whose blocks the files were read from.
    DeleteObject(&bundle);
    preload.ResumeLoading();
}
