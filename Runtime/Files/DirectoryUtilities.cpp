/*
 * Wraps the POSIX directory calls and reports failure as false, without a message. Paths are made
 * absolute before they reach the system calls. Deleting reads folders itself, while the in-use
 * test goes through GetFolderContentsAtPath and so sees only the names that are not skipped.
 */
#include "Runtime/Files/DirectoryUtilities.h"

#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Files/FileLock.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/WorkingDirectory.h"

namespace
{
bool DeleteAbsolutePathRecursive(const std::string& path)
{
    struct stat info;
    // lstat describes a link itself, so it goes to unlink below; stat would report the folder it
    // points to, and the recursion would empty that.
    if (lstat(path.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode))
        return unlink(path.c_str()) == 0;

    DIR* directory = opendir(path.c_str());
    if (directory == nullptr)
        return false;
    // Reads the raw entries, since hidden and ".tmp" names have to go too: rmdir fails on a folder
    // that still holds anything.
    while (struct dirent* entry = readdir(directory))
    {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // The first failure ends the work; what was deleted before it stays deleted.
        if (!DeleteAbsolutePathRecursive(AppendPathName(path, name)))
        {
            closedir(directory);
            return false;
        }
    }
    closedir(directory);
    return rmdir(path.c_str()) == 0;
}

bool IsFileInUse(const std::string& path)
{
    File file;
    if (!file.Open(path, kReadPermission, kNormalBehavior))
        return true;
    const bool inUse = files::FileLock::IsLockedElsewhere(MakeAbsolutePath(path));
    file.Close();
    return inUse;
}
}

bool MakeDirectory(const std::string& path)
{
    if (IsFileCreated(path))
        return false;
    if (IsDirectoryCreated(path))
        return true;
    return mkdir(MakeAbsolutePath(path).c_str(), 0755) == 0;
}

bool CreateDirectoryRecursive(const std::string& path)
{
    std::string parent = DeleteLastPathNameComponent(path);
    // For "/a" the parent comes back empty, though it is the root folder.
    if (parent.empty() && !path.empty() && path[0] == '/')
        parent.assign(1, '/');  // not = "/": g++ 12 draws a false -Wrestrict from that at -O2
    if (IsDirectoryCreated(parent))
    {
        if (IsDirectoryCreated(path))
            return true;
        if (IsFileCreated(path))
            return false;
        return MakeDirectory(path);
    }
    if (path.find('/') == std::string::npos)
        return false;
    // A parent that no longer gets shorter would make the recursion endless.
    if (parent.empty() || parent == path)
        return false;
    // With only "/a" present, "/a/b/c" first makes "/a/b"; the second call then finds its parent
    // and makes "c".
    return CreateDirectoryRecursive(parent) && CreateDirectoryRecursive(path);
}

bool IsSkippedDirectoryEntry(const char* name, size_t length)
{
    // The empty name is tested first, because name[length - 1] needs at least one character.
    if (length == 0 || name[0] == '.' || name[length - 1] == '~')
        return true;
    if (StrICmp(name, "cvs") == 0)
        return true;
    return length >= 4 && StrICmp(name + length - 4, ".tmp") == 0;
}

bool GetFolderContentsAtPath(const std::string& path, std::set<std::string>& contents)
{
    DIR* directory = opendir(MakeAbsolutePath(path).c_str());
    if (directory == nullptr)
        return false;
    while (struct dirent* entry = readdir(directory))
    {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || IsSkippedDirectoryEntry(name.c_str(), name.size()))
            continue;
        // Joined with the folder, so callers can pass an entry on as it is.
        contents.insert(AppendPathName(path, name));
    }
    closedir(directory);
    return true;
}

bool DeleteFileOrDirectory(const std::string& path)
{
    return DeleteAbsolutePathRecursive(MakeAbsolutePath(path));
}

bool RenamePath(const std::string& from, const std::string& to)
{
    // rename replaces an existing file but not a folder with contents, and cannot cross file
    // systems.
    return std::rename(MakeAbsolutePath(from).c_str(), MakeAbsolutePath(to).c_str()) == 0;
}

bool IsPathInUse(const std::string& path)
{
    if (IsDirectoryCreated(path))
    {
        std::set<std::string> contents;
        GetFolderContentsAtPath(path, contents);
        for (const std::string& entry : contents)
        {
            if (IsPathInUse(entry))
                return true;
        }
        return false;
    }
    if (IsFileCreated(path))
        return IsFileInUse(path);
    // Nothing at the path means nothing in use.
    return false;
}
