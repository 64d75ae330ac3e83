/*
 * Derives every cache path from the user's caches folder: its parent holds Library, which holds
 * the cache root, which holds the rest. When the caches folder is unknown the first step gives an
 * empty string, and the later steps pass that on instead of appending to it. The cache's clock
 * lives here too, in an atomic function pointer, so it can be swapped while other threads read the
 * time.
 */
#include "Runtime/DownloadCache/BundleCacheFolders.h"

#include <atomic>
#include <cstdint>
#include <ctime>

#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"

namespace
{
int64_t SystemClock()
{
    return static_cast<int64_t>(std::time(nullptr));
}

std::atomic<BundleCacheClock> g_Clock{SystemClock};
}

std::string GetLibraryFolderPath()
{
    // The user folders root holds Documents and Caches; Library sits beside them.
    std::string caches = GetUserCachesFolder();
    if (caches.empty())
        return std::string();
    std::string root = DeleteLastPathNameComponent(caches);
    return root.empty() ? std::string() : AppendPathName(root, "Library");
}

std::string GetBundleCacheRoot()
{
    std::string library = GetLibraryFolderPath();
    return library.empty() ? std::string() : AppendPathName(library, "ZelvoCache");
}

std::string GetBundleCachePath(const std::string& relativePath, bool create)
{
    std::string root = GetBundleCacheRoot();
    if (root.empty())
        return root;
    // With create set, an empty relative path goes on, so that the root folder itself gets made.
    if (relativePath.empty() && !create)
        return root;
    std::string path = AppendPathName(root, relativePath);
    if (create && !IsDirectoryCreated(path) && !CreateDirectoryRecursive(path))
        return std::string();
    return path;
}

int64_t BundleCacheNow()
{
    return g_Clock.load()();
}

void SetBundleCacheClock(BundleCacheClock clock)
{
    g_Clock.store(clock != nullptr ? clock : SystemClock);
}
