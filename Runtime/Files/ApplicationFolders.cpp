#include "Runtime/Files/ApplicationFolders.h"

#include <cstdlib>
#include <unistd.h>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"

namespace
{
Mutex& FoldersMutex()
{
    static Mutex mutex;
    return mutex;
}
std::string gBundlePath;
std::string gUserFoldersRoot;

std::string RunningProgramFolder()
{
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    return DeleteLastPathNameComponent(std::string(buffer, static_cast<size_t>(length)));
}

std::string DefaultUserFoldersRoot()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return AppendPathName(dataHome, "zelvo");
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return AppendPathName(home, ".local/share/zelvo");
    return std::string();
}

std::string UserFoldersRoot()
{
    Mutex::AutoLock lock(FoldersMutex());
    if (gUserFoldersRoot.empty())
        gUserFoldersRoot = DefaultUserFoldersRoot();
    return gUserFoldersRoot;
}

std::string UserFolder(const char* name)
{
    std::string root = UserFoldersRoot();
    return root.empty() ? std::string() : AppendPathName(root, name);
}

// The folder, made when missing. One that cannot be made now is still the place of the saves: an
// empty path would put them at the top of the file system or in the working folder, and a save
// tried later makes the folder then (or fails naming it).
std::string EnsureFolder(const std::string& folder)
{
    if (!folder.empty() && !IsDirectoryCreated(folder))
        CreateDirectoryRecursive(folder);
    return folder;
}
}

void SetApplicationBundlePath(const std::string& path)
{
    Mutex::AutoLock lock(FoldersMutex());
    gBundlePath = path;
}

std::string GetApplicationBundlePath()
{
    Mutex::AutoLock lock(FoldersMutex());
    if (gBundlePath.empty())
        gBundlePath = RunningProgramFolder();
    return gBundlePath;
}

void SetUserFoldersRoot(const std::string& path)
{
    Mutex::AutoLock lock(FoldersMutex());
    gUserFoldersRoot = path;
}

std::string GetUserDocumentsFolder()
{
    return UserFolder("Documents");
}

std::string GetUserCachesFolder()
{
    return UserFolder("Caches");
}

std::string GetDataFolder()
{
    return AppendPathName(GetApplicationBundlePath(), "Data");
}

std::string GetStreamingAssetsFolder()
{
    return AppendPathName(GetDataFolder(), "Raw");
}

std::string GetPersistentDataFolder()
{
    return EnsureFolder(GetUserDocumentsFolder());
}

std::string GetTemporaryCacheFolder()
{
    return EnsureFolder(GetUserCachesFolder());
}
