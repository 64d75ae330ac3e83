/*
 * Keeps an index of the entry folders in one cache folder, ordered by last use, together with a
 * running total of their bytes. Start launches a thread that sizes each entry folder and registers
 * it, which also deletes expired ones; FreeSpace later walks the same index from the oldest entry
 * to make room. The mutex covers changes to the index and the total, while a separate mutex and
 * condition variable announce the end of the scan. The scan-done flag works both ways: Stop sets
 * it to ask the scan to quit, and the scan sets it when it finishes.
 */
#include "Runtime/DownloadCache/BundleCache.h"

#include <chrono>
#include <sys/stat.h>

#include "Runtime/DownloadCache/BundleCacheFolders.h"
#include "Runtime/DownloadCache/BundleCacheInfo.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/WorkingDirectory.h"

namespace
{
enum PathKind
{
    kMissingPath,
    kFolderPath,
    kFilePath,
    kOtherPath,
};

// Without following links, so a link cannot lead the size walk in circles.
PathKind GetPathKind(const std::string& path)
{
    struct stat status;
    // Any failure of lstat counts as missing, including a folder that may not be searched, so such
    // paths add nothing to a size.
    if (lstat(MakeAbsolutePath(path).c_str(), &status) != 0)
        return kMissingPath;
    if (S_ISDIR(status.st_mode))
        return kFolderPath;
    return S_ISREG(status.st_mode) ? kFilePath : kOtherPath;
}
}

uint32_t GetFolderSizeRecursive(const std::string& path)
{
    if (GetPathKind(path) != kFolderPath)
        return 0;
    std::set<std::string> contents;
    GetFolderContentsAtPath(path, contents);
    uint32_t size = 0;
    for (const std::string& entry : contents)
    {
        // A link is reported as kOtherPath and matches neither branch, so its target is neither
        // entered nor counted.
        PathKind kind = GetPathKind(entry);
        if (kind == kFolderPath)
            size += GetFolderSizeRecursive(entry);
        else if (kind == kFilePath)
            size += static_cast<uint32_t>(GetFileLength(entry));
    }
    return size;
}

BundleCache::BundleCache(const std::string& folder) : m_Folder(folder)
{
    m_ScanThread.SetName("BundleCacheScan");
}

BundleCache::~BundleCache()
{
    // The scan thread works on this object through a raw pointer, so it must have ended before the
    // members go away.
    Stop();
}

void BundleCache::Start(const std::string& folder, bool startScan)
{
    m_Folder = folder;
    // This default stands unless the folder's info holds an expiry of its own, so it has to be set
    // before the read.
    m_Expiry = BundleCacheNow() + kExpirationDelay;
    int64_t oldest = 0;
    ReadBundleCacheRootInfo(GetPath(std::string(), false), m_Expiry, oldest);
    if (!startScan)
    {
        // With no scan to wait for, the flag is set at once so that WaitForScan returns
        // immediately. The index stays as it was.
        m_ScanDone.store(true, std::memory_order_release);
        return;
    }
    // Must be cleared before the thread runs, because Scan takes a set flag as a request to stop
    // and would leave at the first entry.
    m_ScanDone.store(false, std::memory_order_release);
    {
        Mutex::AutoLock lock(m_Mutex);
        m_UsedBytes.store(0, std::memory_order_release);
        m_Index.clear();
    }
    if (!m_ScanThread.Run(&BundleCache::ScanThread, this))
    {
        // No thread will ever set the flag in this case, and a later WaitForScan would sit out its
        // whole timeout.
        std::lock_guard<std::mutex> lock(m_ScanEndMutex);
        m_ScanDone.store(true, std::memory_order_release);
    }
}

void BundleCache::Stop()
{
    {
        // The flag changes under the mutex that WaitForScan holds while testing it. Otherwise the
        // change and the notification could fall between its test and its sleep, and the wake-up
        // would be lost.
        std::lock_guard<std::mutex> lock(m_ScanEndMutex);
        m_ScanDone.store(true, std::memory_order_release);
    }
    m_ScanThread.WaitForExit(true);
    m_ScanEnded.notify_all();
}

void* BundleCache::ScanThread(void* cache)
{
    static_cast<BundleCache*>(cache)->Scan();
    return nullptr;
}

void BundleCache::Scan()
{
    std::set<std::string> contents;
    GetFolderContentsAtPath(GetPath(std::string(), false), contents);
    for (const std::string& path : contents)
    {
        // Tested once per entry, so a stop request takes effect after the folder being sized is
        // finished.
        if (m_ScanDone.load(std::memory_order_acquire) || m_ScanThread.IsQuitSignaled())
            break;
        // Loose files and links directly in the cache folder are not entries and are passed over.
        if (GetPathKind(path) == kFolderPath)
            RegisterEntry(path, GetFolderSizeRecursive(path));
    }
    {
        Mutex::AutoLock lock(m_Mutex);
        // Also reached after an early stop, with the index as far as it got. WriteRootInfo locks
        // the same mutex again on this thread, so the mutex has to be re-entrant.
        WriteRootInfo(false);
    }
    {
        std::lock_guard<std::mutex> lock(m_ScanEndMutex);
        m_ScanDone.store(true, std::memory_order_release);
    }
    m_ScanEnded.notify_all();
}

