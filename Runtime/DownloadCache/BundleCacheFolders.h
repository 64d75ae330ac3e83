#pragma once
// Where the download cache lives: "ZelvoCache" inside the application's
// Library folder, with "Shared" (the entries) and "Temp" (downloads in
// progress). Every path handed out lies below that root; with no Library
// folder known every path is empty, never relative to the working directory.

#include <cstdint>
#include <string>

// The Library folder next to the user's Documents and Caches folders; empty
// when the user folders are unknown.
std::string GetLibraryFolderPath();

// Library/ZelvoCache, or empty.
std::string GetBundleCacheRoot();
// The root for an empty relative path without create; otherwise root/relative,
// created with its parents when asked. Empty on failure.
std::string GetBundleCachePath(const std::string& relativePath, bool create);

// Current time in seconds since 1970, as the cache records last uses.
int64_t BundleCacheNow();
// Test seam: replaces the clock (null restores the system clock).
typedef int64_t (*BundleCacheClock)();
void SetBundleCacheClock(BundleCacheClock clock);
