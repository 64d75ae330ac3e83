#include "Runtime/Files/WorkingDirectory.h"

#include "Runtime/Core/Mutex.h"
#include "Runtime/Files/PathNameUtility.h"

namespace
{
// Set during start-up but read from the loading thread, so guarded.
Mutex& WorkingDirectoryMutex()
{
    static Mutex mutex;
    return mutex;
}
std::string gWorkingDirectory;
}

void SetWorkingDirectory(const std::string& path)
{
    Mutex::AutoLock lock(WorkingDirectoryMutex());
    gWorkingDirectory = path;
}

void ResetWorkingDirectory()
{
    Mutex::AutoLock lock(WorkingDirectoryMutex());
    gWorkingDirectory.clear();
}

std::string GetWorkingDirectory()
{
    Mutex::AutoLock lock(WorkingDirectoryMutex());
    return gWorkingDirectory;
}

std::string MakeAbsolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return AppendPathName(GetWorkingDirectory(), path);
}
