#include "Platform/Files/SetAside.h"

#include <cerrno>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/FileNames.h"
#include "Platform/Files/MoveFile.h"

namespace files
{
bool SetAside(const std::string& path, const std::string& suffix, std::string& keptAs, FileError& error)
{
    error = FileError();
    int moveError = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && moveError == EEXIST; ++attempt)
    {
        const std::string name = SetAsideNameOf(path, suffix);
        moveError = RenameIfAbsent(path, name);
        if (moveError == 0)
        {
            keptAs = name;
            // The file is out of the way whether or not the sync takes; the next write's own folder
            // sync makes the move durable with it.
            FileError ignored;
            SyncFolderOf(path, ignored);
            return true;
        }
    }
    error = FileError{FileStep::SetAside, moveError};
    return false;
}
}  // namespace files
