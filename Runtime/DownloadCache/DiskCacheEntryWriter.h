#pragma once
// What both disk-cache stream kinds share: a temporary folder of the cache
// that receives each contained file as its bytes arrive, one file open at a
// time, and becomes the cache entry of the URL and version once the stream is
// complete. Runs on the download's decoder thread; errors go to the stream.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/DownloadCache/DownloadLockFile.h"
#include "Runtime/Files/File.h"

class FileStream;

extern const char kCacheNoSpaceError[];            // "Not enough space in cache to write file."
extern const char kCacheWriteError[];              // "Couldn't write to cache file!"
extern const char kCacheHeaderWriteError[];        // "Couldn't write cache header file."
extern const char kCacheRemoveExistingError[];     // "Couldn't remove existing cached file."
extern const char kCacheMoveError[];               // "Couldn't move cache data into place."

class DiskCacheEntryWriter
{
public:
    // Makes the temporary folder and its lock file; on failure the folder is
    // empty and nothing will be written.
    DiskCacheEntryWriter(const std::string& url, int version);
    // Deletes the temporary folder when it is still there.
    ~DiskCacheEntryWriter();
    DiskCacheEntryWriter(const DiskCacheEntryWriter&) = delete;
    DiskCacheEntryWriter& operator=(const DiskCacheEntryWriter&) = delete;

    const std::string& GetTemporaryFolder() const { return m_TemporaryFolder; }

    // For the first bytes: whether the cache has room for the whole body,
    // freeing least recently used entries when it has not.
    bool MakeRoomFor(uint64_t totalBytes);
    // A directory whose files overlap, lie out of body order or repeat a name
    // would have bytes written twice over one another: it fails the stream.
    bool CheckDirectoryOrder(FileStream& stream);
    // Writes the body bytes [done, done + length) into the files they belong to.
    void WritePiece(FileStream& stream, uint64_t done, const uint8_t* data, size_t length);
    // Writes the entry info and moves the folder into the cache as the entry,
    // its files and name synced (files::PublishFolder).
    void Finish(FileStream& stream);
    // Deletes the temporary folder. A good entry cached earlier for the same
    // URL and version stays.
    void Abort();

    // Contained-file bytes plus the entry info written so far.
    int64_t GetBytesWritten() const { return m_BytesWritten; }

private:
    bool OpenContainedFile(const std::string& name);
    void CloseContainedFile();
    void DeleteTemporaryFolder();

    File m_DataFile;
    DownloadLockFile m_LockFile;
    std::string m_CurrentFile;   // empty while no contained file is open
    std::string m_TemporaryFolder;
    std::string m_Url;
    int m_Version = 0;
    int64_t m_BytesWritten = 0;
};

// A contained-file name that stays inside the flat temporary folder and names
// none of the cache's own files.
bool IsCacheableFileName(const std::string& name);
