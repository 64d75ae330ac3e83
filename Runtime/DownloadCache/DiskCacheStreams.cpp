/*
 * Connects the download code to the disk cache through two factory functions, so that the download
 * code need not name the stream classes. Both go into one hooks structure, stored under the
 * download list's mutex; installing again stores the same two functions.
 */
#include "Runtime/DownloadCache/DiskCacheStreams.h"

#include "Runtime/DownloadCache/CompressedFileStreamDiskCache.h"
#include "Runtime/DownloadCache/UncompressedFileStreamDiskCache.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/WebStream/DiskCacheStreamHooks.h"
#include "Runtime/WebStream/StreamDownloadList.h"

namespace
{
CompressedFileStream* CreateCompressed(const std::string& url, int version)
{
    // Nothing here keeps the pointer, so the new stream belongs to the caller.
    return new CompressedFileStreamDiskCache(url, version);
}

UncompressedFileStream* CreateUncompressed(const std::string& url, int version)
{
    return new UncompressedFileStreamDiskCache(url, version);
}
}

void InstallDiskCacheStreams()
{
    DiskCacheStreamHooks hooks;
    hooks.createCompressed = CreateCompressed;
    hooks.createUncompressed = CreateUncompressed;
    // Decoder threads read the hooks under this mutex when they create their streams.
    Mutex::AutoLock lock(GetDownloadListMutex());
    SetDiskCacheStreamHooks(hooks);
}
