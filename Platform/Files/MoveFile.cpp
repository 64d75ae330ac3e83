/*
 * Moves finished files to their final names in a fixed order: sync the bytes, change the name,
 * sync the folders. PutFileInPlace replaces the destination, after KeepAsBackup if a backup is
 * wanted. MoveFile goes through RenameIfAbsent and turns to CopyAcross when that answers EXDEV.
 * Both clear `error` first, which the helpers rely on. A false from the folder syncs comes after
 * the rename, so the file has already moved by then.
 */
#include "Platform/Files/MoveFile.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/CopyFile.h"
#include "Platform/Files/FileNames.h"
#include "Platform/Files/ReplaceKeepingBackup.h"

namespace files
{
namespace
{
bool SyncFile(const std::string& path, FileError& error)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return Fail(error, FileStep::Open, errno);
    // errno is saved before close, which may change it.
    const int syncError = ::fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    return syncError == 0 || Fail(error, FileStep::Sync, syncError);
}

// The destination's folder, and the source's when it is another (its name is gone).
bool SyncFolders(const std::string& source, const std::string& destination, FileError& error)
{
    // The destination goes first, so the new name is durable before the loss of the old one is.
    return SyncFolderOf(destination, error) && (FolderOf(source) == FolderOf(destination) || SyncFolderOf(source, error));
}

bool CopyAcross(const std::string& source, const std::string& destination, FileError& error)
{
    struct stat status {};
    if (::stat(source.c_str(), &status) != 0)
        return Fail(error, FileStep::Open, errno);
    AtomicFileOptions options;
    // The mask drops the file type and keeps the mode bits: 0100644 becomes 0644.
    options.mode = status.st_mode & 07777;
    AtomicFile file;
    if (!file.Open(destination, options) || !CopyInto(source, file, error))
    {
        // CopyInto fills `error` for trouble with the source. If it is still clear, the failure
        // came from the AtomicFile's Open or Write.
        if (!error.Failed())
            error = file.Error();
        return false;
    }
    switch (file.CommitIfAbsent())
    {
    case Published::Yes: break;
    case Published::AlreadyThere: return Fail(error, FileStep::Publish, EEXIST);
    case Published::Failed: error = file.Error(); return false;
    }
    // The source goes only after the copy is published, so every earlier failure leaves it where
    // it was.
    return ::unlink(source.c_str()) == 0 ? SyncFolderOf(source, error) : Fail(error, FileStep::Publish, errno);
}
}  // namespace

int RenameIfAbsent(const std::string& source, const std::string& destination)
{
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two say that the flag or the call is unsupported. Anything else, such as EEXIST or
    // EXDEV, is the real answer and goes to the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // link refuses an existing destination with EEXIST, so this way does not replace a file
    // either.
    if (::link(source.c_str(), destination.c_str()) == 0)
        return ::unlink(source.c_str()) == 0 ? 0 : errno;
    if (errno != EPERM && errno != ENOTSUP && errno != EMLINK)
        return errno;
    struct stat status {};
    if (::lstat(destination.c_str(), &status) == 0)
        return EEXIST;
    return ::rename(source.c_str(), destination.c_str()) == 0 ? 0 : errno;
}

bool PutFileInPlace(const std::string& source, const std::string& destination, const std::string& backup,
                    FileError& error)
{
    error = FileError();
    if (!SyncFile(source, error))
        return false;
    KeptBackup kept = KeptBackup::NothingToKeep;
    // With an empty backup name the assignment is skipped and `kept` stays NothingToKeep. A failed
    // backup stops here, before the destination is replaced.
    if (!backup.empty() && (kept = KeepAsBackup(destination, backup, AtomicFileOptions(), error)) == KeptBackup::Failed)
        return false;
    if (::rename(source.c_str(), destination.c_str()) != 0)
        return Fail(error, FileStep::Publish, errno);
    // The backup's folder needs a sync of its own only when a backup was made and it lies outside
    // the destination's folder, which SyncFolders has covered.
    return SyncFolders(source, destination, error) &&
           (kept != KeptBackup::Kept || FolderOf(backup) == FolderOf(destination) || SyncFolderOf(backup, error));
}

bool MoveFile(const std::string& source, const std::string& destination, FileError& error)
{
    error = FileError();
    if (!SyncFile(source, error))
        return false;
    const int renameError = RenameIfAbsent(source, destination);
    if (renameError == EXDEV)
        return CopyAcross(source, destination, error);
    if (renameError != 0)
        return Fail(error, FileStep::Publish, renameError);
    return SyncFolders(source, destination, error);
}
}  // namespace files
