/*
 * Syncs a staged folder tree, gives it the target's name and then syncs the parent folders.
 * PutInPlace picks a plain rename for a free target, an exchange for a taken one, and
 * PublishByRenames where the exchange is unsupported. SyncTree works down the tree through open
 * descriptors, calling itself for each subfolder it opens. A sync error ends the work before any
 * rename, so the target is untouched then.
 */
#include "Platform/Files/PublishFolder.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/FileNames.h"

namespace files
{
namespace
{
// Every file and folder below `folder`, and the folder itself, synced; links are not followed.
bool SyncTree(int folder, FileError& error)
{
    // closedir also closes the descriptor given to fdopendir. The listing gets a duplicate, so
    // that `folder` stays open for the lookups and the fsync at the end.
    const int listed = ::dup(folder);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (listing == nullptr)
    {
        if (listed >= 0)
            ::close(listed);
        return Fail(error, FileStep::Sync, errno);
    }
    bool synced = true;
    // After a failure `synced` is false and the loop ends without reading another entry, keeping
    // the first error.
    while (const dirent* entry = synced ? ::readdir(listing) : nullptr)
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status {};
        // Other kinds of entry are passed over before the open: opening a FIFO for reading, for
        // one, would block until a writer came.
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode)))
            continue;
        // The entry may change after the look above: O_NOFOLLOW fails on a link put there since,
        // and O_DIRECTORY on a folder that has become something else.
        const int descriptor =
            ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (S_ISDIR(status.st_mode) ? O_DIRECTORY : 0));
        if (descriptor < 0)
        {
            synced = Fail(error, FileStep::Sync, errno);
            break;
        }
        synced = S_ISDIR(status.st_mode) ? SyncTree(descriptor, error)
                                         : (::fsync(descriptor) == 0 || Fail(error, FileStep::Sync, errno));
        ::close(descriptor);
    }
    ::closedir(listing);
    // The folder's own fsync covers its list of names and comes after its contents.
    return synced && (::fsync(folder) == 0 || Fail(error, FileStep::Sync, errno));
}

bool SyncFolderTree(const std::string& path, FileError& error)
{
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return Fail(error, FileStep::Open, errno);
    const bool synced = SyncTree(folder, error);
    ::close(folder);
    return synced;
}

// Two renames, the old one aside in between: a crash there leaves it under the aside name.
bool PublishByRenames(const std::string& staging, const std::string& target, FileError& error)
{
    std::string aside;
    int renamed = -1;
    // `renamed` stays -1 while the names tried are taken; the loop ends at 0, or after
    // kNameAttempts with EEXIST reported below.
    for (int attempt = 0; attempt < kNameAttempts && renamed != 0; ++attempt)
    {
        aside = TemporaryNameOf(target);
        struct stat status {};
        if (::lstat(aside.c_str(), &status) == 0)
            continue;
        renamed = ::rename(target.c_str(), aside.c_str());
        if (renamed != 0)
            return Fail(error, FileStep::Publish, errno);
    }
    if (renamed != 0)
        return Fail(error, FileStep::Publish, EEXIST);
    if (::rename(staging.c_str(), target.c_str()) != 0)
    {
        // Saved before the rename back, which can overwrite errno.
        const int failure = errno;
        ::rename(aside.c_str(), target.c_str());
        return Fail(error, FileStep::Publish, failure);
    }
    ::rename(aside.c_str(), staging.c_str());
    return true;
}

bool PutInPlace(const std::string& staging, const std::string& target, FileError& error)
{
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0)
    {
        // Only ENOENT shows that the target is free; after any other error nothing is known about
        // it, so nothing is renamed.
        if (errno != ENOENT)
            return Fail(error, FileStep::Publish, errno);
        return ::rename(staging.c_str(), target.c_str()) == 0 || Fail(error, FileStep::Publish, errno);
    }
    // The exchange swaps both names in one step: the target name is never missing, and the old
    // folder ends up at `staging`.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return Fail(error, FileStep::Publish, errno);
    return PublishByRenames(staging, target, error);
}
}  // namespace

bool PublishFolder(const std::string& staging, const std::string& target, FileError& error)
{
    error = FileError();
    if (!SyncFolderTree(staging, error) || !PutInPlace(staging, target, error))
        return false;
    // For /d/new and /d/cur one sync of /d covers both names; with different parents each is
    // synced.
    return SyncFolderOf(target, error) && (FolderOf(staging) == FolderOf(target) || SyncFolderOf(staging, error));
}
}  // namespace files
