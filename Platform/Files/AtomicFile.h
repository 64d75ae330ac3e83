#pragma once
// A file written whole or not at all. The bytes go to a temporary file of a unique name beside the
// target ("<path>.tmp." and six random characters, then the options' ending: FileNames.h), so two
// writers never share one; Commit puts it in place by rename (replacing the old file),
// CommitKeepingBackup does so after giving the old file a backup name, and CommitIfAbsent puts it
// in place by link (never replacing one). While it is written the old file stays readable, and a
// crash, a failed step or an object destroyed without a commit leaves the old file as it was. The
// file and, after the new name is in place, its folder are synced, so the new contents survive a
// power cut. The writer holds a lock on its temporary file until it is in place, so that one a
// killed writer left is told from a live one (RemoveStaleTemporaries).
//
// Every step reports its failure (FileError: the step and the system's error number); the first
// failure is kept and every later call fails with it.

#include <cstddef>
#include <string>
#include <sys/types.h>

#include "Platform/Files/FileError.h"

namespace files
{
struct AtomicFileOptions
{
    // As open() takes it: the process's umask applies.
    mode_t mode = 0666;
    // Off only for files whose loss in a power cut costs nothing (frame dumps): the rename still
    // keeps them whole.
    bool sync = true;
    // Appended to the temporary name, for folders whose readers skip names by their ending.
    std::string temporaryEnding;
};

enum class Published
{
    Yes,
    AlreadyThere,  // CommitIfAbsent found a file at the path; the new one is discarded
    Failed,
};

class AtomicFile
{
public:
    AtomicFile() = default;
    // Discards the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Makes the temporary file beside `path`; its folder must exist.
    bool Open(const std::string& path, const AtomicFileOptions& options = {});
    // Buffers small writes; a large one goes to the disk at once.
    bool Write(const void* data, size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Replaces the file at the path. False when it was not put in place, or when its folder could
    // not be synced after it was.
    bool Commit();
    // As Commit; the file it replaces, when there is one, is kept as `backup` (replacing an older
    // backup) before the new one takes its place. A crash at any point leaves the old or the new
    // file whole at the path.
    bool CommitKeepingBackup(const std::string& backup);
    Published CommitIfAbsent();
    // Drops the temporary file; the file at the path stays as it was.
    void Discard();

    bool IsOpen() const { return m_Descriptor >= 0; }
    const FileError& Error() const { return m_Error; }
    const std::string& Path() const { return m_Path; }
    const std::string& TemporaryPath() const { return m_TemporaryPath; }

private:
    bool Fail(FileStep step, int error);
    bool WriteToDisk(const char* data, size_t size, FileStep step);
    bool FinishTemporary();
    bool PutInPlace();
    void ReleaseTemporary();
    bool SyncFolder(const std::string& path);

    std::string m_Path;
    std::string m_TemporaryPath;
    std::string m_Buffer;
    FileError m_Error;
    AtomicFileOptions m_Options;
    int m_Descriptor = -1;
    // Holds the temporary file's lock from the close of the written descriptor until the file is
    // in place.
    int m_LockHolder = -1;
};

// The whole of `bytes` replaces the file at `path`.
bool ReplaceFile(const std::string& path, const void* bytes, size_t size, FileError& error,
                 const AtomicFileOptions& options = {});
bool ReplaceFile(const std::string& path, const std::string& bytes, FileError& error,
                 const AtomicFileOptions& options = {});
// Makes the names in the folder of `path` durable (after a rename or a link into it).
bool SyncFolderOf(const std::string& path, FileError& error);
// The file is made with `bytes` only when none is at `path`.
Published PublishFile(const std::string& path, const void* bytes, size_t size, FileError& error,
                      const AtomicFileOptions& options = {});
}  // namespace files
