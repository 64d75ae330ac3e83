/*
 * Replaces a file's contents while the old version stays under a backup name.
 * ReplaceFileKeepingBackup takes one AtomicFile through Open, Write and CommitKeepingBackup.
 * KeepAsBackup makes the backup name by a link renamed over the older backup, or by CopyAsBackup
 * where a link is refused. It leaves `path` itself alone, so after a failure the file is still
 * there under its own name.
 */
#include "Platform/Files/ReplaceKeepingBackup.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Files/CopyFile.h"
#include "Platform/Files/FileNames.h"

namespace files
{
namespace
{

// Errors after which a copy can still work: links not supported or not permitted, another file
// system, or too many links to the file.
bool WithoutLinks(int error) { return error == EPERM || error == EXDEV || error == EMLINK || error == ENOTSUP; }

KeptBackup Failed(FileError& error, FileStep step, int number)
{
    error = FileError{step, number};
    return KeptBackup::Failed;
}

KeptBackup CopyAsBackup(const std::string& path, const std::string& backup, mode_t mode,
                        const AtomicFileOptions& options, FileError& error)
{
    AtomicFileOptions copied = options;
    copied.mode = mode;
    copied.temporaryEnding.clear();
    AtomicFile file;
    // The copy's own commit syncs its folder.
    if (file.Open(backup, copied) && CopyInto(path, file, error) && file.Commit())
        return KeptBackup::Kept;
    // `error` must be clear on entry: CopyInto sets it only for the source, and otherwise the
    // reason is in the AtomicFile.
    if (!error.Failed())
        error = file.Error();
    // The step is always reported as Backup while the number is kept: Open with EACCES becomes
    // Backup with EACCES.
    error.step = FileStep::Backup;
    return KeptBackup::Failed;
}
}  // namespace

KeptBackup KeepAsBackup(const std::string& path, const std::string& backup, const AtomicFileOptions& options,
                        FileError& error)
{
    struct stat status {};
    // A missing file is an ordinary case, such as a first save. Any other error leaves it unknown
    // whether there is something to keep, so it fails.
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? KeptBackup::NothingToKeep : Failed(error, FileStep::Backup, errno);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt)
    {
        const std::string linked = TemporaryNameOf(backup);
        if (::link(path.c_str(), linked.c_str()) != 0)
        {
            // A taken temporary name costs one attempt; the next round draws new random
            // characters.
            if (errno == EEXIST)
                continue;
            if (WithoutLinks(errno))
                return CopyAsBackup(path, backup, status.st_mode & 07777, options, error);
            return Failed(error, FileStep::Backup, errno);
        }
        if (::rename(linked.c_str(), backup.c_str()) == 0)
            return KeptBackup::Kept;
        // Saved before the unlink, which removes the temporary link and may change errno.
        const int renameError = errno;
        ::unlink(linked.c_str());
        return Failed(error, FileStep::Backup, renameError);
    }
    return Failed(error, FileStep::Backup, EEXIST);
}

bool ReplaceFileKeepingBackup(const std::string& path, const void* bytes, size_t size, const std::string& backup,
                              FileError& error, const AtomicFileOptions& options)
{
    AtomicFile file;
    // Each step runs only if the one before succeeded, so a partial write is never committed.
    const bool replaced = file.Open(path, options) && file.Write(bytes, size) && file.CommitKeepingBackup(backup);
    // Taken on success as well, so `error` speaks of this call and not of an earlier one.
    error = file.Error();
    return replaced;
}

bool ReplaceFileKeepingBackup(const std::string& path, const std::string& bytes, const std::string& backup,
                              FileError& error, const AtomicFileOptions& options)
{
    return ReplaceFileKeepingBackup(path, bytes.data(), bytes.size(), backup, error, options);
}
}  // namespace files
