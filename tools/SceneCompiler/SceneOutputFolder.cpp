#include "tools/SceneCompiler/SceneOutputFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/FileUtilities.h"

namespace sceneoutputfolder_detail
{
namespace fs = std::filesystem;

// A new, empty folder beside the target, named after it; empty on failure.
fs::path MakeSiblingFolder(const fs::path& target, const char* purpose)
{
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        fs::path candidate = target;
        candidate += FormatString(".%s-%d-%d", purpose, static_cast<int>(getpid()), attempt);
        // The mode follows the umask, as a folder made by hand would.
        if (mkdir(candidate.c_str(), 0777) == 0)
            return candidate;
        if (errno != EEXIST)
            break;
    }
    return fs::path();
}

bool WriteFiles(const std::vector<SceneOutputFile>& files, const fs::path& staging, const fs::path& target,
                std::string& error)
{
    for (const SceneOutputFile& file : files)
    {
        fs::path path = staging / file.name;
        std::error_code ignored;
        fs::create_directories(path.parent_path(), ignored);
        if (!WriteWholeFile(file.bytes.data(), file.bytes.size(), path.string()))
        {
            error = FormatString("%s could not be written", (target / file.name).c_str());
            return false;
        }
    }
    return true;
}

// The target's other files come along as hard links, so the exchange keeps them. A folder that
// compiled files go into (such as the bundles' folder) is carried over around them, file by file.
bool CarryOverFolder(const fs::path& from, const fs::path& to, const std::vector<fs::path>& written, std::string& error)
{
    std::set<std::string> files;
    std::map<std::string, std::vector<fs::path>> folders;
    for (const fs::path& path : written)
    {
        const std::string first = path.begin()->string();
        const fs::path rest = path.lexically_relative(first);
        if (rest.empty() || rest == ".")
            files.insert(first);
        else
            folders[first].push_back(rest);
    }
    std::error_code failure;
    for (fs::directory_iterator entry(from, failure), end; !failure && entry != end; entry.increment(failure))
    {
        std::string name = entry->path().filename().string();
        const bool isFolder = entry->is_directory() && !entry->is_symlink();
        if (files.count(name) != 0)
        {
            // A compiled file never replaces a folder of the same name.
            if (isFolder)
            {
                error = FormatString("%s could not be written: a folder has its name", (from / name).c_str());
                return false;
            }
            continue;
        }
        auto inside = folders.find(name);
        if (inside != folders.end())
        {
            if (isFolder && !CarryOverFolder(entry->path(), to / name, inside->second, error))
                return false;
            continue;
        }
        fs::copy(entry->path(), to / name,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links | fs::copy_options::copy_symlinks,
                 failure);
    }
    if (!failure)
        return true;
    error = FormatString("the files of %s could not be kept: %s", from.c_str(), failure.message().c_str());
    return false;
}

bool CarryOverOtherFiles(const fs::path& target, const fs::path& staging, const std::vector<SceneOutputFile>& files,
                         std::string& error)
{
    std::vector<fs::path> written;
    for (const SceneOutputFile& file : files)
        written.push_back(fs::path(file.name).lexically_normal());
    return CarryOverFolder(target, staging, written, error);
}

// Puts the staging folder in the target's place; the staging path then holds
// what was there before (or nothing).
bool SwapIn(const fs::path& staging, const fs::path& target, std::string& error)
{
    std::error_code ignored;
    if (!fs::exists(target, ignored))
    {
        if (rename(staging.c_str(), target.c_str()) == 0)
            return true;
    }
    else if (renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
    {
        return true;
    }
    else if (errno == EINVAL || errno == ENOSYS)
    {
        // A file system without the exchange: two renames, the old folder set aside in between.
        fs::path old = MakeSiblingFolder(target, "old");
        if (!old.empty() && rename(target.c_str(), old.c_str()) == 0)
        {
            if (rename(staging.c_str(), target.c_str()) == 0)
            {
                fs::remove_all(old, ignored);
                return true;
            }
            rename(old.c_str(), target.c_str());
        }
        fs::remove_all(old, ignored);
    }
    error = FormatString("the folder %s could not be replaced", target.c_str());
    return false;
}
}  // namespace sceneoutputfolder_detail

using namespace sceneoutputfolder_detail;

bool WriteSceneOutputFolder(const std::vector<SceneOutputFile>& files, const std::string& folder, std::string& error)
{
    fs::path target = fs::path(folder).lexically_normal();
    if (!target.has_filename())
        target = target.parent_path();
    std::error_code status;
    bool exists = fs::exists(target, status);
    if ((exists && !fs::is_directory(target, status)) ||
        (!target.parent_path().empty() && !fs::is_directory(target.parent_path(), status) &&
         !fs::create_directories(target.parent_path(), status)))
    {
        error = FormatString("the folder %s could not be created", folder.c_str());
        return false;
    }
    fs::path staging = MakeSiblingFolder(target, "new");
    if (staging.empty())
    {
        error = FormatString("the folder %s could not be created", folder.c_str());
        return false;
    }
    if (exists)
        fs::permissions(staging, fs::status(target, status).permissions(), status);
    bool written = WriteFiles(files, staging, target, error) &&
                   (!exists || CarryOverOtherFiles(target, staging, files, error)) &&
                   SwapIn(staging, target, error);
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return written;
}