bool BundleCache::WaitForScan(double timeoutSeconds)
{
    // The flag is tested before any waiting, so a finished scan, or a cache that was never
    // started, returns true at once.
    std::unique_lock<std::mutex> lock(m_ScanEndMutex);
    return m_ScanEnded.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                [this] { return m_ScanDone.load(std::memory_order_acquire); });
}

// The caller must hold the mutex. The index is ordered by last use, not by path, so finding a path
// means walking through it.
void BundleCache::EraseRecordOf(const std::string& path)
{
    for (Index::iterator record = m_Index.begin(); record != m_Index.end(); ++record)
    {
        if (record->path == path)
        {
            m_UsedBytes.fetch_sub(record->size, std::memory_order_acq_rel);
            m_Index.erase(record);
            return;
        }
    }
}

void BundleCache::RegisterEntry(const std::string& path, int64_t size)
{
    int64_t lastUse = 0;
    ReadBundleCacheEntryInfo(path, lastUse, nullptr);
    // A last use of 0 means unknown and never counts as expired; such an entry is kept but sorts
    // first for deletion. With now at 1700000000 the limit is 1687040000: an entry last used one
    // second before it is deleted, one used exactly then stays.
    if (lastUse >= 1 && lastUse < BundleCacheNow() - kExpirationDelay)
    {
        DeleteFileOrDirectory(path);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    // Dropping the old record first takes its bytes off the total: an entry that grows from 100 to
    // 120 bytes raises the total by 20, not 120.
    EraseRecordOf(path);
    m_UsedBytes.fetch_add(size, std::memory_order_acq_rel);
    m_Index.insert(BundleCacheEntryRecord{path, size, lastUse});
}

bool BundleCache::HasRoomFor(uint64_t needed) const
{
    uint64_t room = static_cast<uint64_t>(GetMaximumBytes()) - static_cast<uint64_t>(GetUsedBytes());
    return room >= needed;
}

bool BundleCache::FreeSpace(uint64_t needed)
{
    Mutex::AutoLock lock(m_Mutex);
    // Room is tested before each deletion, so no more goes than needed. With a maximum of 100, 90
    // used and 30 needed, entries of 10, 15 and 40 from the oldest on lose the first two: room
    // grows from 10 to 20 to 35, and the third stays.
    for (Index::iterator record = m_Index.begin(); record != m_Index.end() && !HasRoomFor(needed);)
    {
        // Taken before the erase, which invalidates the iterator to the erased record but no
        // other.
        Index::iterator next = std::next(record);
        // A folder that has already vanished just loses its record. One that is in use or cannot
        // be deleted keeps its record and its bytes, and the walk goes on to the next.
        bool gone = !IsDirectoryCreated(record->path) ||
                    (!IsPathInUse(record->path) && DeleteFileOrDirectory(record->path));
        if (gone)
        {
            m_UsedBytes.fetch_sub(record->size, std::memory_order_acq_rel);
            m_Index.erase(record);
        }
        record = next;
    }
    return HasRoomFor(needed);
}

std::string BundleCache::GetPath(const std::string& name, bool create) const
{
    std::string root = GetBundleCacheRoot();
    // Without a root the result stays empty, so that callers do not get a path relative to
    // somewhere else.
    if (root.empty())
        return root;
    std::string path = AppendPathName(AppendPathName(root, m_Folder), name);
    if (create && !IsDirectoryCreated(path) && !CreateDirectoryRecursive(path))
        return std::string();
    return path;
}

void BundleCache::WriteRootInfo(bool refreshExpiry)
{
    std::string folder = GetPath(std::string(), false);
    if (folder.empty() || !IsDirectoryCreated(folder))
        return;
    // Comes after the folder check, so a missing folder leaves the expiry unchanged.
    if (refreshExpiry)
        m_Expiry = BundleCacheNow() + kExpirationDelay;
    Mutex::AutoLock lock(m_Mutex);
    // The first record has the smallest last use. The result is 0 for an empty index and also
    // while an entry with unknown last use is present.
    int64_t oldest = m_Index.empty() ? 0 : m_Index.begin()->lastUse;
    WriteBundleCacheRootInfo(folder, m_Expiry, oldest);
}

std::vector<BundleCacheEntryRecord> BundleCache::CopyIndex()
{
    // The copy is made under the mutex, so the caller can walk it while other threads go on
    // changing the index.
    Mutex::AutoLock lock(m_Mutex);
    return std::vector<BundleCacheEntryRecord>(m_Index.begin(), m_Index.end());
}
