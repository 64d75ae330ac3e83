/*
 * Turns a downloaded stream into an open asset bundle. A web request is first checked for
 * completion, then its download's directory is validated, its files are opened in the persistent
 * manager, and the bundle object is fetched or made from the first of them. The persistent
 * manager's lock spans the test for open files and the opening itself. The bundle's instance ID,
 * kept in the download, lets a repeated call return the same object instead of opening the files
 * again.
 */
#include "Runtime/AssetBundles/AssetBundleLoading.h"

#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleUnloading.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/WebRequest/WWW.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "Runtime/WebStream/StreamDownloadList.h"

const char kNotAnAssetBundleError[] = "The zelvo3d file is not a valid asset bundle.";

namespace assetbundleloading_detail
{
const char kStreamedLevelPrefix[] = "BuildPlayer-";

// Judges by file names alone. The level prefix counts on the first or second entry, the two bundle
// prefixes only on the first: "x" followed by "BuildPlayer-A" is accepted, "x" followed by "CAB-1"
// is not.
bool IsBundleDirectory(const std::vector<FileStreamEntry>& directory)
{
    if (directory.empty())
        return false;
    const char* first = directory[0].name.c_str();
    if (BeginsWith(first, kStreamedLevelPrefix))
        return true;
    if (directory.size() >= 2 && BeginsWith(directory[1].name.c_str(), kStreamedLevelPrefix))
        return true;
    return BeginsWith(first, "CustomAssetBundle") || BeginsWith(first, "CAB");
}

// The download's stream once its decoder has made one.
FileStream* GetStreamOf(StreamDownload& download)
{
    // The lock covers only the reading of the pointer, which is null until the stream exists.
    Mutex::AutoLock lock(GetDownloadListMutex());
    return download.GetFileStream();
}

// A bundle read from files that are opened one by one: on a failure the
// files opened so far close again, so nothing points into blocks that the
// download may free later, and a retry can open them again.
bool OpenBundleFiles(PersistentManager& persistent, const std::vector<FileStreamEntry>& directory)
{
    for (size_t i = 0; i < directory.size(); ++i)
    {
        const FileStreamEntry& entry = directory[i];
        // The range is tested before the subtraction, since a start past the end gives no usable
        // length. Start 128 and end 4224 open 4096 bytes.
        bool opened = entry.blocks != nullptr && entry.start <= entry.end &&
                      persistent.LoadFileFromMemory(entry.name, entry.blocks, static_cast<int32_t>(entry.start),
                                                    static_cast<int32_t>(entry.end - entry.start));
        if (!opened)
        {
            // Stops short of i, the file that failed to open: a failure at index 2 closes files 0
            // and 1.
            for (size_t j = 0; j < i; ++j)
                persistent.UnloadSerializedFile(directory[j].name);
            return false;
        }
    }
    return true;
}
}  // namespace assetbundleloading_detail

using namespace assetbundleloading_detail;

AssetBundle* GetAssetBundleFromWebRequest(WWW& request)
{
    if (!request.IsDone())
        return nullptr;
    StreamDownload* download = request.GetStreamDownload();
    if (download != nullptr)
    {
        // Ready levels are enough for the request to count as done; the bundle
        // waits for the whole stream instead of blocking until it arrives. Once
        // the request has received every byte only the decoder's last step is
        // left, which is waited for.
        if (!download->IsFinished() && !download->IsFailed() && !request.IsRequestDone())
            return nullptr;
        WaitForDownload(*download);
    }
    // A request without a stream download arrives here with null, which the callee answers with
    // null and no logged error.
    return LoadAssetBundleFromDownload(download, request.GetUrl(), true);
}

