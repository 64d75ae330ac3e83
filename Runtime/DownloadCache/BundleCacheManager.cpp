/*
 * Sets up the process's cache on first use and looks after the temporary folders that downloads
 * write into. The accessor installs the cache and then clears leftovers, so a caller that goes
 * through it before making a folder cannot lose that folder to the first clean-up.
 */
#include "Runtime/DownloadCache/BundleCacheManager.h"

#include <mutex>
#include <set>

#include "Runtime/Core/GUID.h"
#include "Runtime/DownloadCache/BundleCache.h"
#include "Runtime/DownloadCache/BundleCacheFolders.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"

const char kDownloadLockFileName[] = "__lock";

namespace
{
const char kSharedCacheFolder[] = "Shared";
const char kTemporaryFolder[] = "Temp";
}

BundleCacheManager::BundleCacheManager() = default;
BundleCacheManager::~BundleCacheManager() = default;

void BundleCacheManager::SetCache(const std::string& folder, int64_t maximumBytes)
{
    if (m_Cache != nullptr)
        m_Cache->Stop();
    m_Cache.reset(new BundleCache(folder));
    // The path is asked for without create, so setting a cache here does not make its folder just
    // to store an expiry.
    if (IsDirectoryCreated(m_Cache->GetPath(std::string(), false)))
        m_Cache->WriteRootInfo(true);
    m_Cache->SetMaximumBytes(maximumBytes);
    m_Cache->Start(folder, true);
}

BundleCacheManager& GetBundleCacheManager()
{
    // Lives until the process ends.
    static BundleCacheManager* manager = [] {
        // Initialising a static local runs once; threads that arrive meanwhile wait until the
        // clean-up is done.
        BundleCacheManager* created = new BundleCacheManager();
        created->SetCache(kSharedCacheFolder, INT64_MAX);
        CleanDownloadTempFolder();
        return created;
    }();
    return *manager;
}

std::string MakeDownloadTempFolder()
{
    std::string name = GUIDToString(MakeRandomGUID());
    return GetBundleCachePath(AppendPathName(kTemporaryFolder, name), true);
}

void CleanDownloadTempFolder()
{
    std::string temporary = GetBundleCachePath(kTemporaryFolder, false);
    if (temporary.empty() || !IsDirectoryCreated(temporary))
        return;
    std::set<std::string> contents;
    GetFolderContentsAtPath(temporary, contents);
    for (const std::string& path : contents)
    {
        // The lock file alone proves nothing, since a run that ended abruptly leaves it behind.
        // Its advisory lock ended with that process, though, so the folder no longer counts as in
        // use.
        bool running = IsFileCreated(AppendPathName(path, kDownloadLockFileName)) && IsPathInUse(path);
        if (!running)
            DeleteFileOrDirectory(path);
    }
}
