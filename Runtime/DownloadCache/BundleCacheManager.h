#pragma once
// The process's download cache: one current BundleCache ("Shared", with no
// space limit), created on first use, when temporary folders that earlier runs
// left behind are also removed.

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/Core/Mutex.h"

class BundleCache;

class BundleCacheManager
{
public:
    BundleCacheManager();
    ~BundleCacheManager();

    // Stops and replaces the current cache, refreshes the folder's expiry when
    // the folder exists, and starts the new cache's scan.
    void SetCache(const std::string& folder, int64_t maximumBytes);
    BundleCache& GetCurrentCache() { return *m_Cache; }

private:
    std::unique_ptr<BundleCache> m_Cache;
};

BundleCacheManager& GetBundleCacheManager();

// A new folder "Temp/<32 hexadecimal digits>" below the cache root; empty on failure.
std::string MakeDownloadTempFolder();
// Deletes every folder in "Temp" except those of downloads still running:
// a "__lock" file inside and something in the folder in use.
void CleanDownloadTempFolder();

extern const char kDownloadLockFileName[];   // "__lock"
