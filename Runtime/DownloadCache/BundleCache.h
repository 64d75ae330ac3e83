#pragma once
// One cache folder below the cache root: the index of its entries with their
// sizes and last uses, the expiry of entries unused for 150 days, and the
// freeing of space by deleting the least recently used entries.
//
// The index fills on a scan thread started with the cache; entries expired at
// the scan are deleted. Finished cached downloads add their entries on their
// decoder threads. The mutex guards the used bytes and the index.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"

struct BundleCacheEntryRecord
{
    std::string path;     // the entry folder's full path
    int64_t size = 0;     // bytes
    int64_t lastUse = 0;  // seconds since 1970; 0 when its info is unreadable
};

class BundleCache
{
public:
    static constexpr int32_t kExpirationDelay = 12960000;   // 150 days, in seconds

    explicit BundleCache(const std::string& folder);
    // Stops the scan.
    ~BundleCache();
    BundleCache(const BundleCache&) = delete;
    BundleCache& operator=(const BundleCache&) = delete;

    // Takes the stored expiry when the folder's info holds one; with startScan,
    // empties the index and rebuilds it on the scan thread.
    void Start(const std::string& folder, bool startScan);
    // Ends the scan early and waits for it.
    void Stop();

    // Indexes an entry folder, or deletes it when it has expired. A path that
    // is indexed already is replaced, not counted twice.
    void RegisterEntry(const std::string& path, int64_t size);
    // Deletes least recently used entries that are not in use until the budget
    // has room for the bytes; false when it still has not.
    bool FreeSpace(uint64_t needed);

    // folder/name below the cache root (the folder itself for an empty name);
    // with create the folder is made first. Empty on failure.
    std::string GetPath(const std::string& name, bool create) const;
    // The folder's info with the oldest last use of the index; with refresh the
    // expiry moves to now + the delay first. Only when the folder exists.
    void WriteRootInfo(bool refreshExpiry);

    // Readable without the mutex, for a first estimate.
    int64_t GetUsedBytes() const { return m_UsedBytes.load(std::memory_order_acquire); }
    int64_t GetMaximumBytes() const { return m_MaximumBytes.load(std::memory_order_acquire); }
    void SetMaximumBytes(int64_t bytes) { m_MaximumBytes.store(bytes, std::memory_order_release); }
    int64_t GetExpiry() const { return m_Expiry; }
    const std::string& GetFolder() const { return m_Folder; }
    // The index, least recently used first.
    std::vector<BundleCacheEntryRecord> CopyIndex();

    // Blocks until the scan has ended; false on timeout. For tools and tests.
    bool WaitForScan(double timeoutSeconds);

private:
    struct ByLastUse
    {
        bool operator()(const BundleCacheEntryRecord& a, const BundleCacheEntryRecord& b) const
        {
            return a.lastUse < b.lastUse;
        }
    };
    // Equal last uses keep their insertion order.
    typedef std::multiset<BundleCacheEntryRecord, ByLastUse> Index;

    static void* ScanThread(void* cache);
    void Scan();
    void EraseRecordOf(const std::string& path);
    bool HasRoomFor(uint64_t needed) const;

    std::string m_Folder;
    int64_t m_Expiry = 0;
    std::atomic<int64_t> m_UsedBytes{0};
    std::atomic<int64_t> m_MaximumBytes{INT64_MAX};
    Thread m_ScanThread;
    Mutex m_Mutex;
    std::atomic<bool> m_ScanDone{true};
    Index m_Index;

    std::mutex m_ScanEndMutex;
    std::condition_variable m_ScanEnded;
};

// Sum of the lengths of every file below the path (0 when it is not a
// folder), kept in 32 bits. Links are not followed.
uint32_t GetFolderSizeRecursive(const std::string& path);
