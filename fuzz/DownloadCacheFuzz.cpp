// The download cache's stored files from arbitrary bytes. Each input lays out
// a cache folder ("Shared" below a cache root of its own): the folder's own
// "__info" and entry folders, each with an "__info" and one contained file.
// The cache then starts on it as a run does (the stored expiry, the scan that
// sizes the entries, reads their last uses and deletes expired ones), frees
// space down to a budget, rewrites its own info, and every remaining entry's
// info is read with its name list. Any crash, sanitizer report or leak is a
// finding, and so is an index whose sizes do not add up to the used bytes.
//
// Input: one control byte, then records [length: 2 bytes, little-endian]
// [length bytes]. Record 0 is the folder's "__info", records 1 to 8 are the
// entries' "__info" files. Control byte: bits 0-3 size the contained files
// (16 bytes times the value), bits 4-7 the budget to free down to (64 bytes
// times the value).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/DownloadCache/BundleCache.h"
#include "Runtime/DownloadCache/BundleCacheFolders.h"
#include "Runtime/DownloadCache/BundleCacheInfo.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"

namespace
{
constexpr size_t kMaximumEntries = 8;
const char kCacheFolder[] = "Shared";

// A fixed now, so last uses and expiries in the inputs mean the same on every run.
int64_t FixedNow()
{
    return 1700000000;
}

int Quiet(int, const char*, va_list)
{
    return 0;
}

std::string& RootFolder()
{
    static std::string folder;
    return folder;
}

void RemoveRootFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(RootFolder(), ignored);
}

void Start()
{
    SetConsolePrintHook(Quiet);
    SetBundleCacheClock(FixedNow);
    char folder[] = "/tmp/fuzz-download-cache-XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        std::perror("mkdtemp");
        std::abort();
    }
    RootFolder() = folder;
    std::atexit(RemoveRootFolder);
    SetUserFoldersRoot(folder);
}

std::vector<std::string> ReadRecords(const uint8_t* data, size_t size)
{
    std::vector<std::string> records;
    size_t at = 0;
    while (at + 2 <= size && records.size() < kMaximumEntries + 1)
    {
        size_t length = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
        if (length > size - at - 2)
            length = size - at - 2;
        records.emplace_back(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length;
    }
    return records;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    File file;
    if (!file.Open(path, kWritePermission, kSilentReturnOnOpenFail))
        return false;
    const bool written = file.Write(bytes.data(), bytes.size());
    return file.Close() && written;
}

// The cache folder of the input; false when the disk refuses it.
bool LayOut(const std::string& folder, const std::vector<std::string>& records, size_t contentSize)
{
    DeleteFileOrDirectory(folder);
    if (!CreateDirectoryRecursive(folder))
        return false;
    if (!records.empty() && !WriteFile(AppendPathName(folder, kBundleCacheInfoName), records[0]))
        return false;
    for (size_t i = 1; i < records.size(); ++i)
    {
        const std::string entry = AppendPathName(folder, "entry" + std::to_string(i));
        if (!CreateDirectoryRecursive(entry) || !WriteFile(AppendPathName(entry, kBundleCacheInfoName), records[i]) ||
            !WriteFile(AppendPathName(entry, "CAB-" + std::to_string(i)), std::string(contentSize, 'x')))
            return false;
    }
    return true;
}

void CheckIndex(BundleCache& cache)
{
    int64_t total = 0;
    for (const BundleCacheEntryRecord& record : cache.CopyIndex())
    {
        if (record.size < 0)
            std::abort();
        total += record.size;
    }
    if (total != cache.GetUsedBytes())
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    if (size < 1 || size > (1u << 16))
        return 0;
    const size_t contentSize = 16u * (data[0] & 15);
    const uint64_t budget = 64u * (data[0] >> 4);
    const std::vector<std::string> records = ReadRecords(data + 1, size - 1);

    BundleCache cache(kCacheFolder);
    const std::string folder = cache.GetPath(std::string(), false);
    if (folder.empty() || !LayOut(folder, records, contentSize))
        std::abort();

    cache.Start(kCacheFolder, true);
    if (!cache.WaitForScan(30.0))
        std::abort();
    CheckIndex(cache);
    cache.SetMaximumBytes(static_cast<int64_t>(budget));
    cache.FreeSpace(0);
    CheckIndex(cache);
    cache.WriteRootInfo(true);

    int64_t expiry = 0, oldest = 0;
    ReadBundleCacheRootInfo(folder, expiry, oldest);
    for (const BundleCacheEntryRecord& record : cache.CopyIndex())
    {
        int64_t lastUse = 0;
        std::vector<std::string> names;
        ReadBundleCacheEntryInfo(record.path, lastUse, &names);
    }
    cache.Stop();
    return 0;
}
