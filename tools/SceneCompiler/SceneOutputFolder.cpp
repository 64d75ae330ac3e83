/*
 * Replaces a data folder with newly compiled files while keeping whatever else was in it. The work
 * happens in a staging folder next to the target: compiled files are written there first, then the
 * target's remaining entries are hard-linked in beside them, and the two folders change places
 * last. That order matters, because the linking step skips names already compiled and relies on
 * the shared subfolders existing. Whatever the staging path holds at the end, a half-built folder
 * or the previous contents, is deleted.
 */
#include "tools/SceneCompiler/SceneOutputFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

#include "Platform/Files/PublishFolder.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/FileUtilities.h"

namespace sceneoutputfolder_detail
{
namespace fs = std::filesystem;

// A new, empty folder beside the target, named after it; empty on failure.
fs::path MakeSiblingFolder(const fs::path& target, const char* purpose)
{
    // The process id separates compiles running at once, and the attempt number steps past folders
    // left behind earlier: for target "out" and process 42 the first try is "out.new-42-0", then
    // "out.new-42-1". Only a name already in use is worth another try; any other mkdir error ends
    // the loop.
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
        // The result is not looked at here: if the subfolder could not be made, the write below
        // fails and reports it.
        std::error_code ignored;
        fs::create_directories(path.parent_path(), ignored);
        if (!WriteWholeFile(file.bytes.data(), file.bytes.size(), path.string()))
        {
            // Names the path under the target, since the staging path means nothing to the user
            // and is deleted afterwards.
            error = FormatString("%s could not be written", (target / file.name).c_str());
            return false;
        }
    }
    return true;
}

struct WrittenNames
{
    std::set<fs::path> files;
    // The folders holding written files, which the compile shares with what is already there.
    std::set<fs::path> folders;
};

// Sorts the output into file names and every folder above them: "a/b/c.bin" gives the file
// "a/b/c.bin" and the folders "a/b" and "a". Names must be relative, because the walk upwards ends
// only at an empty parent path.
WrittenNames NamesOf(const std::vector<SceneOutputFile>& files)
{
    WrittenNames names;
    for (const SceneOutputFile& file : files)
    {
        const fs::path name(file.name);
        names.files.insert(name);
        for (fs::path folder = name.parent_path(); !folder.empty(); folder = folder.parent_path())
            names.folders.insert(folder);
    }
    return names;
}

// The target's other files come along as hard links, so the exchange keeps them; inside a folder
// the compile writes into, the files it does not write come along one by one.
bool CarryOverFolder(const fs::path& from, const fs::path& to, const fs::path& relative, const WrittenNames& written,
                     std::error_code& failure, std::string& error)
{
    for (fs::directory_iterator entry(from, failure), end; !failure && entry != end; entry.increment(failure))
    {
        // Built up from the top of the target, so it compares directly with the relative names in
        // the two sets.
        const fs::path name = relative / entry->path().filename();
        // is_directory follows links, so a link to a folder is ruled out separately; it is treated
        // like a file and not descended into.
        const bool realFolder = entry->is_directory() && !entry->is_symlink();
        if (written.files.count(name) != 0)
        {
            // A compiled file never replaces a folder of the same name.
            if (realFolder)
            {
                error = FormatString("%s could not be written: a folder has its name", entry->path().c_str());
                return false;
            }
            continue;
        }
        // WriteFiles has already made this folder in staging, so its contents are merged entry by
        // entry instead of being copied as a whole.
        if (realFolder && written.folders.count(name) != 0)
        {
            if (!CarryOverFolder(entry->path(), to / entry->path().filename(), name, written, failure, error))
                return false;
            continue;
        }
        // Reached by names the compile does not write. If it writes only "Data/a.bin", an old
        // "Data/b.bin" is linked singly and an old "Logs" folder comes over with its whole
        // subtree. Links stay links.
        fs::copy(entry->path(), to / entry->path().filename(),
                 fs::copy_options::recursive | fs::copy_options::create_hard_links | fs::copy_options::copy_symlinks,
                 failure);
    }
    return true;
}

bool CarryOverOtherFiles(const fs::path& target, const fs::path& staging, const std::vector<SceneOutputFile>& files,
                         const std::string& folder, std::string& error)
{
    std::error_code failure;
    if (!CarryOverFolder(target, staging, fs::path(), NamesOf(files), failure, error))
        return false;
    if (!failure)
        return true;
    error = FormatString("the files of %s could not be kept: %s", folder.c_str(), failure.message().c_str());
    return false;
}

// Puts the staging folder in the target's place; the staging path then holds
// what was there before (or nothing).
bool SwapIn(const fs::path& staging, const fs::path& target, std::string& error)
{
    files::FileError failure;
    if (files::PublishFolder(staging.string(), target.string(), failure))
        return true;
    error = FormatString("the folder %s could not be replaced: %s", target.c_str(),
                         files::SystemErrorText(failure.error).c_str());
    return false;
}
}  // namespace sceneoutputfolder_detail

using namespace sceneoutputfolder_detail;

bool WriteSceneOutputFolder(const std::vector<SceneOutputFile>& files, const std::string& folder, std::string& error)
{
    fs::path target = fs::path(folder).lexically_normal();
    // A trailing slash leaves no file name: "data/out/" becomes "data/out". Otherwise the staging
    // suffix would be added after the slash and land inside the target.
    if (!target.has_filename())
        target = target.parent_path();
    std::error_code status;
    bool exists = fs::exists(target, status);
    // Refuses a target that exists but is not a folder, and makes missing parents. A bare name
    // such as "out" has no parent path and needs none.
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
    // The staging folder becomes the target, so it takes over the mode of the folder it replaces.
    if (exists)
        fs::permissions(staging, fs::status(target, status).permissions(), status);
    // Each step runs only if the one before succeeded, so the exchange is not reached after a
    // reported error.
    bool written = WriteFiles(files, staging, target, error) &&
                   (!exists || CarryOverOtherFiles(target, staging, files, folder, error)) &&
                   SwapIn(staging, target, error);
    // After a successful exchange this deletes the previous contents; files carried over survive
    // because their hard links in the new folder still hold the data. The outcome is already
    // decided, so errors here do not change it.
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return written;
}
