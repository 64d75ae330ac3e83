#include "Runtime/Files/WorkingDirectory.h"

#include "Runtime/Core/Mutex.h"
#include "Runtime/Files/PathNameUtility.h"

namespace
{
// Set during start-up but read from the loading thread, so guarded. Both live to the end of the
// process: the engine's exit handler resets the directory after static destructors have run.
Mutex& WorkingDirectoryMutex()
{
    static Mutex* mutex = new Mutex();
    return *mutex;
}
std::string& WorkingDirectory()
{
    static std::string* directory = new std::string();
    return *directory;
}
}

void SetWorkingDirectory(const std::string& path)
{
    Mutex::AutoLock lock(WorkingDirectoryMutex());
    WorkingDirectory() = path;
}

void ResetWorkingDirectory()
{
    Mutex::AutoLock lock(WorkingDirectoryMutex());
    WorkingDirectory().clear();
}

std::string GetWorkingDirectory()
{
    Mutex::AutoLock lock(WorkingDirectoryMutex());
    return WorkingDirectory();
}

std::string MakeAbsolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return AppendPathName(GetWorkingDirectory(), path);
}
