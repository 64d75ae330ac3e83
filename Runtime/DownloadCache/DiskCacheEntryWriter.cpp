/*
 * Carries one cached download from a temporary folder to a finished cache entry. The constructor
 * makes and locks the folder, WritePiece spreads the body over the files named in the stream's
 * directory, and Finish adds the info and publishes the folder. WritePiece keeps one file open and
 * moves forward through the body, so CheckDirectoryOrder has to pass first. While
 * m_TemporaryFolder is set the folder is the writer's to delete, in Abort or the destructor;
 * Finish clears it once the move has succeeded.
 */
#include "Runtime/DownloadCache/DiskCacheEntryWriter.h"

#include <algorithm>
#include <set>
#include <vector>

#include "Platform/Files/PublishFolder.h"
#include "Runtime/Core/Log.h"
#include "Runtime/DownloadCache/BundleCache.h"
#include "Runtime/DownloadCache/BundleCacheFolders.h"
#include "Runtime/DownloadCache/BundleCacheInfo.h"
#include "Runtime/DownloadCache/BundleCacheManager.h"
#include "Runtime/DownloadCache/BundleCacheNames.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/WorkingDirectory.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/WebStreamDirectory.h"

const char kCacheNoSpaceError[] = "Not enough space in cache to write file.";
const char kCacheWriteError[] = "Couldn't write to cache file!";
const char kCacheHeaderWriteError[] = "Couldn't write cache header file.";
const char kCacheRemoveExistingError[] = "Couldn't remove existing cached file.";
const char kCacheMoveError[] = "Couldn't move cache data into place.";

bool IsCacheableFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find_first_of("/\\") != std::string::npos)
        return false;
    // The entry info lists one name per line.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    // The entry info is written under its own name and a ".tmp" name beside it.
    return name != kDownloadLockFileName && name.compare(0, 6, kBundleCacheInfoName) != 0;
}

DiskCacheEntryWriter::DiskCacheEntryWriter(const std::string& url, int version) : m_Url(url), m_Version(version)
{
    // Called for its side effect: the first use cleans the temporary folders, which has to happen
    // before this download's folder exists without a lock.
    GetBundleCacheManager();
    m_TemporaryFolder = MakeDownloadTempFolder();
    if (!m_TemporaryFolder.empty())
        m_LockFile.Open(AppendPathName(m_TemporaryFolder, kDownloadLockFileName));
}

DiskCacheEntryWriter::~DiskCacheEntryWriter()
{
    DeleteTemporaryFolder();
}

void DiskCacheEntryWriter::DeleteTemporaryFolder()
{
    CloseContainedFile();
    m_LockFile.Close();
    if (!m_TemporaryFolder.empty() && IsDirectoryCreated(m_TemporaryFolder))
        DeleteFileOrDirectory(m_TemporaryFolder);
    // Clearing the name makes a second call harmless, such as the destructor's after Abort.
    m_TemporaryFolder.clear();
}

bool DiskCacheEntryWriter::MakeRoomFor(uint64_t totalBytes)
{
    BundleCache& cache = GetBundleCacheManager().GetCurrentCache();
    uint64_t room = static_cast<uint64_t>(cache.GetMaximumBytes()) - static_cast<uint64_t>(cache.GetUsedBytes());
    // FreeSpace is given the size of the whole body, not just the shortfall.
    return totalBytes <= room || cache.FreeSpace(totalBytes);
}

bool DiskCacheEntryWriter::CheckDirectoryOrder(FileStream& stream)
{
    std::vector<FileStreamEntry> entries = stream.CopyDirectory();
    std::set<std::string> names;
    uint64_t previousEnd = 0;
    for (const FileStreamEntry& entry : entries)
    {
        // Ranges are half open, so files may touch: [10, 20) then [20, 30) passes, [10, 20) then
        // [19, 30) fails. An end before its start would wrap the unsigned file size in WritePiece.
        if (entry.start < previousEnd || entry.end < entry.start || !names.insert(entry.name).second)
        {
            stream.SetError(kWebStreamDirectoryError);
            return false;
        }
        previousEnd = entry.end;
    }
    return true;
}

bool DiskCacheEntryWriter::OpenContainedFile(const std::string& name)
{
    CloseContainedFile();
    if (m_TemporaryFolder.empty() || !IsCacheableFileName(name))
        return false;
    if (!m_DataFile.Open(AppendPathName(m_TemporaryFolder, name), kWritePermission))
        return false;
    // Set only after the open succeeds, so WritePiece never takes a file that failed to open for
    // the current one.
    m_CurrentFile = name;
    return true;
}

