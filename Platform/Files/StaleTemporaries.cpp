/*
 * Deletes the leftover temporary files of one target from its folder and counts them. The names
 * are gathered first, then each candidate is opened, locked, checked and unlinked on its own, so
 * one that fails any step is skipped and the rest are still tried.
 */
#include "Platform/Files/StaleTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Platform/Files/FileNames.h"

namespace files
{
namespace
{
std::vector<std::string> TemporaryNamesIn(const std::string& folder, const std::string& fileName,
                                          const std::string& ending)
{
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return names;
    while (const dirent* entry = ::readdir(listing))
        if (IsTemporaryNameOf(entry->d_name, fileName, ending))
            names.push_back(entry->d_name);
    ::closedir(listing);
    return names;
}

// Removed under the file's lock, which a live writer holds: the name is checked to still be the
// locked file, so a writer that made it since is never met.
bool RemoveIfStale(const std::string& path)
{
    // A symbolic link makes the open fail, and a FIFO does not block it; the regular-file check
    // below then turns the FIFO away.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    struct stat opened {};
    struct stat named {};
    // The name is looked up only once the lock is held, and the descriptor stays open past the
    // unlink so that the lock covers it. A held lock fails at once instead of waiting.
    const bool stale = ::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
                       ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
                       named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    const bool removed = stale && ::unlink(path.c_str()) == 0;
    ::close(descriptor);
    return removed;
}
}  // namespace

size_t RemoveStaleTemporaries(const std::string& path, const std::string& temporaryEnding)
{
    if (FileNameOf(path).empty())
        return 0;
    const std::string folder = FolderOf(path);
    size_t removed = 0;
    for (const std::string& name : TemporaryNamesIn(folder, FileNameOf(path), temporaryEnding))
        removed += RemoveIfStale(folder + "/" + name) ? 1 : 0;
    return removed;
}
}  // namespace files