AssetBundle* LoadAssetBundleFromDownload(StreamDownload* download, const std::string& bundleName,
                                         bool checkCompatibility)
{
    // A null download leaves the stream null as well, so the test below never reaches IsFailed
    // through a null pointer.
    FileStream* stream = download != nullptr ? GetStreamOf(*download) : nullptr;
    if (stream == nullptr || download->IsFailed())
        return nullptr;
    FileStreamKind kind = stream->GetKind();
    if (kind != kFileStreamCompressedMemory && kind != kFileStreamUncompressedMemory)
    {
        ErrorString(FormatString("The asset bundle '%s' can't be loaded because its files were written to the "
                                 "download cache, from which bundles cannot be read.",
                                 bundleName.c_str()));
        return nullptr;
    }

    std::vector<FileStreamEntry> directory = stream->CopyDirectory();
    if (!directory.empty())
    {
        // Must come before the test for open files: the files of a download that already has its
        // bundle are open, and would be reported as a clash with another bundle. The remembered
        // bundle is returned without repeating its checks.
        Object* remembered = ResolveInstanceID(download->GetAssetBundle());
        if (remembered != nullptr && remembered->IsDerivedFrom(kAssetBundleClassID))
            return static_cast<AssetBundle*>(remembered);
    }
    // Also turns away an empty directory, which is what makes directory[0] valid at the end.
    if (!IsBundleDirectory(directory))
    {
        ErrorString(kNotAnAssetBundleError);
        return nullptr;
    }

    PersistentManager* persistent = GetPersistentManager();
    if (persistent == nullptr)
        return nullptr;
    // Held until the files are open, so that no other thread using this lock can open a file of
    // the same name between the test and the opening. Every way out below has to unlock.
    persistent->Lock();
    for (const FileStreamEntry& entry : directory)
    {
        if (persistent->IsFileLoaded(entry.name))
        {
            persistent->Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the "
                                     "same files are already loaded",
                                     bundleName.c_str()));
            return nullptr;
        }
    }
    if (!OpenBundleFiles(*persistent, directory))
    {
        persistent->Unlock();
        ErrorString(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right "
                                 "version or build target.",
                                 bundleName.c_str()));
        return nullptr;
    }
    persistent->Unlock();
    return CreateAssetBundleForFiles(bundleName, directory[0].name, download, checkCompatibility);
}

AssetBundle* CreateAssetBundleForFiles(const std::string& bundleName, const std::string& mainFilePath,
                                       StreamDownload* download, bool checkCompatibility)
{
    PersistentManager& persistent = *GetPersistentManager();
    int32_t localID = 0;
    // The stored class is asked for first, so an object of another class is not loaded by mistake.
    // Local ID 1 wins over 2, and 0 stands for neither.
    if (persistent.ClassIDForPathAndLocalID(mainFilePath, 1) == kAssetBundleClassID)
        localID = 1;
    else if (persistent.ClassIDForPathAndLocalID(mainFilePath, 2) == kAssetBundleClassID)
        localID = 2;

    AssetBundle* bundle = nullptr;
    if (localID != 0)
    {
        Object* stored = ResolveInstanceID(persistent.InstanceIDForPathAndLocalID(mainFilePath, localID));
        if (stored != nullptr && stored->IsDerivedFrom(kAssetBundleClassID))
            bundle = static_cast<AssetBundle*>(stored);
    }
    if (bundle == nullptr)
    {
        bundle = static_cast<AssetBundle*>(
            Object::CreateByClassID(kAssetBundleClassID, 0, kMemBaseObject, kCreateObjectDefault));
        bundle->Reset();
        bundle->AwakeFromLoad(kCreatedAwakeFromLoad);
        bundle->m_RuntimeCompatibility = 0;
    }
    // Attached before the checks, so a refused bundle already holds its download when it is
    // unloaded below.
    bundle->SetStreamDownload(download);

    std::string error;
    // A corrupt bundle object is refused even where compatibility is not checked.
    if ((checkCompatibility || bundle->IsCorrupt()) && !bundle->CheckCompatibility(bundleName, error))
    {
        ErrorString(error);
        // Passing true takes the loaded objects along with the files, so the bundle must not be
        // used after this call.
        UnloadAssetBundleFiles(*bundle, true);
        return nullptr;
    }
    return bundle;
}