void DiskCacheEntryWriter::CloseContainedFile()
{
    if (m_DataFile.IsOpen())
        m_DataFile.Close();
    m_CurrentFile.clear();
}

void DiskCacheEntryWriter::WritePiece(FileStream& stream, uint64_t done, const uint8_t* data, size_t length)
{
    for (const FileStreamEntry& entry : stream.CopyDirectory())
    {
        // An entry starting where the piece ends is opened now and filled by the next piece.
        if (done + length < entry.start || done >= entry.end)
            continue;
        if (entry.name != m_CurrentFile && !OpenContainedFile(entry.name))
        {
            stream.SetError(kCacheWriteError);
            continue;
        }
        // For a file at [100, 300), the piece [50, 150) gives fileOffset 0, pieceOffset 50 and
        // count 50. The next piece, [150, 350), gives fileOffset 50, pieceOffset 0 and count
        // min(200, 150) = 150, which fills the file's 200 bytes and closes it.
        uint64_t fileSize = entry.end - entry.start;
        uint64_t fileOffset = done > entry.start ? done - entry.start : 0;
        uint64_t pieceOffset = entry.start > done ? entry.start - done : 0;
        uint64_t count = std::min<uint64_t>(length - pieceOffset, fileSize - fileOffset);
        // An empty file inside the piece has a count of 0: it is opened, not written to, and
        // closed again below.
        if (count > 0)
        {
            if (!m_DataFile.WriteAt(static_cast<int64_t>(fileOffset), data + pieceOffset, static_cast<size_t>(count)))
            {
                stream.SetError(kCacheWriteError);
                CloseContainedFile();
                continue;
            }
            m_BytesWritten += static_cast<int64_t>(count);
        }
        if (fileOffset + count == fileSize)
            CloseContainedFile();
    }
}

void DiskCacheEntryWriter::Finish(FileStream& stream)
{
    // A failed stream publishes nothing; its folder stays until Abort or the destructor deletes
    // it.
    if (stream.HasError())
        return;
    CloseContainedFile();
    BundleCache& cache = GetBundleCacheManager().GetCurrentCache();
    // The returned path is not needed. The call asks for the cache folder to be created, so that
    // the publish has a parent to move into.
    cache.GetPath(std::string(), true);

    std::vector<std::string> names;
    for (const FileStreamEntry& entry : stream.CopyDirectory())
        names.push_back(entry.name);
    // The info goes into the temporary folder before the move, so the entry arrives in the cache
    // with its info already in place.
    size_t infoLength = m_TemporaryFolder.empty() ? 0 : WriteBundleCacheEntryInfo(m_TemporaryFolder, names, BundleCacheNow());
    if (infoLength == 0)
    {
        stream.SetError(kCacheHeaderWriteError);
        return;
    }
    m_BytesWritten += static_cast<int64_t>(infoLength);

    std::string entryPath = cache.GetPath(BundleCacheFolderName(m_Url, m_Version), false);
    if (entryPath.empty())
    {
        stream.SetError(kCacheMoveError);
        return;
    }
    bool exists = IsDirectoryCreated(entryPath) || IsFileCreated(entryPath);
    // An earlier entry goes only now, when its replacement is complete; the failures above leave
    // it in place.
    if (exists && !DeleteFileOrDirectory(entryPath))
    {
        stream.SetError(kCacheRemoveExistingError);
        return;
    }
    // The lock file must not become part of the entry, so it is released and deleted before the
    // folder moves.
    m_LockFile.Close();
    DeleteFileOrDirectory(AppendPathName(m_TemporaryFolder, kDownloadLockFileName));
    files::FileError failure;
    if (!files::PublishFolder(MakeAbsolutePath(m_TemporaryFolder), MakeAbsolutePath(entryPath), failure))
    {
        stream.SetError(kCacheMoveError);
        return;
    }
    m_TemporaryFolder.clear();

    for (const std::string& name : names)
        ExcludeFromBackup(AppendPathName(entryPath, name));
    ConsolePrintf("%s cached to %s\n", m_Url.c_str(), entryPath.c_str());
    cache.RegisterEntry(entryPath, m_BytesWritten);
}

void DiskCacheEntryWriter::Abort()
{
    DeleteTemporaryFolder();
}
